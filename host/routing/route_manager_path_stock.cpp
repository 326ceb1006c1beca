#include "base/ScriptedFailures.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreatePathStockBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreatePathStockBuilder", part, builder,
                     [&] { return Routing::CreatePathStockBuilder(part); });
}

} // namespace Velt::Routing

int JA_ROUTE_PART_TYPE_create_path_stock_builder(tag_t part, tag_t* builder) {
    if (auto s = Velt::host::ScriptedStatus("JA_ROUTE_PART_TYPE_create_path_stock_builder"))
        return *s;
    return Velt::JAM::GetUnjournalledInterface<Velt::Routing::RouteManager>("Routing.RouteManager")
        ->CreatePathStockBuilder(part, builder);
}
