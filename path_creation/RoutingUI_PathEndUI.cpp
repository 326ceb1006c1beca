/*
 * Lets the user pick where a path starts and shows an extension length at that place. The filter
 * methods decide what may be picked; update then takes the last pick, has GetOriginAndTangent turn
 * it into a point and a direction, and moves the extension dimension there.
 * ComputeDisplayedExtension settles the number shown, from the field's value and the lengths of a
 * picked port. The reversed flag chooses between a port's two lengths, and in the full build the
 * extension source tells whether the port or the typed value rules. An edited extension is
 * remembered for the next block.
 */
#include "RoutingUI_PathEndUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "expr/Expression.hpp"
#include "geom/Curve.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "geom/InterpolatingSpline.hpp"
#include "geom/Topology.hpp"
#include "geom/View.hpp"
#include "part/Assembly.hpp"
#include "part/PartUnits.hpp"
#include "routing/Corners.hpp"
#include "routing/Overstock.hpp"
#include "routing/PathEndQueries.hpp"
#include "routing/Route.hpp"
#include "selection/Snap.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"

#include <cmath>

namespace Velt::RoutingUI {

namespace {

#ifndef VOXA_REDUCED_BUILD
// The parameter span, in radians, by which GetOriginAndTangent recognises a closed circle.
constexpr double kFullCircle = 6.283185307179586;
#endif
// The event of the extension dimension that update treats as a flip; any other nonzero event
// counts as an edit of the value.
constexpr int kFlipEvent = 3;
// The interpart selection mode and selection scope of the end pick.
constexpr int kInterpartMode = 2;

// The Extension value last shown in a start block; the next start block opens with it.
double s_startExtension = 0.0;

// A null tag or a failed query gives type 0, which callers let fall through their type tests as an
// object of no handled kind.
int EntityTypeOf(tag_t object, int* subtype) {
    int type = 0;
    *subtype = 0;
    if (object == NULL_TAG || RM_ask_entity_type_and_subtype(object, &type, subtype) != 0)
        return 0;
    return type;
}

// A circular edge gives its centre and axis; any other edge leaves the outputs alone.
void CircularEdgeFrame(tag_t edge, Math::Point3* at, Math::Vector3* direction) {
    int edgeType = 0;
    Math::Point3 centre;
    Math::Vector3 axis;
    // Centre and axis are read into locals, so a failed query cannot leave the caller's defaults
    // half overwritten.
    if (PX_edge_ask_type(edge, &edgeType) == 0 && edgeType == PX_EDGE_TYPE_CIRCULAR &&
        PX_curve_ask_data(edge, &centre, &axis, nullptr) == 0) {
        *direction = axis;
        CONTEXT_adjust_point(Assy::DisplayContext, Assy::WorkContext, &centre, at);
    }
}

// The curve's end (1 its start, 2 its end) between its limits and the direction pointing out of
// the curve there, in the work part.
void CurveEndFrame(const CurveEvaluator& reader, const double limits[2], int end, Math::Point3* at,
                   Math::Vector3* direction) {
    // Picks one limit without a branch: with limits 2 and 6, end 1 evaluates at 2 + 0 * 4 = 2 and
    // end 2 at 2 + 1 * 4 = 6.
    const double e = end == 2 ? 1.0 : 0.0;
    EVC_evaluate_unit_vectors(reader.evaluator, limits[0] + e * (limits[1] - limits[0]), at, direction,
                              nullptr, nullptr);
    CONTEXT_adjust_point(Assy::DisplayContext, Assy::WorkContext, at, at);
    CONTEXT_adjust_direction(Assy::DisplayContext, Assy::WorkContext, direction, direction);
    // The tangent follows the rising parameter, so at the start it points into the curve and has
    // to be turned round; at the end it already points outwards.
    if (end == 1)
        *direction = -*direction;
}

} // namespace

void PathEndUI::implement_init(void*) {
    set_properties_from_memory(true);

    const Math::Point3 zero{0.0, 0.0, 0.0};
    const Math::Vector3 none{0.0, 0.0, 0.0};
    // The expression is created from text, so the remembered number is formatted first. The text
    // is freed below whether or not the creation succeeds.
    char* text = EXP_format_value(s_startExtension);
    tag_t expression = NULL_TAG;
    const int status = EXP_create_sys_exp_with_units(CONTEXT_ask_work_part(), text,
                                                     UNIT_ask_default_unit_obj_for_measure(0), &expression);
    SM_free(text);
    // Without its expression the field still opens on the remembered value.
    SetExtension(status == 0 && expression != NULL_TAG
                     ? UICOMP_linear_dimFactory::Create_exp("Extension", expression, zero, none)
                     : UICOMP_linear_dimFactory::Create("Extension", s_startExtension, zero, none));
    VOXA_FULL_ONLY(
        SetMinExtension(UICOMP_linear_dimFactory::Create("Minimum Extension Length", 0.0, zero, none));)
    SetSelection(UICOMP_selectionFactory::Create(false, nullptr, "Select Path End"));

    m_selection->set_option_visibility("ON_DIALOG", true);
    m_selection->set_label_string("Select Path End");
    m_selection->set_tooltip_string("Routing Segment, Port, or Edge");
    m_selection->set_cue("Select start of path");
    m_selection->allow_rectangle_select(false);
    EnableSelection(m_selection->ask_filter());
    m_selection->SetInterpartSelection(kInterpartMode);
    m_selection->SetAssociativeInterpartSelection(true);
    m_selection->set_scope(SelectionScope::Anywhere);

    VOXA_FULL_ONLY(SetExtensionSource(kFollowPort);)
    SetExtensionReversed(false);
    // There is nothing to extend before a pick. update turns the field on when an object is
    // selected and off again when it is deselected.
    m_extension->set_sensitivity(false);
#ifndef VOXA_REDUCED_BUILD
    // This dimension only displays a limit: its value is written by WriteMinimumExtension, and the
    // user can neither edit nor flip it.
    m_minExtension->set_sensitivity(false);
    m_minExtension->allow_flip(false);
#endif
    set_title(VOXA_TAG("##66Start", "Start"));
    set_with_group(true);
}

// Counts the flattened objects, the same list Picked returns, whereas NumberSelected reports the
// selection block's own count.
bool PathEndUI::HasSelectionBeenMade() {
    HostTagArray picked;
    const int count = m_selection->flatten(&picked.items);
    return count > 0;
}

int PathEndUI::NumberSelected() { return m_selection->ask_count(); }

void PathEndUI::EnableSelection(SEL_filter_s* filter) {
    // Starts from an empty filter, so that types enabled earlier do not stay pickable beside the
    // ones listed here.
    SEL_disable_all_types(filter);
    const int types[] = {EntityType::Port, EntityType::Line, EntityType::Spline, EntityType::Arc};
    // The 4 is the length of the array above; a type added there has to raise it too.
    SEL_enable_rm_types(filter, 4, types);
    // Only circular edges: another edge has no centre and axis to start a healing path from.
    const SEL_filter_triple_s edges{EntityType::Solid, EntitySubtype::Edge, EntityDetail::CircularEdge};
    SEL_enable_filter_triples(filter, 1, &edges);
}

void PathEndUI::DisableSelection(SEL_filter_s* filter) { SEL_disable_all_types(filter); }

#ifdef VOXA_REDUCED_BUILD
// The block's own rules give the verdict: what none of them refuses is accepted.
void PathEndUI::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    if (accept)
        *accept = AcceptsPick(candidate);
}

