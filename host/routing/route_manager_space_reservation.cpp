#include "routing/RouteManager.hpp"
#include "routing/SpaceReservationBuilder.hpp"

#include <vector>

namespace Velt::Routing {

int RouteManager::CreateSpaceReservationBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    const std::vector<tag_t> list(objects, objects + (objects && count > 0 ? count : 0));
    return Invoke("CreateSpaceReservationBuilder", {JAM::TagValue{part}, static_cast<long long>(count), list},
                  [&] {
                      if (!builder)
                          return 1;
                      *builder = (new SpaceReservationBuilder(part, list))->Tag();
                      Result(JAM::TagValue{*builder});
                      return 0;
                  });
}

} // namespace Velt::Routing
