/*
 * Builds the specifications palette and finds its root again later.
 * CreateSpecificationNavigatorRules is registered as the function that makes the rules;
 * CreateRootNodes then makes the root with its item, and RebuildRootNode gives that item one
 * member per specification name in the database. A refresh of the root comes back to
 * RebuildRootNode, after the old members are deleted. CreateObjectNode turns a member into a node.
 */
#include "RoutingUI_ReuseSpecificationRules.hpp"

#include "RoutingUI_ReuseRules.hpp"
#include "RoutingUI_ReuseSpecMemberViewItem.hpp"
#include "RoutingUI_ReuseSpecNode.hpp"
#include "RoutingUI_ReuseSpecRootNode.hpp"

#include "base/Base.hpp"
#include "library/ReuseLibrary.hpp"
#include "om/TagSet.hpp"

#include <memory>
#include <vector>

namespace Velt::RoutingUI {

namespace {

// CreateRootNode adds each of these to the root it makes.
constexpr int kRoutingApplications[] = {82, 83, 84};

} // namespace

// Compares the class id exactly, so a root of a derived class with its own id does not match.
// Answers the first match, or null; only the array is freed, the nodes are not.
ToolingUI::KRUNAVRootNode* FindRootNodeOfClass(ToolingUI::KRUNAVNavBase& navigator, int rootClassId) {
    int count = 0;
    ToolingUI::KRUNAVRootNode** roots = nullptr;
    navigator.AskRootNodes(&count, &roots);
    const std::unique_ptr<ToolingUI::KRUNAVRootNode*, decltype(&SM_free)> release(roots, &SM_free);
    for (int i = 0; i < count; ++i) {
        if (roots[i] && roots[i]->ClassId() == rootClassId)
            return roots[i];
    }
    return nullptr;
}

// Looks in the current navigator, and is more than a query: when the rule type is absent it adds
// the rules and still answers null. Callers must take null as "no root yet" and may find the root
// on a later call.
ToolingUI::KRUNAVRootNode* FindRootNodeOfRules(int ruleType, int rootClassId,
                                               KRUNAV_rule_create_fn_t createRules) {
    ToolingUI::KRUNAVNavBase* navigator = KRUNAV__get_current_navigator();
    ToolingUI::KRUNAVRuleList* ruleList = navigator ? navigator->AskRuleList() : nullptr;
    if (!ruleList)
        return nullptr;
    if (!ruleList->HasRuleOfType(ruleType)) {
        // The framework makes the root when it next builds the tree.
        if (ToolingUI::KRUNAVRules* rules = createRules ? createRules(navigator, nullptr) : nullptr) {
            ruleList->AddRule(rules);
            ruleList->SetNavigator(navigator);
        }
        return nullptr;
    }
    return FindRootNodeOfClass(*navigator, rootClassId);
}

ToolingUI::KRUNAVRootNode* ReuseSpecificationRules::GetRoutingRootNode() {
    return FindRootNodeOfRules(RuleType, ReuseSpecRootNodeClassId, &CreateSpecificationNavigatorRules);
}

void ReuseSpecificationRules::UpdateNavigator() {
    // Tested before the lookup, because GetRoutingRootNode may add rules to the navigator, which
    // must not happen outside the routing application.
    if (!InRoutingApplication())
        return;
    if (ToolingUI::KRUNAVRootNode* root = GetRoutingRootNode())
        root->RefreshRoot(root->GetTreeList(), root->AskItem(), nullptr);
}

// --- Registration --------------------------------------------------------------------------

ReuseSpecificationRules* ReuseSpecificationRulesFactory::Object() {
    return Glue::CreateWithInitObject<ReuseSpecificationRules>(ReuseSpecificationRulesClassId);
}

ToolingUI::KRUNAVRules* CreateSpecificationNavigatorRules(ToolingUI::KRUNAVNavBase*, void*) {
    return ReusePaletteRules::OfRuleType(ReuseSpecificationRulesFactory::Object());
}

void ReuseSpecificationRules::RegisterRulesWithKRUNAV() {
    RegisterCreateFunction(RuleType, NavigatorCategory, &CreateSpecificationNavigatorRules);
}

// --- The root item's members ---------------------------------------------------------------

void ReuseSpecificationRules::RebuildRootNode(ReuseSpecMemberViewItem* rootItem) {
    // GetSpecificationNames also fills in the active name, so the label can only be made after the
    // call. With no names the label is the bare title, without brackets.
    UString active;
    const std::vector<UString> names = Routing::ReuseLibraryDatabase::Get()->GetSpecificationNames(active);
    const UString label = names.empty() ? UString(kSpecificationsTitle) : SpecificationsRootLabel(active);
    rootItem->SetDescriptiveName(label);
    // The row's text is set only when a root is found; otherwise the label stays on the item
    // alone.
    if (ToolingUI::KRUNAVRootNode* root = GetRoutingRootNode()) {
        if (TL_tree_list* treeList = root->GetTreeList())
            treeList->SetItemText(root->AskItem(), 0, label);
    }
    // Returns after the label is set but without touching the children, so old members must
    // already be gone, as Rebuild sees to by deleting them first.
    if (names.empty())
        return;
    std::vector<ToolingUI::MemberViewItem*> items;
    items.reserve(names.size());
    for (const UString& name : names) {
        ReuseSpecMemberViewItem* item = ReuseSpecMemberViewItemFactory::Create(NULL_TAG);
        // This name is also the key by which the item's commands look up the specification, so it
        // must stay the plain name with nothing added.
        item->SetDescriptiveName(name);
        item->SetPathId(UString());
        item->SetRuleType(RuleType);
        item->SetParent(rootItem);
        items.push_back(item);
    }
    rootItem->SetChildren(static_cast<int>(items.size()), items.data());
}

// --- The framework's operations --------------------------------------------------------------

void ReuseSpecificationRules::CreateRootNodes(int, OM::Set* roots) {
    // HoldsRoot keeps a second call from adding another root to a set that already has one.
    if (!CanApplyRule(nullptr, nullptr) || !roots || HoldsRoot<ReuseSpecRootNode>(roots))
        return;
    if (ToolingUI::KRUNAVNode* root = CreateRootNode(nullptr, 0, nullptr))
        roots->Insert(root->Tag());
}

// With an object given, the root is only linked to it and no members are built. Without one, a
// root item is made and filled as well. Both ways end by adding the applications.
ToolingUI::KRUNAVNode* ReuseSpecificationRules::CreateRootNode(OM::Object* object, int, OM::Set*) {
    ReuseSpecRootNode* root = nullptr;
    if (object) {
        root = ReuseSpecRootNodeFactory::Object(NULL_TAG);
        if (root)
            root->SetObject(object);
    } else {
        ReuseSpecMemberViewItem* item = ReuseSpecMemberViewItemFactory::Create(NULL_TAG);
        if (!item)
            return nullptr;
        item->SetRuleType(RuleType);
        item->SetIsRootItem(true);
        root = ReuseSpecRootNodeFactory::Object(NULL_TAG);
        if (!root) {
            // The item was made just above and no node holds it yet, so it is deleted here and not
            // left behind.
            OM_delete_object(item->Tag());
            return nullptr;
        }
        // The item is linked to the root before its members and label are built.
        root->SetObject(item);
        RebuildRootNode(item);
    }
    if (root) {
        for (int application : kRoutingApplications)
            root->AddApplication(application);
    }
    return root;
}

ToolingUI::KRUNAVNode* ReuseSpecificationRules::AddRootNode(int, OM::Set*, OM::Object* object) {
    return ReuseSpecRootNodeFactory::Object(OM_ask_object_tag(object));
}

ToolingUI::KRUNAVNode* ReuseSpecificationRules::AskRootNode(ToolingUI::KRUNAVNavBase* navigator,
                                                            OM::Object*) {
    // Searches the navigator it is given and, unlike GetRoutingRootNode, adds no rules when there
    // is no root.
    return navigator ? FindRootNodeOfClass(*navigator, ReuseSpecRootNodeClassId) : nullptr;
}

ToolingUI::KRUNAVNode* ReuseSpecificationRules::CreateObjectNode(OM::Object* object, int) {
    // An object of another class gets no node from these rules.
    auto* item = dynamic_cast<ReuseSpecMemberViewItem*>(object);
    if (!item)
        return nullptr;
    ReuseSpecNode* node = ReuseSpecNodeFactory::Object(NULL_TAG);
    if (node)
        node->SetObject(item);
    return node;
}

} // namespace Velt::RoutingUI
