/*
 * Creates the builders for cableways, their layout and proxy assignment. The first two leave
 * argument handling to the shared helpers, while the proxy builder checks its own arguments
 * because it needs exactly one live object.
 */
#include "geom/Geometry.hpp"
#include "routing/Cableways.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateCablewaysBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    return CreateForObjects(
        "CreateCablewaysBuilder", part, count, objects, builder,
        [&](const std::vector<tag_t>& list) { return new Electrical::CablewaysBuilder(part, list); });
}

int RouteManager::CreateCablewaysLayoutBuilder(tag_t part, tag_t* builder) {
    return CreateFor("CreateCablewaysLayoutBuilder", part, builder, [&] {
        auto* made = new Electrical::CablewaysLayoutBuilder(part);
        OM::AdoptHostObject(made);
        return made;
    });
}

int RouteManager::CreateAssignProxyBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    // A null array or a count of zero or less gives an empty list, so the pointer is not read
    // before the checks below have run.
    const std::vector<tag_t> list(objects, objects + (objects && count > 0 ? count : 0));
    return Invoke("CreateAssignProxyBuilder", {JAM::TagValue{part}, static_cast<long long>(count), list},
                  [&] {
                      if (!builder || (count > 0 && !objects))
                          return 1;
                      *builder = NULL_TAG;
                      // Only the first object is used: with tags 5 and 8, the builder gets 5 and 8
                      // is ignored without an error.
                      if (list.empty() || !OM::ObjectOfTag(list.front()))
                          return Geom::BadObjectCode;
                      auto* made = new Electrical::AssignProxyBuilder(part, list.front());
                      *builder = OM::AdoptHostObject(made);
                      Result(JAM::TagValue{*builder});
                      return 0;
                  });
}

} // namespace Velt::Routing
