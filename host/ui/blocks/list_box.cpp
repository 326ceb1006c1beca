/*
 * Keeps the lines of a list box and which of them are selected, as two vectors of equal length:
 * entry i of m_selected belongs to entry i of m_items. Code that sets, inserts, deletes or moves
 * lines changes both together, since later reads index one by positions taken from the other.
 * Selections made by program or by the user pass through CheckLine, which raises an error for a
 * line outside the list. In single selection mode the selecting methods also keep at most one flag
 * true.
 */
#include "ui/blocks/BlocksState.hpp"
#include "ui/blocks/ListBox.hpp"

#include <algorithm>
#include <string>

namespace Velt::host {
namespace {
int listBoxClassId = 0;
} // namespace
// Objects in one file are initialised from top to bottom, so the parts stay above the registrar
// that is given their address.
const OM::HostClassParts kUICOMP_list_boxParts = PlainBlockParts<UICOMP_list_box>(&listBoxClassId);
const OM::HostClassRegistrar listBoxRegistrar{
    {"Velt::UICOMP_list_box", "Velt::UICOMP_widget", &kUICOMP_list_boxParts},
};
} // namespace Velt::host

namespace Velt {

const char* UICOMP_list_box::ComponentTypeIdentifier() const { return "{UICOMP_list_box}"; }

void UICOMP_list_box::CheckLine(int line) const {
    if (line < 0 || line >= static_cast<int>(m_items.size()))
        ERROR_raise("list_box", __LINE__, OM::IndexOutOfRangeCode, "The list box has no line %d (it has %d)",
                    line, static_cast<int>(m_items.size()));
}

// New content drops the old selection: the flags are rebuilt to the new length, all false.
void UICOMP_list_box::SetListItems(const std::vector<UString>& items) {
    m_items = items;
    m_selected.assign(m_items.size(), false);
}

// An index equal to the line count is valid and appends. With lines A, B and index 1, inserting X
// gives A, X, B; the new line starts unselected and B keeps its flag.
void UICOMP_list_box::InsertListItems(int index, const std::vector<UString>& items) {
    if (index < 0 || index > static_cast<int>(m_items.size()))
        ERROR_raise("list_box", __LINE__, OM::IndexOutOfRangeCode,
                    "The list box cannot insert before line %d (it has %d)", index,
                    static_cast<int>(m_items.size()));
    m_items.insert(m_items.begin() + index, items.begin(), items.end());
    m_selected.insert(m_selected.begin() + index, items.size(), false);
}

// Replaces the whole selection. The flags are built in a local vector and moved in last, so a bad
// index or a second line in single mode raises before m_selected is touched.
void UICOMP_list_box::SetSelectedItems(const std::vector<int>& indices) {
    std::vector<bool> selected(m_items.size(), false);
    for (int index : indices) {
        CheckLine(index);
        selected[static_cast<std::size_t>(index)] = true;
    }
    // Flags are counted, not indices, so a repeated index is harmless: {2, 2} marks one line and
    // passes in single mode, {1, 2} does not.
    if (m_selectionMode == UICOMP_LIST_BOX_SINGLE_SELECTION &&
        std::count(selected.begin(), selected.end(), true) > 1)
        ERROR_raise("list_box", __LINE__, OM::IndexOutOfRangeCode,
                    "The list box takes one selected line at a time, not %d",
                    static_cast<int>(std::count(selected.begin(), selected.end(), true)));
    m_selected = std::move(selected);
}

std::vector<int> UICOMP_list_box::GetSelectedIndices() const {
    std::vector<int> indices;
    for (std::size_t i = 0; i < m_selected.size(); ++i) {
        if (m_selected[i])
            indices.push_back(static_cast<int>(i));
    }
    return indices;
}

// Texts come back in line order, whatever order the lines were selected in.
std::vector<UString> UICOMP_list_box::GetSelectedItemTexts() const {
    std::vector<UString> texts;
    for (int index : GetSelectedIndices())
        texts.push_back(m_items[static_cast<std::size_t>(index)]);
    return texts;
}

bool UICOMP_list_box::DeleteByUser() {
    // The callback is asked last, only when the button is shown and something is selected; a false
    // answer from it keeps the lines.
    if (!HasDeleteButton() || GetNumberOfSelectedItems() == 0 ||
        (m_deleteCallback && !m_deleteCallback->OnDeleteItems(this)))
        return false;
    std::vector<UString> kept;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (!m_selected[i])
            kept.push_back(m_items[i]);
    }
    // Going through SetListItems also clears the selection, so no flag of a deleted line lands on
    // a line that moved up.
    SetListItems(kept);
    return true;
}

