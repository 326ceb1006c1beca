/*
 * Creates a builder that places a library item at a drop point, optionally on an object. The
 * characteristic list is converted for the builder but is not among the arguments given to Invoke.
 */
#include "geom/Geometry.hpp"
#include "library/CharacteristicListMap.hpp"
#include "part/Assembly.hpp"
#include "routing/PlacePartBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreatePlacePartBuilder(tag_t part, const CharacteristicList* item,
                                         const Math::Point3& dropPoint, tag_t dropObject, tag_t* builder) {
    return Invoke("CreatePlacePartBuilder", {JAM::TagValue{part}, dropPoint, JAM::TagValue{dropObject}}, [&] {
        if (!builder)
            return 1;
        // The part must exist, whereas the drop object may be NULL_TAG; if given, it must be live.
        if (!Geom::Find<Assy::Part>(part) || (dropObject != NULL_TAG && !OM::ObjectOfTag(dropObject)))
            return Geom::BadObjectCode;
        *builder = (new PlacePartBuilder(part, ReadCharacteristicList(item), dropObject, dropPoint))->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

} // namespace Velt::Routing
