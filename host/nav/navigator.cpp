/*
 * Keeps a navigator's tree of nodes and the host calls that act on it. Rules supply the content:
 * BuildRoots asks them for root nodes and LoadChildren for the child objects of an opened item,
 * and both use Show to add the row and its ItemState. Selecting a row calls the node's OnSelected,
 * which makes it the current node and fills the browse view from its object. The host calls work
 * on the shared state behind nav(), and those on tree lists first check through TreeOwner that the
 * tree belongs to the current navigator.
 */
#include "base/HostState.hpp"
#include "base/ScriptedFailures.hpp"
#include "nav/NavState.hpp"
#include "ui/blocks/BlocksState.hpp"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace Velt::ToolingUI {
int NAV_nodeClassId = 0;
int KRUNAVNodeClassId = 0;
int KRUNAVRootNodeClassId = 0;
int KRUNAVRulesClassId = 0;
} // namespace Velt::ToolingUI

namespace Velt::host {
namespace {
using namespace ToolingUI;
const OM::HostClassParts kNavNodeParts = PlainBlockParts<NAV_node>(&NAV_nodeClassId);
const OM::HostClassParts kNodeParts = PlainBlockParts<KRUNAVNode>(&KRUNAVNodeClassId);
const OM::HostClassParts kRootNodeParts = PlainBlockParts<KRUNAVRootNode>(&KRUNAVRootNodeClassId);
const OM::HostClassParts kRulesParts = PlainBlockParts<KRUNAVRules>(&KRUNAVRulesClassId);
const OM::HostClassRegistrar navigatorRegistrar{
    {"Velt::ToolingUI::NAV_node", "Velt::OM::MethodicObject", &kNavNodeParts},
    {"Velt::ToolingUI::KRUNAVNode", "Velt::ToolingUI::NAV_node", &kNodeParts},
    {"Velt::ToolingUI::KRUNAVRootNode", "Velt::ToolingUI::KRUNAVNode", &kRootNodeParts},
    {"Velt::ToolingUI::KRUNAVRules", "Velt::OM::MethodicObject", &kRulesParts},
};

// Shared by GetChildNodes and AskRootNodes. The caller frees the array with SM_free, but not the
// objects in it; an empty list gives count 0 and a null array, with nothing allocated.
template <class T> void HandOut(const std::vector<T*>& all, int* count, T*** out) {
    if (count)
        *count = static_cast<int>(all.size());
    if (!out)
        return;
    *out = nullptr;
    if (all.empty())
        return;
    *out = static_cast<T**>(SM_alloc(sizeof(T*) * all.size()));
    std::memcpy(*out, all.data(), sizeof(T*) * all.size());
}
} // namespace

namespace {
// How each drag type's data is released when its drag ends: installed at load by the families
// that make such data, kept across sessions.
std::map<std::string, void (*)(void*)>& DragDataRelease() {
    // Built on the first call, so a registration made while other files' statics are still being
    // initialised finds a working map.
    static std::map<std::string, void (*)(void*)> release;
    return release;
}
} // namespace

NavState& nav() {
    static NavState state;
    return state;
}

// Releases each piece of data through the function set for its type, then frees the type strings
// and the three arrays. Data whose type has no release function is not released.
void EndDrag() {
    Drag& drag = nav().drag;
    for (int i = 0; i < drag.count; ++i) {
        const std::string type = drag.types && drag.types[i] ? drag.types[i] : "";
        auto release = DragDataRelease().find(type);
        if (drag.data && drag.data[i] && release != DragDataRelease().end())
            release->second(drag.data[i]);
        if (drag.types)
            SM_free(drag.types[i]);
    }
    SM_free(drag.types);
    SM_free(drag.sizes);
    SM_free(drag.data);
    // Forgets the freed pointers, so a second call, such as the one CloseNavigator makes when no
    // drag is running, does not free them again.
    drag = Drag{};
    nav().dragging = false;
}

void CloseNavigator() {
    // The drag ends first, while its release functions can still reach the navigator through
    // nav().
    EndDrag();
    nav().navigator.reset();
}

// A later call for the same type replaces the function set before.
void SetDragDataRelease(const char* dragType, void (*release)(void*)) {
    DragDataRelease()[dragType ? dragType : ""] = release;
}

} // namespace Velt::host

