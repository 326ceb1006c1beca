// The list block: rows of column texts, each row an entry that a block fills (or none).
#pragma once

#include "ui/blocks/Widget.hpp"

#include <map>
#include <optional>
#include <vector>

namespace Velt {

class UICOMP_list;

// Makes the block of a new row. The list asks with columnCount and texts and frees what the
// callback puts there: an SM_alloc'ed array of *columnCount SM_string_copy'ed texts (the row's
// first texts; null leaves the row without texts). A caller that needs no texts passes both null.
using UICOMP_list_create_cb = UICOMP* (*)(UICOMP_list* list, int* columnCount, char*** texts,
                                          void* clientData);
// The same, handed the row's init object as the host's list hands it: the element the row is to
// show, the one the builder value the list is bound to makes for a new row
// (UI::FW::IBoundValues::MakeListElement) or the one the list was given; null when there is none.
using UICOMP_list_create_element_cb = UICOMP* (*)(UICOMP_list* list, OM::Object* initObject, int* columnCount,
                                                  char*** texts, void* clientData);
// Asked before a row goes, with the row's tree already torn down (cascade_destroy): 0 lets the
// list remove the row (the callback may have deleted the row's block itself; the list deletes
// it otherwise), anything else keeps the row with its values. Never asked for an empty entry.
using UICOMP_list_delete_cb = int (*)(UICOMP_list* list, UICOMP* item, int row, void* clientData);

// A list of rows. Each row is an entry, owned by the list (attribute "entries"), that is a block
// or empty: an entry becomes empty when its block is deleted outside the list, and its row
// stays with its texts. Rows are made through the creation callback (InitiateCreation, or the
// user's Add) or inserted by the owner. The seed (attribute "seed") is the list's template for
// new rows: a child block of the list, so it is ended and deleted with it, but no row: sizes,
// positions, deletion, the focus and the texts never see it.
// A row's change is reported to the list's owner as a change of the list (the row's event); in a
// list with the logical property "Multiple Edit" set when the row joins, so is a row's own update
// answering 1;
// AskChangedItem and AskChangedRow then name the row (the first of those changed together), and
// the owner's ask_event of each row changed answers that row's event. Editing the list itself
// reports nothing.
class UICOMP_list : public UICOMP_widget {
public:
    UICOMP_list(int i, void* data) : UICOMP_widget(i, data) {}

    // One creation callback at a time: setting one form replaces the other.
    void SetCreationCallback(UICOMP_list_create_cb callback, void* clientData);
    void SetCreationCallback(UICOMP_list_create_element_cb callback, void* clientData);
    UICOMP_list_create_cb GetCreationCallback() const { return m_create; }
    UICOMP_list_create_element_cb GetElementCreationCallback() const { return m_createElement; }
    void* GetCreationClientData() const { return m_createData; }
    void SetDeleteCallback(UICOMP_list_delete_cb callback, void* clientData);
    UICOMP_list_delete_cb GetDeleteCallback() const { return m_delete; }
    void* GetDeleteClientData() const { return m_deleteData; }

    // The item (null: none) becomes the seed, owned by the list; the seed it replaces is ended
    // (cascade_destroy, deletion). The seed is laid out with the dialog's tree when it is there
    // as the dialog opens; one set later stays as it was made, as it is never shown. Raises
    // (nothing changes) for a block that a block already owns, a row of this list included.
    void SetSeedItem(UICOMP* item);
    // The seed; null when there is none or it was deleted.
    UICOMP* GetSeedItem() const { return m_seed; }
    // Makes a row through the creation callback (asking for its texts) and appends it; answers
    // it. A callback of the element form gets the element given, else the one the bound builder
    // value makes for a new row (none when it makes none). Null, with nothing made, without a callback or
    // when it makes none (an element the list had made goes back to its maker). A row the list cannot take is
    // ended (cascade_destroy, deletion) and the error raised.
    UICOMP* InitiateCreation(OM::Object* element = nullptr);

    int GetSize() const;
    // The row's block; null for an empty entry. Raises outside the rows.
    UICOMP* GetItem(int row) const;
    // The row of a block; -1 when it is not an entry of the list.
    int GetItemPosition(const UICOMP* item) const;
    // The block of the last row that has one; null when every entry is empty.
    UICOMP* GetLastFilledItem() const;

    // Inserts a row before row (GetSize() appends) holding the item (null: an empty entry) and
    // the texts. Raises, and nothing changes, for a row outside [0, GetSize()] or an item that
    // a block already owns (the list's own seed included).
    void InsertItem(int row, UICOMP* item, int columnCount = 0, const char* const* texts = nullptr);
    void AppendItem(UICOMP* item, int columnCount = 0, const char* const* texts = nullptr);
    // Removes a row after asking the delete callback (see UICOMP_list_delete_cb); an empty entry
    // goes without asking. Answers whether it went. Raises outside the rows.
    bool DeleteItem(int row);
    // Removes every row, last first, each as DeleteItem does (a row its callback keeps stays);
    // answers how many went.
    int DeleteAllItems();

    // The row the list shows selected: the one the user selected last, or the one the list was
    // told has the focus.
    UICOMP* GetCurrentItem() const { return m_current; }
    void SetCurrentItem(UICOMP* item);
    // Selects the row of the item as the user selecting it would: it becomes the current item
    // and its block takes the input focus. An item that is not a row is ignored.
    void set_selected_comp(UICOMP* item);
    // The rows the list shows selected, in row order: the user may select several (the list's
    // "Multiple Edit"); selecting a row as set_selected_comp does makes it the only one. A row
    // that goes leaves the selection.
    std::vector<UICOMP*> GetSelectedItems() const;
    bool IsSelected(const UICOMP* item) const;
    // The items that are rows become the selection (the others are ignored); reports nothing.
    void SetSelectedItems(const std::vector<UICOMP*>& items);
    void AddToSelection(UICOMP* item);
    void ClearSelection() { m_selection.clear(); }
    // Tells the list that the row's block has the focus: it becomes the current item. A block
    // that is not a row is ignored.
    void NotifyItemFocus(UICOMP* item);
    // The row whose block holds the framework's input focus (it or a block inside it); null
    // when the focus is outside the rows.
    UICOMP* GetItemInFocus() const;

