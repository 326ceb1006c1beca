/*
 * Runs a dialog around one point list and its helper, which writes row texts, makes rows, answers
 * popups and carries remembered values. Initialisation creates the helper, builds the blocks and
 * ties the two together; the default configuration then adds the first new-point row. Later events
 * reach the helper only while the dialog still holds it.
 */
#include "PointListTestDialog.hpp"

#include "ui/UIFW.hpp"

namespace Velt::RoutingUI::Testing {

VOXA_SCHEMA("Velt::RoutingUI::Testing::PointListTestDialog")
VOXA_REGISTER_CLASS(PointListTestDialog, VOXA_ATTRIBUTES_PointListTestDialog)

namespace {
// The list setting the dialog sets once the row made last went.
constexpr int kLastCreatedGoneSetting = 5;
} // namespace

void PointListTestDialog::implement_init(void*) {
    SetPointListHelper(StockOffsetPointCompListHelperFactory::Create());
    create_tree(false);
    // Needs the tree built first: InitializeList raises an error when given a null list.
    m_pointListHelper->InitializeList(m_pointList);
    m_pointList->SetDeleteCallback(&OnPointRowDelete, m_pointListHelper);
}

void PointListTestDialog::set_default_configuration() {
    UICOMP::set_default_configuration();
    if (m_pointListHelper)
        m_pointListHelper->AppendNewPointRow();
}

void PointListTestDialog::implement_destroy() {
    if (StockOffsetPointCompListHelper* helper = m_pointListHelper) {
        // The member is cleared before the deletion, so a callback arriving meanwhile finds no
        // helper.
        SetPointListHelper(nullptr);
        OM_delete_object(helper->Tag());
    }
}

OM::UpdateResult PointListTestDialog::update() {
    if (!ask_event(m_pointList) || !m_pointListHelper)
        return OM::UpdateResult(1);
    auto* row = dynamic_cast<StockOffsetPointComp*>(m_pointList->AskChangedItem());
    if (!row || row->AskPointTag() == NULL_TAG)
        return OM::UpdateResult(1);
    Math::Point3 position;
    row->AskPointPosition(&position);
    m_pointListHelper->SetRowText(row, position);
    // Only the last row leads to another: with rows 0 and 1, a point in row 1 adds row 2, while a
    // changed point in row 0 just rewrites its texts.
    if (row == m_pointList->GetLastFilledItem())
        m_pointList->InitiateCreation();
    return OM::UpdateResult(1);
}

int PointListTestDialog::ask_num_popup_items() {
    return m_pointListHelper ? m_pointListHelper->AskNumPopupItems(UIFW_ask_uifw()->ask_popup_item()) : 0;
}

int PointListTestDialog::ask_popup_items(DYN_POP_item_s* items) {
    return m_pointListHelper ? m_pointListHelper->AskPopupItems(UIFW_ask_uifw()->ask_popup_item(), items) : 0;
}

void PointListTestDialog::implement_ask_properties(UI::FW::PropertyList& properties) {
    if (m_pointListHelper)
        m_pointListHelper->AskProperties(this, properties);
}

void PointListTestDialog::implement_set_property(const UI::FW::Property& property) {
    if (m_pointListHelper)
        m_pointListHelper->SetProperty(property);
}

int PointListTestDialog::OnPointRowDelete(UICOMP_list* list, UICOMP* item, int, void* clientData) {
    auto* helper = static_cast<StockOffsetPointCompListHelper*>(clientData);
    auto* row = dynamic_cast<StockOffsetPointComp*>(item);
    // Returning 1 keeps the row, so the new-point row, which has no point yet, cannot be deleted.
    if (!row || row->AskPointTag() == NULL_TAG)
        return 1;
    // With no row made last, AskProperties falls back to the list's current row, then to defaults.
    if (row == helper->GetLastCreated()) {
        helper->SetLastCreated(nullptr);
        list->SetSetting(kLastCreatedGoneSetting, 1);
    }
    OM_delete_object(row->Tag());
    return 0;
}

} // namespace Velt::RoutingUI::Testing
