// The model a session builds: its path (which later lines name by index), stock on it, the
// objects commands work on, and the part library's nodes and files.
#include "Shell.hpp"

#include "control/cableways_control.hpp"
#include "control/hostsim.hpp"
#include "control/place_part_control.hpp"
#include "control/stock_browser_control.hpp"
#include "control/terminals_control.hpp"
#include "control/variant_conditions_control.hpp"
#include "geom/GeomState.hpp"
#include "geom/Geometry.hpp"
#include "library/ReuseLibrary.hpp"
#include "om/OM.hpp"
#include "routing/FormboardGeometry.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "routing/Variants.hpp"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace voxa_shell {

namespace {

// The segments of the model's path that carry no stock yet.
std::vector<tag_t> BareSegments(const Session& s) {
    // Keeps the order of the path, so stock laid on the result follows the path's own sequence. An
    // empty result means either that there is no path or that no segment is left without stock;
    // Stock and RectStock reject both cases with the same message. The lookup uses at(), which
    // throws if a segment of the path is not in the routing state's map.
    std::vector<tag_t> bare;
    for (tag_t segment : s.path.segments)
        if (host::routing().segments.at(segment).stocks.empty())
            bare.push_back(segment);
    return bare;
}

// Reads "N NAME VALUES". The index and the name are single words and the remainder of the line is
// the value list, so the values may contain blanks while the name may not.
void Option(Session& s, const std::string& rest) {
    const int lineNo = s.line;
    std::istringstream parts(rest);
    int index = -1;
    std::string name, values;
    parts >> index >> name;
    std::getline(parts, values);
    // The test on the name also catches an index that is not a number: the failed read leaves the
    // stream in its fail state, so the name after it stays empty. The sign is tested before the
    // cast to size_t, so the size comparison sees no negative index. With no path the list of
    // control points is empty and every index is refused.
    if (name.empty() || index < 0 || static_cast<std::size_t>(index) >= s.path.controlPoints.size())
        throw SessionError{lineNo, "model option needs a control point of the model's path and a name"};
    // The remainder still starts with the blank that followed the name, hence the Trim. For "0
    // size 1,2" the name is "size", the remainder " 1,2" and the value list passed on "1,2".
    const auto* option = Routing::Electrical::VariantOptionFactory::Create(
        UString(name), UString(Trim(values)), s.path.controlPoint(index));
    std::cout << "model option " << name << ": #" << OM_ask_object_tag(option) << " on #"
              << s.path.controlPoint(index) << "\n";
}

// Works like Option but has no name to read: after the index, the remainder of the line is the
// condition's text, with the blanks between its tokens kept. MakeVariantCondition receives it with
// just the outer blanks trimmed.
void Condition(Session& s, const std::string& rest) {
    const int lineNo = s.line;
    std::istringstream parts(rest);
    int index = -1;
    std::string text;
    parts >> index;
    std::getline(parts, text);
    if (index < 0 || static_cast<std::size_t>(index) >= s.path.controlPoints.size())
        throw SessionError{lineNo, "model condition needs a control point of the model's path"};
    const auto* condition = hostsim::MakeVariantCondition(s.path.controlPoint(index), Trim(text));
    std::cout << "model condition: #" << OM_ask_object_tag(condition) << " on #" << s.path.controlPoint(index)
              << "\n";
}

// Lays one stock along the bare segments together. The input and the segment list are checked
// before the host is called, so a refused line lays nothing. After "model extend", a further
// "model stock" picks up the new segments and leaves those that already carry stock as they are.
void Stock(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    double diameter = 0;
    const std::vector<tag_t> bare = BareSegments(s);
    // A diameter that is missing or unreadable fails the extraction, and zero or a negative number
    // fails the comparison. An empty segment list is refused here too, so the host is not asked to
    // lay stock along nothing.
    if (!(std::istringstream(rest) >> diameter) || diameter <= 0 || bare.empty())
        throw SessionError{lineNo, "model stock needs a diameter and a model path with segments "
                                   "that carry no stock"};
    // A sized stock carries its own cross section, on which overstock may lie.
    const tag_t laid = host.model().stock(bare, ROUTE_cross_section::Circle(diameter));
    host.overstock().setSectionCoverFlag(laid, true);
    std::cout << "model stock: #" << laid << "\n";
}

// Makes one segment a harness segment, then lays extra objects over it as the words after the
// bundle count ask. The segment is picked by its index in the path through PathObject, which is
// given the kind "segment".
void Harness(Session& s, const std::string& rest) {
    const int lineNo = s.line;
    std::istringstream parts(rest);
    std::size_t index = 0;
    int bundles = 0;
    // Zero bundles is accepted; a negative number or a missing value is not.
    if (!(parts >> index >> bundles) || bundles < 0)
        throw SessionError{lineNo, "model harness needs a segment of the model's path and a number of "
                                   "bundles"};
    const tag_t segment = PathObject(s, "segment", index);
    hostsim::Cableways cableways;
    cableways.harness(segment, bundles);
    std::string over;
    // The words are handled in the order written, and each adds its object over the same segment.
    // With no word left the loop body does not run and the line makes the harness alone.
    while (parts >> over) {
        if (over == "tray")
            cableways.cableTray(segment);
        else if (over == "device")
            cableways.cableDevice(segment);
        else
            throw SessionError{lineNo, "model harness lays a tray or a device over the segment"};
    }
    std::cout << "model harness: #" << segment << ", " << bundles << " bundle(s)\n";
}

// Takes no arguments; the unnamed parameter is there because the handlers in the instruction table
// share one signature. What is set here is state of the host, not of the path, so it stays in
// force when "model path" builds a new path.
void Solver(Session& s, const std::string&) {
    hostsim::Host& host = s.host;
    host.pathCreation().setConstraintSolverActive(true);
    std::cout << "model solver: active\n";
}

// Lays rectangular stock along the same segments Stock would choose, but takes two sides and an
// optional thickness. A thickness of 0 stands for "not given" and is handed to rectStock as it is.
void RectStock(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::istringstream sizes(rest);
    double width = 0, height = 0, thickness = 0;
    const std::vector<tag_t> bare = BareSegments(s);
    const bool sized = static_cast<bool>(sizes >> width >> height);
    // Tells a thickness left out from one that cannot be read. For "40 20" the read fails at the
    // end of the input, eof() is true and the thickness stays 0. For "40 20 x" the read fails on
    // the x before the end, so the thickness is set to -1 and the check below refuses the line. A
    // negative thickness the user typed is refused by the same check.
    if (sized && !(sizes >> thickness) && !sizes.eof())
        thickness = -1;
    if (!sized || width <= 0 || height <= 0 || thickness < 0 || bare.empty())
        throw SessionError{lineNo, "model rect-stock needs a width, a height, an optional thickness "
                                   "and a model path with segments that carry no stock"};
    const tag_t laid = host.model().rectStock(bare, width, height, thickness);
    std::cout << "model rect-stock: #" << laid << "\n";
}

// Joins the end of the path to a new control point through a reducer. The new point becomes the
// path's end, so a later Extend or Reducer starts from the branch side.
void Reducer(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::istringstream parts(rest);
    std::string point;
    hostsim::ReducerSpec spec;
    // The path must have a control point because the reducer's main end is placed at the path's
    // end. The point is read as one word, so its coordinates are written without blanks between
    // them.
    if (!(parts >> point >> spec.nps >> spec.npsBranch) || s.path.controlPoints.empty())
        throw SessionError{lineNo, "model reducer needs a model path, a point and two sizes"};
    const tag_t branchEnd = host.model().controlPoint(ParsePoint(point, lineNo));
    // This has to come before the push_back below: s.path.end() must still be the old end here,
    // not the branch end just created.
    const hostsim::Reducer made = host.model().reducer(s.path.end(), branchEnd, spec);
    // A control point is added without a segment, so segment and point numbers shift against each
    // other. A path through three points has segments 0 and 1 and points 0 to 2; the reducer adds
    // point 3, and extending by one point then adds segment 2, which runs from point 3 to point 4.
    s.path.controlPoints.push_back(branchEnd);
    // The list grows by one for each reducer, and the number printed below is the position in it:
    // the first reducer of a session is 0.
    s.reducers.push_back(made.component);
    std::cout << "model reducer " << s.reducers.size() - 1 << ": #" << made.component << ", ports #"
              << made.npsPort << " #" << made.branchPort << ", branch end #" << branchEnd << "\n";
}

// Places a connector just outside the start of the path, facing away from it, and works out the
// terminal positions from the direction of the path's first segment.
void Connector(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::vector<hostsim::TerminalSpec> pins;
    std::istringstream names(Trim(rest));
    std::string name;
    // Splits the list at commas and trims each name, so blanks around a name do not matter. Empty
    // names are dropped: "A, ,B" gives the two pins A and B. The positions are filled in later,
    // once the direction is known.
    while (std::getline(names, name, ','))
        if (!Trim(name).empty())
            pins.push_back({Trim(name), {}});
    // Segments are required, not just a control point, because the direction is taken from the
    // first two control points.
    if (pins.empty() || s.path.segments.empty())
        throw SessionError{lineNo, "model connector needs pins and a model path with segments"};
    const auto* start = dynamic_cast<const ROUTE_position*>(OM::ObjectOfTag(s.path.start()));
    const auto* next = dynamic_cast<const ROUTE_position*>(OM::ObjectOfTag(s.path.controlPoint(1)));
    const Math::Point3 at = start->GetPosition();
    // Points from the second control point to the first, so it leads out of the path. For a path
    // from 0,0,0 to 100,0,0 it is (-1,0,0).
    const Math::Vector3 back = Math::Unit(at - next->GetPosition());
    // The pins need a direction at right angles to back. Crossing with the z axis gives one unless
    // back runs nearly along z, where the product shrinks towards zero and has no usable
    // direction; from 0.9 upwards the x axis is taken instead. For back = (-1,0,0) the result is
    // (0,1,0).
    const Math::Vector3 side = Math::Unit(
        Math::Cross(back, std::abs(back.z) < 0.9 ? Math::Vector3{0, 0, 1} : Math::Vector3{1, 0, 0}));
    // The first pin lies straight behind the start and the others step off to one side. In the
    // example above three pins land at (-10,0,0), (-10,5,0) and (-10,10,0).
    for (std::size_t i = 0; i < pins.size(); ++i)
        pins[i].at = at + back * 10.0 + side * (5.0 * static_cast<double>(i));
    hostsim::Terminals terminals;
    // Kept in the session so that later lines can pick the terminal ports by number. A second
    // "model connector" replaces the one stored here, and picks then refer to the newer one.
    s.connector = terminals.connector(at, back, s.path.start(), pins, 20.0);
    // The extensions are set in a second pass because the tags of the terminal ports exist only
    // once the connector has been made.
    for (tag_t terminal : s.connector.terminals)
        host.model().setPortExtensions(terminal, 2.0, 0.0);
    std::cout << "model connector: multiport #" << s.connector.multiport << ", terminal ports"
              << TagList(s.connector.terminals) << "\n";
}

// Offers the plug-in, which answers normally unless the line asks for an exception. An empty
// argument leaves it as offered.
void Plugin(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    const std::string how = Trim(rest);
    host.plugins().offerTestPlugin();
    // Tests for the prefix "throw " with its blank; the 6 in substr is the length of that prefix.
    // Because the argument was trimmed, the word "throw" alone has no blank after it, does not
    // match and ends in the error below.
    if (how.rfind("throw ", 0) == 0)
        host.plugins().throwStandard(Trim(how.substr(6)));
    else if (!how.empty())
        throw SessionError{lineNo, "model plugin answers, or throws a text"};
    std::cout << "model plugin UNIFY_PATH" << (how.empty() ? "" : ": " + how) << "\n";
}

// Reads a control point's index and a radius, which must be above zero. The bend is made at a
// point the path already has, and the session's lists of segments and control points stay
// unchanged, so the numbers used by later lines still hold.
void ConstrainedBend(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::size_t index = 0;
    double radius = 0;
    if (!(std::istringstream(rest) >> index >> radius) || radius <= 0)
        throw SessionError{lineNo, "model constrained-bend needs a control point of the model's path "
                                   "and a radius"};
    const tag_t bend = host.model().constrainedBend(s.path.controlPoint(index), radius);
    std::cout << "model constrained-bend: #" << bend << "\n";
}

// Groups the segments that have no owner into one run. The identifier is the whole trimmed
// argument, so it may contain blanks.
void Run(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    const std::string identifier = Trim(rest);
    std::vector<tag_t> free;
    // Segments that already belong to a run are passed over, which lets a path be divided in
    // steps: name a run, extend the path, then name another run for the added segments. Repeating
    // the command without new segments is refused because the list is empty.
    for (tag_t segment : s.path.segments)
        if (ROUTE_run_return_owning_run(segment) == NULL_TAG)
            free.push_back(segment);
    if (identifier.empty() || free.empty())
        throw SessionError{lineNo,
                           "model run needs an identifier and segments of the model's path in no run"};
    // The run is created first and named second, since setting the identifier needs the run's tag.
    const tag_t run = host.model().run(free);
    host.model().setRunIdentifier(run, identifier);
    std::cout << "model run " << identifier << ": #" << run << "\n";
}

// Replaces nothing in the path itself: the segment keeps its ends, and the bent shape is worked
// out between them and handed to the host as the segment's radial geometry.
void Radial(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::istringstream parts(rest);
    std::size_t index = 0;
    std::string cornerText;
    double radius = 0;
    if (!(parts >> index >> cornerText >> radius) || radius <= 0)
        throw SessionError{lineNo, "model radial needs a segment of the model's path, a corner point and "
                                   "a radius"};
    const tag_t segment = s.path.segment(index);
    const Math::Point3 corner = ParsePoint(cornerText, lineNo);
    Math::Point3 ends[2];
    ES_ROUTE_ask_segment_end_pnts(segment, ends);
    // Rounds the corner between the two legs that run from the segment's ends to the corner point.
    // With ends 0,0,0 and 100,100,0, corner 100,0,0 and radius 20, the arc touches the legs at
    // (80,0,0) and (100,20,0), its centre is (80,20,0) and it sweeps a quarter turn.
    const Routing::FilletCurve fillet(radius, ends[0], corner, ends[1]);
    // A status other than 0 means there is no fillet to use. The test comes before the curves are
    // created, so a refused corner leaves no stray lines in the work part.
    if (fillet.GetStatus() != 0)
        throw SessionError{lineNo, "model radial needs a corner the segment's ends turn at"};
    const Math::Matrix3& frame = fillet.GetArcFrame();
    const tag_t part = host.model().workPart();
    // The order matters: first line, arc and second line follow the segment from end to end, and
    // the spline comes last as the curve the segment refers to. A braced list is evaluated from
    // left to right, so the curves are also created in this order. The arc starts at angle 0 along
    // the frame's first row and sweeps towards the second.
    const std::vector<tag_t> elements = {
        Geom::CreateLine(part, ends[0], fillet.GetFirstTangentPoint())->Tag(),
        Geom::CreateArc(part, fillet.GetCenter(), frame.rows[0], frame.rows[1], radius, 0.0,
                        fillet.GetSweepAngle())
            ->Tag(),
        Geom::CreateLine(part, fillet.GetSecondTangentPoint(), ends[1])->Tag(),
        host.geometry().splineThrough({ends[0], corner, ends[1]})};
    host.model().radialGeometry(segment, elements);
    std::cout << "model radial " << index << ":" << TagList(elements) << "\n";
}

// Needs nothing but the index of a control point. The path's own lists are not changed, so the
// numbers used by later lines stay as they were.
void Discontinuity(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::size_t index = 0;
    if (!(std::istringstream(rest) >> index))
        throw SessionError{lineNo, "model discontinuity needs a control point of the model's path"};
    const tag_t made = host.model().discontinuity(s.path.controlPoint(index));
    std::cout << "model discontinuity: #" << made << "\n";
}

// Adds to the stored path instead of replacing it, so the numbers of existing segments and points
// stay valid and new ones follow on. All points are parsed before the host is called.
void Extend(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::istringstream parts(rest);
    std::vector<Math::Point3> points;
    for (std::string point; parts >> point;)
        points.push_back(ParsePoint(point, lineNo));
    if (points.empty() || s.path.controlPoints.empty())
        throw SessionError{lineNo, "model extend needs a model path and a point or more"};
    const hostsim::Path more = host.model().extend(s.path.end(), points);
    s.path.segments.insert(s.path.segments.end(), more.segments.begin(), more.segments.end());
    // The first control point of the returned piece is the old end, which the path already lists,
    // so it is skipped. Extending points 0, 1, 2 by two more returns three control points, of
    // which the last two become numbers 3 and 4.
    s.path.controlPoints.insert(s.path.controlPoints.end(), more.controlPoints.begin() + 1,
                                more.controlPoints.end());
    std::cout << "model extend: segments" << TagList(more.segments) << "\n";
}

// Registers a file description with the part placement; no part is placed by this. The name is
// read as one word and also serves as the display name and, with ".prt" added, as the file name:
// "ELBOW" gives "ELBOW.prt".
void LibraryPart(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    hostsim::LibraryPartFile file;
    if (!(std::istringstream(rest) >> file.partName))
        throw SessionError{lineNo, "model library-part needs a part name"};
    file.fileName = file.partName + ".prt";
    file.displayName = file.partName;
    // Two ports on the x axis, at 0 and at 20, with directions that point away from each other and
    // out of the part. The distance between them is the part's length.
    file.ports = {{{0, 0, 0}, {-1, 0, 0}, 0}, {{20, 0, 0}, {1, 0, 0}, 0}};
    host.placeParts().addPartFile(file);
    std::cout << "model library-part " << file.partName << ": file " << file.fileName << "\n";
}

// Passes on the segments the path has at this moment. To declare several alternatives, build a
// path, declare it, then build and declare the next.
void RouteAlternative(Session& s, const std::string&) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    if (s.path.segments.empty())
        throw SessionError{lineNo, "model route-alternative needs a model path"};
    std::cout << "model route-alternative: #" << host.model().routeAlternative(s.path.segments) << "\n";
}