    // Row texts by column; a column past the row's texts is added (the ones between empty).
    // Raises outside the rows.
    void SetItemText(int row, int column, const UString& text);
    void SetItemTexts(int row, int columnCount, const char* const* texts);
    // Null when the row has no text in that column (or is outside the rows).
    const char* GetItemText(int row, int column) const;
    int GetItemColumnCount(int row) const;

    void SetColumnTitles(const std::vector<UString>& titles) { m_columnTitles = titles; }
    const std::vector<UString>& GetColumnTitles() const { return m_columnTitles; }
    // Column widths in the host's units; -1 lets the column take the room there is.
    void SetColumnWidths(const std::vector<int>& widths) { m_columnWidths = widths; }
    const std::vector<int>& GetColumnWidths() const { return m_columnWidths; }
    void SetListName(const UString& name) { m_name = name; }
    const UString& GetListName() const { return m_name; }
    void SetAddButtonVisible(bool visible) { m_addVisible = visible; }
    bool GetAddButtonVisible() const { return m_addVisible; }
    // Whether the seed is shown insensitive while the list has no rows; kept as given.
    void SetSeedInsensitiveWhenListEmpty(bool on) { m_seedInsensitiveWhenEmpty = on; }
    bool GetSeedInsensitiveWhenListEmpty() const { return m_seedInsensitiveWhenEmpty; }
    // Whether a row that goes (DeleteItem) takes the builder attached to its block with it: the
    // builder is deleted after the block, unless another object owns it or it is the list's own.
    void SetDeleteJaItemDuringDeleteItem(bool on) { m_deleteJaItem = on; }
    bool GetDeleteJaItemDuringDeleteItem() const { return m_deleteJaItem; }
    // Whether the framework keeps the list's rows in the dialog memory; kept as given.
    void SetDialogMemoryEnabled(bool on) { m_dialogMemory = on; }
    bool GetDialogMemoryEnabled() const { return m_dialogMemory; }

    // The host's list settings, by number: set with a value or without one.
    void SetSetting(int slot, int value);
    void SetSetting(int slot);
    // Whether the setting was set, with or without a value.
    bool HasSetting(int slot) const { return m_settings.count(slot) != 0; }
    // Its value; none when unset or set without a value.
    std::optional<int> AskSetting(int slot) const;

    // The row named by the change being reported now (null for a row that went, with its row):
    // the first of them when several rows changed together.
    UICOMP* AskChangedItem() const;
    int AskChangedRow() const;
    // Every row the change being reported now names, in row order, with its row: the rows
    // changed in one refresh reach the owner's update together. Empty outside a report.
    std::vector<std::pair<UICOMP*, int>> AskChangedItems() const;

    // A row reported a change: report it as the list's own to the owner.
    OM::UpdateResult update() override;
    // Once the list is laid out, each row it takes later is laid out as it takes it, as the rows
    // of the dialog's tree were when the dialog opened.
    void set_default_configuration() override;
    // A row's popup menu is the list's owner's to fill (the framework names the row's item
    // through UIFW_uifw::ask_popup_item).
    int ask_num_popup_items() override;
    int ask_popup_items(DYN_POP_item_s* items) override;

    static inline OM::AttributeId entriesAttId{};
    static inline OM::AttributeId seedAttId{};
    static inline OM::AttributeId currentAttId{};
    static inline int s_classId = 0;
    OM::VarArray<OM::Object*> m_entries;
    UICOMP* m_seed;
    UICOMP* m_current;

protected:
    const char* ComponentTypeIdentifier() const override;

private:
    friend struct host::BlockAccess;
    // Reports the rows' change to the owner as the list's own; nothing without an owner. While
    // the owner's update is still to come (changes gathered in one refresh) the rows join those
    // it will see.
    void ReportChange(const std::vector<std::pair<UICOMP*, int>>& rows, int event);
    // Whether the owner's update for a change of the list is running or still to come.
    bool ChangePending() const;
    void CheckRow(int row) const;
    // Removes the row and deletes its block, tearing the block's tree down unless already done.
    void RemoveRow(int row, bool tornDown);
    // Tears a row's block down and deletes it.
    static void EndRow(UICOMP* item);
    void TakeTexts(int row, int columnCount, char** texts);
    // The selection's unscripted twins, for the list's own use.
    bool Selected(const UICOMP* item) const;
    void Select(UICOMP* item);

    UICOMP_list_create_cb m_create = nullptr;
    UICOMP_list_create_element_cb m_createElement = nullptr;
    void* m_createData = nullptr;
    UICOMP_list_delete_cb m_delete = nullptr;
    void* m_deleteData = nullptr;
    std::vector<std::vector<UString>> m_texts; // by row
    std::vector<UString> m_columnTitles;
    std::vector<int> m_columnWidths;
    UString m_name;
    bool m_addVisible = true;
    std::map<int, std::optional<int>> m_settings;
    std::vector<std::pair<UICOMP*, int>> m_changedRows;
    bool m_configured = false;
    bool m_seedInsensitiveWhenEmpty = true;
    bool m_deleteJaItem = false;
    bool m_dialogMemory = true;
    std::vector<tag_t> m_selection;
};

} // namespace Velt
