/*
 * Registers the dialog class with its attribute table; on initialisation, create_tree runs before
 * the child blocks are used to pass on the curve type.
 */
#include "HealEndsTestDialog.hpp"

namespace Velt::RoutingUI::Testing {

VOXA_SCHEMA("Velt::RoutingUI::Testing::HealEndsDialog")
VOXA_REGISTER_CLASS(HealEndsDialog, VOXA_ATTRIBUTES_HealEndsDialog)

void HealEndsDialog::implement_init(void*) {
    create_tree(false);
    m_startPath->SetCurveSettingsType(m_settings->GetCurveType());
    m_endPath->SetCurveSettingsType(m_settings->GetCurveType());
}

} // namespace Velt::RoutingUI::Testing
