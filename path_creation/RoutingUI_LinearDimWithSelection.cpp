/*
 * Measures a signed offset along an axis, given by the block's origin and orientation, to a picked
 * object, a snap or the cursor. A gesture supplies the point, ProjectObjectOntoAxis and OntoAxis
 * bring it onto the axis, ComputeOffsetFromPoint turns it into the value, and PreviewAt shows it
 * as a preview control point of the builder from GetHelper. set_to stores the picked object as a
 * reference and measures to it, while a typed distance clears that reference in update. The
 * reduced library has simpler versions of the projection and the gesture handling, and its own
 * set_from.
 */
#include "RoutingUI_LinearDimWithSelection.hpp"

#include "RoutingUI_RoutingPointToolComp.hpp"
#include "RoutingUI_Utilities.hpp"
#include "geom/Curve.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/Intersect.hpp"
#include "part/Assembly.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "selection/SelectionFilter.hpp"
#include "selection/Snap.hpp"

#include <cmath>
#include <exception>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_LinearDimWithSelection";
#ifndef VOXA_REDUCED_BUILD
// In radians: CurveReference takes an arc whose parameter limits lie this far apart as a closed
// circle.
constexpr double kFullCircle = 6.283185307179586;
#endif
// Directions within 5 degrees of the axis do not cross it usefully.
const double kParallelSine = std::sin(0.0872664625997164);
#ifndef VOXA_REDUCED_BUILD
// The snap method and snap type the offset adds to its selection, and its snap toggle.
constexpr unsigned kSnapMethod = 0x10000;
constexpr int kSnapType = 17;
constexpr unsigned kSnapToggle = 0x20;

// Snap types whose first snap object names what the user snapped to.
bool NamesSnapObject(int snapType) {
    // For other types, such as 8 or 10, gesture leaves the snap object null and projects the
    // cursor point alone.
    return (snapType >= 1 && snapType <= 7) || snapType == 9 || snapType == 15;
}
#endif

// Curves and edges of solids: what the offset measures along.
bool IsCurveOrEdge(int type, int subtype) {
    return type == EntityType::Line || type == EntityType::Arc || type == EntityType::Spline ||
           (type == EntityType::Solid && subtype == EntitySubtype::Edge);
}

// The object as the work part sees it (an object of another part: its work-part object), with its
// entity type and subtype (0 for none).
tag_t InWorkPart(tag_t object, int* type, int* subtype) {
    // Positions are compared with the block's axis in the work part, so an object of another part
    // is swapped for its work-part object first; that lookup may give null, which the next test
    // catches.
    if (const tag_t part = PART_ask_part_of_object(object);
        part != NULL_TAG && part != CONTEXT_ask_work_part())
        object = ROUTE_ask_object_in_work(object);
    // Type 0 sends the callers past their object branches, so the cursor point itself is
    // projected. The subtype is not reset here, which is why callers start it at 0.
    if (object == NULL_TAG || RM_ask_entity_type_and_subtype(object, type, subtype) != 0)
        *type = 0;
    return object;
}

// Frees the evaluator on every way out, errors included.
struct Evaluator {
    EVC_p_t evaluator = nullptr;
    Evaluator() = default;
    // A copy would hold the same handle, and both destructors would free it.
    Evaluator(const Evaluator&) = delete;
    Evaluator& operator=(const Evaluator&) = delete;
    ~Evaluator() { EVC_free(evaluator); }
};

// Runs the reading of a picked curve; a host error there is recorded with this file's stem and
// dropped (false), a standard one first turned into the host's.
template <class Read> bool ReadCurve(Read&& read) {
    // After false the outputs of the reading may be unset or half written, so callers must not use
    // them; they answer the axis origin instead, which measures as offset 0.
    try {
        read();
        return true;
    } catch (Error::Exception& failure) {
        failure.SetFileLine(kStem, 384);
    } catch (const std::exception& failure) {
        Error::Exception converted = Error::Severe::Convert(failure);
        converted.SetFileLine(kStem, 384);
    }
    return false;
}

} // namespace

