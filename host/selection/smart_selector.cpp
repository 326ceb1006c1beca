#include "selection/SelectionState.hpp"

using Velt::host::selection;

extern "C" {

void UI_SS_enable_collectors(SEL_selection_p_t sel, Velt::CaeUI::ISmartSelectorHandler* handler) {
    auto& ss = selection().smartSelector;
    ss.selection = sel;
    ss.handler = handler;
    ++ss.enables;
}

void UI_SS_disable_collectors(void) {
    auto& ss = selection().smartSelector;
    ss.selection = nullptr;
    ss.handler = nullptr;
    ++ss.disables;
}

bool UI_SS_is_enabled(void) { return selection().smartSelector.handler != nullptr; }
}