using Velt::host::nav;

namespace Velt::ToolingUI {

// --- Nodes ------------------------------------------------------------------------------------

void NAV_node::GetChildNodes(int* count, NAV_node*** nodes, bool) const {
    std::vector<NAV_node*> children;
    if (m_navigator) {
        // Walks only rows that exist already and loads nothing: an item not yet opened gives count
        // 0 even where ItemHasChildren is true.
        for (TL_item child = m_navigator->AskFirstChild(m_item); child != TL_NULL_ITEM;
             child = m_navigator->AskNextSibling(child)) {
            if (KRUNAVNode* node = m_navigator->NodeOf(child))
                children.push_back(node);
        }
    }
    host::HandOut(children, count, nodes);
}

bool KRUNAVNode::ItemHasChildren() const {
    return AskNavigator() && AskNavigator()->AskItemHasChildren(AskItem());
}

bool KRUNAVNode::NodeHasBeenExpanded() const {
    return AskNavigator() && AskNavigator()->WasExpanded(AskItem());
}

// Null when the object is no MemberViewItem; Show then gives the row an empty text. Otherwise the
// caller frees the string with SM_free.
char* KRUNAVNode::AskNameLabel() {
    auto* item = dynamic_cast<MemberViewItem*>(m_object);
    return item ? item->GetDescriptiveName().to_locale() : nullptr;
}

void KRUNAVNode::OnSelected(TL_tree_list*, TL_item, int) {
    KRUNAVNavBase* navigator = AskNavigator();
    if (!navigator)
        return;
    // Must come before ShowNode, which is not handed the node but reads the current one from the
    // navigator.
    navigator->SetCurrentMemberViewNode(this);
    navigator->GetBrowseView()->ShowNode(navigator, 0);
}

TL_menu* KRUNAVNode::GetContextMenu(TL_tree_list*, TL_item, const Math::Point3*) { return nullptr; }

void KRUNAVNode::OnMenuCommand(TL_tree_list*, TL_item, int, void*) {}

void KRUNAVNode::FreeMenu(TL_menu* menu) { KRUNAV_free_menu_contents(menu); }

void KRUNAVRootNode::RefreshRoot(TL_tree_list* treeList, TL_item item, void* data) {
    // The request is only recorded; no row changes here.
    nav().refreshes.push_back({this, treeList, item, data});
}

// For a root that already has its row, as in AdoptRoot. Roots from BuildRoots get their place from
// Show instead.
void KRUNAVRootNode::Place(int ruleType, TL_tree_list* treeList, TL_item item, KRUNAVNavBase* navigator) {
    m_ruleType = ruleType;
    SetPlace(treeList, item, navigator);
}
// --- Rules ------------------------------------------------------------------------------------

void KRUNAVRules::AskChildEntities(OM::Object*, NAV_node*, unsigned char, int* count, OM::Object*** objects) {
    if (count)
        *count = 0;
    if (objects)
        *objects = nullptr;
}
// This default makes Show store hasChildren as false, so LoadChildren returns before it asks the
// rule for objects.
bool KRUNAVRules::HasChildren(OM::Object*, NAV_node*, unsigned char) { return false; }
bool KRUNAVRules::CanApplyRule(OM::Object*, KRUNAVNode*) { return false; }
KRUNAVNode* KRUNAVRules::AskRootNode(KRUNAVNavBase*, OM::Object*) { return nullptr; }
KRUNAVNode* KRUNAVRules::AddRootNode(int, OM::Set*, OM::Object*) { return nullptr; }
void KRUNAVRules::AskParentObjects(KRUNAVNavBase*, OM::Object*, int* count, OM::Object*** objects) {
    if (count)
        *count = 0;
    if (objects)
        *objects = nullptr;
}
KRUNAVNode* KRUNAVRules::CreateObjectNode(OM::Object*, int) { return nullptr; }
KRUNAVNode* KRUNAVRules::CreateRootNode(OM::Object*, int, OM::Set*) { return nullptr; }
void KRUNAVRules::CreateRootNodes(int, OM::Set*) {}
int KRUNAVRules::SortNodes(KRUNAVNode*, KRUNAVNode*) { return 0; }
bool KRUNAVRules::OnNodeOperation(KRUNAVNavBase*, KRUNAVNode*, int, KRUNAVNode**, char**) { return false; }

bool KRUNAVRuleList::HasRuleOfType(int ruleType) const {
    return std::any_of(m_rules.begin(), m_rules.end(),
                       [&](const KRUNAVRules* r) { return r->AskRuleType() == ruleType; });
}

// Null and rules already listed are ignored. The navigator's destructor deletes each listed rule,
// so a rule listed twice would be deleted twice.
void KRUNAVRuleList::AddRule(KRUNAVRules* rules) {
    if (!rules || std::find(m_rules.begin(), m_rules.end(), rules) != m_rules.end())
        return;
    m_rules.push_back(rules);
    rules->m_navigator = m_navigator;
}

// Rules added earlier are updated here and later ones get the navigator in AddRule, so the order
// of the calls does not matter.
void KRUNAVRuleList::SetNavigator(KRUNAVNavBase* navigator) {
    m_navigator = navigator;
    for (KRUNAVRules* rules : m_rules)
        rules->m_navigator = navigator;
}

// --- Member view ------------------------------------------------------------------------------

int MemberViewApp::AskNumPages(int filterTypes) const {
    // A count holds only for the filter the pages were made for; any other filter gives 0.
    if (m_pagesFor != filterTypes)
        return 0;
    // Rounds up: were PageSize 10, 21 items would give (21 + 9) / 10 = 3 pages, and no items 0.
    return static_cast<int>((m_items.size() + PageSize - 1) / PageSize);
}

void UICompBrowseView::ShowNode(KRUNAVNavBase* navigator, int) {
    // Cleared before the checks, so with no navigator, no current node or an object of another
    // class the view ends up empty instead of showing the previous members.
    m_members.Clear();
    KRUNAVNode* node = navigator ? navigator->AskCurrentMemberViewNode() : nullptr;
    auto* item = node ? dynamic_cast<MemberViewItem*>(node->AskObject()) : nullptr;
    if (item) {
        for (MemberViewItem* child : item->Children())
            m_members.AddItem(child);
    }
    m_members.ResetPaging();
    // The pages are computed for the same filter that AskNumPages is asked about next; the buttons
    // take their total from that.
    m_members.ComputePages(m_members.GetFilterTypes());
    m_toolbar.GetPageNavButtons()->SetTotalPages(m_members.AskNumPages(m_members.GetFilterTypes()));
}

// --- The navigator ----------------------------------------------------------------------------

KRUNAVNavBase::KRUNAVNavBase(ReuseBrowseViewDialog* browseViewOwner) : m_browseView(browseViewOwner) {
    m_ruleList.SetNavigator(this);
}

KRUNAVNavBase::~KRUNAVNavBase() {
    // Cleared first, so a node's destroy cannot reach an already deleted node through it.
    m_currentMemberViewNode = nullptr;
    // The nodes go first, in the tree's order (a node's destroy may still ask the tree), then the
    // rules. Roots the host made itself are the host's.
    std::vector<KRUNAVNode*> nodes;
    // The walk is finished before any node is deleted. AdoptRoot makes no ItemState, so NodeOf
    // gives null for the host's own roots and they are passed over.
    for (TL_item item = m_tree.AskFirstItem(); item != TL_NULL_ITEM; item = m_tree.AskNextItem(item)) {
        if (KRUNAVNode* node = NodeOf(item))
            nodes.push_back(node);
    }
    for (KRUNAVNode* node : nodes) {
        node->destroy();
        OM::DeleteObject(node);
    }
    m_items.clear();
    for (KRUNAVRules* rules : m_ruleList.m_rules)
        OM::DeleteObject(rules);
    m_ruleList.m_rules.clear();
}

KRUNAVNavBase::ItemState* KRUNAVNavBase::State(TL_item item) {
    auto found = m_items.find(item);
    return found == m_items.end() ? nullptr : &found->second;
}

const KRUNAVNavBase::ItemState* KRUNAVNavBase::State(TL_item item) const {
    auto found = m_items.find(item);
    return found == m_items.end() ? nullptr : &found->second;
}

void KRUNAVNavBase::AskRootNodes(int* count, KRUNAVRootNode*** roots) const {
    host::HandOut(m_roots, count, roots);
}

KRUNAVNode* KRUNAVNavBase::NodeOf(TL_item item) const {
    const ItemState* state = State(item);
    return state ? state->node : nullptr;
}

// The parent must be TL_NULL_ITEM, for a top row, or an item that Show has already placed. The
// label is asked for before SetPlace, so AskNameLabel cannot count on the node's row or navigator.
TL_item KRUNAVNavBase::Show(KRUNAVNode* node, KRUNAVRules* rules, TL_item parent) {
    char* label = node->AskNameLabel();
    const TL_item item = m_tree.AddItem({UString(label ? label : "")}, parent);
    SM_free(label);
    ItemState& state = m_items[item];
    state.node = node;
    state.rules = rules;
    state.parent = parent;
    if (parent == TL_NULL_ITEM)
        m_topItems.push_back(item);
    else
        State(parent)->children.push_back(item);
    // The place is set before the rule is asked, as HasChildren gets the node and may want its row
    // or navigator.
    node->SetPlace(&m_tree, item, this);
    state.hasChildren = rules && rules->HasChildren(node->AskObject(), node, 0);
    return item;
}

// Each rule gets a set that already holds the known roots and adds its own. With root A known and
// B added, the set holds A and B: A is skipped and B shown, and the next rule starts with both. A
// repeated call therefore adds only roots that are new.
void KRUNAVNavBase::BuildRoots() {
    for (KRUNAVRules* rules : m_ruleList.m_rules) {
        OM::Set* set = OM::Set::Create();
        for (KRUNAVRootNode* root : m_roots)
            set->Insert(root->Tag());
        rules->CreateRootNodes(0, set);
        // Copied out because the set is deleted before the loop; the tags are enough to find the
        // objects.
        std::vector<tag_t> members(set->Members().begin(), set->Members().end());
        OM::DeleteObject(set);
        for (tag_t member : members) {
            auto* root = dynamic_cast<KRUNAVRootNode*>(OM::ObjectOfTag(member));
            if (!root || std::find(m_roots.begin(), m_roots.end(), root) != m_roots.end())
                continue;
            // Set before Show, whose HasChildren call may look at the root's type.
            root->m_ruleType = rules->AskRuleType();
            Show(root, rules, TL_NULL_ITEM);
            m_roots.push_back(root);
        }
    }
}

// The row is the host's, so no ItemState is made: the root is listed by AskRootNodes, but opening,
// selecting or deleting through the navigator finds no state for it.
void KRUNAVNavBase::AdoptRoot(KRUNAVRootNode* root, int ruleType, TL_tree_list* treeList, TL_item item) {
    root->Place(ruleType, treeList, item, this);
    m_roots.push_back(root);
}

unsigned KRUNAVNavBase::AskItemState(TL_item item) const {
    const ItemState* state = State(item);
    return state ? state->state : 0;
}

// Changes only the navigator's own record, not the tree list. With state 6, turning bit 2 off
// leaves 4; other bits stay as they are.
void KRUNAVNavBase::SetItemState(TL_item item, unsigned bits, bool on) {
    if (ItemState* state = State(item))
        state->state = on ? (state->state | bits) : (state->state & ~bits);
}

void KRUNAVNavBase::SetItemHasChildren(TL_item item, bool hasChildren) {
    if (ItemState* state = State(item))
        state->hasChildren = hasChildren;
}

bool KRUNAVNavBase::AskItemHasChildren(TL_item item) const {
    const ItemState* state = State(item);
    return state && state->hasChildren;
}

// Set by the first load and not cleared with the state bits, so it stays true after a collapse or
// a reload.
bool KRUNAVNavBase::WasExpanded(TL_item item) const {
    const ItemState* state = State(item);
    return state && state->expanded;
}

// Counts loads, not OpenItem calls: opening an item that is already loaded adds nothing.
int KRUNAVNavBase::AskOpenCount(TL_item item) const {
    const ItemState* state = State(item);
    return state ? state->opens : 0;
}

// Does its work once until TL_ITEM_STATE_LOADED is cleared, as through TL_clear_item_state. The
// next open then asks the rule again and adds rows behind any old ones, which are not removed
// here.
void KRUNAVNavBase::LoadChildren(TL_item item) {
    ItemState* state = State(item);
    if (!state || (state->state & TL_ITEM_STATE_LOADED))
        return;
    // Marked before the rule runs, so if the rule opens the same item again, that call returns at
    // once.
    state->state |= TL_ITEM_STATE_LOADED;
    state->expanded = true;
    ++state->opens;
    // Taken out of the state now, so nothing depends on that pointer while Show adds entries to
    // m_items.
    KRUNAVRules* rules = state->rules;
    KRUNAVNode* node = state->node;
    if (!rules || !state->hasChildren)
        return;
    int count = 0;
    OM::Object** objects = nullptr;
    rules->AskChildEntities(node->AskObject(), node, 0, &count, &objects);
    for (int i = 0; i < count; ++i) {
        // A rule may return null to leave an object without a row. Children are shown under the
        // same rule, which will be asked for their children in turn.
        if (KRUNAVNode* child = rules->CreateObjectNode(objects[i], 0))
            Show(child, rules, item);
    }
    // Frees the array only, not the objects.
    SM_free(objects);
}

// Children are loaded in any mode; only TL_OPEN_EXPAND also marks the item expanded.
void KRUNAVNavBase::OpenItem(TL_item item, int mode) {
    LoadChildren(item);
    if (mode == TL_OPEN_EXPAND)
        SetItemState(item, TL_ITEM_STATE_EXPANDED, true);
}

// Deletes a whole subtree's nodes and states, children before their parent. It leaves the tree
// list and the parent's child list alone; DeleteItem sees to those for the item it was given.
void KRUNAVNavBase::Forget(TL_item item) {
    ItemState* state = State(item);
    if (!state)
        return;
    const std::vector<TL_item> children = state->children;
    for (TL_item child : children)
        Forget(child);
    // Looked up again, since the recursion has erased entries from m_items.
    state = State(item);
    if (state->node) {
        // Otherwise the next ShowNode would read a deleted node.
        if (m_currentMemberViewNode == state->node)
            m_currentMemberViewNode = nullptr;
        state->node->destroy();
        OM::DeleteObject(state->node);
    }
    m_items.erase(item);
}

void KRUNAVNavBase::DeleteItem(TL_item item) {
    ItemState* state = State(item);
    if (!state)
        return;
    const TL_item parent = state->parent;
    // Unlinked from its siblings first: deleting 7 from 4, 7, 9 leaves 4, 9.
    std::vector<TL_item>& siblings = parent == TL_NULL_ITEM ? m_topItems : State(parent)->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
    if (parent == TL_NULL_ITEM) {
        // Must run before Forget, as the cast needs the node alive.
        auto* root = dynamic_cast<KRUNAVRootNode*>(state->node);
        m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), root), m_roots.end());
    }
    Forget(item);
    // The row goes last, so the destroy calls made by Forget can still ask the tree about it.
    m_tree.RemoveItem(item);
}

