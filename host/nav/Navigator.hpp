// The host navigator framework: the current navigator, its rules, its tree of nodes and the member
// view beside it. A navigator asks its rules for root nodes, shows them in its tree list, asks the
// rules for the children of a node the first time it is opened and calls the nodes' own operations
// when the user selects or right-clicks them.
#pragma once

#include "base/Types.hpp"
#include "nav/MemberView.hpp"
#include "om/OM.hpp"
#include "om/TagSet.hpp"
#include "ui/TreeList.hpp"

#include <unordered_map>
#include <vector>

namespace Velt::ToolingUI {

class KRUNAVNavBase;
class KRUNAVRules;

// The class identifiers of the framework's bases, filled in when the host loads.
extern int NAV_nodeClassId;
extern int KRUNAVNodeClassId;
extern int KRUNAVRootNodeClassId;
extern int KRUNAVRulesClassId;

// Tree-item state bits of a navigator's tree list.
inline constexpr unsigned TL_ITEM_STATE_SELECTED = 2;
inline constexpr unsigned TL_ITEM_STATE_EXPANDED = 32; // shown opened
inline constexpr unsigned TL_ITEM_STATE_LOADED = 64;   // its children were asked for
// How an item is opened again (TL_open_item): 1 loads its children, 2 loads them and shows the
// item opened.
inline constexpr int TL_OPEN_LOAD = 1;
inline constexpr int TL_OPEN_EXPAND = 2;

// A node of a navigator's tree: its place in the tree list, the navigator and its child nodes.
class NAV_node : public OM::MethodicObject {
public:
    using OM::MethodicObject::MethodicObject;
    TL_tree_list* GetTreeList() const { return m_treeList; }
    TL_item AskItem() const { return m_item; }
    KRUNAVNavBase* AskNavigator() const { return m_navigator; }
    // The child nodes shown below this one, in the tree's order, as an SM_alloc array the caller
    // frees (null when none); with loaded false only those of a loaded node.
    void GetChildNodes(int* count, NAV_node*** nodes, bool loaded) const;

protected:
    void SetPlace(TL_tree_list* treeList, TL_item item, KRUNAVNavBase* navigator) {
        m_treeList = treeList;
        m_item = item;
        m_navigator = navigator;
    }

private:
    friend class KRUNAVNavBase;
    TL_tree_list* m_treeList = nullptr;
    TL_item m_item = TL_NULL_ITEM;
    KRUNAVNavBase* m_navigator = nullptr;
};

// A node that wraps one object of its rules (a member item, a model object).
class KRUNAVNode : public NAV_node {
public:
    using NAV_node::NAV_node;
    void InitObject(tag_t tag) { m_initTag = tag; }
    tag_t AskInitTag() const { return m_initTag; }
    OM::Object* AskObject() const { return m_object; }
    void SetObject(OM::Object* object) { m_object = object; }
    // Whether the node's rules say it has children; whether it was opened before.
    bool ItemHasChildren() const;
    bool NodeHasBeenExpanded() const;

    // The framework's own behaviour: the label of the wrapped member item; selecting shows the
    // wrapped item's member children in the navigator's member view; no menu of its own; a menu is
    // released with KRUNAV_free_menu_contents.
    virtual char* AskNameLabel();
    virtual void OnSelected(TL_tree_list* treeList, TL_item cell, int flag);
    virtual TL_menu* GetContextMenu(TL_tree_list* treeList, TL_item cell, const Velt::Math::Point3* point);
    virtual void OnMenuCommand(TL_tree_list* treeList, TL_item item, int commandId, void* data);
    virtual void FreeMenu(TL_menu* menu);
    virtual void UpdateIcon() {}
    virtual void ExecuteCommand() {}
    virtual void destroy() { cascade_destroy(); }
    virtual void cascade_destroy() {}

private:
    tag_t m_initTag = NULL_TAG;
    OM::Object* m_object = nullptr;
};

// A root node of a navigator tree. The host's own refresh only notes that it was asked for.
class KRUNAVRootNode : public KRUNAVNode {
public:
    using KRUNAVNode::KRUNAVNode;
    // The rule type of the rules that made the root (6 part library, 7 specifications).
    int AskRuleType() const { return m_ruleType; }
    void AddApplication(int application) { m_applications.push_back(application); }
    const std::vector<int>& AskApplications() const { return m_applications; }
    virtual void RefreshRoot(TL_tree_list* treeList, TL_item item, void* data);