// Judges the prototype of an occurrence, then goes from the most specific kind to the most
// general: segment, curve, edge, port. Each kind has its own reasons for refusal, and the first
// that applies ends the test.
bool PathEndUI::AcceptsPick(tag_t candidate) {
    if (candidate == NULL_TAG)
        return false;
    const bool occurrence = OCC_is_occurrence(candidate);
    const tag_t object = occurrence ? OCC_ask_prototype_of_occ(candidate) : candidate;
    if (object == NULL_TAG)
        return false;
    // An object that is no occurrence counts as being in the work part; an occurrence does so only
    // when its prototype's part is the work part.
    const bool inWorkPart = !occurrence || PART_ask_part_of_object(object) == CONTEXT_ask_work_part();
    const bool splinesGenerated = GetCurveSettingsType() == 1;
    // Comes before the test of entity types, because a segment can also report a curve type and
    // would otherwise be judged by the curve rules.
    if (ROUTE_is_segment(object)) {
        if (!inWorkPart && Routing::SegmentParms::GetFollowCurve(object) != NULL_TAG)
            return false;
        tag_t ends[2] = {NULL_TAG, NULL_TAG};
        ES_ROUTE_ask_segment_end_objs(object, ends);
        // PickedEnd gives 1 or 2 while the array starts at 0, so end 2 reads ends[1]. A segment
        // without an object at the picked end is refused.
        const tag_t point = ends[PickedEnd(object) - 1];
        if (point == NULL_TAG)
            return false;
        const auto* rcp = dynamic_cast<ROUTE_control_point*>(TAG_ask_pointer_of_tag(point));
        // A control point on a bend rules the pick out only when more than one segment meets
        // there; the free end of a single segment passes this test.
        if (rcp && rcp->AskSegments().size() > 1 && IsControlPointOnBend(point))
            return false;
        tag_t corner = NULL_TAG;
        ES_ROUTE_ask_segment_sbend_crnr(object, &corner);
        if (corner != NULL_TAG)
            return false;
        // With curve settings type 1 a segment that has a bend corner is refused as well. corner
        // is still null here, since the test above returned otherwise.
        if (splinesGenerated) {
            ES_ROUTE_ask_segment_bend_crnr(object, &corner);
            if (corner != NULL_TAG)
                return false;
        }
        return true;
    }
    int subtype = 0;
    const int type = EntityTypeOf(object, &subtype);
    if (type == EntityType::Line || type == EntityType::Arc || type == EntityType::Spline) {
        if (type == EntityType::Spline && splinesGenerated)
            return false;
        tag_t segment = NULL_TAG;
        ES_ROUTE_ask_curve_segment(object, &segment);
        // A curve of the work part that already carries a segment is refused, but the same kind of
        // curve seen through an occurrence from another part is accepted.
        return segment == NULL_TAG || !inWorkPart;
    }
    if (type == EntityType::Solid && subtype == EntitySubtype::Edge)
        return ROUTE_ask_object_stock(object) == NULL_TAG;
    if (type == EntityType::Port)
        return !ROUTE_is_port_stock_port(object);
    // Other types pass, so it is EnableSelection that keeps them from being offered.
    return true;
}
#else
// Only narrows the verdict it is given: a candidate refused beforehand stays refused, and one
// without a work-part object keeps the verdict it came with.
void PathEndUI::implement_filter(UIFW_git_client* client, tag_t candidate, bool* accept) {
    if (!accept || !*accept)
        return;
    const tag_t object = GetWorkPartObject(candidate);
    if (object == NULL_TAG)
        return;
    *accept = FilterPathCreationObject(client, object);
    // Segments need no further test once the general path-creation filter has accepted them; the
    // rules below concern plain curves.
    if (!*accept || ROUTE_is_segment(object))
        return;
    int subtype = 0;
    const int type = EntityTypeOf(object, &subtype);
    if (type == EntityType::Line || type == EntityType::Arc) {
        // A line that a spline path extension refers to is refused even when it carries no
        // segment.
        if (type == EntityType::Line &&
            OM_count_referencing_top_objects(object, Routing::SplinePathExtension::ClassId()) != 0) {
            *accept = false;
            return;
        }
    } else if (type == EntityType::Spline) {
        if (GetCurveSettingsType() == 1) {
            *accept = false;
            return;
        }
    } else {
        // Ports, edges and other types are done here and keep the general filter's verdict.
        return;
    }
    // Reached by lines, arcs and permitted splines: a curve that already carries a segment is
    // refused.
    tag_t segment = NULL_TAG;
    ES_ROUTE_ask_curve_segment(object, &segment);
    *accept = segment == NULL_TAG;
}
#endif