// TL_NULL_ITEM asks for the first top row. As a result it also means "none", for an unknown or
// childless item.
TL_item KRUNAVNavBase::AskFirstChild(TL_item item) const {
    const std::vector<TL_item>* children = &m_topItems;
    if (item != TL_NULL_ITEM) {
        const ItemState* state = State(item);
        if (!state)
            return TL_NULL_ITEM;
        children = &state->children;
    }
    return children->empty() ? TL_NULL_ITEM : children->front();
}

// Searches the parent's list: with 4, 7, 9, the item after 7 is 9 and after 9 comes TL_NULL_ITEM.
TL_item KRUNAVNavBase::AskNextSibling(TL_item item) const {
    const ItemState* state = State(item);
    if (!state)
        return TL_NULL_ITEM;
    const std::vector<TL_item>& siblings =
        state->parent == TL_NULL_ITEM ? m_topItems : State(state->parent)->children;
    auto at = std::find(siblings.begin(), siblings.end(), item);
    return at == siblings.end() || at + 1 == siblings.end() ? TL_NULL_ITEM : *(at + 1);
}

// One row is selected at a time. An unknown item returns before the loop and leaves the present
// selection as it is.
void KRUNAVNavBase::SelectItem(TL_item item, int flag) {
    ItemState* state = State(item);
    if (!state)
        return;
    for (auto& [other, otherState] : m_items) {
        otherState.state &= ~TL_ITEM_STATE_SELECTED;
        m_tree.SetItemSelected(other, false);
    }
    state->state |= TL_ITEM_STATE_SELECTED;
    m_tree.SetItemSelected(item, true);
    m_selections.push_back(item);
    // Called last, so the node sees the selection complete in both the states and the tree list.
    if (state->node)
        state->node->OnSelected(&m_tree, item, flag);
}

} // namespace Velt::ToolingUI

