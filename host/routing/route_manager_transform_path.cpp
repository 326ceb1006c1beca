/*
 * Makes the transform path builder and merges control points that lie within a tolerance of each
 * other, the grouping and merging being done by the host functions.
 */
#include "geom/Geometry.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"
#include "routing/TransformPathBuilder.hpp"

namespace Velt::Routing {

int RouteManager::CreateTransformPathBuilder(tag_t part, int count, const tag_t* objects, tag_t* builder) {
    return CreateForObjects(
        "CreateTransformPathBuilder", part, count, objects, builder,
        [&](const std::vector<tag_t>& list) { return new TransformPathBuilder(part, list); });
}

int RouteManager::MergeControlPoints(tag_t part, int count, double tolerance, const tag_t* points,
                                     bool* merged) {
    // Null points or a count of zero or less give an empty list, so it can be built as a call
    // argument before the checks inside.
    const std::vector<tag_t> list(points, points + (points && count > 0 ? count : 0));
    return Invoke(
        "MergeControlPoints", {JAM::TagValue{part}, static_cast<long long>(count), tolerance, list}, [&] {
            if (!merged || count < 0 || (count > 0 && !points) || tolerance < 0.0)
                return 1;
            *merged = false;
            // All tags are checked before the first merge, so a bad one returns with the model
            // unchanged.
            for (tag_t point : list) {
                if (!Geom::Find<ROUTE_control_point>(point))
                    return Geom::BadObjectCode;
            }
            for (const std::vector<tag_t>& group : host::DuplicateControlPointGroups(list, tolerance)) {
                // The group's first point survives: {7, 9, 12} merges 9, then 12, into 7.
                for (std::size_t i = 1; i < group.size(); ++i)
                    host::MergeControlPoints(group.front(), group[i]);
                *merged = true;
            }
            Result(*merged);
            return 0;
        });
}

} // namespace Velt::Routing
