// The list box: lines of text that the user selects, one at a time or several.
#pragma once

#include "ui/blocks/Widget.hpp"

#include <vector>

namespace Velt {

class UICOMP_list_box;

// What a list box with a delete button asks before its selected lines go.
class IUICOMP_list_box_Base {
public:
    class IDeleteCallback {
    public:
        virtual ~IDeleteCallback() = default;
        // The user pressed the delete button with lines selected: true lets the selected lines go.
        virtual bool OnDeleteItems(UICOMP_list_box* list) = 0;
    };
};

// The list box's selection setting (SetSelectionMode): one line at a time, or several.
inline constexpr int UICOMP_LIST_BOX_MULTIPLE_SELECTION = 0;
inline constexpr int UICOMP_LIST_BOX_SINGLE_SELECTION = 1;

// Lines of text the owner sets as a whole; the user selects among them (the framework reports
// each selection the user makes to the owner as the list box's change). What the owner does
// to the lines or the selection reports nothing.
class UICOMP_list_box : public UICOMP_widget {
public:
    UICOMP_list_box(int i, void* data) : UICOMP_widget(i, data) {}

    // The lines replace those shown before; nothing stays selected.
    void SetListItems(const std::vector<UString>& items);
    const std::vector<UString>& GetListItems() const { return m_items; }

    // Selects exactly the lines of the indices (in any order, repeats once). Raises, and the
    // selection stays, for an index outside the lines, or for more than one index in a list box
    // that takes one line at a time.
    void SetSelectedItems(const std::vector<int>& indices);
    // The indices of the selected lines, ascending; empty when none is selected.
    std::vector<int> GetSelectedIndices() const;
    // The texts of the selected lines, in line order.
    std::vector<UString> GetSelectedItemTexts() const;
    int GetNumberOfSelectedItems() const;

    // UICOMP_LIST_BOX_SINGLE_SELECTION: selecting a line deselects the others (the selection it
    // holds is cut to its first line); any other value lets the user select several (the
    // default).
    void SetSelectionMode(int mode);
    int AskSelectionMode() const { return m_selectionMode; }
    // Whether the list box grows with its dialog, and how many lines it shows without scrolling.
    void SetStretch(bool stretch) { m_stretch = stretch; }
    bool AskStretch() const { return m_stretch; }
    void SetVisibleLines(int lines) { m_visibleLines = lines; }
    int AskVisibleLines() const { return m_visibleLines; }
    // Shows a delete button beside the lines; a press with lines selected asks the callback (the
    // caller's, kept as long as the list box) and, when it agrees, the selected lines go (the
    // owner hears no change). Null hides the button, unless the logical property
    // "ShowDeleteButton" shows it: a press then takes the selected lines away without asking, and
    // the owner hears the list box's change.
    void ShowDeleteButton(IUICOMP_list_box_Base::IDeleteCallback* callback) { m_deleteCallback = callback; }
    bool HasDeleteButton() const;
    // The move buttons, shown by the logical property "ShowMoveUpDownButtons": a press moves every
    // selected line one place up (or down), those at the end staying, and they stay selected; the
    // owner hears the list box's change.
    bool HasMoveButtons() const;

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    friend struct host::BlockAccess;
    // The user selects the line or takes it out of the selection. Raises outside the lines.
    void SelectByUser(int line, bool selected);
    void CheckLine(int line) const;
    // The user presses the delete button: answers whether lines went.
    bool DeleteByUser();
    // The user presses a move button: answers whether a line moved.
    bool MoveByUser(bool up);

    std::vector<UString> m_items;
    std::vector<bool> m_selected; // by line
    int m_selectionMode = UICOMP_LIST_BOX_MULTIPLE_SELECTION;
    bool m_stretch = false;
    int m_visibleLines = 0;
    IUICOMP_list_box_Base::IDeleteCallback* m_deleteCallback = nullptr;
};

} // namespace Velt