    void Place(int ruleType, TL_tree_list* treeList, TL_item item, KRUNAVNavBase* navigator);

private:
    friend class KRUNAVNavBase;
    int m_ruleType = 0;
    std::vector<int> m_applications;
};

// The rules of one palette: which roots it has, which children a node has and which node shows
// an object. The host's own rules apply nowhere and make nothing.
class KRUNAVRules : public OM::MethodicObject {
public:
    using OM::MethodicObject::MethodicObject;
    void InitObject() {}
    int AskRuleType() const { return m_ruleType; }
    void SetRuleType(int ruleType) { m_ruleType = ruleType; }
    KRUNAVNavBase* AskNavigator() const { return m_navigator; }

    virtual void AskChildEntities(OM::Object* object, NAV_node* node, unsigned char flag, int* count,
                                  OM::Object*** objects);
    virtual bool HasChildren(OM::Object* object, NAV_node* node, unsigned char flag);
    virtual bool CanApplyRule(OM::Object* object, KRUNAVNode* node);
    virtual KRUNAVNode* AskRootNode(KRUNAVNavBase* navigator, OM::Object* object);
    virtual KRUNAVNode* AddRootNode(int kind, OM::Set* set, OM::Object* object);
    virtual void AskParentObjects(KRUNAVNavBase* navigator, OM::Object* object, int* count,
                                  OM::Object*** objects);
    virtual KRUNAVNode* CreateObjectNode(OM::Object* object, int kind);
    virtual KRUNAVNode* CreateRootNode(OM::Object* object, int kind, OM::Set* set);
    virtual void CreateRootNodes(int kind, OM::Set* roots);
    virtual int SortNodes(KRUNAVNode* a, KRUNAVNode* b);
    virtual bool OnNodeOperation(KRUNAVNavBase* navigator, KRUNAVNode* node, int operation, KRUNAVNode** out,
                                 char** text);

private:
    friend class KRUNAVRuleList;
    int m_ruleType = 0;
    KRUNAVNavBase* m_navigator = nullptr;
};

// The rules a navigator applies, in the order they were added; the list deletes them.
class KRUNAVRuleList {
public:
    bool HasRuleOfType(int ruleType) const;
    // The list takes the rules over; a rules object already held is not added twice.
    void AddRule(KRUNAVRules* rules);
    // Tells the list (and each of its rules) which navigator it serves.
    void SetNavigator(KRUNAVNavBase* navigator);
    const std::vector<KRUNAVRules*>& Rules() const { return m_rules; }

private:
    friend class KRUNAVNavBase;
    std::vector<KRUNAVRules*> m_rules;
    KRUNAVNavBase* m_navigator = nullptr;
};

// The paging of a browse view's toolbar.
class UICompPageNavigation {
public:
    void SetTotalPages(int pages) { m_totalPages = pages; }
    int AskTotalPages() const { return m_totalPages; }

private:
    int m_totalPages = 0;
};

class UICompBrowseViewToolbar {
public:
    // Back to the first page, no filter typed.
    void Reset() { ++m_resets; }
    int AskResets() const { return m_resets; }
    UICompPageNavigation* GetPageNavButtons() { return &m_pages; }

private:
    int m_resets = 0;
    UICompPageNavigation m_pages;
};

// The member view: the items of the node the navigator shows, in pages.
class MemberViewApp {
public:
    static constexpr int PageSize = 50;
    void Clear() { m_items.clear(); }
    void AddItem(MemberViewItem* item) { m_items.push_back(item); }
    const std::vector<MemberViewItem*>& Items() const { return m_items; }
    // The filter types the view shows (0: every item).
    int GetFilterTypes() const { return 0; }
    void ResetPaging() { m_pagesFor = -1; }
    void ComputePages(int filterTypes) { m_pagesFor = filterTypes; }
    // The pages its items take for the filter types (0 before the paging is computed).
    int AskNumPages(int filterTypes) const;

private:
    std::vector<MemberViewItem*> m_items;
    int m_pagesFor = -1;
};

// A navigator's browse view: its title, the view shown (1 tree, 2 members), its toolbar and member
// view; it belongs to the dialog block that holds it (null for the palette of the host's window).
class UICompBrowseView {
public:
    explicit UICompBrowseView(ReuseBrowseViewDialog* owner) : m_owner(owner) {}
    ReuseBrowseViewDialog* AskOwner() const { return m_owner; }
    void SetTitle(const char* title) { m_title = UString(title ? title : ""); }
    const UString& AskTitle() const { return m_title; }
    void ChangeView(int view) { m_view = view; }
    int AskView() const { return m_view; }
    UICompBrowseViewToolbar* GetBrowseViewToolbar() { return &m_toolbar; }
    MemberViewApp* GetMemberViewApp() { return &m_members; }
    // Shows the navigator's current member-view node: its item's member children.
    void ShowNode(KRUNAVNavBase* navigator, int mode);

private:
    ReuseBrowseViewDialog* m_owner;
    UString m_title;
    int m_view = 1;
    UICompBrowseViewToolbar m_toolbar;
    MemberViewApp m_members;
};

// A navigator: its rules, its tree list with the nodes shown in it and its browse view.
class KRUNAVNavBase {
public:
    explicit KRUNAVNavBase(ReuseBrowseViewDialog* browseViewOwner = nullptr);
    virtual ~KRUNAVNavBase();
    KRUNAVNavBase(const KRUNAVNavBase&) = delete;
    KRUNAVNavBase& operator=(const KRUNAVNavBase&) = delete;

