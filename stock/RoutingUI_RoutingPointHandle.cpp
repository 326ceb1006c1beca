/*
 * Builds a point handle at the origin, ties it to an observer of its three coordinates, and passes
 * requests for position, visibility and identifier on to it. Init has to come first: until the
 * handle exists, moving and showing do nothing, the position reads as the origin and the
 * identifier as 0.
 */
#include "RoutingUI_RoutingPointHandle.hpp"

#include "RoutingUI_Utilities.hpp"

#include "geom/Display.hpp"

namespace Velt::RoutingUI {

namespace {
// The host's shape of a handle that marks a point on a curve.
constexpr int kPointOnCurveShape = 4;
} // namespace

void RoutingPointHandle::implement_init(void* initObject) {
    const Math::Point3 origin{0, 0, 0};
    UIFW_point_handle* handle = UIFW_point_handleFactory::Create_with_shape(this, origin, kPointOnCurveShape);
    SetPointHandle(handle);
    UIFW_double_observer* coordinates[3] = {UIFW_double_observerFactory::Create("OriginX", origin.x),
                                            UIFW_double_observerFactory::Create("OriginY", origin.y),
                                            UIFW_double_observerFactory::Create("OriginZ", origin.z)};
    // The interpreter and the handle are both given this one observer, so they work on the same X,
    // Y and Z values.
    UIFW_n_values_observer* observer = UIFW_n_values_observerFactory::Create(coordinates, 3);
    SetPointHandleObserver(observer);
    handle->set_interpreter(UIFW_free_interpreterFactory::Create(observer));
    handle->attach_observer(observer);
    // Without an init object the observer keeps the values its coordinates were created with, and
    // the handle stays hidden until SetVisible(true).
    if (initObject) {
        const double values[3] = {origin.x, origin.y, origin.z};
        observer->set_values(values, 3, 2);
    }
    handle->set_visibility(initObject != nullptr);
}

void RoutingPointHandle::SetPosition(const Math::Point3& position) {
    if (!m_pointHandle)
        return;
    // The identifier is read before the move, and the redraw afterwards names that same display
    // object.
    const int display = m_pointHandle->ask_display_id();
    m_pointHandle->set_position(position);
    DISP_OBJ_update_object_geometry(display, 1, 1);
}

void RoutingPointHandle::AskPosition(Math::Point3* position) {
    *position = m_pointHandle ? m_pointHandle->ask_position() : Math::Point3{0, 0, 0};
}

void RoutingPointHandle::SetVisible(bool visible) {
    if (m_pointHandle)
        m_pointHandle->set_visibility(visible);
}

int RoutingPointHandle::AskHandleIdentifier() const {
    return m_pointHandle ? m_pointHandle->ask_display_id() : 0;
}

OM::UpdateResult RoutingPointHandle::update() { return 1; }

int RoutingPointHandle::ask_num_dialog_items() { return 1; }

void RoutingPointHandle::ask_dialog_items(UIFW_dialog_item_s* items) { FillDialogItems(items, {this}); }

} // namespace Velt::RoutingUI
