/*
 * Turns the library database into the navigator's root, nodes and member items, and finds those
 * items again for search results. CreateRootNodes sets up one root and decides which part of the
 * library it covers. AskChildEntities then builds one level per expansion through
 * BuildMemberViewItems and records it in the parent item, so that later expansions reuse it until
 * a refresh deletes it. SetMemberViewResults goes the other way: it walks the nodes below the
 * searched one and shows the items whose row data equal the rows found.
 */
#include "RoutingUI_ReuseRules.hpp"

#include "RoutingUI_ReuseDragDropHandlers.hpp"
#include "RoutingUI_ReuseMemberViewItem.hpp"
#include "RoutingUI_ReuseNode.hpp"
#include "RoutingUI_ReuseRootNode.hpp"
#include "RoutingUI_ReuseSpecificationRules.hpp"
#include "RoutingUI_SpecifyItem.hpp"

#include "base/Base.hpp"
#include "om/TagSet.hpp"

#include <map>
#include <memory>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_ReuseRules";
constexpr const char* kDefaultFileFilter = "*.prt";

// Members collected once each, in the order first met.
class ItemSet {
public:
    void Insert(OM::Object* item) {
        // The set spots repeats while the vector keeps the order: inserting A, B, A leaves A, B.
        if (m_seen.insert(item).second)
            m_items.push_back(item);
    }
    void HandOut(int* count, OM::Object*** objects) const {
        *count = static_cast<int>(m_items.size());
        // An empty set leaves the caller's array pointer as it was, so the caller must null it
        // beforehand, as AskChildEntities does. Otherwise the array comes from SM_alloc and passes
        // to the caller.
        if (m_items.empty())
            return;
        *objects = static_cast<OM::Object**>(SM_alloc(sizeof(OM::Object*) * m_items.size()));
        for (std::size_t i = 0; i < m_items.size(); ++i)
            (*objects)[i] = m_items[i];
    }

private:
    std::set<OM::Object*> m_seen;
    std::vector<OM::Object*> m_items;
};

// A new member item of the library node: its name, identifier, parent and node; null when the
// object model makes none.
ReuseMemberViewItem* NewItem(const Routing::ReuseNode* node, const UString& name, const UString& pathId,
                             ReuseMemberViewItem* parent, const UString* rootId) {
    ReuseMemberViewItem* item = ReuseMemberViewItemFactory::Create(NULL_TAG);
    if (!item)
        return nullptr;
    item->SetDescriptiveName(name);
    item->SetPathId(pathId);
    item->SetRuleType(ReuseRules::RuleType);
    item->SetParent(parent);
    item->SetRouteDBNode(node);
    item->SetPartLibraryRootID(rootId);
    return item;
}

