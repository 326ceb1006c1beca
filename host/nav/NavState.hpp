// Internal state of the navigator family, shared with the test-control API. Not for library code.
#pragma once

#include "nav/DragDrop.hpp"
#include "nav/Navigator.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velt::host {

struct RootRefresh {
    ToolingUI::KRUNAVRootNode* root = nullptr;
    TL_tree_list* treeList = nullptr;
    TL_item item = TL_NULL_ITEM;
    void* data = nullptr;
};

struct RuleCreateFunction {
    KRUNAV_rule_create_fn_t create = nullptr;
    void* clientData = nullptr;
    std::string name; // empty for none
    int category = 0;
};

struct DropHandler {
    std::string dragType;
    DDM_select_filter_fn_t selectFilter = nullptr;
    DDM_accept_fn_t accept = nullptr;
    DDM_operation_fn_t operation = nullptr;
    DDM_drop_fn_t drop = nullptr;
    void* clientData = nullptr;
};

// A drag under way: what the dragged item's OnDragStart filled.
struct Drag {
    int count = 0;
    char** types = nullptr;
    int* sizes = nullptr;
    void** data = nullptr;
};

struct NavState {
    int application = 82;
    std::unique_ptr<ToolingUI::KRUNAVNavBase> navigator;
    std::vector<RuleCreateFunction> createFunctions;
    std::vector<DropHandler> dropHandlers;
    bool dialogActive = false;
    std::vector<std::pair<ToolingUI::KRUNAVNavBase*, int>> callbacksRun;
    std::vector<RootRefresh> refreshes;
    Drag drag;
    bool dragging = false;
};

NavState& nav();
// Ends a drag under way: its arrays, texts and data are released.
void EndDrag();
// Closes the current navigator: its nodes go, its rules with them.
void CloseNavigator();

} // namespace Velt::host
