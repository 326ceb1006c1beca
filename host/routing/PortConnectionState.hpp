// Internal state of the port-connection family, shared with the routing model and the
// test-control API. Not for library code.
#pragma once

#include "routing/PortConnections.hpp"

#include <map>
#include <set>
#include <string>
#include <utility>

namespace Velt::host {

struct PortConnectionState {
    // Port -> its connection.
    std::map<tag_t, tag_t> connectionOf;
    // "Update" AskDelayAssemblyConstraints.
    bool delayAssemblyConstraints = false;
    // The two ports (lower tag first) -> the engagement or angle constraint between them.
    std::map<std::pair<tag_t, tag_t>, tag_t> engagements;
    std::map<std::pair<tag_t, tag_t>, tag_t> angleConstraints;
    // Port (its prototype) -> its clocking increment in degrees.
    std::map<tag_t, double> clockIncrements;
    // Ports (their prototypes) that mate with no port.
    std::set<tag_t> notMating;
    // How deep ROUTE_display_force_show_ports calls are nested now, and how many were made.
    int forcedShow = 0;
    int forceShowCalls = 0;
};

PortConnectionState& portConnections();

struct PortConnectionAccess {
    // Records the connection as forced valid, for undo.
    static void SetForcedValid(Routing::PortConnection& c, const UString& reason, const std::string& user);
};

// The connection of two ports, made as "Routing.Port" Connect makes it, recorded for undo.
// Raises for a tag that is no port, the same port twice, or a port connected already.
Routing::PortConnection* CreatePortConnection(tag_t first, tag_t second);
// Removes a connection and the constraints between its ports, for undo; unknown tags are ignored.
void DeletePortConnection(tag_t connection);
// What the routing model's deletion of an object means here: a port's connection and
// constraints go with it, a connection or constraint leaves the indices (and an angle constraint
// takes its expression along).
void DropPortConnectionParts(tag_t object);
// The prototype of a port occurrence, or the port itself.
tag_t PortPrototype(tag_t port);
// ROUTE_ask_rot_angle_between_ports for the host's own use: a script meant for the library's
// call is not used up by it.
double RotAngleBetweenPorts(tag_t port, tag_t otherPort);
// What "Routing.Port" LockEngagement, LockRotation, UnlockEngagement and UnlockRotation do to the
// model, for the host's own writes: unjournalled and unscripted, so that neither the journal nor a
// script meant for the library sees them. made: the constraint the lock made, null when it was
// there already.
int LockPortEngagement(tag_t selected, tag_t connected, tag_t* made);
int LockPortRotation(tag_t selected, tag_t connected, tag_t* made);
int UnlockPortEngagement(tag_t selected, tag_t connected);
int UnlockPortRotation(tag_t selected, tag_t connected);

// What holds a component in the assembly: whether the solver locks the engagement or the
// rotation of any of its ports against the port it is connected to, and whether it is fixed
// (grounded). All false for a tag that is no component.
struct ComponentConstraints {
    bool engagementLocked = false;
    bool rotationLocked = false;
    bool fixed = false;
};
ComponentConstraints ComponentConstraintsOf(tag_t component);

} // namespace Velt::host
