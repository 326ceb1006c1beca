#include "routing/FillerStockBuilder.hpp"
#include "routing/RouteManager.hpp"

#include <vector>

namespace Velt::Routing {

int RouteManager::CreateFillerStockBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    const std::vector<tag_t> list(objects, objects + (objects && count > 0 ? count : 0));
    return Invoke("CreateFillerStockBuilder", {JAM::TagValue{part}, static_cast<long long>(count), list},
                  [&] {
                      if (!builder)
                          return 1;
                      *builder = (new FillerStockBuilder(part, list))->Tag();
                      Result(JAM::TagValue{*builder});
                      return 0;
                  });
}

} // namespace Velt::Routing
