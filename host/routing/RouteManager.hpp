// "Routing.RouteManager": creates the routing builders for a part and the objects a command
// starts with. Each operation answers 0 and the new builder's tag, or a non-zero status.
#pragma once

#include "journal/JAM.hpp"
#include "library/CharacteristicList.hpp"

#include <vector>

namespace Velt::Routing {

class RouteManager : public JAM::JournalledInterface {
public:
    RouteManager() : JAM::JournalledInterface("Routing.RouteManager") {}
    // A path-stock builder of the part; a null output answers 1.
    int CreatePathStockBuilder(tag_t part, tag_t* builder);
    int CreateDeleteObjectsBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);
    int CreateInfoObjectsBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);
    // A linear path builder, linear-path settings object or elbow-snap settings object of the
    // part; a null output answers 1.
    int CreateLinearPathBuilder(tag_t part, tag_t* builder);
    int CreateLinearPathSettings(tag_t part, tag_t* settings);
    int CreateElbowSnapSettings(tag_t part, tag_t* settings);
    // Tells the manager in which context the part's next path is made (Create Linear Path
    // passes 6 in the application that needs it); recorded, no other effect here.
    int SetPathContext(tag_t part, int context);

    // Routing::StockOffsetPointBuilder: a builder of the part editing the point or route control
    // point given (null: a new point); a null output answers 1.
    int CreateStockOffsetPointBuilder(tag_t part, tag_t edited, tag_t* builder);

    // Connect Path and Connected Curves: a ConnectPathBuilder (connect_path_builder.cpp) or a
    // Routing::ConnectedCurvesBuilder (connected_curves_builder.cpp) of the part; a null output
    // answers 1.
    int CreateConnectPathBuilder(tag_t part, tag_t* builder);
    int CreateConnectedCurvesBuilder(tag_t part, tag_t* builder);

    // The line-segment builder (Routing::EditLineSegmentBuilder) of the part for the line
    // segment to edit (null, or an object that is no line segment: none); a null output answers 1.
    int CreateEditLineSegmentBuilder(tag_t part, tag_t line, tag_t* builder);

    // Spline paths: a Routing::SplinePathBuilder (SplinePathBuilder.hpp) of the part, for a new
    // path (spline null) or the path of an existing spline (the definition a commit kept with it:
    // points, definitions, extensions, method, shape and the stock of its segment; else the
    // spline's own points or poles); a null output answers 1, a spline tag that names no curve
    // Geom::BadObjectCode.
    int CreateSplinePathBuilder(tag_t part, tag_t spline, tag_t* builder);
    // The default down direction of the part: a direction object along -Z of the part (part null:
    // the work part); a null output answers 1.
    int AskDefaultDownDirection(tag_t part, tag_t* direction);

    // --- Quick Path (route_manager_quick_path.cpp) -------------------------------------------
    // A Routing::QuickPathBuilder (QuickPathBuilder.hpp) of the part with its own stock builder
    // and linear-path settings; a null output answers 1.
    int CreateQuickPathBuilder(tag_t part, tag_t* builder);

    // --- Heal Path (route_manager_heal_path.cpp) ---------------------------------------------
    // Brings the stock of segments made one by one up to date: each of the count segments is
    // recorded as updated. Geom::BadObjectCode for a tag that is no segment (nothing recorded).
    int UpdateSegmentStock(tag_t part, int count, const tag_t* segments);

    // --- Overstock (route_manager_overstock.cpp) -------------------------------------------
    // A Routing::OverstockBuilder (OverstockBuilder.hpp) of the part, for a new overstock (edited
    // null) or to edit the overstock given; a null output answers 1, an edited tag that names no
    // overstock Geom::BadObjectCode.
    int CreateOverstockBuilder(tag_t part, tag_t edited, tag_t* builder);

    // --- Filler stock (route_manager_filler_stock.cpp) -------------------------------------
    // A Routing::FillerStockBuilder (FillerStockBuilder.hpp) of the part for the count objects:
    // one filler stock is edited, else the segments among them are picked; a null output answers 1.
    int CreateFillerStockBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);

    // --- Space reservation (route_manager_space_reservation.cpp) ---------------------------
    // A Routing::SpaceReservationBuilder (SpaceReservationBuilder.hpp) of the part for the count
    // objects (segments, or a stock to edit); a null output answers 1.
    int CreateSpaceReservationBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);
    // --- Split Duct (route_manager_split_duct.cpp) -----------------------------------------
    // A Routing::SplitDuctBuilder (SplitDuct.hpp) of the part, in absolute flow; a null output
    // answers 1.
    int CreateSplitDuctBuilder(tag_t part, tag_t* builder);

    // --- Overstock on routing parts (route_manager_fitting_overstock.cpp) --------------------
    // A Routing::OverstockFacesBuilder (FittingOverstockBuilder.hpp) of the part; a null output
    // answers 1.
    int CreateOverstockFacesBuilder(tag_t part, tag_t* builder);
    // A Routing::FittingOverstockBuilder (FittingOverstockBuilder.hpp) of the part, for a new
    // fitting overstock (edited null) or to edit the one given; a null output answers 1, an edited
    // tag that names no fitting overstock Geom::BadObjectCode.
    int CreateFittingOverstockBuilder(tag_t part, tag_t edited, tag_t* builder);

    // --- Duct Size Calculator (route_manager_duct_size.cpp) ------------------------------------
    // A Routing::DuctSizeCalculatorBuilder (DuctSizeCalculatorBuilder.hpp) of the part working on
    // the count objects; a null output, or a null array with a non-zero count, answers 1.
    int CreateDuctSizeCalculatorBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);

    // --- Stock browser (route_manager_stock_browser.cpp) ------------------------------------
    // A Routing::StockBrowserBuilder (StockBrowserBuilder.hpp) of the part; a null output answers 1.
    int CreateStockBrowserBuilder(tag_t part, tag_t* builder);

    // --- Stock style and colour (route_manager_stock_style.cpp) --------------------------------
    // A Routing::StockStyleBuilder (StockStyleBuilder.hpp) of the part whose stock selection starts
    // with the count objects (none too); a Routing::StockColorBuilder (StockColorBuilder.hpp) of the
    // part. A null output, or a null array with a non-zero count, answers 1.
    int CreateStockStyleBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);
    int CreateStockColorBuilder(tag_t part, tag_t* builder);
    // --- Stock (route_manager_stock.cpp) ---------------------------------------------------
    // A Routing::StockBuilder (StockBuilder.hpp) of the part for the count objects: a single stock
    // is edited, else the objects are the picks new stock is laid on; a null output answers 1.
    int CreateStockBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);
    // --- Stock transition (route_manager_stock_transition.cpp) ---------------------------------
    // A Routing::StockTransitionBuilder (StockTransitionBuilder.hpp) of the part for the count
    // objects: one stock transition is edited, else they are the picks; a null output answers 1.
    int CreateStockTransitionBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);
    // --- Placement solutions (route_manager_placement_solutions.cpp) --------------------------
    // A Routing::PlacementSolutionsBuilder (PlacementSolutionsBuilder.hpp) of the part, holding no
    // solution yet; a null output answers 1.
    int CreatePlacementSolutionsBuilder(tag_t part, tag_t* builder);

    // --- Place Part (route_manager_place_part.cpp) ----------------------------------------------
    // A Routing::PlacePartBuilder (PlacePartBuilder.hpp) of the part for the library item the list
    // describes (read, not kept: the list stays the caller's to release), with the drop point (in
    // absolute coordinates) and drop object (null: none). A null output answers 1; a part tag that
    // names no part, or a drop object that names nothing, Geom::BadObjectCode.
    int CreatePlacePartBuilder(tag_t part, const CharacteristicList* item, const Math::Point3& dropPoint,
                               tag_t dropObject, tag_t* builder);

    // --- Instance name lookup (route_manager_instance_name_lookup.cpp) -------------------------
    // A Routing::InstanceNameLookupBuilder (InstanceNameLookupBuilder.hpp) of the part, holding no
    // instance name yet; a null output answers 1.
    int CreateInstanceNameLookupBuilder(tag_t part, tag_t* builder);

    // --- Edit Characteristics (route_manager_edit_characteristics.cpp) -------------------------
    // A Routing::EditCharacteristicsBuilder (EditCharacteristicsBuilder.hpp) of the part whose
    // collector starts with the count objects (none too); a null output, or a null array with a
    // non-zero count, answers 1.
    int CreateEditCharacteristicsBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);

    // --- Create Fabrication (create_fabrication_builder.cpp) ----------------------------------
    // A Routing::CreateFabricationBuilder (CreateFabricationBuilder.hpp) of the part whose
    // collection starts with the count objects (none too); a null output, or a null array with a
    // non-zero count, answers 1.
    int CreateFabricationBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);
    // A fabrication of the part: a new part of the name (UTF-8), shown by a new component in the
    // part, made of the stocks among the count objects (a stock body stands for its stock; control
    // points of the part go along) and carrying the characteristics of both lists (the required
    // over the optional; either may be null). The component into *fabrication. Refused, making
    // nothing: a null output or a null array with a non-zero count (1), a part shown nowhere
    // (Geom::BadObjectCode), an empty name (ROUTE_ERR_FABRICATION_NO_NAME), no objects
    // (ROUTE_ERR_FABRICATION_NO_OBJECTS), the name of a part there is already, letter case ignored
    // (ROUTE_ERR_FABRICATION_PART_EXISTS). The part and component are made first and the objects
    // then taken in one by one, so that an object it cannot take (another kind, another part's, an
    // overstock: ROUTE_ERR_FABRICATION_OBJECT; a stock another fabrication holds:
    // ROUTE_ERR_STOCK_IN_FABRICATION) or objects without a stock (ROUTE_ERR_FABRICATION_NO_STOCK)
    // raise with what was made so far left in the model: a caller that needs all or nothing sets
    // an undo mark first.
    int CreateFabrication(tag_t part, const char* partName, int count, const tag_t* objects,
                          const CharacteristicList* optional, const CharacteristicList* required,
                          tag_t* fabrication);

    // --- Clock Part (route_manager_clock_part.cpp) ------------------------------------------
    // A Routing::ClockPartBuilder (ClockPartBuilder.hpp) of the part starting on the object (a
    // port is taken into its port selection; null: none); a null output answers 1.
    int CreateClockPartBuilder(tag_t part, tag_t object, tag_t* builder);

    // --- Cope Corner (cope_corner_builder.cpp) ------------------------------------------------
    // A Routing::CopeCornerBuilder (CopeCornerBuilder.hpp) of the part for the control point (null
    // or another object: none); a null output answers 1.
    int CreateCopeCornerBuilder(tag_t part, tag_t controlPoint, tag_t* builder);
    // --- Assign Discontinuity (assign_discontinuity_builder.cpp) -------------------------------
    // A Routing::AssignDiscontinuityBuilder (AssignDiscontinuityBuilder.hpp) of the part of type
    // Simple; a control point given (or an occurrence of one) starts in its simple-point
    // collector, any other object is not used. A null output answers 1.
    int CreateAssignDiscontinuityBuilder(tag_t part, tag_t object, tag_t* builder);
    // --- Integrate Runs (route_manager_integrate_runs.cpp) ----------------------------------
    // A Routing::IntegrateRunsBuilder (IntegrateRunsBuilder.hpp) of the part starting on the two
    // picks (either may be null); a null output answers 1.
    int CreateIntegrateRunsBuilder(tag_t part, tag_t firstPick, tag_t secondPick, tag_t* builder);

    // --- Split Run (split_run_builder.cpp) ------------------------------------------------------
    // A Routing::SplitRunBuilder (SplitRunBuilder.hpp) of the part whose run object starts with
    // the run of the object (null: none); a null output answers 1.
    int CreateSplitRunBuilder(tag_t part, tag_t object, tag_t* builder);

    // --- Stock fold (route_swept_fold_builder.cpp) ---------------------------------------------
    // A Routing::RouteSweptFoldBuilder (RouteSweptFoldBuilder.hpp) of the part that edits the fold
    // of the object when it is a fold segment, else inserts a new fold; a null output answers 1.
    int CreateRouteSweptFoldBuilder(tag_t part, tag_t object, tag_t* builder);

    // --- Remove Discontinuity (route_manager_remove_discontinuity.cpp) -----------------------
    // A Routing::RemoveDiscontinuityBuilder (RemoveDiscontinuityBuilder.hpp) of the part whose
    // selection starts with the count objects, whatever they are.
    int CreateRemoveDiscontinuityBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);

    // --- Unify Path (route_manager_unify_path.cpp) ---------------------------------------------
    // A Routing::UnifyPathBuilder (UnifyPathBuilder.hpp) of the part whose collector starts with
    // the count objects.
    int CreateUnifyPathBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);
    // --- Simplify Path (route_manager_simplify_path.cpp) ---------------------------------------
    // A Routing::SimplifyPathBuilder (SimplifyPathBuilder.hpp) of the part whose segment selection
    // starts with the count objects, whatever they are.
    int CreateSimplifyPathBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);
    // --- Stock Twist (route_swept_twist_builder.cpp) --------------------------------------------
    // A Routing::RouteSweptTwistBuilder (RouteSweptTwistBuilder.hpp) of the part; a stock given (or
    // null) is its stock.
    int CreateRouteSweptTwistBuilder(tag_t part, tag_t stock, tag_t* builder);

    // --- Subdivide Segment (subdivide_segment_builder.cpp) --------------------------------------
    // A Routing::SubdivideSegmentBuilder (SubdivideSegmentBuilder.hpp) of the part for the segment
    // (null, or an object that is no segment: none) picked at the point; a null output answers 1.
    int CreateSubdivideSegmentBuilder(tag_t part, tag_t segment, const Math::Point3& pickPoint,
                                      tag_t* builder);

    // --- Create Terminals (terminal_port_builder.cpp, model_terminals_builder.cpp) ------------
    // A Routing::TerminalPortBuilder (TerminalPortBuilder.hpp) of the part, with no port, not
    // modeled, its cut back and extension 0; a null output answers 1.
    int CreateTerminalPortBuilder(tag_t part, tag_t* builder);
    // A Routing::ModelTerminalsBuilder (ModelTerminalsBuilder.hpp) of the part, with no
    // multiport and no terminals; a null output answers 1.
    int CreateModelTerminalsBuilder(tag_t part, tag_t* builder);

    // --- Design-rule violation viewer (route_manager_design_rules.cpp) -----------------------
    // A Routing::DesignRuleViolationViewer (DesignRules.hpp) of the part holding the count
    // violations in the order given (none too). Refused, making nothing: a null output, or a null
    // array with a non-zero count (1); a tag among them that names no violation
    // (ROUTE_ERR_NOT_A_VIOLATION).
    int CreateDesignRuleViolationViewer(tag_t part, int count, const tag_t* violations, tag_t* builder);

    // --- Watertight fittings (route_manager_watertight_fittings.cpp) ----------------------------
    // A Routing::WatertightFittingsBuilder (WatertightFittingsBuilder.hpp) of the part, with no
    // member, section, name or characteristics yet; a null output answers 1.
    int CreateWatertightFittingsBuilder(tag_t part, tag_t* builder);

    // --- Assign Corner (route_manager_assign_corner.cpp) --------------------------------------
    // A Routing::AssignCornerBuilder (AssignCornerBuilder.hpp) of the part, with empty selections
    // and a corner-type builder of its own; a null output answers 1.
    int CreateAssignCornerBuilder(tag_t part, tag_t* builder);
    // --- Manual route (route_manager_manual_route.cpp) ---------------------------------------
    // A Routing::ManualRouteBuilder (ManualRouteBuilder.hpp) of the part, of the kind (0 to 3),
    // for the reference object (null: none); a null output answers 1, a kind outside 0 to 3
    // Geom::BadObjectCode (nothing made).
    int CreateManualRouteBuilder(tag_t part, int kind, tag_t reference, tag_t* builder);
    // --- Edit bend angle (edit_bend_angle_builder.cpp) ---------------------------------------
    // A Routing::EditBendAngleBuilder (EditBendAngleBuilder.hpp) of the part for the object the
    // command started on (kept as given; no corner is set); a null output answers 1.
    int CreateEditBendAngleBuilder(tag_t part, tag_t object, tag_t* builder);

    // --- Electrical cableways (route_manager_cableways.cpp) -----------------------------------
    // A Routing::Electrical::CablewaysBuilder (Cableways.hpp) of the part whose segment selection
    // starts with the count objects (none too); a null output, or a null array with a non-zero
    // count, answers 1.
    int CreateCablewaysBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);
    // A Routing::Electrical::CablewaysLayoutBuilder (Cableways.hpp) of the part; a null output
    // answers 1.
    int CreateCablewaysLayoutBuilder(tag_t part, tag_t* builder);
    // A Routing::Electrical::AssignProxyBuilder (Cableways.hpp) of the part for the first of the
    // count objects; a null output, or a null array with a non-zero count, answers 1, no object or
    // a null one Geom::BadObjectCode (nothing made).
    int CreateAssignProxyBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);

    // --- Transform Path (route_manager_transform_path.cpp) ------------------------------------
    // A Routing::TransformPathBuilder (TransformPathBuilder.hpp) of the part whose path selection
    // starts with the count objects (none too); a null output, or a null array with a non-zero
    // count, answers 1.
    int CreateTransformPathBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder);
    // Merges the control points among the count that lie within the tolerance of each other, each
    // group into its first (lowest tag) as host::MergeControlPoints joins two; merged says whether
    // any was. Answers 0; 1 for a null output or a null array with a non-zero count, a negative
    // tolerance; Geom::BadObjectCode for a tag that is no control point (nothing merged).
    int MergeControlPoints(tag_t part, int count, double tolerance, const tag_t* points, bool* merged);

