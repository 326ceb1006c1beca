// Rows inserted in sorted place take it when their first-column text is set, and again each time
// it changes: a row moves with its child rows, among its own siblings only, and the navigation
// (next row, next sibling, parent, first child) and where later rows go follow the move.
#include "control/hostsim.hpp"
#include "ui/TreeList.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

struct Node : TL_row_node {
    void OnRemoveFromTree(TL_tree_list*, TL_item) override {}
};

struct TreeListSortedRowsTest : ::testing::Test {
    hostsim::Host host;
    std::deque<Node> nodes; // outlive the list, which tells them of their rows' removal
    TL_tree_list list;

    TL_item Sorted(const char* text, TL_item parent = TL_NULL_ITEM) {
        const TL_item item = list.InsertNode(&nodes.emplace_back(), parent, TL_POSITION_SORTED);
        list.SetItemText(item, 0, Velt::UString(text));
        return item;
    }
    // Every row in display order, a child indented under its parent.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (TL_item item = list.AskFirstItem(); item != TL_NULL_ITEM; item = list.AskNextItem(item))
            rows.push_back((list.AskParentItem(item) != TL_NULL_ITEM ? "  " : "") +
                           list.AskItemText(item, 0).str());
        return rows;
    }
    // The top-level rows through the sibling walk.
    std::vector<std::string> TopLevel() const {
        std::vector<std::string> rows;
        for (TL_item item = list.AskFirstItem(); item != TL_NULL_ITEM; item = list.AskNextSiblingItem(item))
            rows.push_back(list.AskItemText(item, 0).str());
        return rows;
    }
};

TEST_F(TreeListSortedRowsTest, RowsTakeTheirSortedPlaceAndMoveWithTheirChildrenWhenRenamed) {
    const TL_item c = Sorted("c");
    Sorted("a");
    const TL_item m = Sorted("m");
    Sorted("z", m);
    const TL_item y = Sorted("y", m);
    Sorted("b");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b", "c", "m", "  y", "  z"}));

    list.SetItemText(m, 0, Velt::UString("0"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"0", "  y", "  z", "a", "b", "c"}));
    EXPECT_EQ(TopLevel(), (std::vector<std::string>{"0", "a", "b", "c"}));
    EXPECT_EQ(list.AskParentItem(y), m);
    EXPECT_EQ(list.AskFirstChildItem(m), y);

    list.SetItemText(c, 0, Velt::UString("00"));
    list.SetItemText(m, 0, Velt::UString("zz"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"00", "a", "b", "zz", "  y", "  z"}));
    EXPECT_EQ(list.AskPrevSiblingItem(m), list.AskNextSiblingItem(list.AskNextSiblingItem(c)));
    // A row added last under the moved row goes after its last child.
    list.SetItemText(list.InsertNode(&nodes.emplace_back(), m, TL_POSITION_LAST), 0, Velt::UString("last"));
    EXPECT_EQ(Rows().back(), "  last");
}

TEST_F(TreeListSortedRowsTest, AChildMovesAmongItsSiblingsAndTheParentsLastRowFollows) {
    const TL_item p = Sorted("p");
    const TL_item q = Sorted("q");
    Sorted("b", p);
    const TL_item d = Sorted("d", p);
    Sorted("x", q);
    // The last child of p moves first: p's rows still end before q.
    list.SetItemText(d, 0, Velt::UString("a"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"p", "  a", "  b", "q", "  x"}));
    EXPECT_EQ(list.AskNextSiblingItem(p), q);
    list.SetItemText(list.InsertNode(&nodes.emplace_back(), p, TL_POSITION_LAST), 0, Velt::UString("c"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"p", "  a", "  b", "  c", "q", "  x"}));
    // And back to the last place.
    list.SetItemText(d, 0, Velt::UString("e"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"p", "  b", "  c", "  e", "q", "  x"}));
    list.SetItemText(list.InsertNode(&nodes.emplace_back(), p, TL_POSITION_LAST), 0, Velt::UString("f"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"p", "  b", "  c", "  e", "  f", "q", "  x"}));
}

} // namespace