    KRUNAVRuleList* AskRuleList() { return &m_ruleList; }
    // Whether the navigator's rule list holds rules of the type.
    bool HasRulesOfType(int ruleType) const { return m_ruleList.HasRuleOfType(ruleType); }
    // The root nodes, in the navigator's order; the array is a host array the caller frees
    // with SM_free (null when there are none).
    void AskRootNodes(int* count, KRUNAVRootNode*** roots) const;
    TL_tree_list* GetTreeList() { return &m_tree; }
    UICompBrowseView* GetBrowseView() { return &m_browseView; }
    KRUNAVNode* AskCurrentMemberViewNode() const { return m_currentMemberViewNode; }
    void SetCurrentMemberViewNode(KRUNAVNode* node) { m_currentMemberViewNode = node; }

    // The framework's side, driven by the user (the test-control API).
    // Asks every rule for its roots and shows those not shown yet.
    void BuildRoots();
    // A root the host made itself, shown at the top of the tree.
    void AdoptRoot(KRUNAVRootNode* root, int ruleType, TL_tree_list* treeList, TL_item item);
    // The node an item shows, or null.
    KRUNAVNode* NodeOf(TL_item item) const;
    // The item's state bits, its has-children mark, opening it and deleting it with its children.
    unsigned AskItemState(TL_item item) const;
    void SetItemState(TL_item item, unsigned bits, bool on);
    void SetItemHasChildren(TL_item item, bool hasChildren);
    bool AskItemHasChildren(TL_item item) const;
    void OpenItem(TL_item item, int mode);
    void DeleteItem(TL_item item);
    TL_item AskFirstChild(TL_item item) const;
    TL_item AskNextSibling(TL_item item) const;
    // Selects the item alone and tells its node (OnSelected).
    void SelectItem(TL_item item, int flag);
    // Every selection of an item, in order.
    const std::vector<TL_item>& Selections() const { return m_selections; }
    // Whether the item was opened (its children asked for) since it was made.
    bool WasExpanded(TL_item item) const;
    int AskOpenCount(TL_item item) const;

private:
    struct ItemState {
        KRUNAVNode* node = nullptr;
        KRUNAVRules* rules = nullptr;
        TL_item parent = TL_NULL_ITEM;
        std::vector<TL_item> children;
        unsigned state = 0;
        bool hasChildren = false;
        bool expanded = false;
        int opens = 0;
    };
    ItemState* State(TL_item item);
    const ItemState* State(TL_item item) const;
    TL_item Show(KRUNAVNode* node, KRUNAVRules* rules, TL_item parent);
    void LoadChildren(TL_item item);
    void Forget(TL_item item);

