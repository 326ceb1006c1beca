// Palette roots: a navigator root's rows made again, shown and refreshed.
#pragma once

#include "nav/Navigator.hpp"
#include "ui/TreeList.hpp"

#include <functional>

class TL_tree_list;

namespace Velt::RoutingUI {

// Deletes every child row of the row.
void DeleteChildRows(TL_tree_list* treeList, TL_item item);
// After a palette root's items were made again: the root row shown expandable, opened as it was
// (expanded when it was open, loaded when it had been expanded before) or shown without children;
// the navigator's member-view node cleared so that the row's selection, which follows, counts as
// new.
void RestoreRootRow(ToolingUI::KRUNAVRootNode& root, TL_tree_list* treeList, TL_item item, bool wasOpen);
// The root's items in the navigator's member view, titled "Member Select - <root label>", and the
// navigator's listeners told; nothing when the navigator shows the root already. The working
// indicator goes off again also when showing the root or a listener raises.
void ShowRootInMemberView(ToolingUI::KRUNAVRootNode& root, TL_tree_list* treeList);
// Runs a root's rebuild with its in-refresh flag set; the flag is cleared also when the rebuild
// raises, and the error is raised again as a host error stamped with the stem and line.
void RunRootRefresh(bool& inRefresh, const char* stem, int line, const std::function<void()>& rebuild);

} // namespace Velt::RoutingUI