// Defines the part and makes it the preferred overstock in one step, so a later definition takes
// the place of an earlier one as the preferred item.
void OverstockPart(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    hostsim::OverstockPart part;
    // The minimum width must be above zero and may not exceed the width: 20 with a minimum of 10
    // passes, 10 with a minimum of 20 does not.
    if (!(std::istringstream(rest) >> part.partName >> part.width >> part.minWidth) || part.minWidth <= 0 ||
        part.width < part.minWidth)
        throw SessionError{lineNo, "model overstock-part needs a name, a width and a smaller minimum width"};
    const tag_t data = host.overstock().data(part);
    host.stock().setPreferred(Routing::PathStockBuilder::OverstockItem,
                              host.overstock().characteristics(part));
    std::cout << "model overstock-part " << part.partName << ": stock data #" << data << "\n";
}

// Starts the path that the other model commands work on and that later lines pick from by number.
void Path(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int lineNo = s.line;
    std::istringstream parts(rest);
    std::string point;
    std::vector<Math::Point3> points;
    while (parts >> point)
        points.push_back(ParsePoint(point, lineNo));
    // One line segment needs two points. The test comes before the session is touched, so a
    // refused line leaves the previous path in place.
    if (points.size() < 2)
        throw SessionError{lineNo, "model path needs two points or more"};
    // Overwrites the stored path, so from here on segment and point numbers count along the new
    // one. The session's reducers and connector are not cleared and still name the objects made on
    // earlier paths.
    s.path = host.model().linearPath(points);
    std::cout << "model path: segments" << TagList(s.path.segments) << ", control points"
              << TagList(s.path.controlPoints) << "\n";
}

