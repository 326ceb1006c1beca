/*
 * Hands one linear path builder to the point-entry blocks of the test dialog when it is
 * configured, and on update passes the manipulator's event on to it and keeps the answer for the
 * tests to read.
 */
#include "PathModesTestDialog.hpp"

#include "RoutingUI_Utilities.hpp"

namespace Velt::RoutingUI::Testing {

VOXA_SCHEMA("Velt::RoutingUI::Testing::PathModesTestDialog")
VOXA_REGISTER_CLASS(PathModesTestDialog, VOXA_ATTRIBUTES_PathModesTestDialog)

void PathModesTestDialog::implement_init(void* initObject) {
    SetBuilder(LinearPathBuilderOf(initObject));
    create_tree(false);
}

void PathModesTestDialog::set_default_configuration() {
    auto* builder = LinearPathBuilderOf(GetBuilder());
    m_axisParallel->SetHelper(builder);
#ifndef VOXA_REDUCED_BUILD
    m_eccentric->SetHelper(builder);
    m_stockOffset->SetHelper(builder);
#endif
}

OM::UpdateResult PathModesTestDialog::update() {
    // When ask_event gives 0, lastUpdatePosition still holds the answer of an earlier update.
    if (ask_event(m_handle) != 0)
        lastUpdatePosition = m_handle->UpdatePosition();
    return OM::UpdateResult(1);
}

} // namespace Velt::RoutingUI::Testing
