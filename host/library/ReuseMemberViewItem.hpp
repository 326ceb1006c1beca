// The part-library palette item of one library row, as the browse view shows it.
#pragma once

#include "library/ReuseLibrary.hpp"
#include "nav/MemberView.hpp"

namespace Velt::host {
struct ReuseMemberViewAccess;
}

namespace Velt::Routing {

// Filled in when the host loads.
extern int ReuseMemberViewItemClassId;

class ReuseMemberViewItem : public ToolingUI::MemberViewItem {
public:
    using ToolingUI::MemberViewItem::MemberViewItem;
    // The library node whose row the item shows; null when none.
    ReuseNode* GetRouteDBNode() const { return m_node; }
    // The row within that node; negative when the item shows no row.
    int GetPTBRowIndex() const { return m_row; }

private:
    friend struct host::ReuseMemberViewAccess;
    ReuseNode* m_node = nullptr;
    int m_row = -1;
};

} // namespace Velt::Routing

namespace Velt::host {
struct ReuseMemberViewAccess {
    static void SetRow(Routing::ReuseMemberViewItem& item, Routing::ReuseNode* node, int row) {
        item.m_node = node;
        item.m_row = row;
    }
};
} // namespace Velt::host