// Takes the selection's snapped position in its view, maps it through map505 and lets em21 choose
// the end. Every answer but 2 becomes 1, so callers may subtract 1 to index an array of two ends.
// The result depends on the current selection as well as on the curve.
int PathEndUI::PickedEnd(tag_t curve) {
    const QVUI_selection_s* selection = m_selection->ask_git()->ask_selection();
    const tag_t view = UIPOS_ask_view(selection);
    Math::Point3 inView, cursor;
    UIPOS_in_view_with_snap(selection, view, &inView);
    map505(view, &inView, &cursor);
    return em21(curve, &cursor) == 2 ? 2 : 1;
}

void PathEndUI::GetOriginAndTangent(tag_t object, Math::Point3* origin, Math::Vector3* tangent) {
    // These defaults, the origin and the X direction, are what the caller gets for an unhandled
    // type or an edge that is not circular.
    Math::Point3 at{0.0, 0.0, 0.0};
    Math::Vector3 direction{1.0, 0.0, 0.0};
    int subtype = 0;
    const int type = EntityTypeOf(object, &subtype);
#ifdef VOXA_REDUCED_BUILD
    if (type == EntityType::Line || type == EntityType::Spline || type == EntityType::Arc) {
        tag_t segment = object;
        if (!ROUTE_is_segment(object))
            ES_ROUTE_ask_curve_segment(object, &segment);
        // Asked with the picked object and not its segment, since the end is chosen from the curve
        // under the cursor.
        const int end = PickedEnd(object);
        if (segment != NULL_TAG) {
            // The ends count from 0 here: end 2 asks index 1 and keeps the direction, while end 1
            // asks index 0 and has it reversed below so that it points out of the segment.
            ROUTE_ask_segment_end_props(segment, end - 1, &at, &direction, nullptr);
            CONTEXT_adjust_point(Assy::DisplayContext, Assy::WorkContext, &at, &at);
            CONTEXT_adjust_direction(Assy::DisplayContext, Assy::WorkContext, &direction, &direction);
            if (end == 1)
                direction = -direction;
        } else {
            // A curve that carries no segment yet has no segment ends to ask: its own end is
            // where the path leaves it.
            CurveEvaluator reader(object);
            double limits[2] = {0.0, 0.0};
            EVC_ask_curve_limits(reader.evaluator, limits);
            CurveEndFrame(reader, limits, end, &at, &direction);
        }
    } else if (type == EntityType::Solid && subtype == EntitySubtype::Edge) {
        CircularEdgeFrame(object, &at, &direction);
    } else if (type == EntityType::Port) {
        ES_ROUTE_ask_port_position(object, &at);
        ES_ROUTE_ask_port_align_vector(object, &direction);
        CONTEXT_adjust_point(Assy::DisplayContext, Assy::WorkContext, &at, &at);
        CONTEXT_adjust_direction(Assy::DisplayContext, Assy::WorkContext, &direction, &direction);
    }
#else
    if (type == EntityType::Line || type == EntityType::Spline || type == EntityType::Arc) {
        CurveEvaluator reader(object);
        double limits[2] = {0.0, 0.0};
        EVC_ask_curve_limits(reader.evaluator, limits);
        // A closed circle has no end to leave from, so its centre and the normal of its plane are
        // used. Limits 0 and 2 pi give a difference of 0 and come here; a half circle spans only
        // pi and goes to the branch for open curves.
        if (type == EntityType::Arc && std::fabs(limits[1] - limits[0] - kFullCircle) <= kMargin) {
            Math::Vector3 xAxis, yAxis;
            double radius = 0.0;
            double angles[2] = {0.0, 0.0};
            EVC_ask_arc_data(reader.evaluator, &at, &radius, &xAxis, &yAxis, angles);
            direction = Math::Cross(xAxis, yAxis);
            CONTEXT_adjust_point(Assy::DisplayContext, Assy::WorkContext, &at, &at);
        } else {
            tag_t last = NULL_TAG;
            int gesture = 0;
            m_selection->ask_last(&last, &gesture);
            CurveEndFrame(reader, limits, PickedEnd(object), &at, &direction);
        }
    } else if (type == EntityType::Solid && subtype == EntitySubtype::Edge) {
        CircularEdgeFrame(object, &at, &direction);
    } else if (type == EntityType::Port) {
        // The full build starts from the port's engaged position, the reduced build from its plain
        // position, so the two may place the dimension differently for the same port.
        ROUTE_ask_port_engaged_position(object, &at);
        ES_ROUTE_ask_port_align_vector(object, &direction);
        CONTEXT_adjust_point(Assy::DisplayContext, Assy::WorkContext, &at, &at);
        CONTEXT_adjust_direction(Assy::DisplayContext, Assy::WorkContext, &direction, &direction);
    }
#endif
    // The direction comes from different sources, not all of them bound to unit length, so it is
    // normalised once here for every branch.
    VEC3_unitize(&direction, ROUTE_ask_length_tolerance(), nullptr, &direction);
    *origin = at;
    *tangent = direction;
}

