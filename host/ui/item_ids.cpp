/*
 * Gives each block an integer id on first request and keeps it for later ones. Two maps in the UI
 * state, block to id and id to block, are filled together so that both lookups agree.
 */
#include "ui/UIFW.hpp"
#include "ui/UIState.hpp"

using Velt::host::ui;

int UIFW_uifw::ask_item_id(const Velt::UICOMP* block) {
    if (!block)
        return 0;
    auto& state = ui();
    if (auto found = state.itemIds.find(block); found != state.itemIds.end())
        return found->second;
    const int id = state.nextItemId++;
    state.itemIds.emplace(block, id);
    state.items.emplace(id, const_cast<Velt::UICOMP*>(block));
    return id;
}

Velt::UICOMP* UIFW_uifw::ask_item(int id) const {
    auto found = ui().items.find(id);
    return found == ui().items.end() ? nullptr : found->second;
}

int UIFW_uifw::ask_popup_item() const { return ui().popupItem; }
