#include "RoutingUI_VariantConditionsAvailableOptionNode.hpp"

#include "RoutingUI_VariantConditions.hpp"
#include "nav/Navigator.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

void VariantConditionsAvailableOptionNode::OnDefaultAction(TL_tree_list* treeList, const TL_cell_t* cell) {
    // The add command, as the menu runs it: on the selected rows, the clicked one selected alone
    // first when it was not.
    SelectClickedRow(this);
    OnMenuCommand(treeList, cell->item, 0, nullptr);
}

TL_menu* VariantConditionsAvailableOptionNode::GetContextMenu(TL_tree_list*, const TL_cell_t*, int, int) {
    static const TL_menu_entry_s kAdd[] = {{TL_MENU_COMMAND, 0, "Add to variant conditions"},
                                           {TL_MENU_END, 0, nullptr}};
    SelectClickedRow(this);
    return NAV_create_translated_menu(kAdd);
}

void VariantConditionsAvailableOptionNode::OnMenuCommand(TL_tree_list* treeList, TL_item, int command,
                                                         void*) {
    if (command != 0)
        return;
    // Only the conditions dialog has a conditions tree to add to.
    auto* dialog = dynamic_cast<VariantConditions*>(UIFW_ask_uifw()->ask_current_dialog());
    if (!dialog)
        return;
    for (TL_item row : SelectedRows(treeList))
        if (auto* available = dynamic_cast<VariantConditionsAvailableOptionNode*>(treeList->AskNode(row)))
            dialog->CreateCondtionNodeFromOptionNode(available);
}

void* VariantConditionsAvailableOptionNode::OnBeginLabelEdit(TL_tree_list*, const TL_cell_t*) {
    return nullptr;
}

VariantConditionsAvailableOptionNode* VariantConditionsAvailableOptionNodeFactory::Create() {
    return Glue::CreateWithFactory<VariantConditionsAvailableOptionNode>(
        VariantConditionsAvailableOptionNodeClassId, nullptr);
}

} // namespace Velt::RoutingUI