// The reversed flag selects the back extension in place of the normal one. A failed query counts
// as length 0, so callers need no error path.
double PathEndUI::PortLength(tag_t port) {
    double length = 0.0;
    const int status = GetExtensionReversed() ? ROUTE_ask_port_back_extension(port, &length)
                                              : ROUTE_ask_port_extension_length(port, &length);
    return status == 0 ? length : 0.0;
}

std::vector<tag_t> PathEndUI::Picked() {
    HostTagArray picked;
    const int count = m_selection->flatten(&picked.items);
    // Copies the tags out of the host's array, so the list stays valid after this method returns;
    // an empty selection gives an empty list.
    return std::vector<tag_t>(picked.items, picked.items + count);
}

// Looks at the first picked object alone: a port that comes after a curve is ignored, and the
// result is null as it is for an empty selection.
tag_t PathEndUI::FirstPickedPort() {
    const std::vector<tag_t> picked = Picked();
    return !picked.empty() && ROUTE_is_port(picked.front()) ? picked.front() : NULL_TAG;
}

double PathEndUI::ComputeDisplayedExtension() {
    double value = m_extension->ask_value();
    // Without a pick the value is returned untouched, before the range checks and before any port
    // is asked.
    if (!HasSelectionBeenMade())
        return value;
    const double tolerance = ROUTE_ask_length_tolerance();
    // Rounding just below zero is tolerated: with a tolerance of 0.001, -0.0005 passes, while -0.5
    // reports the error and gives 0.
    if (value < -tolerance) {
        UIFW::error(this, UString("Extension must be greater than 0"));
        return 0.0;
    }
#ifdef VOXA_REDUCED_BUILD
    if (const tag_t port = FirstPickedPort(); port != NULL_TAG) {
        // A value equal to the port's other length is the one shown before a flip.
        double length = 0.0;
        double back = 0.0;
        ROUTE_ask_port_extension_length(port, &length);
        ROUTE_ask_port_back_extension(port, &back);
        const double wanted = GetExtensionReversed() ? back : length;
        const double other = GetExtensionReversed() ? length : back;
        // Take a port with length 50 and back extension 20. After a flip to reversed the field
        // still holds 50, which equals the other length, so it becomes 20. Not reversed, a typed
        // 30 is below 50 and is raised to it, while a typed 60 stays.
        if (std::fabs(value - other) <= tolerance || value < wanted)
            value = wanted;
    }
    return value;
#else
    if (GetExtensionSource() == kFollowPort) {
        if (const tag_t port = FirstPickedPort(); port != NULL_TAG) {
            // While the port rules, its length overwrites whatever the field held; the value is
            // then read back from the field so that the checks below use what it shows.
            m_extension->set_value(PortLength(port), 0);
            value = m_extension->ask_value();
        }
    }
    // A value that is too short only brings a warning; it is neither raised nor refused here.
    if (value < m_minExtension->ask_value() - tolerance)
        UIFW::warning(this, UString("Invalid extension value"));
    return m_extension->ask_value();
#endif
}

