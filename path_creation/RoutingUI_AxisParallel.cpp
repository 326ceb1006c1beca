/*
 * Drives a block that offers path points along an axis, measured from the last control point. The
 * axis lives in one shared object, and the vector block and offset dimension hold copies, so a
 * change of direction has to reach all three. An update handles the vector event first, because
 * the offset step then reads the orientation it may have turned. An accepted offset sets a preview
 * point, after which the axis is taken again from the builder's last control point. Without a
 * builder no point is made and the axis stays where it is.
 */
#include "RoutingUI_AxisParallel.hpp"

#include "RoutingUI_Utilities.hpp"
#include "routing/Route.hpp"
#include "ui/UIFW.hpp"

#include <cmath>

namespace Velt::RoutingUI {

namespace {
// The vector block's option value of a free direction.
constexpr int kVectorOption = 3;
} // namespace

SharedAxis& TheSharedAxis() {
    static SharedAxis axis;
    return axis;
}

void AxisParallel::implement_init(void*) {
    SetBuilder(nullptr);
    create_tree(false);
}

void AxisParallel::set_default_configuration() {
    UICOMP::set_default_configuration();
    const SharedAxis& axis = TheSharedAxis();
    m_vectorTool->set_label("Axis");
    set_title("Axis Parallel");
    set_cue("Define axis and offset.");
    m_vectorTool->set_vector(axis.origin, axis.direction);
    m_vectorTool->SetOptionValue(kVectorOption);
    m_vectorTool->set_state_value(axis.state);
    m_offsetVal->set_handle_visibility(true, true);
    m_offsetVal->allow_snap(true);
    m_offsetVal->allow_flip(false);
}

// Both pointers must be valid, unlike in GetAxis, which skips a null one. The state value returns
// to 0 in the shared axis and the vector block alike, so a state kept from a vector event lasts
// only until the next call.
void AxisParallel::SetAxis(const Math::Point3* origin, const Math::Vector3* direction) {
    SharedAxis& axis = TheSharedAxis();
    axis.origin = *origin;
    axis.direction = *direction;
    m_offsetVal->set_origin(*origin);
    m_offsetVal->set_orientation(*direction);
    m_vectorTool->set_vector(*origin, *direction);
    axis.state = 0;
    m_vectorTool->set_state_value(0);
}

void AxisParallel::GetAxis(Math::Point3* origin, Math::Vector3* direction) {
    const SharedAxis& axis = TheSharedAxis();
    if (origin)
        *origin = axis.origin;
    if (direction)
        *direction = axis.direction;
}

void AxisParallel::SetHelper(Routing::LinearPathBuilder* builder) {
    SetCreatePathHelper(builder);
    if (m_offsetVal)
        m_offsetVal->SetHelper(builder);
}

Math::Vector3 AxisParallel::CurrentVector() const {
    Math::Vector3 vector = TheSharedAxis().direction;
    if (m_vectorTool)
        m_vectorTool->ask_vector(&vector);
    return vector;
}

void AxisParallel::FocusOffset() { ask_framework()->set_focus(m_offsetVal); }

void AxisParallel::UpdatePositionAndOrientation() {
    Routing::LinearPathBuilder* builder = GetCreatePathHelper();
    if (!builder)
        return;
    builder->RemovePreviewControlPoints();
    const Routing::PathControlPoint* last = builder->GetLastControlPoint();
    if (!last)
        return;
    SharedAxis& axis = TheSharedAxis();
    // Filled in beforehand, so the origin is still the point's own position if the query below
    // writes none.
    Math::Point3 position = last->GetPosition();
    Math::Vector3 direction;
    const bool found = last->AskPositionAndDirection(&position, &direction);
    axis.origin = position;
#ifdef VOXA_REDUCED_BUILD
    // The reduced block has no memory of a chosen vector: the path's direction wins.
    axis.direction = found ? direction : CurrentVector();
#else
    // The path's direction wins only if the point has one and the user has set no vector.
    // Otherwise the vector block's current vector is kept, and only the origin moves.
    axis.direction = found && !m_userSelectedVectorFlag ? direction : CurrentVector();
#endif
    // Copies, because SetAxis writes the shared axis while reading through these pointers.
    const Math::Point3 origin = axis.origin;
    const Math::Vector3 along = axis.direction;
    SetAxis(&origin, &along);
}

OM::UpdateResult AxisParallel::update() {
    Routing::LinearPathBuilder* builder = GetCreatePathHelper();
    SharedAxis& axis = TheSharedAxis();
#ifdef VOXA_REDUCED_BUILD
    if (ask_event(m_vectorTool) != 0) {
        // Any event of the vector block: whatever it holds becomes the axis.
        axis.direction = CurrentVector();
        m_vectorTool->set_vector(m_offsetVal->ask_origin(), axis.direction);
        m_offsetVal->set_orientation(axis.direction);
        FocusOffset();
    }

#else
    const int vectorEvent = ask_event(m_vectorTool);
    // This event takes whatever vector the block holds and moves the preview at once; the other
    // events below change the axis only if the block can supply a vector.
    if (vectorEvent == 3) {
        SetUserSelectedVectorFlag(true);
        axis.direction = CurrentVector();
        m_vectorTool->set_vector(m_offsetVal->ask_origin(), axis.direction);
        m_offsetVal->set_orientation(axis.direction);
        if (builder) {
            // With origin (0,0,0), direction (0,1,0) and value 5, the preview goes to (0,5,0).
            MoveOrAddPreviewControlPoint(builder, m_offsetVal->ask_origin() +
                                                      axis.direction * m_offsetVal->ask_value());
            builder->UpdatePreview();
        }
        FocusOffset();
    } else if (vectorEvent != 0) {
        Math::Vector3 vector;
        if (m_vectorTool->ask_vector(&vector)) {
            SetUserSelectedVectorFlag(true);
            axis.direction = vector;
            // Read before set_vector and written back after it, so the block and the shared axis
            // end with the same state whatever set_vector does to it.
            const int state = m_vectorTool->ask_state_value();
            m_vectorTool->set_vector(m_offsetVal->ask_origin(), vector);
            m_vectorTool->set_state_value(state);
            axis.state = state;
            m_offsetVal->set_orientation(vector);
            FocusOffset();
        } else {
            // The axis keeps its direction for now; clearing the flag lets the next
            // UpdatePositionAndOrientation follow the path again.
            SetUserSelectedVectorFlag(false);
        }
    }
#endif

    if (ask_event(m_offsetVal) == 2 && m_offsetVal->GetHaveOffset()) {
        const double distance = m_offsetVal->ask_value();
        // An offset this short would put the new point on the axis origin. The early return leaves
        // the have-offset flag set and reports no change. The absolute value lets negative offsets
        // through.
        if (std::fabs(distance) <= ROUTE_ask_length_tolerance())
            return OM::UpdateResult(0);
        // The sign picks the side: origin (10,0,0), orientation (1,0,0) and distance -4 give
        // (6,0,0).
        const Math::Point3 point = m_offsetVal->ask_origin() + m_offsetVal->ask_orientation() * distance;
        if (builder) {
            MoveOrAddPreviewControlPoint(builder, point);
            if (const Routing::PathControlPoint* preview = builder->GetPreviewControlPoint(0))
                LinearPathBuilderJournal()->SetControlPointDefiningObject(builder, preview->GetRCP(), point,
                                                                          m_offsetVal->ask_to());
        }
        // Cleared only after the point has been computed, and before the axis moves, so the old
        // distance is not measured again from the new origin.
        m_offsetVal->set_offset(0.0);
        UpdatePositionAndOrientation();
        // Dropping the flag keeps a later event from using the same offset twice.
        m_offsetVal->SetHaveOffset(false);
        changed(this, 2);
    }
    return OM::UpdateResult(1);
}

#ifdef VOXA_REDUCED_BUILD
void AxisParallel::implement_focus_notify(OM::Object*, bool gained) {
    if (gained)
        UpdatePositionAndOrientation();
}
#endif

void AxisParallel::implement_destroy() {
    if (Routing::LinearPathBuilder* builder = GetCreatePathHelper())
        builder->RemovePreviewControlPoints();
}

} // namespace Velt::RoutingUI
