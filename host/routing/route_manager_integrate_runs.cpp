/*
 * Creates a builder that integrates two runs, each given by a pick. The picks are passed on
 * unchecked by this method, which itself rejects only a null output pointer.
 */
#include "routing/IntegrateRunsBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateIntegrateRunsBuilder(tag_t part, tag_t firstPick, tag_t secondPick, tag_t* builder) {
    return Invoke("CreateIntegrateRunsBuilder",
                  {JAM::TagValue{part}, JAM::TagValue{firstPick}, JAM::TagValue{secondPick}}, [&] {
                      if (!builder)
                          return 1;
                      *builder = (new IntegrateRunsBuilder(part, firstPick, secondPick))->Tag();
                      Result(JAM::TagValue{*builder});
                      return 0;
                  });
}

} // namespace Velt::Routing
