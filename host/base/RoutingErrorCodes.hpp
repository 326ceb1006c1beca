// The host's routing error codes, by name: the codes its routing services raise or answer and
// that the commands report against a field or in a message. Kept in one place, so that the host
// and the commands speak of the same code by the same name.
#pragma once

// Stock and its cover property.
// A stock has no valid stock data (or its cross section is of the wrong kind).
inline constexpr int ROUTE_ERR_STOCK_NO_STOCK_DATA = 1525003;
// Stock data without any cross section.
inline constexpr int ROUTE_ERR_STOCK_DATA_NO_SECTION = 1525025;
// A null stock where one is needed.
inline constexpr int ROUTE_ERR_NULL_STOCK = 1525026;
// The part chosen is of the wrong stock kind: a stock part to lay as overstock, or an overstock
// or filler part (or one without a cross section of the style it is to be shown in) to lay as
// stock.
inline constexpr int ROUTE_ERR_STOCK_NOT_OVERSTOCK = 1525132;
// The stock builder cannot lay or change stock: no stock part chosen, an overstock or filler
// part chosen, or no segment to lay it on.
inline constexpr int ROUTE_ERR_STOCK_NOT_DEFINED = 1525300;

// Overstock placement values refused.
// A piece shorter than the overstock's minimum width.
inline constexpr int ROUTE_ERR_PIECE_BELOW_WIDTH = 1525257;
// A defining point outside the range its piece length leaves on the path.
inline constexpr int ROUTE_ERR_DEFINING_POINT_LIMITS = 1525258;
// Wrapping values out of range: the overlap percentage (0 to below 100), the number of wraps (at
// least 1), the gap distance (not negative); a spot wrap with a method that takes none.
inline constexpr int ROUTE_ERR_OVERLAP_OUT_OF_RANGE = 1525259;
inline constexpr int ROUTE_ERR_TOO_FEW_WRAPS = 1525260;
inline constexpr int ROUTE_ERR_NEGATIVE_GAP_DISTANCE = 1525261;
inline constexpr int ROUTE_ERR_SPOT_WRAP_NOT_VALID = 1525262;
// Interval values that no solution of the interval fits.
inline constexpr int ROUTE_ERR_INTERVAL_NOT_SOLVED = 1525263;
// Start and end point at the same place, closer than the minimum width.
inline constexpr int ROUTE_ERR_POINTS_EQUAL = 1525264;
inline constexpr int ROUTE_ERR_POINTS_CLOSER_THAN_WIDTH = 1525265;
// A piece longer than the path, a minimum width longer than the path.
inline constexpr int ROUTE_ERR_PIECE_BEYOND_PATH = 1525266;
inline constexpr int ROUTE_ERR_WIDTH_BEYOND_PATH = 1525287;
// The overstock builder cannot make overstock: no overstock part chosen or no path.
inline constexpr int ROUTE_ERR_OVERSTOCK_NOT_DEFINED = 1525289;
// The placement values put the overstock off its path or below its minimum width.
inline constexpr int ROUTE_ERR_OVERSTOCK_PLACEMENT = 1525290;

// Filler stock and space reservations.
// The part chosen to lay as filler stock is a stock of another kind.
inline constexpr int ROUTE_ERR_STOCK_NOT_FILLER = 1525001;
// The filler-stock builder cannot lay filler: no filler part chosen or no segment picked.
inline constexpr int ROUTE_ERR_FILLER_NOT_DEFINED = 1525291;
// The space-reservation builder cannot lay a reservation: nothing picked, no stock chosen, or an
// overstock or filler part chosen.
inline constexpr int ROUTE_ERR_SPACE_RESERVATION_NOT_DEFINED = 1525294;
// Split ducts.
// A split that cannot be made: no port a split starts from, a division split already, or no
// split-duct builder left to keep it.
inline constexpr int ROUTE_ERR_DIVISION_NOT_SPLIT = 1525297;
// Division flows refused: a division not split, a flow not above 0, or flows that do not add up.
inline constexpr int ROUTE_ERR_DIVISION_FLOW = 1525298;
// A division that cannot be unsplit while a division below it is still split.
inline constexpr int ROUTE_ERR_DIVISION_CHILD_SPLIT = 1525302;

