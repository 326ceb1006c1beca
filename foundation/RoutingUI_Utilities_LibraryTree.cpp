// The part library as a tree of nodes (the post-placement dialogs).
#include "RoutingUI_Utilities_LibraryTree.hpp"

#include "RoutingUI_Utilities.hpp"
#include "library/ReuseLibrary.hpp"

namespace Velt::RoutingUI {

namespace {

// The library trees' rows are never renamed.
bool NoLabelEdit(ROUTE_EASYTL_app*, tag_t, int, void*) { return false; }

constexpr int kLibraryTreeFirstColumnWidth = 310;
// One row selected at a time, the program's selections heard (UI_ROUTE_EASYTL_SINGLE_SELECTION).
constexpr ROUTE_EASYTL_options_s kLibraryTreeOptions{63, 16777473, 1};

// Rows are numbered in the order of a depth-first walk, since the counter is shared by reference
// through the whole recursion. With the counter at 1 after the root, the first start node becomes
// row 2, its first child row 3, that child's own children follow from 4, and only then comes the
// next sibling.
void AddNodeRows(ROUTE_EASYTL_app* app, int parentRow, Routing::ReuseNode* node, int& counter,
                 LibraryRowIdentifiers& rows) {
    // The number is used up even when the row is refused below, so identifiers can have gaps but
    // one walk does not give the same number twice.
    const int row = ++counter;
    HostText name(node->GetName().to_locale());
    // A row the tree did not take shows no node: it gets no identifier, and its children (whose
    // parent row is missing) none either.
    if (UI_ROUTE_add_row_to_easytl(app, static_cast<tag_t>(parentRow), static_cast<tag_t>(row), name.get(),
                                   UI_ROUTE_EASYTL_ROW_COLLAPSED) != 0)
        return;
    UI_ROUTE_set_row_settings_easytl(app, static_cast<tag_t>(row), true, false);
    // Recorded only once the tree has taken the row, so an entry in the map stands for a row that
    // was really added.
    rows[row] = node->GetIdentifier();
    for (Routing::ReuseNode* child : node->GetChildren())
        AddNodeRows(app, row, child, counter, rows);
}

// Depth-first search that tests the node itself before its children and stops at the first match.
// Null means that neither the node nor anything below it has the identifier, which lets the
// callers go on with the next branch.
Routing::ReuseNode* FindByIdentifier(Routing::ReuseNode* node, const UString& identifier) {
    if (node->GetIdentifier() == identifier)
        return node;
    for (Routing::ReuseNode* child : node->GetChildren()) {
        if (Routing::ReuseNode* found = FindByIdentifier(child, identifier))
            return found;
    }
    return nullptr;
}

} // namespace

// The dialog pointer is handed on untouched as the user data of the tree list, so the selection
// callback must cast it back to the type the caller passed here.
ROUTE_EASYTL_app* InitLibraryTree(TL_tree_list* treeList, ROUTE_EASYTL_node_event_fn onSelected,
                                  void* dialog) {
    ROUTE_EASYTL_fns_s fns;
    fns.nodeEvent = onSelected;
    fns.labelEditAllowed = &NoLabelEdit;
    fns.options = &kLibraryTreeOptions;
    fns.firstColumnWidth = kLibraryTreeFirstColumnWidth;
    return UI_ROUTE_init_easytl(treeList, nat110(" "), &fns, dialog);
}

// The counter is the caller's and is left at the last number used. Starting from 0, the root is
// row 1 and the first discipline start node row 2. The root is left out of the map, so looking up
// its row there finds nothing; callers have to treat it apart.
int AddLibraryTreeRows(ROUTE_EASYTL_app* app, int& counter, LibraryRowIdentifiers& rows) {
    const int root = ++counter;
    UI_ROUTE_add_row_to_easytl(app, NULL_TAG, static_cast<tag_t>(root), kLibraryTreeRootText,
                               UI_ROUTE_EASYTL_ROW_COLLAPSED);
    UI_ROUTE_set_row_settings_easytl(app, static_cast<tag_t>(root), true, false);
    for (Routing::ReuseNode* start : Routing::ReuseLibraryDatabase::Get()->GetDisciplineStartNodes())
        AddNodeRows(app, root, start, counter, rows);
    return root;
}

// Goes through the start nodes in library order and searches each subtree to its end before the
// next one. The node returned belongs to the library, so the caller must not delete it.
Routing::ReuseNode* FindLibraryNodeByIdentifier(const UString& identifier) {
    for (Routing::ReuseNode* start : Routing::ReuseLibraryDatabase::Get()->GetDisciplineStartNodes()) {
        if (Routing::ReuseNode* found = FindByIdentifier(start, identifier))
            return found;
    }
    return nullptr;
}

std::vector<UString> LibrarySearchNames(const Routing::ReuseNode* node) {
    Routing::ReuseSearchDatabase data;
    if (node) {
        node->GetSearchDatabase(data);
    } else {
        // Without a node the search data of the start nodes is gathered in the one container, and
        // the loop below then reads it just as it does for a single node.
        for (const Routing::ReuseNode* start :
             Routing::ReuseLibraryDatabase::Get()->GetDisciplineStartNodes())
            start->GetSearchDatabase(data);
    }
    std::vector<UString> names;
    names.reserve(data.size());
    // The name is the key of each entry; the value stored with it is not needed here.
    for (const auto& entry : data)
        names.push_back(entry.first);
    return names;
}

} // namespace Velt::RoutingUI
