// Dialog items: the blocks a dialog hands to the layout, the children it holds, and the values its fields
// show.
#pragma once

#include "base/UString.hpp"
#include "ui/UICOMP.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/MultilineString.hpp"

#include <initializer_list>
#include <vector>

namespace Velt {
class UICOMP_on_path_dim;
} // namespace Velt

namespace Velt::RoutingUI {

// The item by which a routing dialog or block hands one of its blocks to the framework's layout.
UIFW_dialog_item_s RoutingDialogItem(UICOMP* block);
// Hands the blocks to the layout in order, the i-th as items[i] (see RoutingDialogItem); nothing
// without an array.
void FillDialogItems(UIFW_dialog_item_s* items, std::initializer_list<UICOMP*> blocks);
// Shows the dialog's preview block collapsed, its option 1 as given and its option 2 on.
void ShowCollapsedPreview(UICOMP* dialog, bool option1);
// The lines a multi-line field shows now, those the user is still typing included (the field not
// left yet, as when OK is pressed from it). They become the field's value, so that what is
// written from it is what the user sees.
std::vector<UString> CommitTypedLines(UICOMP_multiline_string* field);

// The block a dialog or block holds in the child-block attribute of that name; null when its
// class has no such attribute or it holds nothing there.
UICOMP* ChildBlockOf(UICOMP* block, const char* attribute);

// A value shown by an on-path block as a length along a path of the given length: a block that
// measures in percent shows a share of the path's length.
double OnPathLength(const UICOMP_on_path_dim& block, double shown, double pathLength);

// Shows a length along a path of the given length in an on-path block (in percent where the block
// measures in percent), offered with the event code. A path of length 0 has no percentages: a
// block in percent is left as it is.
void ShowOnPathLength(UICOMP_on_path_dim& block, double length, double pathLength, int event);

} // namespace Velt::RoutingUI