#ifndef VOXA_REDUCED_BUILD
void PathEndUI::WriteMinimumExtension(double value) {
    // The field is enabled just for the write and disabled straight after, so it remains closed to
    // the user.
    m_minExtension->set_sensitivity(true);
    m_minExtension->set_value(value, 0);
    m_minExtension->set_sensitivity(false);
}

void PathEndUI::UpdateMinimumExtension() {
    const tag_t port = FirstPickedPort();
    // With no port as the first pick the minimum is 0; otherwise it is the length for the current
    // direction, so the reversed flag has to be settled before this call.
    WriteMinimumExtension(port != NULL_TAG ? PortLength(port) : 0.0);
}
#endif

void PathEndUI::ReleaseExtensionFocus() {
    UIFW_uifw* framework = UIFW_ask_uifw();
    const UICOMP* focused = framework ? framework->ask_focus() : nullptr;
    // Drops the focus only when the extension dimension or its value field holds it; focus on
    // another block is left alone.
    if (focused && (focused == m_extension || focused == m_extension->ask_value_block()))
        framework->set_focus(nullptr);
}

// Changes where the dimension stands and which way it points, not its value, which update sets
// separately.
void PathEndUI::MoveExtensionTo(tag_t object) {
    Math::Point3 origin;
    Math::Vector3 tangent;
    GetOriginAndTangent(object, &origin, &tangent);
    m_extension->set_origin(origin);
    m_extension->set_orientation(tangent);
}