void LinearDimWithSelection::implement_init(void*) {
    SetBuilder(nullptr);
    create_tree(false);
    // The interaction object can be absent, so each use of ask_git in this class tests it first.
    if (UIFW_git* git = ask_git()) {
        git->SetMotionMode(1);
        git->SetSelectionMode(3);
    }
}

void LinearDimWithSelection::set_default_configuration() {
    // The base defaults come first so that the title and handle set below are the ones that
    // remain.
    UICOMP_linear_dim::set_default_configuration();
    set_title("Offset");
    set_filter_handled(true);
    // A starting handle at the origin along X; the measuring methods read origin and orientation
    // afresh on each call, so a later change of either takes effect at once.
    create_handle({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0});
    SetSelectionEnabled(true);
#ifndef VOXA_REDUCED_BUILD
    if (UIFW_git* git = ask_git()) {
        QVUI_selection_s* selection = git->ask_selection();
        GIT_add_snap_tb_methods(selection, kSnapMethod, true);
        GIT_add_snap_types(selection, kSnapType);
        // The bit is joined to the present mask, so snap toggles that are already on stay on.
        GIT_set_snap_toggles_mask(selection, GIT_ask_snap_toggles_mask(selection) | kSnapToggle);
    }
#endif
}

void LinearDimWithSelection::set_filter(SEL_filter_s* filter) {
    // Everything is switched off first, because the calls below only add types. Corner and
    // CursorMeasured objects have no branch in ProjectObjectOntoAxis, so picking one measures to
    // the cursor point.
    SEL_disable_all_types(filter);
    for (int type :
         {EntityType::Point, EntityType::Line, EntityType::Arc, EntityType::Spline, EntityType::ControlPoint,
          EntityType::Corner, EntityType::Port, EntityType::CursorMeasured})
        SEL_enable_rm_types(filter, 1, &type);
    // Solids are admitted by triples rather than by type, which limits them to linear and circular
    // edges and to faces.
    for (const SEL_filter_triple_s& triple :
         {SEL_filter_triple_s{EntityType::Solid, EntitySubtype::Edge, EntityDetail::LinearEdge},
          SEL_filter_triple_s{EntityType::Solid, EntitySubtype::Edge, EntityDetail::CircularEdge},
          SEL_filter_triple_s{EntityType::Solid, EntitySubtype::Face, EntityDetail::SolidFace}})
        SEL_enable_filter_triples(filter, 1, &triple);
}

Math::Point3 LinearDimWithSelection::CursorPoint() {
    UIFW_git* git = ask_git();
    return git ? RoutingPointToolComp::GetPointInWorkPart(git->ask_selection()) : Math::Point3{};
}

// The point must already lie on the axis, since the sign comes from comparing directions. With
// origin (0,0,0) and orientation (1,0,0), the point (5,0,0) gives 5 and (-5,0,0) gives -5; a point
// off the axis would come out negative wherever it lies.
double LinearDimWithSelection::ComputeOffsetFromPoint(const Math::Point3* point) {
    const Math::Vector3 toPoint = *point - ask_origin();
    const double distance = Math::Norm(toPoint);
    // Returning here also keeps the division below away from a distance of nearly zero.
    if (distance <= ROUTE_ask_length_tolerance())
        return 0.0;
    const bool along = Math::Norm(toPoint / distance - Math::Unit(ask_orientation())) <= kMargin;
    return along ? distance : -distance;
}

// Without a direction the answer is the foot of the perpendicular; with one it is where the line
// through the reference along that direction meets the axis. For the X axis from the origin and
// reference (3,4,0), no direction gives (3,0,0), while direction (1,-1,0) gives (7,0,0).
Math::Point3 LinearDimWithSelection::OntoAxis(const Math::Point3& reference, const Math::Vector3* direction) {
    const Math::Point3 origin = ask_origin();
    const Math::Vector3 orientation = ask_orientation();
    Math::Point3 onAxis;
    ROUTE_line_project(&reference, &origin, &orientation, &onAxis);
    Math::Vector3 axis = onAxis - origin;
    // A foot that falls on the origin leaves a vector too short to be normalised.
    if (Math::Norm(axis) >= kMargin)
        axis = Math::Unit(axis);
    Math::Point3 crossing;
    // A nearly parallel direction would cross very far away or not at all. That case, and a failed
    // intersection, fall back to the perpendicular foot.
    if (direction && !VEC3_is_parallel(direction, &axis, kParallelSine) &&
        ROUTE_line_line_intersect(&reference, direction, &origin, &axis, &crossing) == 0)
        return crossing;
    return onAxis;
}