// --- Host calls -------------------------------------------------------------------------------

using Velt::ToolingUI::KRUNAVNavBase;

// The caller does not own the result; it is valid until CloseNavigator.
KRUNAVNavBase* KRUNAV__get_current_navigator() {
    if (Velt::host::ScriptedEmpty("KRUNAV__get_current_navigator"))
        return nullptr;
    return nav().navigator.get();
}

// Only stores the function; nothing is created here.
void KRUNAV_register_rule_create_fn(KRUNAV_rule_create_fn_t create, void* clientData, const char* name,
                                    int category) {
    Velt::host::ScriptedRaise("KRUNAV_register_rule_create_fn");
    nav().createFunctions.push_back({create, clientData, name ? name : "", category});
}

bool KRUNAV_is_dialog_active() {
    if (Velt::host::ScriptedEmpty("KRUNAV_is_dialog_active"))
        return false;
    return nav().dialogActive;
}

void KRUNAV_free_menu_contents(TL_menu* menu) {
    Velt::host::ScriptedRaise("KRUNAV_free_menu_contents");
    TL_menu_free(menu);
}

// Only notes the navigator and the kind; no callback is invoked.
void KRUNAV_call_cbs(KRUNAVNavBase* navigator, int kind) {
    Velt::host::ScriptedRaise("KRUNAV_call_cbs");
    nav().callbacksRun.emplace_back(navigator, kind);
}

