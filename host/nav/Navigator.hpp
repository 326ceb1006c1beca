// The host navigator framework: the current navigator, its rules and its root nodes.
#pragma once

#include "om/OM.hpp"
#include "ui/TreeList.hpp"

namespace Velt::ToolingUI {

// A root node of a navigator tree. The host's own refresh rebuilds nothing; palettes override it.
class KRUNAVRootNode : public OM::MethodicObject {
public:
    using OM::MethodicObject::MethodicObject;
    // The rule type of the rules that made the root (6 part library, 7 specifications).
    int AskRuleType() const { return m_ruleType; }
    TL_tree_list* GetTreeList() const { return m_treeList; }
    TL_item AskItem() const { return m_item; }
    virtual void RefreshRoot(TL_tree_list* treeList, TL_item item, void* data);

    void Place(int ruleType, TL_tree_list* treeList, TL_item item) {
        m_ruleType = ruleType;
        m_treeList = treeList;
        m_item = item;
    }

private:
    int m_ruleType = 0;
    TL_tree_list* m_treeList = nullptr;
    TL_item m_item = TL_NULL_ITEM;
};

class KRUNAVNavBase {
public:
    virtual ~KRUNAVNavBase() = default;
    // Whether the navigator's rule list holds rules of the type.
    bool HasRulesOfType(int ruleType) const;
    // The root nodes, in the navigator's order; the array is a host array the caller frees
    // with SM_free (null when there are none).
    void AskRootNodes(int* count, KRUNAVRootNode*** roots) const;
};

} // namespace Velt::ToolingUI

// The navigator open in the current application, or null.
Velt::ToolingUI::KRUNAVNavBase* KRUNAV__get_current_navigator();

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
