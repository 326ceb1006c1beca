// A small dialog that owns a point list and its list helper as the point-list dialogs do: the
// helper takes over the list in init, the first new-point row is made as the dialog is laid out
// (after its remembered properties are back), the list's callbacks and the dialog's popup and
// memory properties go to the helper, a row that receives its point gets its texts and the list
// makes the next new-point row, and the helper goes with the dialog.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_StockOffsetPointCompListHelper.hpp"

namespace Velt::RoutingUI::Testing {

inline constexpr const char* kPointListDialog = "Velt::RoutingUI::Testing::PointListTestDialog";

#define VOXA_ATTRIBUTES_PointListTestDialog(A, V)                                                            \
    A(ChildBlock<UICOMP_list>, m_pointList, PointList, 0x80000000)                                           \
    A(Reference<StockOffsetPointCompListHelper>, m_pointListHelper, PointListHelper, 0x80000001)

VOXA_CLASS_ID(PointListTestDialog)
class PointListTestDialog : public UICOMP {
    VOXA_UI_CLASS(PointListTestDialog, UICOMP, "Velt::RoutingUI::Testing::PointListTestDialog", 0x80000002,
                  KindUi, VOXA_ATTRIBUTES_PointListTestDialog)
public:
    void set_default_configuration() override;
    OM::UpdateResult update() override;
    int ask_num_popup_items() override;
    int ask_popup_items(DYN_POP_item_s* items) override;
    // The row-delete callback: the new-point row stays; a point row's component is deleted.
    static int OnPointRowDelete(UICOMP_list* list, UICOMP* item, int row, void* clientData);

private:
    void implement_init(void* initObject);
    void implement_ask_properties(UI::FW::PropertyList& properties);
    void implement_set_property(const UI::FW::Property& property);
    void implement_destroy();
};

} // namespace Velt::RoutingUI::Testing