// Overstock on routing parts.
// A part (or component) that has no faces qualified to carry overstock.
inline constexpr int ROUTE_ERR_PART_NOT_QUALIFIED = 1525277;
// Qualifying faces of a part with no face given.
inline constexpr int ROUTE_ERR_NO_OVERSTOCK_FACES = 1525292;
// Overstock on routing parts that would lie on no face.
inline constexpr int ROUTE_ERR_OVERSTOCK_ON_NO_FACE = 1525293;
// The overstock would intersect itself: a face curves more tightly than the overstock is thick.
inline constexpr int ROUTE_ERR_OVERSTOCK_SELF_INTERSECTING = 670441;
// The stock data offer no anchor of the name asked for.
inline constexpr int ROUTE_ERR_NO_SUCH_ANCHOR = 1525299;

// Stock style and colour.
// A stock lacks a cross section of the style chosen for it.
inline constexpr int ROUTE_ERR_NO_CROSS_SECTION_FOR_STYLE = 1525061;
// Restyling stock with no stock given.
inline constexpr int ROUTE_ERR_NO_STOCK_TO_STYLE = 1525310;
// Colouring stock faces with no face given, or a face that is not of a stock body.
inline constexpr int ROUTE_ERR_NO_STOCK_FACE_TO_COLOR = 1525311;
// A colour the host's palette does not hold.
inline constexpr int ROUTE_ERR_COLOR_OUT_OF_RANGE = 1525312;
// Stock transitions.
// Two curves of a cross section that share no end point.
inline constexpr int ROUTE_ERR_NO_COMMON_CURVE_POINT = 1525127;
// The stock-transition builder cannot lay a transition: nothing picked, no single run between two
// stocks with cross sections, profiles of unequal length or an origin curve not chosen.
inline constexpr int ROUTE_ERR_STOCK_TRANSITION_NOT_DEFINED = 1525320;
// Placement solutions.
// The placement-solutions builder has no solution to work on: none loaded, or the part to place
// has no free port, or the port of the current solution cannot be turned.
inline constexpr int ROUTE_ERR_NO_PLACEMENT_SOLUTION = 1525420;

// Placing library parts.
// No part file of the library has the item's part name.
inline constexpr int ROUTE_ERR_LIBRARY_PART_NOT_FOUND = 1525440;
// The part file of the item cannot be loaded.
inline constexpr int ROUTE_ERR_PART_LOAD_FAILED = 1525441;
// A part is loaded already: unload it first.
inline constexpr int ROUTE_ERR_PART_ALREADY_LOADED = 1525442;
// Nothing is loaded to unload or place.
inline constexpr int ROUTE_ERR_NO_PART_LOADED = 1525443;
// The part has no reference set of that name.
inline constexpr int ROUTE_ERR_NO_SUCH_REFERENCE_SET = 1525444;
// A layer option other than 0, 1 and 2, or a layer outside 1 to 256.
inline constexpr int ROUTE_ERR_BAD_LAYER = 1525445;
// The part table of the part names no default overstock.
inline constexpr int ROUTE_ERR_NO_DEFAULT_OVERSTOCK = 1525446;
// A component that is not flexible, or not in the work part, cannot be deformed there.
inline constexpr int ROUTE_ERR_NOT_FLEXIBLE = 1525447;
// Part placement.
// A screw seat's line of placement meets nothing of the object it is to sit on.
inline constexpr int ROUTE_ERR_SCREW_SEAT_NO_INTERSECTION = 670059;

// Characteristics block.
// A characteristic whose name the host does not take in its locale encoding gets no field.
inline constexpr int ROUTE_ERR_CHARX_NAME_NOT_CONVERTED = 1525400;