void LinearDimWithSelection::PreviewAt(const Math::Point3& onAxis) {
    if (Routing::LinearPathBuilder* builder = GetHelper()) {
        // One preview point is moved along with the cursor, so repeated motion does not leave a
        // trail of points.
        MoveOrAddPreviewControlPoint(builder, onAxis);
        builder->UpdatePreview();
    }
    if (UIFW_git* git = ask_git())
        git->refresh(3);
}

#ifdef VOXA_REDUCED_BUILD

// Only ports use a direction here; curves and control points give a position that is dropped
// perpendicularly onto the axis. Faces, points and the remaining types keep the cursor as
// reference.
Math::Point3 LinearDimWithSelection::ProjectObjectOntoAxis(const Math::Point3* cursor, tag_t object) {
    int type = 0, subtype = 0;
    object = InWorkPart(object, &type, &subtype);
    Math::Point3 reference = *cursor;
    if (type == EntityType::Port) {
        Routing::GetPositionInContext(object, &reference);
        Math::Vector3 alignment;
        if (Routing::GetAlignVectorInContext(object, &alignment) == 0)
            return OntoAxis(reference, &alignment);
    } else if (IsCurveOrEdge(type, subtype)) {
        // The curve's point nearest the cursor, whatever the curve.
        const bool read = ReadCurve([&] {
            // Declared inside the reading, so the evaluator is freed by unwinding before ReadCurve
            // handles an error.
            Evaluator reader;
            EVC_initialize(object, &reader.evaluator);
            EVC_ask_closest_point(reader.evaluator, cursor, nullptr, &reference);
        });
        if (!read)
            return ask_origin();
    } else if (type == EntityType::ControlPoint) {
        Routing::GetPositionInContext(object, &reference);
    }
    return OntoAxis(reference, nullptr);
}

// Hovering updates the value and preview and then returns; only a pick goes on to set the
// reference, mark the offset as given and notify through changed.
void LinearDimWithSelection::gesture(tag_t object, int code) {
    // The cursor itself, snapped or not, straight onto the axis.
    if (code == UIFW_GESTURE_MOTION || code == UIFW_GESTURE_SCREEN_POSITION ||
        code == UIFW_GESTURE_SNAP_PICK) {
        const Math::Point3 onAxis = OntoAxis(CursorPoint(), nullptr);
        set_value(ComputeOffsetFromPoint(&onAxis), code == UIFW_GESTURE_MOTION ? 1 : 4);
        PreviewAt(onAxis);
    }
    if (code == UIFW_GESTURE_OBJECT)
        set_to(object);
    else if (code == UIFW_GESTURE_SCREEN_POSITION || code == UIFW_GESTURE_SNAP_PICK)
        // A distance from the cursor: the point must not be put on an object picked before.
        set_to(NULL_TAG);
    else
        return;
    SetHaveOffset(true);
    changed(this, 2);
}

int LinearDimWithSelection::set_from(tag_t object) {
    int type = 0;
    // A control point or port also moves the origin from which the offset is measured; any other
    // object leaves the origin as it was.
    if (object != NULL_TAG && RM_ask_entity_type(object, &type) == 0 &&
        (type == EntityType::ControlPoint || type == EntityType::Port)) {
        Math::Point3 position;
        if (Routing::GetPositionInContext(object, &position) == 0)
            set_origin(position);
    }
    return UICOMP_linear_dim::set_from(object);
}

#else

