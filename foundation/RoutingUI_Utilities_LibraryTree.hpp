// The part library as a tree of nodes (the post-placement dialogs).
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/TreeList.hpp"

#include <map>
#include <vector>

class TL_tree_list;

namespace Velt::Routing {
class ReuseNode;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// The text of the root row of a library tree, which stands for the whole library.
inline constexpr const char* kLibraryTreeRootText = "Routing Part Library";
// Row identifiers of a library tree to the identifiers of the nodes they show (the root has none).
using LibraryRowIdentifiers = std::map<int, UString>;

// The easy tree list of a library tree on the tree control's tree list: an untitled first column,
// rows that cannot be renamed, one row selected at a time, each selection and deselection (the
// program's too) reported to onSelected with the dialog as its user data.
ROUTE_EASYTL_app* InitLibraryTree(TL_tree_list* treeList, ROUTE_EASYTL_node_event_fn onSelected,
                                  void* dialog);
// Adds the root row kLibraryTreeRootText and below it a row per discipline start node and,
// recursively, per child in order, each taking the next value of counter (the first row
// counter + 1) and each but the root that the tree took recorded in rows with its node's
// identifier (a row the tree refused, and the rows below it, are not shown and not recorded).
// Answers the root row's identifier.
int AddLibraryTreeRows(ROUTE_EASYTL_app* app, int& counter, LibraryRowIdentifiers& rows);
// The node of the identifier (compared exactly: identifiers are unique) at or below the discipline
// start nodes; null when none has it.
Routing::ReuseNode* FindLibraryNodeByIdentifier(const UString& identifier);
// The characteristic names found under the node (under every discipline start node for null), in
// the order of the library's search data (dictionary order without regard to case).
std::vector<UString> LibrarySearchNames(const Routing::ReuseNode* node);

} // namespace Velt::RoutingUI
