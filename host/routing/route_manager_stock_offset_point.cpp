/*
 * Creates the stock offset point builder through Invoke directly, since it takes a second tag; a
 * null output returns 1 before anything is constructed.
 */
#include "routing/RouteManager.hpp"
#include "routing/StockOffsetPointBuilder.hpp"

namespace Velt::Routing {

int RouteManager::CreateStockOffsetPointBuilder(tag_t part, tag_t edited, tag_t* builder) {
    return Invoke("CreateStockOffsetPointBuilder", {JAM::TagValue{part}, JAM::TagValue{edited}}, [&] {
        if (!builder)
            return 1;
        *builder = OM::AdoptHostObject(new StockOffsetPointBuilder(part, edited));
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

} // namespace Velt::Routing
