// The positioning network of a drag: what holds the dragged objects while a command drags them
// through the assembly's positioning, whether clash checking held the last position back (its stop
// query), whether the drag changed anything, and the handler (a clash block) told when the
// network's settings change. A builder that drags makes one and deletes it when it releases it.
#pragma once

#include "base/Types.hpp"
#include "om/OM.hpp"

class COMPOS_network;

// Told when what the network checks against changed (the clash block's settings).
class COMPOS_network_handler {
public:
    virtual ~COMPOS_network_handler() = default;
    virtual void NetworkChanged(COMPOS_network* network) = 0;
};

class COMPOS_network : public Velt::OM::TaggedObject {
public:
    COMPOS_network();
    // The stop query: whether clash checking held the last dragged position back.
    bool IsHeldBack() const { return m_heldBack; }
    void SetHeldBack(bool heldBack) { m_heldBack = heldBack; }
    // Whether a drag through the network moved anything since it was made or last settled.
    bool IsChanged() const { return m_changed; }
    void SetChanged() { m_changed = true; }
    // The positions stand as they are (a commit kept them): nothing is changed from here on.
    void Settle() { m_changed = false; }
    // The handler, which the network does not own; null when none.
    COMPOS_network_handler* AskHandler() const { return m_handler; }
    void SetHandler(COMPOS_network_handler* handler) { m_handler = handler; }
    // How often the handler was told (Notify), for the session to see.
    int Notifications() const { return m_notifications; }
    void Notify();

private:
    bool m_heldBack = false;
    bool m_changed = false;
    COMPOS_network_handler* m_handler = nullptr;
    int m_notifications = 0;
};

extern "C" {
// Whether the drag through the network changed anything since it was made or its builder last
// committed; false for a tag that is no network.
bool ZKPOS_ask_is_changed(tag_t network);
}