    KRUNAVRuleList m_ruleList;
    TL_tree_list m_tree;
    UICompBrowseView m_browseView;
    std::unordered_map<TL_item, ItemState> m_items;
    std::vector<TL_item> m_topItems;
    std::vector<KRUNAVRootNode*> m_roots; // shown in m_tree or adopted, in order
    std::vector<TL_item> m_selections;
    KRUNAVNode* m_currentMemberViewNode = nullptr;
};

// A navigator that is a dialog of its own.
class KRUNAVNavDialog : public KRUNAVNavBase {
public:
    using KRUNAVNavBase::KRUNAVNavBase;
};

} // namespace Velt::ToolingUI

// The navigator open in the current application, or null.
Velt::ToolingUI::KRUNAVNavBase* KRUNAV__get_current_navigator();

// Rule creation functions by navigator category: the framework calls them for each navigator of
// the category it opens. The name may be null.
using KRUNAV_rule_create_fn_t = Velt::ToolingUI::KRUNAVRules* (*)(Velt::ToolingUI::KRUNAVNavBase* navigator,
                                                                  void* clientData);
void KRUNAV_register_rule_create_fn(KRUNAV_rule_create_fn_t create, void* clientData, const char* name,
                                    int category);
// Whether a navigator dialog is up.
bool KRUNAV_is_dialog_active();
// Releases a menu a node handed out, with its submenus; null is ignored.
void KRUNAV_free_menu_contents(TL_menu* menu);
// Runs the callbacks of the kind registered for the navigator.
void KRUNAV_call_cbs(Velt::ToolingUI::KRUNAVNavBase* navigator, int kind);

// The tree-list calls of a navigator's tree (the tree list's owner is its navigator).
Velt::ToolingUI::KRUNAVNavBase* TL_ask_owner(TL_tree_list* treeList);
unsigned TL_ask_item_state(TL_tree_list* treeList, TL_item item);
void TL_clear_item_state(TL_tree_list* treeList, TL_item item, unsigned bits);
void TL_set_item_has_children(TL_tree_list* treeList, TL_item item, bool hasChildren);
void TL_open_item(TL_tree_list* treeList, TL_item item, int mode);
void TL_delete_item(TL_tree_list* treeList, TL_item item);
TL_item TL_ask_first_child(TL_tree_list* treeList, TL_item item);
TL_item TL_ask_next_sibling(TL_tree_list* treeList, TL_item item);
void TL_select_item(TL_tree_list* treeList, TL_item item, int flag);

extern "C" {
// The number of the current host application (82, 83 and 84 are the routing applications).
int APP_ask_current_application(void);
bool APP_is_current_application(int application);
}

extern "C" {
// A new menu of the entries up to their TL_MENU_END record, each label translated as nat110
// translates (a separator's label is kept as given); the caller owns it (TL_menu_free, or hands it
// to whoever takes menus over). Null for null entries.
TL_menu* NAV_create_translated_menu(const TL_menu_entry_s* entries);
}
