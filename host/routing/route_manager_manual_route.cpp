/*
 * Creates a manual route builder of a given kind, with a reference object passed on to it.
 */
#include "geom/Geometry.hpp"
#include "routing/ManualRouteBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateManualRouteBuilder(tag_t part, int kind, tag_t reference, tag_t* builder) {
    return Invoke("CreateManualRouteBuilder",
                  {JAM::TagValue{part}, static_cast<long long>(kind), JAM::TagValue{reference}}, [&] {
                      if (!builder)
                          return 1;
                      // Kinds 0 to 3 are accepted; -1 or 4 gives the bad object code and leaves
                      // the output as it was. The reference is not checked here.
                      if (kind < 0 || kind > 3)
                          return Geom::BadObjectCode;
                      auto* made = new ManualRouteBuilder(part, kind, reference);
                      *builder = OM::AdoptHostObject(made);
                      Result(JAM::TagValue{*builder});
                      return 0;
                  });
}

} // namespace Velt::Routing