// Place Part.
// The placement request lacks what defines the part, or the part lacks what placing it needs.
inline constexpr int ROUTE_ERR_PLACE_PART_DATA = 1525271;
// A placement that answered success left no placed occurrence.
inline constexpr int ROUTE_ERR_PART_NOT_PLACED = 1525460;

// The compatibility tables' dialogs.
// The row chosen in the Connection Post Placement dialog stands for no library node.
inline constexpr int ROUTE_ERR_POST_PLACEMENT_NODE_UNKNOWN = 1525288;
// The Connection Post Placement dialog was opened without the options object naming its kind.
inline constexpr int ROUTE_ERR_POST_PLACEMENT_NO_OPTIONS = 1525560;
// The options object of a compatibility table could not be made.
inline constexpr int ROUTE_ERR_TABLE_OPTIONS_NOT_MADE = 1525561;
// The compatibility-table dialog was opened without the specification it edits or without the
// options object that names the table.
inline constexpr int ROUTE_ERR_COMPAT_TABLE_INIT = 1525580;
// The Specification dialog.
// The Specification dialog was opened without the specification it edits.
inline constexpr int ROUTE_ERR_SPECIFICATION_DIALOG_INIT = 1525585;
// A new specification's name is empty or taken: the status the dialog's Apply answers (the host
// gives the code to the overstock builder's refusal as well).
inline constexpr int ROUTE_ERR_SPECIFICATION_NAME = 1525289;
// Create Fabrication.
// A fabrication needs the name of its new part.
inline constexpr int ROUTE_ERR_FABRICATION_NO_NAME = 1525500;
// A fabrication made of no object.
inline constexpr int ROUTE_ERR_FABRICATION_NO_OBJECTS = 1525501;
// A part of the fabrication's name is there already.
inline constexpr int ROUTE_ERR_FABRICATION_PART_EXISTS = 1525502;
// An object that cannot go into a fabrication: neither a stock (nor a body of one) nor a control
// point of the part, or an overstock.
inline constexpr int ROUTE_ERR_FABRICATION_OBJECT = 1525503;
// A stock that another fabrication holds already.
inline constexpr int ROUTE_ERR_STOCK_IN_FABRICATION = 1525504;
// A fabrication whose objects hold no stock.
inline constexpr int ROUTE_ERR_FABRICATION_NO_STOCK = 1525505;
// Specify Item and managed part names.
// Specify Item was started without the record it fills in.
inline constexpr int ROUTE_ERR_SPECIFY_ITEM_WITHOUT_DATA = 1525480;
// The text names no part of the managed-data database.
inline constexpr int ROUTE_ERR_NOT_A_MANAGED_NAME = 1525481;
// Instance name lookup.
// The ship identifier, the lookup node or its rows for the ship are missing: the lookup cannot start.
inline constexpr int ROUTE_ERR_INSTANCE_NAME_LOOKUP = 1525042;
// An instance-name lookup builder asked to commit before an instance name was chosen.
inline constexpr int ROUTE_ERR_NO_INSTANCE_NAME = 1525520;

// Editing characteristics.
// Committing an edit of characteristics with no object collected.
inline constexpr int ROUTE_ERR_NO_OBJECTS_TO_EDIT = 1525600;
// The reference object carries none of the required characteristics the application view names
// for its kind.
inline constexpr int ROUTE_ERR_REFERENCE_WITHOUT_REQUIRED = 1525601;
// A characteristic row of a kind that has no characteristics (an internal error).
inline constexpr int ROUTE_ERR_UNKNOWN_CHARX_TYPE = 1525602;

// Port connections and the solver's locks between connected ports.
// A lock or unlock of two ports that are not connected to each other.
inline constexpr int ROUTE_ERR_PORTS_NOT_CONNECTED = 1525620;
// A rotation lock of a port without a rotate vector.
inline constexpr int ROUTE_ERR_PORT_WITHOUT_ROTATE_VECTOR = 1525621;
// A connection forced valid without a reason.
inline constexpr int ROUTE_ERR_FORCE_VALID_NO_REASON = 1525622;
// No visible undo mark to update the model under (or the mark named is not live).
inline constexpr int ROUTE_ERR_NO_VISIBLE_UNDO_MARK = 1525623;
// A connection asked for a port that is connected already.
inline constexpr int ROUTE_ERR_PORT_CONNECTED_ALREADY = 1525624;
// The host could not make a set to hold objects (OM::Set::Create answered none).
inline constexpr int ROUTE_ERR_SET_NOT_MADE = 1525625;

