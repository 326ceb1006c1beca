// Test control of port connections: connect ports as an earlier session left them, give ports
// their rotate vectors, clocking increments and mating, read the connections and the solver's
// locks between ports, the forced showing of ports, and set who is signed in to the host.
#pragma once

#include "routing/PortConnections.hpp"

#include <string>

namespace hostsim {

class Ports {
public:
    // Connects two ports as an earlier session would have (journals nothing); answers the
    // connection. Raises (Error::Exception) for a tag that is no port or a port connected already.
    tag_t connect(tag_t first, tag_t second);
    // The port's connection, or null.
    tag_t connection(tag_t port) const;
    // Gives a port its rotate vector (made normal to its align vector); on a port of a part, its
    // occurrences get it too, turned as each stands. Raises for a tag that is no port.
    void setRotateVector(tag_t port, const Velt::Math::Vector3& rotate);
    // A port's clocking increment in degrees, shared by its occurrences; raises for a tag that is
    // no port.
    void setClockAngle(tag_t port, double degrees);
    // Makes a port (and its occurrences) one that mates with no port, or a mating port again.
    void setMating(tag_t port, bool mating);
    // The solver's state between two ports, as its queries answer it: whether their engagement
    // is locked, and their angle constraint (null when none) with its expression's value.
    bool engaged(tag_t port, tag_t otherPort) const;
    tag_t angleConstraint(tag_t port, tag_t otherPort) const;
    double constraintAngle(tag_t constraint) const;
    // How deep the forced showing of ports is nested now, and how often it was asked for.
    int forcedShowDepth() const;
    int forceShowCalls() const;
    // Who MACH_ask_username says is signed in ("designer" at the start of every session).
    void setUser(const std::string& user);
    std::string user() const;
};

// Back to the just-loaded state (part of Host::reset).
void ResetPortConnectionFamilies();

} // namespace hostsim
