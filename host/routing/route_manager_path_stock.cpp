#include "routing/PathStockBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreatePathStockBuilder(tag_t part, tag_t* builder) {
    return Invoke("CreatePathStockBuilder", {JAM::TagValue{part}}, [&] {
        if (!builder)
            return 1;
        *builder = Routing::CreatePathStockBuilder(part)->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

} // namespace Velt::Routing
