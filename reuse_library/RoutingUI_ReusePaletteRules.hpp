// What the rules of the two reuse palettes (the part library and the specifications) share: they
// apply in the routing applications only; an object has no parent objects, and, unless a palette
// says otherwise, no children; nodes keep their order and no node operation is taken. It registers
// as KRUNAVRules.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

#include "nav/Navigator.hpp"
#include "om/TagSet.hpp"

namespace Velt::RoutingUI {

class ReusePaletteRules : public ToolingUI::KRUNAVRules {
public:
    void AskChildEntities(OM::Object* object, ToolingUI::NAV_node* node, unsigned char flag, int* count,
                          OM::Object*** objects) override;
    bool HasChildren(OM::Object* object, ToolingUI::NAV_node* node, unsigned char flag) override;
    // In the routing applications only; the arguments are not looked at.
    bool CanApplyRule(OM::Object* object, ToolingUI::KRUNAVNode* node) override;
    void AskParentObjects(ToolingUI::KRUNAVNavBase* navigator, OM::Object* object, int* count,
                          OM::Object*** objects) override;
    int SortNodes(ToolingUI::KRUNAVNode* a, ToolingUI::KRUNAVNode* b) override;
    bool OnNodeOperation(ToolingUI::KRUNAVNavBase* navigator, ToolingUI::KRUNAVNode* node, int operation,
                         ToolingUI::KRUNAVNode** out, char** text) override;

    // The rules of a palette's create function, given their palette's rule type; null when none
    // were made.
    template <class Rules> static Rules* OfRuleType(Rules* rules) {
        if (rules)
            rules->SetRuleType(Rules::RuleType);
        return rules;
    }

protected:
    using ToolingUI::KRUNAVRules::KRUNAVRules;

    // Registers the create function of a palette once: false, and nothing registered, when the
    // current navigator holds rules of the type already. An open navigator gets the rules at once.
    static bool RegisterCreateFunction(int ruleType, int navigatorCategory, KRUNAV_rule_create_fn_t create);
    // Whether a member of the set is a node of the root class (or of a class derived from it).
    template <class Root> static bool HoldsRoot(const OM::Set* roots) {
        for (tag_t member : roots->Members()) {
            if (dynamic_cast<Root*>(OM::ObjectOfTag(member)))
                return true;
        }
        return false;
    }
};

// Whether the current host application is a routing application (82, 83, 84, asked in order).
bool InRoutingApplication();

namespace Glue {
template <> struct FullNameOf<ReusePaletteRules> : FullNameOf<ToolingUI::KRUNAVRules> {};
} // namespace Glue

} // namespace Velt::RoutingUI