// Clocking a component about a port.
// A clock-part builder asked to turn while no port is taken for clocking.
inline constexpr int ROUTE_ERR_NO_CLOCKED_PORT = 1525640;
// The port is not valid for clocking: no connected port of a component whose mate is a valid
// mating port, both with a rotate vector.
inline constexpr int ROUTE_ERR_PORT_NOT_CLOCKABLE = 1525641;
// A clock-part builder committed without a valid port set to clock about.
inline constexpr int ROUTE_ERR_CLOCK_WITHOUT_PORT = 1525642;

// The design-rule store.
// A tag handed as a design-rule violation names none.
inline constexpr int ROUTE_ERR_NOT_A_VIOLATION = 1525680;
// The routing application's general code: Force Valid reports a start without the connection
// with it, Manual Route refuses to delete its open location (the row a new location is specified
// in) with it, and Quick Path tells an error without a text of its own by its text.
inline constexpr int ROUTE_ERR_GENERAL = 1525001;

// Watertight fittings.
// A watertight fitting without a section for its flange.
inline constexpr int ROUTE_ERR_WATERTIGHT_NO_SECTION = 1525660;
// A watertight fitting whose flange is not thicker than nothing.
inline constexpr int ROUTE_ERR_WATERTIGHT_THICKNESS = 1525661;
// A watertight fitting that seals no member.
inline constexpr int ROUTE_ERR_WATERTIGHT_NO_MEMBERS = 1525662;
// A watertight fitting whose part has no name.
inline constexpr int ROUTE_ERR_WATERTIGHT_NO_NAME = 1525663;
// A part of the watertight fitting's name is there already.
inline constexpr int ROUTE_ERR_WATERTIGHT_PART_EXISTS = 1525664;

// Corners.
// A picked object that the command cannot resolve to one of the routing model.
inline constexpr int ROUTE_ERR_INVALID_SELECTED_OBJECT = 1525030;
// A bend or S-bend radius below the length tolerance.
inline constexpr int ROUTE_ERR_BEND_RADIUS_TOO_SMALL = 1525034;
// A bend ratio to the stock's diameter below 0.5.
inline constexpr int ROUTE_ERR_BEND_RATIO_TOO_SMALL = 1525046;
// A corner where not exactly two line segments meet at an angle (one segment, a branch, an arc,
// or two lines in line).
inline constexpr int ROUTE_ERR_CORNER_NOT_AT_TURN = 1525700;
// A bend whose radius needs more length than a segment at its control point has.
inline constexpr int ROUTE_ERR_BEND_DOES_NOT_FIT = 1525701;
// A bend by table with no bend radius table named.
inline constexpr int ROUTE_ERR_NO_BEND_TABLE = 1525702;
// A bend radius table name that no table list of the session holds.
inline constexpr int ROUTE_ERR_BEND_TABLE_UNKNOWN = 1525715;
// A bend by ratio where no circular stock gives the diameter.
inline constexpr int ROUTE_ERR_BEND_RATIO_NO_DIAMETER = 1525703;
// A U-bend on a segment that is no line segment (or an eccentric one).
inline constexpr int ROUTE_ERR_UBEND_NOT_LINE = 1525704;
// A U-bend on a line whose ends do not each join one other line segment.
inline constexpr int ROUTE_ERR_UBEND_ENDS = 1525705;
// A U-bend on a line whose neighbours do not turn the path back the same way, side by side.
inline constexpr int ROUTE_ERR_UBEND_NOT_TURNED_BACK = 1525706;
// No S-bend of the type asked for joins the two control points with the radius given.
inline constexpr int ROUTE_ERR_NO_SBEND_SOLUTION = 1525707;
// The assign-corner builder applied with nothing to give the corner (no control point, no
// segment for a U-bend), or with fewer than two stocks for a new cope.
inline constexpr int ROUTE_ERR_NO_CORNER_POINT = 1525036;
inline constexpr int ROUTE_ERR_COPE_NEEDS_TWO_STOCKS = 1525037;
// A cope-corner builder committed without a control point.
inline constexpr int ROUTE_ERR_COPE_NO_CONTROL_POINT = 1525708;
// A cope of a stock that does not meet at its control point.
inline constexpr int ROUTE_ERR_COPE_STOCK_NOT_AT_POINT = 1525709;
// A cope at a control point that carries another kind of corner.
inline constexpr int ROUTE_ERR_COPE_ON_OTHER_CORNER = 1525710;
// Discontinuities.
// A removal of discontinuities that holds no control point carrying one.
inline constexpr int ROUTE_ERR_NO_DISCONTINUITY_TO_REMOVE = 1525735;
// Manual routes.
// The manual-route builder holds no current path: there is no route to lay.
inline constexpr int ROUTE_ERR_MANUAL_ROUTE_NO_PATH = 1525670;
// Characteristics read into a caller's buffer.
// A string characteristic longer than the buffer it is to be read into: nothing is read.
inline constexpr int ROUTE_ERR_CHARX_VALUE_TOO_LONG = 1525720;
// The object carries no string characteristic of the name.
inline constexpr int ROUTE_ERR_NO_SUCH_STRING_CHARX = 1525721;

