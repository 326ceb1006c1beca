// Ports of picked components.
#pragma once

#include "base/Types.hpp"
#include "om/TagSet.hpp"
#include "ui/UIFW.hpp"

#include <functional>

namespace Velt::RoutingUI {

// A dialog that picks a port of a component shows the ports of the component picked last (its
// current port set) and of the one picked before (its last set), each a host tag set the dialog
// makes and deletes. The dialog has the attributes m_currentPortSet, m_lastPortSet,
// m_currentComponent and m_lastComponent with their setters, and m_selectedPort and
// m_connectedPort, the pair it has taken, highlighted.

// The set's ports are drawn again, then the set is deleted; nothing for a null set.
void DropPortSet(OM::Set* set);
// The component's ports that accepts takes go into the set.
void CollectComponentPorts(OM::Set& set, tag_t component, const std::function<bool(tag_t)>& accepts);
// With ports forced visible (until it ends, a raise included): the ports taken (those set) are
// drawn again and highlighted, then the set's ports (when there is one) are drawn again.
void ShowPortsForced(tag_t selected, tag_t connected, const OM::Set* set);

// The ports taken (those set) are drawn again and lose their highlight.
void UnhighlightPortPair(tag_t selected, tag_t connected);

// The component becomes the dialog's current one with a set of its ports that the dialog's whole
// filter accepts as picks of client (the framework's part included), shown beside the ports
// taken. In this order: the old last set is deleted, the current set and component become the
// last, and makeSet is asked for the new current set (a dialog that must know the set can be made
// before anything changes makes it first and hands it back). A null set leaves the component's
// ports unshown (they can still be picked).
template <class Dialog, class MakeSet>
void ShowComponentPortSet(Dialog& dialog, tag_t component, UIFW_git_client* client, MakeSet makeSet) {
    OM::Set* older = dialog.GetLastPortSet();
    dialog.SetLastPortSet(nullptr);
    DropPortSet(older);
    dialog.SetLastPortSet(dialog.GetCurrentPortSet());
    dialog.SetLastComponent(dialog.GetCurrentComponent());
    OM::Set* made = makeSet();
    dialog.SetCurrentPortSet(made);
    dialog.SetCurrentComponent(component);
    if (!made)
        return;
    CollectComponentPorts(*made, component, [&](tag_t port) {
        bool accepted = true;
        dialog.filter(client, port, &accepted);
        return accepted;
    });
    ShowPortsForced(dialog.GetSelectedPort(), dialog.GetConnectedPort(), made);
}

// Both port sets are drawn again and deleted; sets and components are cleared.
template <class Dialog> void DropComponentPortSets(Dialog& dialog) {
    DropPortSet(dialog.GetCurrentPortSet());
    DropPortSet(dialog.GetLastPortSet());
    dialog.SetCurrentPortSet(nullptr);
    dialog.SetLastPortSet(nullptr);
    dialog.SetCurrentComponent(NULL_TAG);
    dialog.SetLastComponent(NULL_TAG);
}

} // namespace Velt::RoutingUI
