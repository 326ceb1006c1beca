// Cope stocks: the picks and list of a cope's stocks, and the preview it shows.
#pragma once

#include "ui/UICOMP.hpp"
#include "ui/blocks/ListBox.hpp"

namespace Velt {
class UICOMP_selection;
} // namespace Velt

namespace Velt::RoutingUI {

// Sets up the picks and the ordered list of a cope's stocks: picks of stock bodies, stock
// components and segments with stock, in the scope given, several at a time and not by
// rectangle; the list several lines tall with its delete button (asking onDelete, when given)
// and its move buttons.
void ConfigureCopeStockBlocks(UICOMP_selection* picks, UICOMP_list_box* list, int scope,
                              IUICOMP_list_box_Base::IDeleteCallback* onDelete);
// Shows the dialog's preview block with its three switches on, off and on.
void ShowPreviewOnOffOn(UICOMP* dialog);

} // namespace Velt::RoutingUI