// Walks down from the library's root, adding what is missing on the way, then gives the last node
// one row built from the TITLE=VALUE words. The path ends at the first blank, so node names cannot
// contain one.
void LibraryNodeOf(Session& s, const std::string& rest) {
    hostsim::Host& host = s.host;
    const int line = s.line;
    std::istringstream parts(rest);
    std::string path;
    parts >> path;
    if (path.empty())
        throw SessionError{line, "model library-node needs a node path"};
    Routing::ReuseNode* node = host.library().root();
    std::istringstream names(path);
    std::string name;
    bool first = true;
    // For "Piping/Elbows" on an empty library, Piping is added under the root and Elbows under
    // Piping. Run again with "Piping/Tees", the walk finds Piping and adds just Tees.
    while (std::getline(names, name, '/')) {
        Routing::ReuseNode* child = node->FindChild(UString(name));
        if (!child) {
            child = node->AddChild(UString(name), 0);
            // A discipline's start node is registered only when the first name of the path is new.
            // One that was already there is not appended again, which keeps the list free of
            // duplicates from this command.
            if (first) {
                // The setter takes the complete list, so the current one is copied and the new
                // node appended; passing the new node alone would drop the disciplines registered
                // before.
                std::vector<Routing::ReuseNode*> starts =
                    Routing::ReuseLibraryDatabase::Get()->GetDisciplineStartNodes();
                starts.push_back(child);
                host.library().setDisciplineStartNodes(starts);
            }
        }
        node = child;
        first = false;
    }
    Routing::CharxMap row;
    std::string pair;
    while (parts >> pair) {
        // Splits at the first equals sign, so the value may itself contain one: "NOTE=a=b" has the
        // title NOTE and the value "a=b". A word that starts with the sign has no title and is
        // refused.
        const auto equals = pair.find('=');
        if (equals == std::string::npos || equals == 0)
            throw SessionError{line, "a characteristic is written TITLE=VALUE"};
        const std::string text = pair.substr(equals + 1);
        char* end = nullptr;
        const long whole = std::strtol(text.c_str(), &end, 10);
        // Starts as text and is replaced if the whole text reads as a number, tried first as a
        // whole number and then as a real. "90" becomes an int, "1.5" stops strtol at the point
        // and becomes a real, and "DN50" stays text. The test for an empty text is needed because
        // there the end pointer also rests on the terminator, which would turn an empty value into
        // 0.
        Routing::RouteCharacteristicValue value{UString(text)};
        if (!text.empty() && *end == '\0')
            value = Routing::RouteCharacteristicValue(static_cast<int>(whole));
        else if (const double real = std::strtod(text.c_str(), &end); !text.empty() && *end == '\0')
            value = Routing::RouteCharacteristicValue(real);
        // A title given twice keeps the last value, as the map holds one entry for a title.
        row[UString(pair.substr(0, equals))] = value;
    }
    // Without characteristics the line just makes sure the node exists. The row is added after the
    // loop, so a malformed word among the characteristics leaves no partial row behind.
    if (!row.empty())
        node->AddRow(row);
    std::cout << "model library-node " << path << ": " << row.size() << " characteristics\n";
}

} // namespace

