/*
 * Records segments whose stock is to count as updated, by appending their tags to the shared
 * control point state.
 */
#include "geom/Geometry.hpp"
#include "routing/ControlPointState.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"

#include <vector>

namespace Velt::Routing {

int RouteManager::UpdateSegmentStock(tag_t part, int count, const tag_t* segments) {
    const std::vector<tag_t> list =
        segments && count > 0 ? std::vector<tag_t>(segments, segments + count) : std::vector<tag_t>{};
    return Invoke("UpdateSegmentStock", {JAM::TagValue{part}, static_cast<long long>(count), list}, [&] {
        // The whole list is checked before anything is appended, so one unknown segment leaves the
        // record unchanged. Repeated tags are kept as given.
        for (tag_t segment : list) {
            if (!host::routing().segments.count(segment))
                return Geom::BadObjectCode;
        }
        auto& updated = host::controlPoints().stockUpdated;
        updated.insert(updated.end(), list.begin(), list.end());
        return 0;
    });
}

} // namespace Velt::Routing