// True means the point is already on the axis and final. False means it is a reference on the
// curve or a circle's centre, with a direction, which the caller passes to OntoAxis. For a line
// from (2,1,0) to (4,3,0), an X axis and a cursor near the first end, the line stops short of the
// axis, so point (2,1,0) and its tangent lead OntoAxis to (1,0,0).
bool LinearDimWithSelection::CurveReference(const Math::Point3& cursor, tag_t curve, Math::Point3* point,
                                            Math::Vector3* direction, bool* hasDirection) {
    Evaluator reader;
    EVC_initialize(curve, &reader.evaluator);
    double limits[2] = {0.0, 0.0};
    EVC_ask_curve_limits(reader.evaluator, limits);
    // A full circle has no distinct ends to choose between, so its centre and the normal of its
    // plane stand for it.
    if (EVC_ask_curve_type(reader.evaluator) == EVC_TYPE_ARC &&
        std::fabs(limits[1] - limits[0] - kFullCircle) <= kMargin) {
        Math::Vector3 xAxis, yAxis;
        double radius = 0.0;
        double angles[2] = {0.0, 0.0};
        EVC_ask_arc_data(reader.evaluator, point, &radius, &xAxis, &yAxis, angles);
        *direction = Math::Cross(xAxis, yAxis);
        *hasDirection = true;
        return false;
    }
    Math::Point3 first, second;
    EVC_evaluate(reader.evaluator, 0, limits[0], &first, nullptr);
    EVC_evaluate(reader.evaluator, 0, limits[1], &second, nullptr);
    const double toFirst = Math::Norm(cursor - first);
    const double toSecond = Math::Norm(cursor - second);
    double t = 0.0;
    // The nearer end of the curve is used, not the nearest point: distances 3 and 5 select the
    // first limit. Only when both ends are equally far, as on a closed spline, does the closest
    // point on the curve decide.
    if (std::fabs(toFirst - toSecond) <= kMargin)
        EVC_ask_closest_point(reader.evaluator, &cursor, &t, nullptr);
    else
        t = toFirst < toSecond - kMargin ? limits[0] : limits[1];
    Math::Point3 onCurve;
    Math::Vector3 tangent;
    EVC_evaluate_unit_vectors(reader.evaluator, t, &onCurve, &tangent, nullptr, nullptr);
    const Math::Point3 origin = ask_origin();
    const Math::Vector3 orientation = ask_orientation();
    Math::Point3 projected;
    ROUTE_line_project(&onCurve, &origin, &orientation, &projected);
    int count = 0;
    Math::Point3 crossings[2];
    // The crossing is taken only when it is unique. With none or several, the curve's tangent at
    // the chosen point decides instead.
    if (ROUTE_curve_line_intersect(curve, &origin, &projected, &count, crossings) == 0 && count == 1) {
        *point = crossings[0];
        return true;
    }
    *point = onCurve;
    *direction = tangent;
    *hasDirection = true;
    return false;
}

// Finds the object's reference point and, where it has one, a direction to follow to the axis.
// Control points and points pass the work on to a segment or defining object by calling this
// method again, with their own position in place of the cursor.
Math::Point3 LinearDimWithSelection::ProjectObjectOntoAxis(const Math::Point3* cursor, tag_t object) {
    Math::Point3 reference = *cursor;
    Math::Vector3 direction;
    bool hasDirection = false;

    int type = 0, subtype = 0;
    object = InWorkPart(object, &type, &subtype);

    if (type == EntityType::Port) {
        Routing::GetPositionInContext(object, &reference);
        // A port without an align vector is projected perpendicularly from its position.
        hasDirection = Routing::GetAlignVectorInContext(object, &direction) == 0;
    } else if (IsCurveOrEdge(type, subtype)) {
        Math::Point3 found;
        bool crosses = false;
        if (!ReadCurve([&] { crosses = CurveReference(*cursor, object, &found, &direction, &hasDirection); }))
            return ask_origin();
        if (crosses)
            return found;
        reference = found;
    } else if (type == EntityType::Solid && subtype == EntitySubtype::Face) {
        // The face's point nearest the cursor is the reference; if it cannot be found, the origin
        // is answered and the offset becomes 0.
        if (MIN_point_object(cursor, object, kMargin, &reference) != 0)
            return ask_origin();
    } else if (type == EntityType::ControlPoint) {
        Routing::GetPositionInContext(object, &reference);
        const auto* controlPoint = Geom::Find<ROUTE_control_point>(object);
        const std::vector<tag_t> segments = controlPoint ? controlPoint->AskSegments() : std::vector<tag_t>{};
        // A line segment is preferred because it gives a straight direction to extend to the axis;
        // otherwise the first segment serves. With no segments the control point's own position is
        // projected.
        for (tag_t segment : segments) {
            int segmentType = 0;
            if (RM_ask_entity_type(segment, &segmentType) == 0 && segmentType == EntityType::Line)
                return ProjectObjectOntoAxis(&reference, segment);
        }
        if (!segments.empty())
            return ProjectObjectOntoAxis(&reference, segments.front());
    } else if (type == EntityType::Point) {
        ES_ask_coordinates_of_point(object, &reference);
        const tag_t defining = ROUTE_get_defining_object(object);
        // The test against the object itself stops a point that is its own defining object from
        // recursing without end.
        if (defining != NULL_TAG && defining != object)
            return ProjectObjectOntoAxis(&reference, defining);
    }
    return OntoAxis(reference, hasDirection ? &direction : nullptr);
}

