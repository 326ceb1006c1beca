// Internal state of the navigator family, shared with the test-control API. Not for library code.
#pragma once

#include "nav/Navigator.hpp"

#include <set>
#include <vector>

namespace Velt::host {

struct RootRefresh {
    ToolingUI::KRUNAVRootNode* root = nullptr;
    TL_tree_list* treeList = nullptr;
    TL_item item = TL_NULL_ITEM;
    void* data = nullptr;
};

struct NavState {
    int application = 82;
    bool navigatorOpen = false;
    std::set<int> ruleTypes;
    std::vector<ToolingUI::KRUNAVRootNode*> roots; // host-adopted objects
    std::vector<RootRefresh> refreshes;
};

NavState& nav();

} // namespace Velt::host
