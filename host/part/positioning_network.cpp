/*
 * Makes a positioning network known to the object manager on construction, counts its change
 * notices and lets callers ask by tag whether it has changed.
 */
#include "part/PositioningNetwork.hpp"

#include "base/ScriptedFailures.hpp"

COMPOS_network::COMPOS_network() { Velt::OM::AdoptHostObject(this); }

void COMPOS_network::Notify() {
    // Counted before the handler runs, so the count already includes the notice being handled.
    ++m_notifications;
    if (m_handler)
        m_handler->NetworkChanged(this);
}

extern "C" {
bool ZKPOS_ask_is_changed(tag_t network) {
    if (Velt::host::ScriptedEmpty("ZKPOS_ask_is_changed"))
        return false;
    const auto* n = dynamic_cast<const COMPOS_network*>(Velt::OM::ObjectOfTag(network));
    return n && n->IsChanged();
}
}
