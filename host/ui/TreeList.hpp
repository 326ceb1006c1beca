// The host's tree list: rows of column texts shown by tree controls and navigators.
#pragma once

#include "base/UString.hpp"

#include <cstddef>
#include <unordered_map>
#include <vector>

using TL_item = int;
inline constexpr TL_item TL_NULL_ITEM = 0;

class TL_tree_list {
public:
    // Adds a row below parent (TL_NULL_ITEM: at the top) after the rows already there;
    // answers its item.
    TL_item AddItem(const std::vector<Velt::UString>& columns, TL_item parent = TL_NULL_ITEM);
    // The rows in display order (each row before its children); TL_NULL_ITEM past the last.
    TL_item AskFirstItem() const;
    TL_item AskNextItem(TL_item item) const;
    // The text of a column of a row; empty for a column the row lacks. Raises for an unknown item.
    Velt::UString AskItemText(TL_item item, int column) const;
    // Removes a row and its children; an unknown item is ignored.
    void RemoveItem(TL_item item);
    // Removes the rows and their children in one pass over the list; unknown items are ignored.
    void RemoveItems(const std::vector<TL_item>& items);
    // Replaces the text of a column of a row (growing its columns); raises for an unknown item.
    void SetItemText(TL_item item, int column, const Velt::UString& text);

private:
    struct Row {
        TL_item item;
        TL_item parent;
        std::vector<Velt::UString> columns;
    };
    // The index of a row in m_rows, m_rows.size() for an unknown item.
    std::size_t Position(TL_item item) const;

    std::vector<Row> m_rows; // display order
    TL_item m_next = 1;
    // Where each row stands in m_rows, so that walking the rows stays linear; rebuilt on the
    // first question after rows were inserted before others or removed.
    mutable std::unordered_map<TL_item, std::size_t> m_position;
    mutable bool m_positionValid = true;
};