// The node item of the library node, its member entries below it (the node entry unless left
// out, one item per row, the file-select entry when the node has a filter or it is forced), put
// into the result and recorded in the parent as a built level. An item the object model does not
// make is left out: without its node item the node is not shown at all.
void BuildMemberViewItems(const Routing::ReuseNode* node, ReuseMemberViewItem* parent, ItemSet& result,
                          const UString* rootId, bool leaveOutNodeEntry, bool forceFileSelect) {
    ReuseMemberViewItem* nodeItem = NewItem(node, node->GetName(), node->GetIdentifier(), parent, rootId);
    if (!nodeItem)
        return;
    nodeItem->SetImageFile(node->GetBitmap());
    result.Insert(nodeItem);

    std::vector<ToolingUI::MemberViewItem*> members;
    // Each distinct part name is resolved to a path once per node: rows a.prt, a.prt, b.prt need
    // two lookups. Names that differ only in case are looked up separately.
    std::map<std::string, UString> fullPaths; // part name -> full path, bytewise
    if (!leaveOutNodeEntry) {
        if (ReuseMemberViewItem* entry =
                NewItem(node, node->GetName(), node->GetIdentifier(), nodeItem, rootId)) {
            entry->SetImageFile(UString());
            members.push_back(entry);
        }
    }
    for (int row = 0; row < node->GetNumRows(); ++row) {
        const Routing::CharxMap& data = node->GetRowData(row);
        const UString partName = Routing::ReuseNode::GetPartName(data);
        auto cached = fullPaths.find(partName.str());
        if (cached == fullPaths.end())
            cached = fullPaths.emplace(partName.str(), Routing::Routing_GetFullPath(partName)).first;
        if (ReuseMemberViewItem* rowItem =
                NewItem(node, Routing::ReuseNode::GetPartNumber(data), cached->second, nodeItem, rootId)) {
            // The index is the row's number in the library node, not its place among the members,
            // which may start with the node entry. ItemMatches uses it to get back to the row
            // data, and takes an index of 0 or more as the mark of a row item.
            rowItem->SetPTBRowIndex(row);
            members.push_back(rowItem);
        }
    }
    if (!node->GetFileSelectFilter().empty() || forceFileSelect) {
        // For a file-select entry the path identifier carries the file filter instead of a path.
        // The node's own filter wins; a forced entry on a node without one gets *.prt.
        const UString filter =
            node->GetFileSelectFilter().empty() ? UString(kDefaultFileFilter) : node->GetFileSelectFilter();
        if (ReuseMemberViewItem* fileSelect =
                NewItem(node, node->GetName() + UString(" File Select"), filter, nodeItem, rootId)) {
            fileSelect->SetIsFileSelectNode(true);
            members.push_back(fileSelect);
        }
    }
    if (!members.empty())
        nodeItem->SetChildren(static_cast<int>(members.size()), members.data());
    // From here on HasLibraryNodeChildren is true for the parent, so its next expansion takes the
    // recorded items, and a refresh finds this one to delete.
    parent->AddLibraryNodeChild(nodeItem);
}

bool ItemMatches(ToolingUI::MemberViewItem* candidate, const UString& partNumber,
                 const Routing::CharxMap& row) {
    auto* item = dynamic_cast<ReuseMemberViewItem*>(candidate);
    // The index and node must be checked before the row data are fetched with them at the end.
    if (!item || item->GetPTBRowIndex() < 0 || !item->GetRouteDBNode())
        return false;
    // The part number is a quick first test that ignores case. AB-1 and ab-1 pass it, but the
    // whole row must still agree, since several rows may share a number.
    if (item->GetDescriptiveName().CompareNoCase(partNumber) != 0)
        return false;
    return CharxMapsMatch(row, item->GetRouteDBNode()->GetRowData(item->GetPTBRowIndex()));
}

template <class T> using SmArray = std::unique_ptr<T*, decltype(&SM_free)>;

// Every row item at or below the node, in the order FindMemberViewItemForRow tries them, by its
// descriptive name.
void CollectRowItems(
    ToolingUI::NAV_node* node,
    std::map<UString, std::vector<ToolingUI::MemberViewItem*>, UString::BytewiseComparatorNoCase>& out) {
    auto* navNode = dynamic_cast<ToolingUI::KRUNAVNode*>(node);
    auto* own = navNode ? dynamic_cast<ToolingUI::MemberViewItem*>(navNode->AskObject()) : nullptr;
    auto add = [&](ToolingUI::MemberViewItem* item) {
        auto* reuse = dynamic_cast<ReuseMemberViewItem*>(item);
        // The map compares its keys without case, as ItemMatches does, so AB-1 and ab-1 land in
        // the same list.
        if (reuse && reuse->GetPTBRowIndex() >= 0)
            out[item->GetDescriptiveName()].push_back(item);
    };
    if (own) {
        // Own item first, then its members, then the child nodes in order. This must stay in step
        // with FindMemberViewItemForRow, because the first match wins in both.
        add(own);
        for (ToolingUI::MemberViewItem* member : own->Children())
            add(member);
    }
    if (!node)
        return;
    int count = 0;
    ToolingUI::NAV_node** children = nullptr;
    node->GetChildNodes(&count, &children, true);
    // Frees the array when the function is left, also when the recursion raises an error; the
    // nodes in it are not freed.
    const SmArray<ToolingUI::NAV_node> release(children, &SM_free);
    for (int i = 0; i < count; ++i)
        CollectRowItems(children[i], out);
}

} // namespace

