// The part-library navigator's rules: where the library applies (the routing applications), its
// root, which navigator node shows a library item, and, on a node's first expansion, the items of
// its library children built from the part-library database. Its statics are what the rest of the
// library asks of the part-library palette.
#pragma once

#include "RoutingUI_ReusePaletteRules.hpp"

#include "library/ReuseLibrary.hpp"

#include <set>

namespace Velt::RoutingUI {

class ReuseRootNode;
class ReuseNode;
class ReuseMemberViewItem;

VOXA_CLASS_ID(ReuseRules)
class ReuseRules : public ReusePaletteRules {
    VOXA_OM_CLASS(ReuseRules, ReusePaletteRules, "Velt::RoutingUI::ReuseRules", 0x8000000A,
                  VOXA_NO_ATTRIBUTES)
public:
    // The rule type of the part-library palette; its navigator category.
    static constexpr int RuleType = 6;
    static constexpr int NavigatorCategory = 6;

    void AskChildEntities(OM::Object* object, ToolingUI::NAV_node* node, unsigned char flag, int* count,
                          OM::Object*** objects) override;
    bool HasChildren(OM::Object* object, ToolingUI::NAV_node* node, unsigned char flag) override;
    ToolingUI::KRUNAVNode* AskRootNode(ToolingUI::KRUNAVNavBase* navigator, OM::Object* object) override;
    ToolingUI::KRUNAVNode* AddRootNode(int kind, OM::Set* set, OM::Object* object) override;
    ToolingUI::KRUNAVNode* CreateObjectNode(OM::Object* object, int kind) override;
    ToolingUI::KRUNAVNode* CreateRootNode(OM::Object* object, int kind, OM::Set* set) override;
    void CreateRootNodes(int kind, OM::Set* roots) override;

    // Once at start: the rules' create function and the library's drop handler; the rules are
    // added to the current navigator at once when it lacks them.
    static void RegisterRulesWithKRUNAV();
    // The part-library root node of the current navigator; null without a navigator, without a
    // rule list or without such a root. A navigator that lacks the rules gets them (and null).
    static ReuseRootNode* GetRoutingRootNode();
    // In the routing applications: reloads the library database and refreshes the part-library
    // and specification roots.
    static void UpdateNavigator();
    // Shows the member-view items of the rows beside the node's navigator.
    static void SetMemberViewResults(ReuseNode* node, const Routing::CharxMapList* rows);
};

struct ReuseRulesFactory {
    static ReuseRules* Object();
};

// The rules' create function handed to the framework; both arguments are not looked at.
ToolingUI::KRUNAVRules* CreateReuseRules(ToolingUI::KRUNAVNavBase* navigator, void* clientData);
// The first item at or below the node whose row is the part number's and matches the row.
ReuseMemberViewItem* FindMemberViewItemForRow(ToolingUI::NAV_node* node, const UString& partNumber,
                                              const Routing::CharxMap& row);
// Same size, every name of a found in b (without regard to case) with the same value text
// (without regard to case); the value types are not compared.
bool CharxMapsMatch(const Routing::CharxMap& a, const Routing::CharxMap& b);

} // namespace Velt::RoutingUI
