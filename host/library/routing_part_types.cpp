/*
 * Answers which routing part type a part file has, from the table in the library state, and
 * records placed connections. Both queries share one lookup by file name: the C entry starts from
 * a part tag and returns a status code, the other takes the name itself and returns a bool.
 * Scripted failures are consulted first, ahead of any lookup or recording.
 */
#include "library/RoutingPartTypes.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "library/LibraryState.hpp"
#include "library/PostPlacementManager.hpp"
#include "part/Assembly.hpp"

namespace {

// The result points into the table's own entry, so use it at once; null means the name has no
// entry.
const int* RoutingPartTypeOfFile(const std::string& fileName) {
    const auto& types = Velt::host::library().routingPartTypes;
    const auto found = types.find(fileName);
    return found == types.end() ? nullptr : &found->second;
}

} // namespace

extern "C" int ROUTE_ask_part_part_type(tag_t part, int* partType) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_ask_part_part_type"))
        return *s;
    if (!Velt::Geom::Find<Velt::Assy::Part>(part))
        return Velt::Geom::BadObjectCode;
    const int* type = RoutingPartTypeOfFile(Velt::host::PartFileName(part));
    if (!type)
        return ROUTE_ERR_NOT_A_ROUTING_PART;
    if (partType)
        *partType = *type;
    return 0;
}

namespace Velt::Routing {

bool Routing_AskRoutingPartType(const char* partFileName, int* partType) {
    if (host::ScriptedEmpty("Routing::Routing_AskRoutingPartType"))
        return false;
    // A null name is still recorded, as an empty string, and then answers false without a lookup.
    host::library().routingPartTypeQueries.push_back(partFileName ? partFileName : "");
    const int* type = partFileName ? RoutingPartTypeOfFile(partFileName) : nullptr;
    if (!type)
        return false;
    if (partType)
        *partType = *type;
    return true;
}

void PostPlacementManager::HandleConnectionPostPlacement(tag_t connection) {
    host::ScriptedRaise("Routing::PostPlacementManager::HandleConnectionPostPlacement");
    host::library().postPlacementConnections.push_back(connection);
}

} // namespace Velt::Routing
