/*
 * Builds a heap-allocated menu from a table of entries, translating the labels of all but
 * separators.
 */
#include "base/HostState.hpp"
#include "base/ScriptedFailures.hpp"
#include "nav/Navigator.hpp"

extern "C" {

TL_menu* NAV_create_translated_menu(const TL_menu_entry_s* entries) {
    if (Velt::host::ScriptedEmpty("NAV_create_translated_menu") || !entries)
        return nullptr;
    auto* menu = new TL_menu;
    // The table must end with a TL_MENU_END entry, the loop's only stop.
    for (const TL_menu_entry_s* entry = entries; entry->kind != TL_MENU_END; ++entry) {
        TL_menu::Entry made;
        made.kind = entry->kind;
        made.action = entry->action;
        const char* label = entry->label ? entry->label : "";
        made.label = Velt::UString(entry->kind == TL_MENU_SEPARATOR ? label : Velt::host::Translated(label));
        // The flag wins: a sensitive entry that carries it becomes insensitive.
        made.sensitive = entry->sensitive && !(entry->flags & TL_MENU_FLAG_INSENSITIVE);
        made.checked = entry->checked;
        made.flags = entry->flags;
        menu->Entries().push_back(std::move(made));
    }
    return menu;
}
}
