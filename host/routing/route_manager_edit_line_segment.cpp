/*
 * Creates an edit builder for one line segment through MakeEditLineSegmentBuilder, answering 1
 * when there is nowhere to put the tag.
 */
#include "routing/EditLineSegmentBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::Routing {

int RouteManager::CreateEditLineSegmentBuilder(tag_t part, tag_t line, tag_t* builder) {
    return Invoke("CreateEditLineSegmentBuilder", {JAM::TagValue{part}, JAM::TagValue{line}}, [&] {
        if (!builder)
            return 1;
        *builder = MakeEditLineSegmentBuilder(part, line)->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

} // namespace Velt::Routing
