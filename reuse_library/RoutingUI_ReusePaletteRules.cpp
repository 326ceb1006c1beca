/*
 * Gives the default answers that both reuse palettes inherit and registers a palette's create
 * function. The child and parent queries hand out a count of zero and a null array, and
 * InRoutingApplication decides whether the rules apply. The result of RegisterCreateFunction tells
 * a palette whether to go on with registrations of its own.
 */
#include "RoutingUI_ReusePaletteRules.hpp"

#include "base/Base.hpp"
#include "library/ReuseLibrary.hpp"

namespace Velt::RoutingUI {

namespace {
void HandOutNone(int* count, OM::Object*** objects) {
    // Either out pointer may be null; the other one is still filled.
    if (count)
        *count = 0;
    if (objects)
        *objects = nullptr;
}
} // namespace

bool InRoutingApplication() {
    return APP_is_current_application(82) || APP_is_current_application(83) || APP_is_current_application(84);
}

bool ReusePaletteRules::RegisterCreateFunction(int ruleType, int navigatorCategory,
                                               KRUNAV_rule_create_fn_t create) {
    ToolingUI::KRUNAVNavBase* navigator = KRUNAV__get_current_navigator();
    ToolingUI::KRUNAVRuleList* ruleList = navigator ? navigator->AskRuleList() : nullptr;
    // Only the current navigator's rule list is looked at; without a navigator the registration
    // goes ahead.
    if (ruleList && ruleList->HasRuleOfType(ruleType))
        return false;
    Routing::ReuseLibraryDatabase::Get();
    KRUNAV_register_rule_create_fn(create, nullptr, nullptr, navigatorCategory);
    // The rules are created here only when a rule list can take them. A null result adds nothing,
    // yet the function counts as registered and the answer is true.
    if (ToolingUI::KRUNAVRules* rules = ruleList ? create(navigator, nullptr) : nullptr) {
        ruleList->AddRule(rules);
        ruleList->SetNavigator(navigator);
    }
    return true;
}

void ReusePaletteRules::AskChildEntities(OM::Object*, ToolingUI::NAV_node*, unsigned char, int* count,
                                         OM::Object*** objects) {
    HandOutNone(count, objects);
}

bool ReusePaletteRules::HasChildren(OM::Object*, ToolingUI::NAV_node*, unsigned char) { return false; }

bool ReusePaletteRules::CanApplyRule(OM::Object*, ToolingUI::KRUNAVNode*) { return InRoutingApplication(); }

void ReusePaletteRules::AskParentObjects(ToolingUI::KRUNAVNavBase*, OM::Object*, int* count,
                                         OM::Object*** objects) {
    HandOutNone(count, objects);
}

int ReusePaletteRules::SortNodes(ToolingUI::KRUNAVNode*, ToolingUI::KRUNAVNode*) { return 0; }

bool ReusePaletteRules::OnNodeOperation(ToolingUI::KRUNAVNavBase*, ToolingUI::KRUNAVNode*, int,
                                        ToolingUI::KRUNAVNode**, char**) {
    return false;
}

} // namespace Velt::RoutingUI