namespace {
// Null unless the tree list is that of the current navigator, which makes the calls below fall
// back to 0, TL_NULL_ITEM or no action; TL_delete_item alone still removes the row.
KRUNAVNavBase* TreeOwner(TL_tree_list* treeList) {
    KRUNAVNavBase* navigator = nav().navigator.get();
    return navigator && navigator->GetTreeList() == treeList ? navigator : nullptr;
}
} // namespace

KRUNAVNavBase* TL_ask_owner(TL_tree_list* treeList) {
    if (Velt::host::ScriptedEmpty("TL_ask_owner"))
        return nullptr;
    return TreeOwner(treeList);
}

unsigned TL_ask_item_state(TL_tree_list* treeList, TL_item item) {
    Velt::host::ScriptedRaise("TL_ask_item_state");
    KRUNAVNavBase* navigator = TreeOwner(treeList);
    return navigator ? navigator->AskItemState(item) : 0;
}

void TL_clear_item_state(TL_tree_list* treeList, TL_item item, unsigned bits) {
    Velt::host::ScriptedRaise("TL_clear_item_state");
    if (KRUNAVNavBase* navigator = TreeOwner(treeList))
        navigator->SetItemState(item, bits, false);
}

void TL_set_item_has_children(TL_tree_list* treeList, TL_item item, bool hasChildren) {
    Velt::host::ScriptedRaise("TL_set_item_has_children");
    if (KRUNAVNavBase* navigator = TreeOwner(treeList))
        navigator->SetItemHasChildren(item, hasChildren);
}

