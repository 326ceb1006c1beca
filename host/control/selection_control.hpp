// Test control of selection services: the link-selection managers and the interpart setting.
#pragma once

#include "selection/LinkSelection.hpp"

namespace hostsim {

class Links {
public:
    // The session's global manager; null after removeGlobalManager.
    Velt::UI::Comp::LinkSelectionManager* global() const;
    void removeGlobalManager();
    // The manager of the dialog a block belongs to (made on first use).
    Velt::UI::Comp::LinkSelectionManager* of(Velt::UICOMP* block) const;
    // Adds a link to the global manager (ScriptError when it was removed).
    void add(tag_t object, bool associative, bool referencedByFeature = false);
    void setAssociativeInterpart(bool associative);
};

// Back to the just-loaded state (part of Host::reset).
void ResetSelectionFamilies();

} // namespace hostsim
