// The invisible selection step inside the placement-solutions block: it selects nothing (every
// type is filtered out), but a plain click in the graphics window while it holds the focus is
// reported to its owner as its own change, which the owner takes as "next solution".
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::RoutingUI {

VOXA_CLASS_ID(ClickNotifier)
class ClickNotifier : public UICOMP_selection {
    VOXA_UI_CLASS(ClickNotifier, UICOMP_selection, "Velt::RoutingUI::ClickNotifier", 0x80000033, KindUi,
                  VOXA_NO_ATTRIBUTES)
public:
    // A plain click (gesture 0) is reported as a change of the block (event 4); other gestures
    // do nothing, so nothing is ever listed.
    void gesture(tag_t object, int code) override;
    // Satisfied (2): the step never holds the dialog back.
    int step_status(UICOMP* child) override;
};

} // namespace Velt::RoutingUI
