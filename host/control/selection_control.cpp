#include "control/hostsim.hpp"
#include "prefs/AppViewSettingsState.hpp"
#include "selection/LinkSelectionState.hpp"

namespace hostsim {

using namespace Velt;

// --- Application view settings ---------------------------------------------------------------

void AppView::setPresent(bool present) { host::libraryAppView().present = present; }
void AppView::setHighlightStock(bool highlight) { host::appViewSettings().highlightStock = highlight; }
void AppView::setHighlightWirePath(bool highlight) { host::appViewSettings().highlightWirePath = highlight; }
void AppView::setConfirmBranchSelection(bool confirm) {
    host::appViewSettings().confirmBranchSelection = confirm;
}
bool AppView::highlightStock() const { return host::appViewSettings().highlightStock; }
bool AppView::highlightWirePath() const { return host::appViewSettings().highlightWirePath; }
const std::vector<std::pair<const char*, bool>>& AppView::highlightWrites() const {
    return host::appViewSettings().highlightWrites;
}

// --- Links -----------------------------------------------------------------------------------

UI::Comp::LinkSelectionManager* Links::global() const { return host::linkSelection().global.get(); }
void Links::removeGlobalManager() { host::linkSelection().global.reset(); }
UI::Comp::LinkSelectionManager* Links::of(UICOMP* block) const {
    return UI::Comp::GetLinkSelectionManager(block);
}

void Links::add(tag_t object, bool associative, bool referencedByFeature) {
    if (!global())
        throw ScriptError("no global link-selection manager");
    global()->AddLink({object, associative, referencedByFeature});
}

void Links::setAssociativeInterpart(bool associative) {
    host::linkSelection().associativeInterpart = associative;
}

void ResetSelectionFamilies() {
    host::appViewSettings() = host::AppViewSettingsState{};
    host::linkSelection() = host::LinkSelectionState{};
}

} // namespace hostsim
