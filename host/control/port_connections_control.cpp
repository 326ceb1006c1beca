/*
 * Sets up ports and reads how they are connected and constrained. Clocking increments and mating
 * are stored under the port's prototype, so setting them through one occurrence affects the
 * others, while connections are looked up by the very tag given. Engagements and angle constraints
 * are stored under a pair of ports. The setters that take a port check its tag before they write
 * anything.
 */
#include "control/port_connections_control.hpp"

#include "base/Machine.hpp"
#include "expr/Expression.hpp"
#include "geom/Geometry.hpp"
#include "part/AssemblyState.hpp"
#include "routing/PortConnectionState.hpp"
#include "routing/RoutingState.hpp"

namespace hostsim {

namespace host = Velt::host;
using Velt::Geom::Find;

namespace {
// The caller's name goes into the message, so a failing script shows which call got the bad tag.
ROUTE_port& portOf(tag_t port, const char* what) {
    auto* found = Find<ROUTE_port>(port);
    if (!found)
        ERROR_raise("hostsim", __LINE__, Velt::Geom::BadObjectCode, "%s: tag %u is not a port", what, port);
    return *found;
}
} // namespace

tag_t Ports::connect(tag_t first, tag_t second) { return host::CreatePortConnection(first, second)->Tag(); }

tag_t Ports::connection(tag_t port) const {
    const auto& index = host::portConnections().connectionOf;
    auto found = index.find(port);
    return found == index.end() ? NULL_TAG : found->second;
}

// Sets the vector on the port itself, then on each occurrence listed under that same tag. The
// prototype is not looked up, so a call on an occurrence does not reach its siblings.
void Ports::setRotateVector(tag_t port, const Velt::Math::Vector3& rotate) {
    host::RoutingAccess::SetRotateVector(portOf(port, "setRotateVector"), &rotate);
    const auto& of = host::assembly().occurrencesOf;
    if (auto occurrences = of.find(port); occurrences != of.end()) {
        for (tag_t occurrence : occurrences->second) {
            auto* shown = Find<ROUTE_port>(occurrence);
            // The occurrence must have an entry in the assembly state, because at() throws for a
            // missing key.
            auto* component =
                Find<Velt::Assy::PartOccurrence>(host::assembly().occurrences.at(occurrence).partOccurrence);
            // Occurrences whose port or component no longer exists are passed over. The vector is
            // turned from the part's directions into absolute ones: under a component turned 90
            // degrees about Z, (1, 0, 0) becomes (0, 1, 0).
            if (shown && component) {
                const Velt::Math::Vector3 turned = component->AbsolutePlacement().ApplyVector(rotate);
                host::RoutingAccess::SetRotateVector(*shown, &turned);
            }
        }
    }
}

void Ports::setClockAngle(tag_t port, double degrees) {
    // Called only for its check; the returned port is not needed.
    portOf(port, "setClockAngle");
    host::portConnections().clockIncrements[host::PortPrototype(port)] = degrees;
}

void Ports::setMating(tag_t port, bool mating) {
    portOf(port, "setMating");
    // The set holds the exceptions: a port that is absent from it mates, so making a port mate
    // again means erasing it.
    auto& notMating = host::portConnections().notMating;
    if (mating)
        notMating.erase(host::PortPrototype(port));
    else
        notMating.insert(host::PortPrototype(port));
}

bool Ports::engaged(tag_t port, tag_t otherPort) const {
    const auto& index = host::portConnections().engagements;
    // The pair is stored with the smaller tag first, so the order of the arguments does not
    // matter: ports 9 and 4 are looked up as (4, 9), as are 4 and 9.
    auto found = index.find(port < otherPort ? std::pair{port, otherPort} : std::pair{otherPort, port});
    // An entry can outlast its constraint, so the ports count as engaged only while the constraint
    // still exists.
    return found != index.end() && Find<Velt::Routing::PortConstraint>(found->second);
}

tag_t Ports::angleConstraint(tag_t port, tag_t otherPort) const {
    const auto& index = host::portConnections().angleConstraints;
    auto found = index.find(port < otherPort ? std::pair{port, otherPort} : std::pair{otherPort, port});
    // A constraint that no longer exists is answered like one that was never made.
    return found != index.end() && Find<Velt::Routing::PortConstraint>(found->second) ? found->second
                                                                                      : NULL_TAG;
}

double Ports::constraintAngle(tag_t constraint) const {
    const auto* held = Find<Velt::Routing::PortConstraint>(constraint);
    if (!held)
        ERROR_raise("hostsim", __LINE__, Velt::Geom::BadObjectCode, "Tag %u is not a port constraint",
                    constraint);
    // The angle is taken from the expression at each call, so it follows later changes to the
    // expression.
    return Velt::Expr::ValueOf(held->Expression()).value;
}

int Ports::forcedShowDepth() const { return host::portConnections().forcedShow; }
int Ports::forceShowCalls() const { return host::portConnections().forceShowCalls; }

void Ports::setUser(const std::string& user) { host::machine().user = user; }
std::string Ports::user() const { return host::machine().user; }

// Rotate vectors are stored on the ports and the signed-in user in the machine state, so neither
// is restored here.
void ResetPortConnectionFamilies() { host::portConnections() = host::PortConnectionState{}; }

} // namespace hostsim