ReuseRules* ReuseRulesFactory::Object() { return Glue::CreateWithInitObject<ReuseRules>(ReuseRulesClassId); }

ToolingUI::KRUNAVRules* CreateReuseRules(ToolingUI::KRUNAVNavBase*, void*) {
    return ReusePaletteRules::OfRuleType(ReuseRulesFactory::Object());
}

// --- Registration and the statics ------------------------------------------------------------

void ReuseRules::RegisterRulesWithKRUNAV() {
    // A false answer means the rules are there already, and then the drop handler is not
    // registered a second time either.
    if (!RegisterCreateFunction(RuleType, NavigatorCategory, &CreateReuseRules))
        return;
    DDM_GW_register_drop_handler(kReuseDragType, &ReuseDropSelectFilter, &ReuseDropAcceptTest,
                                 &ReuseDropOperation, &ReuseDropHandler, nullptr);
}

ReuseRootNode* ReuseRules::GetRoutingRootNode() {
    return static_cast<ReuseRootNode*>(
        FindRootNodeOfRules(RuleType, ReuseRootNodeClassId, &CreateReuseRules));
}

void ReuseRules::UpdateNavigator() {
    if (!InRoutingApplication())
        return;
    Routing::ReuseLibraryDatabase* database = Routing::ReuseLibraryDatabase::Get();
    // Both loads come before either refresh, so each root rebuilds from the newly loaded data. A
    // palette that has no root is passed over.
    database->LoadSpecifications(false);
    database->ReloadDatabase(false);
    if (ReuseRootNode* root = GetRoutingRootNode())
        root->RefreshRoot(root->GetTreeList(), root->AskItem(), nullptr);
    if (ToolingUI::KRUNAVRootNode* root = ReuseSpecificationRules::GetRoutingRootNode())
        root->RefreshRoot(root->GetTreeList(), root->AskItem(), nullptr);
}

void ReuseRules::SetMemberViewResults(ReuseNode* node, const Routing::CharxMapList* rows) {
    ToolingUI::KRUNAVNavBase* navigator = node ? node->AskNavigator() : nullptr;
    ToolingUI::UICompBrowseView* browseView = navigator ? navigator->GetBrowseView() : nullptr;
    if (!browseView)
        return;
    ToolingUI::MemberViewApp* members = browseView->GetMemberViewApp();
    // The view is cleared before the rows are looked at, so a null or empty list leaves it empty
    // rather than showing the last result.
    members->Clear();
    if (rows) {
        // The candidates in the order FindMemberViewItemForRow tries them, indexed by part number,
        // so that each row looks only at the items of its own part number, first match first.
        std::map<UString, std::vector<ToolingUI::MemberViewItem*>, UString::BytewiseComparatorNoCase>
            byNumber;
        CollectRowItems(node, byNumber);
        // The items appear in the order of the found rows, not in tree order. A row without a
        // matching item is skipped.
        for (const Routing::CharxMap& row : *rows) {
            const UString partNumber = Routing::ReuseNode::GetPartNumber(row);
            auto bucket = byNumber.find(partNumber);
            if (bucket == byNumber.end())
                continue;
            for (ToolingUI::MemberViewItem* item : bucket->second) {
                if (ItemMatches(item, partNumber, row)) {
                    members->AddItem(item);
                    break;
                }
            }
        }
    }
    ToolingUI::UICompBrowseViewToolbar* toolbar = browseView->GetBrowseViewToolbar();
    toolbar->Reset();
    browseView->ChangeView(2);
    members->ResetPaging();
    // The pages are computed after the items are in and before they are counted, so that the
    // buttons get the total of the new result.
    members->ComputePages(members->GetFilterTypes());
    toolbar->GetPageNavButtons()->SetTotalPages(members->AskNumPages(members->GetFilterTypes()));
}