void TL_open_item(TL_tree_list* treeList, TL_item item, int mode) {
    Velt::host::ScriptedRaise("TL_open_item");
    if (KRUNAVNavBase* navigator = TreeOwner(treeList))
        navigator->OpenItem(item, mode);
}

void TL_delete_item(TL_tree_list* treeList, TL_item item) {
    Velt::host::ScriptedRaise("TL_delete_item");
    // In the navigator's own tree the nodes and states must go with the row; any other tree list
    // just loses the row.
    if (KRUNAVNavBase* navigator = TreeOwner(treeList))
        navigator->DeleteItem(item);
    else if (treeList)
        treeList->RemoveItem(item);
}

TL_item TL_ask_first_child(TL_tree_list* treeList, TL_item item) {
    if (Velt::host::ScriptedEmpty("TL_ask_first_child"))
        return TL_NULL_ITEM;
    KRUNAVNavBase* navigator = TreeOwner(treeList);
    return navigator ? navigator->AskFirstChild(item) : TL_NULL_ITEM;
}

TL_item TL_ask_next_sibling(TL_tree_list* treeList, TL_item item) {
    if (Velt::host::ScriptedEmpty("TL_ask_next_sibling"))
        return TL_NULL_ITEM;
    KRUNAVNavBase* navigator = TreeOwner(treeList);
    return navigator ? navigator->AskNextSibling(item) : TL_NULL_ITEM;
}

