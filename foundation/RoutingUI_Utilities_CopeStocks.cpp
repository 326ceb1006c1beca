// Cope stocks: the picks and list of a cope's stocks, and the preview it shows.
#include "RoutingUI_Utilities_CopeStocks.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/EntityTypes.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::RoutingUI {

// Prepares the blocks of a cope dialog: the stock picks, the list that orders them, and the
// preview. The functions keep no state, so what they set lives in the blocks passed in or, for the
// preview, in the block the dialog answers.
void ConfigureCopeStockBlocks(UICOMP_selection* picks, UICOMP_list_box* list, int scope,
                              IUICOMP_list_box_Base::IDeleteCallback* onDelete) {
    const int stockTypes[] = {EntityType::Component};
    const SEL_filter_triple_s segments[] = {{0, 0, EntityDetail::ArcSegment}};
    const SEL_filter_triple_s bodies[] = {{EntityType::Solid, 0, 0}};
    // Everything is switched off first, so that only the kinds enabled next can be picked; done
    // after them, it would undo them.
    SEL_disable_all_types(picks->ask_filter());
    SEL_enable_rm_types(picks->ask_filter(), 1, stockTypes);
    SEL_enable_filter_triples(picks->ask_filter(), 1, segments);
    SEL_enable_filter_triples(picks->ask_filter(), 1, bodies);
    picks->set_scope(scope);
    UI::FW::SetIntegerProperty(picks, "Many", 1);
    UI::FW::SetStringProperty(picks, "Icon", "rt_stock");
    UI::FW::SetStringProperty(picks, "Label", "Select Stock");
    picks->allow_rectangle_select(false);
    picks->set_cue("Select stock or segment with stock");

    UI::FW::SetStringProperty(list, "Title", "");
    UI::FW::SetLogicalProperty(list, "SingleSelect", false);
    UI::FW::SetLogicalProperty(list, "ShowAddButton", false);
    UI::FW::SetLogicalProperty(list, "ShowDeleteButton", true);
    UI::FW::SetLogicalProperty(list, "ShowMoveUpDownButtons", true);
    UI::FW::SetIntegerProperty(list, "Height", 6);
    // The property above makes the button visible; this call hands over the callback for it.
    list->ShowDeleteButton(onDelete);
}

void ShowPreviewOnOffOn(UICOMP* dialog) {
    auto* preview = dynamic_cast<UICOMP_preview*>(dialog->ask_preview_block());
    // The cast gives null for a dialog without a preview block and for a block of another class;
    // both are left alone.
    if (!preview)
        return;
    preview->set_visibility(true);
    preview->set_option(1, true);
    preview->set_option(2, false);
    preview->set_option(3, true);
}

} // namespace Velt::RoutingUI