const std::vector<Instruction>& ModelInstructions() {
    // Built on the first call and kept for the life of the program. An entry holds the topic, the
    // two command words, the usage line, the help text and the handler. The handlers have internal
    // linkage, so a new command in this group becomes reachable by being entered here, and its
    // help text should change along with the handler.
    static const std::vector<Instruction> instructions = {
        {Topic::Model, "model", "path", "model path X,Y,Z X,Y,Z ...",
         "builds a path of line segments through the points (the model's path for later picks) and prints "
         "its "
         "tags",
         Path},
        {Topic::Model, "model", "extend", "model extend X,Y,Z ...",
         "continues the model's path with line segments from its last control point through the points "
         "(picks "
         "index the whole path)",
         Extend},
        {Topic::Model, "model", "radial", "model radial N X,Y,Z R",
         "gives segment N of the model's path the radial geometry of a formboard layout bent at the corner "
         "point with a bend of radius R: a line to the bend, the bend arc, a line on to the segment's end, "
         "and "
         "the curve through the three that the segment refers to",
         Radial},
        {Topic::Model, "model", "run", "model run ID",
         "makes the segments of the model's path that belong to no run a run with the identifier ID and "
         "prints "
         "its tag",
         Run},
        {Topic::Model, "model", "discontinuity", "model discontinuity N",
         "makes a discontinuity at control point N of the model's path, between the first two segments that "
         "meet there, and prints its tag",
         Discontinuity},
        {Topic::Model, "model", "constrained-bend", "model constrained-bend N R",
         "puts a bend the constraint solver holds, of radius R, at control point N of the model's path and "
         "prints its tag",
         ConstrainedBend},
        {Topic::Model, "model", "stock", "model stock D",
         "lays circular stock of diameter D along the segments of the model's path that carry none yet (with "
         "a "
         "cross section overstock may lie on)",
         Stock},
        {Topic::Model, "model", "solver", "model solver",
         "makes the constraint solver active in the work part (folds of swept stock need it)", Solver},
        {Topic::Model, "model", "rect-stock", "model rect-stock W H [T]",
         "lays rectangular stock W wide and H high, swept as sheet of thickness T (the smaller side without "
         "T), "
         "along the segments of the model's path that carry none yet",
         RectStock},
        {Topic::Model, "model", "reducer", "model reducer X,Y,Z NPS BRANCH",
         "puts a reducer from the last control point of the model's path (its main end, of nominal size NPS) "
         "to a new control point at X,Y,Z (its branch end, of size BRANCH), which becomes the model path's "
         "last "
         "control point, so that \"model extend\" goes on from it",
         Reducer},
        {Topic::Model, "model", "harness", "model harness N BUNDLES [tray] [device]",
         "makes segment N of the model's path a harness segment that BUNDLES harnesses run through, with a "
         "cable tray and a cable device over it as named",
         Harness},
        {Topic::Model, "model", "connector", "model connector PIN,PIN,...",
         "puts a connector's multiport at the first control point of the model's path (its explicit path is "
         "the model's path), with a terminal port for each pin, 10 behind it and 5 apart, each with an "
         "extension of 2, the multiport's cut back 20; picks name the terminal ports \"terminal N\"",
         Connector},
        {Topic::Model, "model", "plugin", "model plugin [throw TEXT]",
         "offers the test plug-in as \"UNIFY_PATH\": it answers 0, or throws a standard exception with the "
         "text",
         Plugin},
        {Topic::Model, "model", "overstock-part", "model overstock-part NAME W M",
         "defines an overstock part (a wrapped tape of width W and minimum width M) and makes it the "
         "preferred "
         "overstock",
         OverstockPart},
        {Topic::Library, "model", "library-part", "model library-part NAME",
         "puts a part file of the part library under the part name NAME: a two-port inline part, 20 long",
         LibraryPart},
        {Topic::Model, "model", "route-alternative", "model route-alternative",
         "declares the model's path one of the alternative paths a manual route chooses among (after those "
         "declared before)",
         RouteAlternative},
        {Topic::Library, "model", "library-node", "model library-node PATH [TITLE=VALUE ...]",
         "adds the part-library node PATH (\"Piping/Elbows\"; a node named first is a discipline's start "
         "node) "
         "with a row of the characteristics (a whole number, a real or a text each)",
         LibraryNodeOf},
        {Topic::Model, "model", "option", "model option N NAME VALUES",
         "gives control point N of the model's path the variant option NAME with the value list VALUES and "
         "prints its tag",
         Option},
        {Topic::Model, "model", "condition", "model condition N TEXT",
         "gives control point N of the model's path the variant condition TEXT (such as a = 1 AND ( b = 2 OR "
         "c = 3 ), every token between blanks) and prints its tag; a command on that point prints the "
         "point's "
         "conditions at its end",
         Condition},
    };
    return instructions;
}

} // namespace voxa_shell