void TL_select_item(TL_tree_list* treeList, TL_item item, int flag) {
    Velt::host::ScriptedRaise("TL_select_item");
    if (KRUNAVNavBase* navigator = TreeOwner(treeList))
        navigator->SelectItem(item, flag);
}

extern "C" {
int APP_ask_current_application(void) {
    if (Velt::host::ScriptedEmpty("APP_ask_current_application"))
        return 0;
    return nav().application;
}
bool APP_is_current_application(int application) {
    if (Velt::host::ScriptedEmpty("APP_is_current_application"))
        return false;
    return nav().application == application;
}

// Returns 0 when registered and 1 when the type already has a handler, which then stays in place.
// Calls with a null type share one entry, so a second is refused too.
int DDM_GW_register_drop_handler(const char* dragType, DDM_select_filter_fn_t selectFilter,
                                 DDM_accept_fn_t accept, DDM_operation_fn_t operation, DDM_drop_fn_t drop,
                                 void* clientData) {
    if (auto s = Velt::host::ScriptedStatus("DDM_GW_register_drop_handler"))
        return *s;
    const std::string type = dragType ? dragType : "";
    for (const auto& handler : nav().dropHandlers) {
        if (handler.dragType == type)
            return 1;
    }
    nav().dropHandlers.push_back({type, selectFilter, accept, operation, drop, clientData});
    return 0;
}

void* DDM_get_data(const char* dragType, int* size) {
    // Zeroed before any check, so each null return for a missing drag or type leaves size 0.
    if (size)
        *size = 0;
    if (Velt::host::ScriptedEmpty("DDM_get_data") || !nav().dragging || !dragType)
        return nullptr;
    const auto& drag = nav().drag;
    for (int i = 0; i < drag.count; ++i) {
        if (drag.types[i] && std::strcmp(drag.types[i], dragType) == 0) {
            if (size)
                *size = drag.sizes[i];
            // The data still belongs to the drag and EndDrag releases it, so the caller must
            // neither free it nor keep it longer.
            return drag.data[i];
        }
    }
    return nullptr;
}
}