ReuseMemberViewItem* FindMemberViewItemForRow(ToolingUI::NAV_node* node, const UString& partNumber,
                                              const Routing::CharxMap& row) {
    auto* navNode = dynamic_cast<ToolingUI::KRUNAVNode*>(node);
    auto* own = navNode ? dynamic_cast<ToolingUI::MemberViewItem*>(navNode->AskObject()) : nullptr;
    if (own) {
        if (ItemMatches(own, partNumber, row))
            return static_cast<ReuseMemberViewItem*>(own);
        int count = 0;
        ToolingUI::MemberViewItem** members = nullptr;
        own->AskChildren(&count, &members);
        const SmArray<ToolingUI::MemberViewItem> release(members, &SM_free);
        for (int i = 0; i < count; ++i) {
            if (ItemMatches(members[i], partNumber, row))
                return static_cast<ReuseMemberViewItem*>(members[i]);
        }
    }
    if (!node)
        return nullptr;
    int count = 0;
    ToolingUI::NAV_node** children = nullptr;
    node->GetChildNodes(&count, &children, true);
    const SmArray<ToolingUI::NAV_node> release(children, &SM_free);
    // Depth first: everything below one child is tried before the next child, and the first hit
    // ends the search. A node without an item of its own still has its children searched.
    for (int i = 0; i < count; ++i) {
        if (ReuseMemberViewItem* found = FindMemberViewItemForRow(children[i], partNumber, row))
            return found;
    }
    return nullptr;
}

bool CharxMapsMatch(const Routing::CharxMap& a, const Routing::CharxMap& b) {
    // With equal sizes, finding every name of a in b proves that the names are the same; without
    // this test an extra field in b would go unnoticed. Values compare without case: steel matches
    // STEEL, but 10 does not match 10.0.
    if (a.size() != b.size())
        return false;
    for (const auto& [name, value] : a) {
        auto found = b.find(name);
        if (found == b.end() || value.GetUStringValue().CompareNoCase(found->second.GetUStringValue()) != 0)
            return false;
    }
    return true;
}

// --- The framework's operations --------------------------------------------------------------

void ReuseRules::CreateRootNodes(int, OM::Set* roots) {
    // The null test must stand before HoldsRoot, which reads the set without checking it. A set
    // that already holds a library root gets no second one.
    if (!CanApplyRule(nullptr, nullptr) || !roots || HoldsRoot<ReuseRootNode>(roots))
        return;
    auto* root = static_cast<ReuseRootNode*>(CreateRootNode(nullptr, 0, nullptr));
    if (!root)
        return;
    roots->Insert(root->Tag());
    UString startNode;
    if (NavigatorInSpecifyItem(AskNavigator())) {
        // NavigatorInSpecifyItem has just walked this chain and checked the class of its end, so
        // neither null checks nor a dynamic cast are needed.
        auto* dialog = static_cast<SpecifyItem*>(AskNavigator()->GetBrowseView()->AskOwner()->ask_parent());
        startNode = dialog->GetCustomRoot();
    }
    // A custom root limits the tree to one subtree; without one the root lists the discipline
    // start nodes.
    if (!startNode.empty())
        root->SetCustomRootNode(startNode);
    else
        root->SetIsChildRoot(false);
}

ToolingUI::KRUNAVNode* ReuseRules::CreateRootNode(OM::Object* object, int, OM::Set*) {
    ReuseRootNode* root = ReuseRootNodeFactory::Object(0);
    if (!root)
        return nullptr;
    if (object) {
        root->SetObject(object);
    } else {
        ReuseMemberViewItem* item = ReuseMemberViewItemFactory::Create(0);
        if (!item) {
            // A root without its item would show nothing: no root is made.
            OM_delete_object(OM_ask_object_tag(root));
            return nullptr;
        }
        item->SetDescriptiveName(UString(kPartLibraryTitle));
        item->SetRuleType(RuleType);
        // AskChildEntities builds levels below the root only for an item with this mark.
        item->SetIsRootItem(true);
        root->SetObject(item);
    }
    // The same three numbers that InRoutingApplication tests; a change to one list has to be made
    // in the other.
    root->AddApplication(82);
    root->AddApplication(83);
    root->AddApplication(84);
    return root;
}

ToolingUI::KRUNAVNode* ReuseRules::AddRootNode(int, OM::Set*, OM::Object* object) {
    // The object's tag goes into the new root's InitObject. Unlike CreateRootNode, nothing is
    // added here: no title item and no applications.
    return ReuseRootNodeFactory::Object(OM_ask_object_tag(object));
}

