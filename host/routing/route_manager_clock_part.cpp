/*
 * Creates a clock part builder for a part and an object inside Invoke, answering 1 when there is
 * nowhere to put the tag.
 */
#include "routing/ClockPartBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateClockPartBuilder(tag_t part, tag_t object, tag_t* builder) {
    return Invoke("CreateClockPartBuilder", {JAM::TagValue{part}, JAM::TagValue{object}}, [&] {
        if (!builder)
            return 1;
        *builder = (new ClockPartBuilder(part, object))->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

} // namespace Velt::Routing
