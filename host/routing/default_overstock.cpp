/*
 * Finds the default overstock characteristics of a part, given the part itself or a component that
 * is resolved to its part. The caller's map is cleared before the lookup, so it stays empty when
 * no default is found.
 */
#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "part/Assembly.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/StockState.hpp"

namespace Velt::Routing {

int Routing_GetDefaultOverstock(tag_t partOrComponent, CharxMap* overstock) {
    if (auto s = host::ScriptedStatus("Routing::Routing_GetDefaultOverstock"))
        return *s;
    if (!overstock)
        return 1;
    overstock->clear();
    tag_t part = Geom::Find<Assy::Part>(partOrComponent) ? partOrComponent : NULL_TAG;
    if (const auto* occ = Geom::Find<Assy::PartOccurrence>(partOrComponent))
        part = occ->ComponentPart();
    auto defaults = host::stock().partDefaults.find(part);
    // Keeps an entry stored under the null tag from being served.
    if (part == NULL_TAG || defaults == host::stock().partDefaults.end())
        return ROUTE_ERR_NO_DEFAULT_OVERSTOCK;
    auto found = defaults->second.find(PathStockBuilder::OverstockItem);
    // An empty stored list counts as no default.
    if (found == defaults->second.end() || found->second.empty())
        return ROUTE_ERR_NO_DEFAULT_OVERSTOCK;
    *overstock = found->second;
    return 0;
}

} // namespace Velt::Routing
