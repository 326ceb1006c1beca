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
    // The lines go in, in their order, before the line at the index (the count of lines: after
    // the last); the lines selected stay selected, the new ones are not. Raises, nothing
    // inserted, for an index outside 0 to the count of lines.
    void InsertListItems(int index, const std::vector<UString>& items);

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
    // caller's, kept as long as the list box) and, when it agrees, the selected lines go. Null
    // takes the callback away and hides the button unless the "ShowDeleteButton" property shows
    // it: its press then lets the selected lines go without asking. The framework reports the
    // lines gone to the owner as the list box's change.
    void ShowDeleteButton(IUICOMP_list_box_Base::IDeleteCallback* callback) { m_deleteCallback = callback; }
    bool HasDeleteButton() const { return m_deleteCallback != nullptr || m_deleteShown; }
    // Shows the move-up and move-down buttons: a press moves every selected line one place up
    // (or down), the selection with it, a line at the end staying where it is; the framework
    // reports the move to the owner as the list box's change.
    void ShowMoveUpDownButtons(bool shown) { m_moveButtons = shown; }
    bool HasMoveUpDownButtons() const { return m_moveButtons; }
    // Besides the widget's own, the list box's properties: "SingleSelect" (logical: the selection
    // mode), "Height" (integer: the lines shown), "ShowDeleteButton" and "ShowMoveUpDownButtons"
    // (logical); "ShowAddButton" and "Title" are kept as any property.
    void set_property(const UI::FW::Property& property) override;

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    friend struct host::BlockAccess;
    // The user selects the line or takes it out of the selection. Raises outside the lines.
    void SelectByUser(int line, bool selected);
    void CheckLine(int line) const;
    // The user presses the delete button: answers whether lines went.
    bool DeleteByUser();
    // The user presses move up (or down): answers whether a line moved.
    bool MoveByUser(bool up);

    std::vector<UString> m_items;
    std::vector<bool> m_selected; // by line
    int m_selectionMode = UICOMP_LIST_BOX_MULTIPLE_SELECTION;
    bool m_stretch = false;
    int m_visibleLines = 0;
    IUICOMP_list_box_Base::IDeleteCallback* m_deleteCallback = nullptr;
    bool m_deleteShown = false;
    bool m_moveButtons = false;
};

} // namespace Velt
