/*
 * Notes in the shared SelectionState which selection and handler the smart selector serves, and
 * counts the enables and disables. The handler alone decides whether it is enabled, so enabling
 * with a null handler reads as off.
 */
#include "base/ScriptedFailures.hpp"
#include "selection/SelectionState.hpp"

using Velt::host::selection;

extern "C" {

void UI_SS_enable_collectors(SEL_selection_p_t sel, Velt::CaeUI::ISmartSelectorHandler* handler) {
    Velt::host::ScriptedRaise("UI_SS_enable_collectors");
    auto& ss = selection().smartSelector;
    ss.selection = sel;
    ss.handler = handler;
    ++ss.enables;
}

void UI_SS_disable_collectors(void) {
    Velt::host::ScriptedRaise("UI_SS_disable_collectors");
    auto& ss = selection().smartSelector;
    ss.selection = nullptr;
    ss.handler = nullptr;
    ++ss.disables;
}

bool UI_SS_is_enabled(void) {
    if (Velt::host::ScriptedEmpty("UI_SS_is_enabled"))
        return false;
    return selection().smartSelector.handler != nullptr;
}
}