private:
    // A creation journalled with the part and the count objects: the new object's tag into *out; a
    // null out, or a null array with a non-zero count, answers 1.
    template <class Make>
    int CreateForObjects(const char* operation, tag_t part, int count, const tag_t* objects, tag_t* out,
                         Make make) {
        const std::vector<tag_t> list(objects, objects + (objects && count > 0 ? count : 0));
        return Invoke(operation, {JAM::TagValue{part}, static_cast<long long>(count), list}, [&] {
            if (!out || (count > 0 && !objects))
                return 1;
            *out = make(list)->Tag();
            Result(JAM::TagValue{*out});
            return 0;
        });
    }
    // A creation journalled with the part: the new object's tag into *out; a null out answers 1.
    template <class Make> int CreateFor(const char* operation, tag_t part, tag_t* out, Make make) {
        return Invoke(operation, {JAM::TagValue{part}}, [&] {
            if (!out)
                return 1;
            *out = make()->Tag();
            Result(JAM::TagValue{*out});
            return 0;
        });
    }
};

} // namespace Velt::Routing

extern "C" {
// The host's direct creation functions for the settings objects of a linear path builder: make
// what the route manager's CreateLinearPathSettings and CreateElbowSnapSettings make, through its
// unjournalled instance, and answer its status.
int JA_ROUTE_PART_TYPE_create_linear_path_settings(tag_t part, tag_t* settings);
int JA_ROUTE_PART_TYPE_create_elbow_snap_settings(tag_t part, tag_t* settings);

// The host's direct creation function for a linear path builder of the part (the reduced library
// calls it where the library asks "Routing.RouteManager"): makes the builder the route manager's
// CreateLinearPathBuilder makes, through its unjournalled instance, and answers its status.
int JA_ROUTE_PART_TYPE_create_linear_path_builder(tag_t part, tag_t* builder);
// The host's direct creation function for a path-stock builder of the part: makes the builder
// the route manager's CreatePathStockBuilder makes, through its unjournalled instance, and
// answers its status.
int JA_ROUTE_PART_TYPE_create_path_stock_builder(tag_t part, tag_t* builder);
}
