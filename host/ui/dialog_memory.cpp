/*
 * Remembers dialog properties between uses, keyed by the dialog's class name in the shared UI
 * state. Remembering replaces the whole entry, restoring plays it back, and resetting drops it, so
 * dialogs of one class share one memory.
 */
#include "base/ScriptedFailures.hpp"
#include "om/OM.hpp"
#include "ui/UIState.hpp"

namespace Velt::host {

namespace {
std::string classOf(const UICOMP& dialog) {
    // The name may be null, and a std::string can't be built from null.
    const char* name = OM_ask_class_name(dialog.ClassId());
    return name ? name : "";
}
} // namespace

void RestoreProperties(UICOMP& dialog) {
    auto found = ui().rememberedProperties.find(classOf(dialog));
    if (found == ui().rememberedProperties.end())
        return;
    // A copy: the dialog may remember while it takes them.
    const UI::FW::PropertyList properties = found->second;
    for (const UI::FW::Property& property : properties)
        dialog.set_property(property);
}

void RememberProperties(UICOMP& dialog) {
    UI::FW::PropertyList properties;
    dialog.ask_properties(properties);
    ui().rememberedProperties[classOf(dialog)] = std::move(properties);
}

} // namespace Velt::host

namespace Velt {

void UICOMP::reset_memory_properties() {
    host::ScriptedRaise("UICOMP::reset_memory_properties");
    // Called on a block inside a dialog, this clears the dialog's entry; with no dialog found, the
    // object's own class is used.
    const UICOMP* dialog = ask_dialog();
    const std::string name = host::classOf(dialog ? *dialog : *this);
    host::ui().rememberedProperties.erase(name);
    host::ui().rememberedChoices.erase(name);
}

} // namespace Velt
