// Test control of connector terminals: a connector's multiport with its terminal ports, their
// identifiers and cut backs, the terminals a connection uses, and the terminal segments modeled.
#pragma once

#include "geom/Math.hpp"
#include "routing/TerminalsState.hpp"

#include <string>
#include <vector>

namespace hostsim {

struct TerminalSpec {
    std::string identifier;
    Velt::Math::Point3 at;
};

struct Connector {
    tag_t multiport = NULL_TAG;
    std::vector<tag_t> terminals;
};

class Terminals {
public:
    // A multiport (a free port of the work part at the position along the alignment, connected to
    // the control point when one is given) with a terminal port for each spec, aligned as the
    // multiport, each of them its multiport's; the multiport's cut back is given.
    Connector connector(const Velt::Math::Point3& at, const Velt::Math::Vector3& align, tag_t controlPoint,
                        const std::vector<TerminalSpec>& terminals, double cutBack = 0.0);
    void setCutBack(tag_t port, double length);
    // A connection of the harness uses the terminal port.
    void useByConnection(tag_t terminalPort);
    // The terminal segments modeled from the terminal port that are still there, in the order made.
    std::vector<tag_t> terminalSegments(tag_t terminalPort) const;
    // The occurrence is shown light-weight, standing for the real occurrence.
    void setLightWeight(tag_t occurrence, tag_t realOccurrence);
    // The port's extension data object, null when it has none.
    tag_t extensionObject(tag_t port) const;
};

} // namespace hostsim