// Integrating runs.
// An integrate-runs builder committed without two different runs or without a name for the run.
inline constexpr int ROUTE_ERR_RUNS_NOT_DEFINED = 1525722;
// The two runs to integrate are not connected to each other.
inline constexpr int ROUTE_ERR_RUNS_DISJOINT = 1525723;
// Another run of the part has the identifier the integrated run is to take.
inline constexpr int ROUTE_ERR_RUN_ID_NOT_UNIQUE = 1525724;

// Splitting runs.
// A split-run builder committed without a run of its part, a splitting object or a name.
inline constexpr int ROUTE_ERR_SPLIT_RUN_NOT_DEFINED = 1525725;
// The splitting objects leave the run whole: one of the two sections would hold no member.
inline constexpr int ROUTE_ERR_RUN_NOT_DIVIDED = 1525726;

// Assigning discontinuities.
// An assign-discontinuity builder committed without a control point (Simple: none collected;
// Complex: no complex point).
inline constexpr int ROUTE_ERR_DISCONTINUITY_NO_POINT = 1525730;
// A simple discontinuity at a control point where not exactly two segments meet.
inline constexpr int ROUTE_ERR_DISCONTINUITY_NOT_TWO_SEGMENTS = 1525731;
// A discontinuity at a control point that carries a bend or a miter.
inline constexpr int ROUTE_ERR_DISCONTINUITY_ON_CORNER = 1525732;
// A complex discontinuity at a control point where fewer than three segments meet.
inline constexpr int ROUTE_ERR_DISCONTINUITY_NOT_COMPLEX = 1525733;
// A segment pair that is not two different segments ending at the complex point.
inline constexpr int ROUTE_ERR_DISCONTINUITY_PAIR_NOT_AT_POINT = 1525734;
// Bend angles.
// The bend angle can be reached only approximately: where the moving side's segment meets the
// line it slides along cannot be found (the angle is taken all the same).
inline constexpr int ROUTE_ERR_BEND_ANGLE_APPROXIMATED = 1525283;
// The constraints do not let the bend take the angle (nothing changes).
inline constexpr int ROUTE_ERR_BEND_ANGLE_CONSTRAINED = 1525284;
// An edit-bend-angle builder asked to work without a constrained bend corner chosen, or given a
// control point that carries none.
inline constexpr int ROUTE_ERR_NO_CONSTRAINED_BEND = 1525745;
// Whether attached geometry moves cannot change once the angle has been changed.
inline constexpr int ROUTE_ERR_BEND_ANGLE_CHANGED = 1525746;

