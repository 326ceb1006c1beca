// Internal state of the host's connector terminals, shared with the model-terminals builders and
// the test-control API. Not for library code.
#pragma once

#include "base/Types.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Velt::host {

struct TerminalsState {
    // Port -> the multiport it belongs to (a connector's port standing for all of its pins).
    std::map<tag_t, tag_t> multiportOf;
    // Multiport -> its terminal ports, in the connector's order.
    std::map<tag_t, std::vector<tag_t>> terminalPorts;
    // Terminal port -> its identifier (the pin name).
    std::map<tag_t, std::string> identifiers;
    // Port -> its cut-back length (the multiport's, for a multiport).
    std::map<tag_t, double> cutBacks;
    // Port -> its extension data object (ROUTE_create_extension_data).
    std::map<tag_t, tag_t> extensionObjects;
    // Terminal ports a connection of the harness uses.
    std::set<tag_t> usedByConnection;
    // Terminal port -> the terminal segments modeled from it, in the order made.
    std::map<tag_t, std::vector<tag_t>> terminalSegments;
};

TerminalsState& terminals();

} // namespace Velt::host
