#include "base/ScriptedFailures.hpp"
#include "nav/NavState.hpp"

#include <cstring>

namespace Velt::host {
NavState& nav() {
    static NavState state;
    return state;
}
} // namespace Velt::host

using Velt::host::nav;

namespace Velt::ToolingUI {

void KRUNAVRootNode::RefreshRoot(TL_tree_list* treeList, TL_item item, void* data) {
    nav().refreshes.push_back({this, treeList, item, data});
}

bool KRUNAVNavBase::HasRulesOfType(int ruleType) const { return nav().ruleTypes.count(ruleType) > 0; }

void KRUNAVNavBase::AskRootNodes(int* count, KRUNAVRootNode*** roots) const {
    const auto& all = nav().roots;
    if (count)
        *count = static_cast<int>(all.size());
    if (!roots)
        return;
    *roots = nullptr;
    if (all.empty())
        return;
    *roots = static_cast<KRUNAVRootNode**>(SM_alloc(sizeof(KRUNAVRootNode*) * all.size()));
    std::memcpy(*roots, all.data(), sizeof(KRUNAVRootNode*) * all.size());
}

} // namespace Velt::ToolingUI

Velt::ToolingUI::KRUNAVNavBase* KRUNAV__get_current_navigator() {
    if (Velt::host::ScriptedEmpty("KRUNAV__get_current_navigator"))
        return nullptr;
    static Velt::ToolingUI::KRUNAVNavBase navigator;
    return nav().navigatorOpen ? &navigator : nullptr;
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
}
