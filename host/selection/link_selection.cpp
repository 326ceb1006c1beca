/*
 * Keeps one link manager per dialog and a global one in a shared state, and answers the interpart
 * toggle from that state. GetLinkSelectionManager finds the manager, whose links AddLink and the
 * release call then edit.
 */
#include "base/ScriptedFailures.hpp"
#include "selection/LinkSelectionState.hpp"
#include "ui/UICOMP.hpp"

#include <algorithm>

namespace Velt::host {
LinkSelectionState& linkSelection() {
    static LinkSelectionState state;
    return state;
}
} // namespace Velt::host

namespace Velt::UI::Comp {

bool LinkSelectionManager::IsLinkPresent(tag_t object, bool associative) const {
    return std::any_of(m_links.begin(), m_links.end(),
                       [&](const Link& l) { return l.object == object && l.associative == associative; });
}

// The flag is only recorded; it has no say in which links go.
void LinkSelectionManager::ReleaseAllLinksNotReferencedByAFeature(bool flag) {
    m_releaseCalls.push_back(flag);
    std::erase_if(m_links, [](const Link& l) { return !l.referencedByFeature; });
}

void LinkSelectionManager::AddLink(const Link& link) {
    // Object and associativity together make a duplicate: object 7 can be listed once as
    // associative and once as not.
    if (m_preventDuplicates && IsLinkPresent(link.object, link.associative))
        return;
    m_links.push_back(link);
}

LinkSelectionManager* GetLinkSelectionManager(UICOMP* component) {
    auto& s = host::linkSelection();
    if (!component)
        return s.global.get();
    UICOMP* dialog = component;
    // Climbs to the topmost parent, so components of one dialog share a manager, made on first
    // request.
    while (UICOMP* parent = dialog->ask_parent())
        dialog = parent;
    auto& slot = s.dialogs[dialog->Tag()];
    if (!slot)
        slot = std::make_unique<LinkSelectionManager>();
    return slot.get();
}

} // namespace Velt::UI::Comp

extern "C" bool SEL__ask_associative_interpart_toggle(void) {
    if (Velt::host::ScriptedEmpty("SEL__ask_associative_interpart_toggle"))
        return false;
    return Velt::host::linkSelection().associativeInterpart;
}
