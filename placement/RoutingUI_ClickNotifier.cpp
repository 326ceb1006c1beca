#include "RoutingUI_ClickNotifier.hpp"

namespace Velt::RoutingUI {

namespace {
// The event with which the click reaches the owner's update.
constexpr int kClickEvent = 4;
} // namespace

void ClickNotifier::gesture(tag_t, int code) {
    if (code == UIFW_GESTURE_SCREEN_POSITION)
        changed(this, kClickEvent);
}

int ClickNotifier::step_status(UICOMP*) { return UIFW_STEP_STATUS_SATISFIED; }

} // namespace Velt::RoutingUI