OM::UpdateResult PathEndUI::update() {
    // The work sits in a lambda so that its early returns still pass through the notification of
    // the parent below.
    const OM::UpdateResult own = [&] {
        OM::UpdateResult result(0);
        // The extension is handled before the selection, and both may have an event in one update;
        // the result of this part is kept for when the selection has none.
        if (const int event = ask_event(m_extension); event != 0) {
            if (event == kFlipEvent) {
                // A flip switches to the port's other length and, in the full build, lets the port
                // rule again, dropping a typed value. Any other event makes the typed value rule.
                SetExtensionReversed(!GetExtensionReversed());
                VOXA_FULL_ONLY(SetExtensionSource(kFollowPort);)
            } else {
                VOXA_FULL_ONLY(SetExtensionSource(kTyped);)
            }
            // Has to come after the flag changes and before the next line, because
            // ComputeDisplayedExtension compares the value with this minimum.
            VOXA_FULL_ONLY(UpdateMinimumExtension();)
            m_extension->set_value(ComputeDisplayedExtension(), 0);
            // Stored after the checks, so the next block opens with the corrected value and not
            // with the raw entry.
            s_startExtension = m_extension->ask_value();
            result = OM::UpdateResult(1);
        }
        if (ask_event(m_selection) == 0)
            return result;
        ReleaseExtensionFocus();
        tag_t last = NULL_TAG;
        int gesture = 0;
        m_selection->ask_last(&last, &gesture);
        // Deselecting returns the block to its opening state: field disabled, lengths 0, direction
        // not reversed, and the highlight of the released object removed.
        if (gesture == UIFW_GESTURE_DESELECT) {
            m_extension->set_sensitivity(false);
            m_extension->set_handle_visibility(true, false);
            m_extension->set_value(0.0, 0);
            VOXA_FULL_ONLY(m_minExtension->set_value(0.0, 0);)
            SetExtensionReversed(false);
            UI_ROUTE_unhighlight_tag(last);
            return OM::UpdateResult(0);
        }
        // The warning does not stop the pick; the dimension is still moved to the object.
        if (IsInIndividuallyPositionedComponent(ROUTE_get_defining_object(last)))
            WarnIndividuallyPositioned();
        m_extension->set_sensitivity(true);
        m_extension->set_handle_visibility(true, true);
        MoveExtensionTo(last);
        // Refreshed for the new object first, as ComputeDisplayedExtension checks against it when
        // the pick is a port.
        VOXA_FULL_ONLY(UpdateMinimumExtension();)
        if (ROUTE_is_port(last)) {
            // Picking a port discards a typed value in the full build. After picking a curve or an
            // edge the field keeps the value it had.
            VOXA_FULL_ONLY(SetExtensionSource(kFollowPort);)
            m_extension->set_value(ComputeDisplayedExtension(), 0);
        }
        return OM::UpdateResult(1);
    }();
    // Heal Path previews again after every change of its ends and settings.
    if (ask_parent())
        changed(this, 2);
    // The result was settled before the parent was told, so the parent sees the finished values
    // and its reaction does not alter what is returned here.
    return own;
}

void PathEndUI::dialog_post_constructor() { VOXA_FULL_ONLY(ReleaseUnusedLinks();) }

#ifdef VOXA_REDUCED_BUILD
void PathEndUI::InitCreate() {
    init(nullptr);
    post_init();
}

PathEndUI* PathEndUIFactory::Create() { return Glue::CreateWithFactory<PathEndUI>(PathEndUIClassId); }
#endif

} // namespace Velt::RoutingUI