ToolingUI::KRUNAVNode* ReuseRules::AskRootNode(ToolingUI::KRUNAVNavBase* navigator, OM::Object*) {
    // The note is written only at a checking level above 0; in either case the lookup below still
    // runs and answers.
    if (ERROR_ask_checking_level() > 0)
        ERROR_note(kStem, __LINE__, "Assertion failed (false): I need to know when this function is called");
    if (!navigator)
        return nullptr;
    return FindRootNodeOfClass(*navigator, ReuseRootNodeClassId);
}

ToolingUI::KRUNAVNode* ReuseRules::CreateObjectNode(OM::Object* object, int) {
    auto* item = dynamic_cast<ReuseMemberViewItem*>(object);
    if (!item)
        return nullptr;
    ReuseNode* node = ReuseNodeFactory::Object(0);
    if (node)
        node->SetObject(item);
    return node;
}

bool ReuseRules::HasChildren(OM::Object* object, ToolingUI::NAV_node* node, unsigned char) {
    // A valid hierarchy is enough for the root, whatever its item. Other nodes need child nodes in
    // the library: one with 12 rows and no child nodes cannot be expanded, because its rows become
    // member entries, not tree nodes.
    if (dynamic_cast<ReuseRootNode*>(node) && Routing::ReuseLibraryDatabase::Get()->HasValidHierarchy())
        return true;
    auto* item = dynamic_cast<ReuseMemberViewItem*>(object);
    if (!dynamic_cast<ReuseNode*>(node) || !item)
        return false;
    const Routing::ReuseNode* libraryNode = item->GetRouteDBNode();
    return libraryNode && !libraryNode->GetChildren().empty();
}

void ReuseRules::AskChildEntities(OM::Object* object, ToolingUI::NAV_node* node, unsigned char, int* count,
                                  OM::Object*** objects) {
    *count = 0;
    *objects = nullptr;
    auto* item = dynamic_cast<ReuseMemberViewItem*>(object);
    Routing::ReuseLibraryDatabase* database = Routing::ReuseLibraryDatabase::Get();
    if (!item || !database->HasValidHierarchy())
        return;
    // A level is built once. Building it again would create a second set of items and link them to
    // the same parent.
    if (item->HasLibraryNodeChildren()) {
        item->GetLibraryNodeChildren(count, objects);
        return;
    }
    ItemSet result;
    if (dynamic_cast<ReuseNode*>(node)) {
        const Routing::ReuseNode* libraryNode = item->GetRouteDBNode();
        if (!libraryNode)
            return;
        const UString* rootId = item->GetPartLibraryRootID();
        for (const Routing::ReuseNode* child : libraryNode->GetChildren()) {
            // A child with neither child nodes nor rows gets no node. The start nodes handled
            // further down are not filtered this way.
            if (child->GetChildren().empty() && child->GetNumRows() == 0)
                continue;
            // The root identifier is passed on from level to level. It is set below a discipline
            // start node, where each node keeps its own entry, and null below a single subtree,
            // where the nodes under the start leave that entry out.
            BuildMemberViewItems(child, item, result, rootId, rootId == nullptr, false);
        }
    } else if (auto* root = dynamic_cast<ReuseRootNode*>(node); root && item->GetIsRootItem()) {
        if (!root->GetIsChildRoot()) {
            for (const Routing::ReuseNode* start : database->GetDisciplineStartNodes())
                BuildMemberViewItems(start, item, result, &start->GetIdentifier(), false, true);
        } else {
            const Routing::ReuseNode* start = nullptr;
            const UString* name = root->GetStartNodeName();
            if (name && !name->empty()) {
                const Routing::ReuseNode* master = database->GetMasterRoot();
                start = master ? master->FindChild(*name) : nullptr;
            }
            // The part root steps in when no name is set, when there is no master root and when
            // the name is not found below it. If that is missing too, the result stays empty.
            if (!start)
                start = database->GetPartRoot();
            if (start)
                BuildMemberViewItems(start, item, result, nullptr, false, false);
        }
    }
    result.HandOut(count, objects);
}

} // namespace Velt::RoutingUI
