/*
 * Models graphics notes as lists of typed items whose text can be read or replaced in text items
 * alone. The factory puts each new note in the UI state, which owns it, and hands back a plain
 * pointer. Object refreshes are recorded in the same state.
 */
#include "base/ScriptedFailures.hpp"
#include "om/OM.hpp"
#include "ui/UIState.hpp"

using Velt::host::ui;

UIFW_gwif_dialog::UIFW_gwif_dialog(Velt::UICOMP* owner, const UIFW_gwif_item_s* items, int count)
    : m_owner(owner) {
    // A null item array gives a note without items, whatever the count says.
    for (int i = 0; items && i < count; ++i)
        m_items.push_back({items[i].type, Velt::UString(items[i].text ? items[i].text : "")});
}

int UIFW_gwif_dialog::ask_item_type(int item) const {
    // Answering 0 for an index out of range lets set_text and ask_text cover a bad index and a
    // wrong type with one comparison, as long as UIFW_GWIF_ITEM_TEXT is not 0.
    return item >= 0 && item < ask_num_items() ? m_items[static_cast<std::size_t>(item)].type : 0;
}

void UIFW_gwif_dialog::set_text(int item, const Velt::UString& text) {
    if (ask_item_type(item) != UIFW_GWIF_ITEM_TEXT)
        ERROR_raise("uifw", __LINE__, Velt::OM::UnknownClassCode, "Note item %d is no text item", item);
    m_items[static_cast<std::size_t>(item)].text = text;
}

Velt::UString UIFW_gwif_dialog::ask_text(int item) const {
    return ask_item_type(item) == UIFW_GWIF_ITEM_TEXT ? m_items[static_cast<std::size_t>(item)].text
                                                      : Velt::UString();
}

void UIFW_gwif_dialog::set_position(const Velt::Math::Point3& position) {
    m_position = position;
    m_placed = true;
}

UIFW_gwif_dialog* UIFW_gwif_dialogFactory::Create(Velt::UICOMP* owner, const UIFW_gwif_item_s* items,
                                                  int count) {
    Velt::host::ScriptedRaise("UIFW_gwif_dialogFactory::Create");
    auto& notes = ui().graphicsNotes;
    notes.push_back(std::make_unique<UIFW_gwif_dialog>(owner, items, count));
    // The pointer stays valid when the list grows, since the list moves the owning pointers and
    // not the notes.
    return notes.back().get();
}

extern "C" void PN_refresh_for_objects(int count, const tag_t* objects) {
    Velt::host::ScriptedRaise("PN_refresh_for_objects");
    std::vector<tag_t> refreshed;
    for (int i = 0; objects && i < count; ++i) {
        if (objects[i] != NULL_TAG)
            refreshed.push_back(objects[i]);
    }
    // Each call that gets here adds one entry, even an empty one when no usable tag was passed.
    ui().objectRefreshes.push_back(std::move(refreshed));
}