void LinearDimWithSelection::gesture(tag_t object, int code) {
    tag_t snapped = NULL_TAG;
    if (code == UIFW_GESTURE_MOTION || code == UIFW_GESTURE_SCREEN_POSITION ||
        code == UIFW_GESTURE_SNAP_MOTION || code == UIFW_GESTURE_SNAP_PICK) {
        UIFW_git* git = ask_git();
        const Math::Point3 cursor = CursorPoint();
        // Plain motion and screen positions never ask for a snap object, so they measure from the
        // cursor alone.
        if ((code == UIFW_GESTURE_SNAP_MOTION || code == UIFW_GESTURE_SNAP_PICK) && git) {
            INFER_PT_data_p_t snap = GIT_ask_snap_data(git->ask_selection());
            if (snap && NamesSnapObject(INFER_PT_ask_snap_type(snap)))
                snapped = INFER_PT_ask_snap_object(snap, 0);
        }
        const Math::Point3 onAxis = ProjectObjectOntoAxis(&cursor, snapped);
        // Both motion codes set the value in mode 1 and picks in mode 4; an object pick skips this
        // block because set_to does its measuring.
        const bool moving = code == UIFW_GESTURE_MOTION || code == UIFW_GESTURE_SNAP_MOTION;
        set_value(ComputeOffsetFromPoint(&onAxis), moving ? 1 : 4);
        PreviewAt(onAxis);
    }
    if (code == UIFW_GESTURE_OBJECT) {
        set_to(object);
    } else if (code == UIFW_GESTURE_SNAP_PICK || code == UIFW_GESTURE_SCREEN_POSITION) {
        // The snap object, or none for a distance from the cursor: the point must not be put on
        // an object picked before.
        set_to(snapped);
    } else {
        return;
    }
    SetHaveOffset(true);
    changed(this, 2);
}

#endif

// Null only clears the reference and leaves the value alone, which lets gesture and update keep a
// distance they already have. For an object the value is measured again from the current cursor,
// and 0 is answered whatever the base class returned.
int LinearDimWithSelection::set_to(tag_t object) {
    const int answer = UICOMP_linear_dim::set_to(object);
    OM::SetReferencedObject(this, toAttId, object);
    if (object == NULL_TAG)
        return answer;
    const Math::Point3 cursor = CursorPoint();
    const Math::Point3 onAxis = ProjectObjectOntoAxis(&cursor, object);
    set_value(ComputeOffsetFromPoint(&onAxis), 0);
    return 0;
}

OM::UpdateResult LinearDimWithSelection::update() {
    // Other events are left unhandled, so the reference to a picked object survives them.
    if (ask_event(ask_value_block()) != 2)
        return OM::UpdateResult(0);
    // A distance entered some other way no longer refers to a picked object.
    set_to(NULL_TAG);
    SetHaveOffset(true);
    changed(this, 2);
    return OM::UpdateResult(1);
}

void LinearDimWithSelection::implement_destroy() {
    // The preview points belong to the builder, which this block does not own, so they would stay
    // there after the block is gone.
    if (Routing::LinearPathBuilder* builder = GetHelper())
        builder->RemovePreviewControlPoints();
}

} // namespace Velt::RoutingUI