// Unify Path.
// A characteristic value the unify-path builder cannot read as the type it is given for.
inline constexpr int ROUTE_ERR_UNIFY_VALUE_NOT_EVALUATED = 1525750;

// Simplify and subdivide.
// A simplification whose selection holds no segment of its part.
inline constexpr int ROUTE_ERR_NO_SEGMENT_TO_SIMPLIFY = 1525760;
// A subdivision without a segment to subdivide.
inline constexpr int ROUTE_ERR_NO_SEGMENT_TO_SUBDIVIDE = 1525761;
// A subdivision whose values place no new control point inside the segment (a point at an end,
// fewer than one piece, an empty stretch).
inline constexpr int ROUTE_ERR_SUBDIVISION_OUTSIDE_SEGMENT = 1525762;
// A segment the host cannot subdivide (ROUTE_validate_subseg_segment's answer).
inline constexpr int ROUTE_ERR_SEGMENT_NOT_SUBDIVIDABLE = 1525763;

// Electrical cableways.
// A maximum fill percentage below zero (beyond the length tolerance).
inline constexpr int ROUTE_ERR_NEGATIVE_FILL_PERCENTAGE = 1528507;
// A layout view that cannot take the orientation: it is invalid, or the matrix is no rotation.
inline constexpr int ROUTE_ERR_INVALID_LAYOUT_VIEW = 1528512;
// A connector proxy without its point or its direction.
inline constexpr int ROUTE_ERR_PROXY_INCOMPLETE = 1528513;
// Terminals of a connector's multiport.
// The multiport has no explicit path to lay terminals along.
inline constexpr int ROUTE_ERR_NO_EXPLICIT_PATH = 1525101;
// A terminal's cut back must be greater than zero.
inline constexpr int ROUTE_ERR_CUT_BACK_NOT_POSITIVE = 1525103;
// A terminal's cut back beyond the end of its explicit path.
inline constexpr int ROUTE_ERR_CUT_BACK_EXCEEDS_PATH = 1525104;
// Stock fold.
// A swept fold the builder cannot make: no valid stock, values out of range, no place on a
// segment that is no fold segment.
inline constexpr int ROUTE_ERR_FOLD_NOT_DEFINED = 1525770;
// Stock twist.
// A swept twist without a stock taken up.
inline constexpr int ROUTE_ERR_TWIST_NO_STOCK = 1525790;
// A swept twist on a stock whose section is not rectangular.
inline constexpr int ROUTE_ERR_TWIST_NOT_RECTANGULAR = 1525791;
// A twist point that does not lie on the stock's spine.
inline constexpr int ROUTE_ERR_TWIST_OFF_SPINE = 1525792;
// Two twist points at one place on the spine.
inline constexpr int ROUTE_ERR_TWIST_NOT_UNIQUE = 1525793;
// A variant editor opened without the object whose variant data it edits.
inline constexpr int ROUTE_ERR_VARIANT_EDITOR_NO_TARGET = 1525764;
// The host made no variant object (option, rule, configuration or condition) when asked for one.
inline constexpr int ROUTE_ERR_VARIANT_NOT_CREATED = 1525765;
// The specifications file.
// The file the application view names does not exist.
inline constexpr int ROUTE_ERR_SPEC_FILE_NOT_FOUND = 1020001;
// The file cannot be written.
inline constexpr int ROUTE_ERR_SPEC_FILE_WRITE_PROTECTED = 1020151;
// A specification without a name cannot be stored.
inline constexpr int ROUTE_ERR_SPEC_NO_NAME = 1020152;
// The file holds no specification of that name.
inline constexpr int ROUTE_ERR_SPEC_NOT_IN_FILE = 1020153;
// The database knows no specification of that name.
inline constexpr int ROUTE_ERR_SPEC_UNKNOWN = 1020154;
// A specification dialog started without the specification or record it works on.
inline constexpr int ROUTE_ERR_SPEC_DIALOG_WITHOUT_DATA = 1020155;
