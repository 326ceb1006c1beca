/*
 * Attaches the builder a dialog is opened with, then on each update asks the child blocks for
 * their events: one dialog logs them and runs the tool on event 2, the other counts them.
 */
#include "PathCreationTestDialogs.hpp"

namespace Velt::RoutingUI::Testing {

VOXA_SCHEMA("Velt::RoutingUI::Testing::PointToolDialog")
VOXA_REGISTER_CLASS(PointToolDialog, VOXA_ATTRIBUTES_PointToolDialog)
VOXA_REGISTER_CLASS(SelectorDialog, VOXA_ATTRIBUTES_SelectorDialog)

void PointToolDialog::implement_init(void* initObject) {
    SetBuilder(static_cast<JAX_BUILDER*>(initObject));
    create_tree(false);
}

OM::UpdateResult PointToolDialog::update() {
    const std::pair<const char*, RoutingPointToolComp*> tools[] = {
        {"m_simple", m_simple}, {"m_xOrY", m_xOrY}, {"m_xAndY", m_xAndY}};
    for (const auto& [name, tool] : tools) {
        const int event = ask_event(tool);
        if (event == 0)
            continue;
        // Logged before the tool runs; one update can add up to three entries, in the order
        // m_simple, m_xOrY, m_xAndY.
        seen.emplace_back(name, event);
        if (event == 2)
            tool->HandlePointTool();
    }
    return OM::UpdateResult(1);
}

void SelectorDialog::implement_init(void* initObject) {
    SetBuilder(static_cast<JAX_BUILDER*>(initObject));
    create_tree(false);
}

OM::UpdateResult SelectorDialog::update() {
    if (ask_event(m_pointSelector) != 0)
        ++selectorEvents;
    return OM::UpdateResult(1);
}

} // namespace Velt::RoutingUI::Testing