bool UICOMP_list_box::MoveByUser(bool up) {
    if (!m_moveButtons)
        return false;
    bool moved = false;
    const int n = static_cast<int>(m_items.size());
    // Each selected line swaps with the unselected one beside it, walking towards the move, so
    // that a block of selected lines moves together and one at the end stays.
    for (int k = 0; k < n; ++k) {
        // With A, B, C, D and B, C selected, moving up visits B first and gives B, A, C, D, then C
        // and gives B, C, A, D. Visiting C first would find B selected beside it and leave C
        // behind.
        const int i = up ? k : n - 1 - k;
        const int j = up ? i - 1 : i + 1;
        if (!m_selected[static_cast<std::size_t>(i)] || j < 0 || j >= n ||
            m_selected[static_cast<std::size_t>(j)])
            continue;
        std::swap(m_items[static_cast<std::size_t>(i)], m_items[static_cast<std::size_t>(j)]);
        m_selected[static_cast<std::size_t>(i)] = false;
        m_selected[static_cast<std::size_t>(j)] = true;
        moved = true;
    }
    return moved;
}

void UICOMP_list_box::set_property(const UI::FW::Property& property) {
    UICOMP_widget::set_property(property);
    const std::string& name = property.privateName.str();
    const bool* flag = std::get_if<bool>(&property.value);
    const int* number = std::get_if<int>(&property.value);
    // A switch may arrive as a bool or as an int, where any nonzero number means on. A value of
    // another type leaves both pointers null, and the branches below then ignore it.
    const bool on = flag ? *flag : number && *number != 0;
    if (name == "SingleSelect" && (flag || number))
        SetSelectionMode(on ? UICOMP_LIST_BOX_SINGLE_SELECTION : UICOMP_LIST_BOX_MULTIPLE_SELECTION);
    else if (name == "Height" && number)
        SetVisibleLines(*number);
    else if (name == "ShowDeleteButton" && (flag || number))
        m_deleteShown = on;
    else if (name == "ShowMoveUpDownButtons" && (flag || number))
        m_moveButtons = on;
}

int UICOMP_list_box::GetNumberOfSelectedItems() const {
    return static_cast<int>(std::count(m_selected.begin(), m_selected.end(), true));
}

void UICOMP_list_box::SetSelectionMode(int mode) {
    m_selectionMode = mode;
    if (mode != UICOMP_LIST_BOX_SINGLE_SELECTION)
        return;
    // Entering single mode keeps the first selected line and drops the later ones: flags 0 1 0 1
    // become 0 1 0 0.
    auto first = std::find(m_selected.begin(), m_selected.end(), true);
    if (first != m_selected.end())
        std::fill(first + 1, m_selected.end(), false);
}

void UICOMP_list_box::SelectByUser(int line, bool selected) {
    CheckLine(line);
    // Only selecting clears the other lines; unselecting a line changes just that line.
    if (selected && m_selectionMode == UICOMP_LIST_BOX_SINGLE_SELECTION)
        std::fill(m_selected.begin(), m_selected.end(), false);
    m_selected[static_cast<std::size_t>(line)] = selected;
}

} // namespace Velt
