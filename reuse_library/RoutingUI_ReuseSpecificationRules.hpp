// The specifications navigator's rules: the palette "Routing Specifications" of the reuse
// navigator, shown in the routing applications, with one root whose member view lists one item per
// specification the part-library database knows. It has no child entities: the items are the root
// item's members. Its statics are what the rest of the library asks
// of the specification palette.
#pragma once

#include "RoutingUI_ReusePaletteRules.hpp"

namespace Velt::RoutingUI {

class ReuseSpecMemberViewItem;

// The palette's title: the root's label (with the active specification's name after it) and the
// palette title of every item.
inline constexpr const char* kSpecificationsTitle = "Routing Specifications";

VOXA_CLASS_ID(ReuseSpecificationRules)
class ReuseSpecificationRules : public ReusePaletteRules {
    VOXA_OM_CLASS(ReuseSpecificationRules, ReusePaletteRules, "Velt::RoutingUI::ReuseSpecificationRules",
                  0x80000002, VOXA_NO_ATTRIBUTES)
public:
    VOXA_THIS_CLASS_ID_MEMBER
    // The rule type of the specification palette; its navigator category (the part library's).
    static constexpr int RuleType = 7;
    static constexpr int NavigatorCategory = 6;

    ToolingUI::KRUNAVNode* AskRootNode(ToolingUI::KRUNAVNavBase* navigator, OM::Object* object) override;
    ToolingUI::KRUNAVNode* AddRootNode(int kind, OM::Set* set, OM::Object* object) override;
    // A node for a specification item; null for anything else.
    ToolingUI::KRUNAVNode* CreateObjectNode(OM::Object* object, int kind) override;
    // Without an object: the root with its root item, filled from the database.
    ToolingUI::KRUNAVNode* CreateRootNode(OM::Object* object, int kind, OM::Set* set) override;
    // At most one specifications root per navigator.
    void CreateRootNodes(int kind, OM::Set* roots) override;

    // Once at start: the rules' create function; an open navigator that lacks the rules gets them
    // at once. A second call registers nothing.
    static void RegisterRulesWithKRUNAV();
    // The specification root node of the current navigator, or null.
    static ToolingUI::KRUNAVRootNode* GetRoutingRootNode();
    // In the routing applications (82, 83, 84): rebuilds the specification root in its tree.
    static void UpdateNavigator();
    // Labels the root item after the active specification and gives it one member item per
    // specification name; with no names only the label changes.
    static void RebuildRootNode(ReuseSpecMemberViewItem* rootItem);
};

struct ReuseSpecificationRulesFactory {
    static ReuseSpecificationRules* Object();
};

// The rules' create function handed to the framework; both arguments are not looked at.
ToolingUI::KRUNAVRules* CreateSpecificationNavigatorRules(ToolingUI::KRUNAVNavBase* navigator,
                                                          void* clientData);
// The first root node of the navigator whose class is exactly the root class (no subclass), or null.
ToolingUI::KRUNAVRootNode* FindRootNodeOfClass(ToolingUI::KRUNAVNavBase& navigator, int rootClassId);
// The root of a palette in the current navigator: null without a navigator or a rule list; when
// the rule list holds rules of the type, the first root node whose class is exactly the root
// class (null when none); otherwise rules made by the create function are added to the navigator
// and null is answered (the framework makes the root when it next builds the tree).
ToolingUI::KRUNAVRootNode* FindRootNodeOfRules(int ruleType, int rootClassId,
                                               KRUNAV_rule_create_fn_t createRules);

} // namespace Velt::RoutingUI
