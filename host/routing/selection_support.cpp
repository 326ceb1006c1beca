#include "geom/Geometry.hpp"
#include "routing/CollectorBuildersState.hpp"
#include "routing/Route.hpp"
#include "routing/SplineData.hpp"
#include "ui/ObjectInfo.hpp"
#include "ui/RoutingMessages.hpp"
#include "ui/UIFW.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace Velt::Routing {

struct SplineDataConstraint {};

const SplineDataConstraint* ROUTE_GetSplineDataConstraint(tag_t point) {
    static const SplineDataConstraint constraint{};
    return host::collectorBuilders().splineConstrained.count(point) ? &constraint : nullptr;
}

bool ROUTE_IsSplineExtensionLine(tag_t line) {
    return host::collectorBuilders().splineExtensionLines.count(line) > 0;
}

} // namespace Velt::Routing

namespace Velt::Formboard {
// The stand-in has no formboard drawings.
tag_t GetDraftingDropCurve(tag_t) { return NULL_TAG; }
} // namespace Velt::Formboard

using Velt::Math::Point3;

extern "C" {

int RSS_get_closest_point_on_segments(int count, const tag_t* segments, const Point3* point, int* index,
                                      Point3* closest) {
    if (index)
        *index = -1;
    if (count <= 0 || !segments || !point)
        return 1;
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        Point3 a, b;
        Velt::Math::Vector3 direction;
        double parameter = 0;
        if (ROUTE_ask_segment_end_props(segments[i], 0, &a, &direction, &parameter) != 0 ||
            ROUTE_ask_segment_end_props(segments[i], 1, &b, &direction, &parameter) != 0)
            continue;
        // Along the chord between the segment's ends.
        const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        const double length2 = dx * dx + dy * dy + dz * dz;
        double t = length2 > 0
                       ? ((point->x - a.x) * dx + (point->y - a.y) * dy + (point->z - a.z) * dz) / length2
                       : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const Point3 on{a.x + t * dx, a.y + t * dy, a.z + t * dz};
        const double d = std::hypot(on.x - point->x, on.y - point->y, on.z - point->z);
        if (d < best) {
            best = d;
            if (index)
                *index = i;
            if (closest)
                *closest = on;
        }
    }
    return 0;
}

void UI_ROUTE_simplify_deletes_overstock_message(const char* messageId, const char* title) {
    Velt::host::collectorBuilders().overstockMessages.push_back(messageId ? messageId : "");
    const char* lines[] = {"The selection defines overstock. Deleting it also deletes that overstock."};
    mtWarningDialog(title, lines, 1, false, nullptr);
}

void bui_Object_ListInfo_odb(const tag_t* objects, int count) {
    std::vector<tag_t> listed(objects, objects + (objects && count > 0 ? count : 0));
    Velt::host::collectorBuilders().listedInfo.push_back(listed);
    LW_open();
    LW_write_line(("Information on " + std::to_string(listed.size()) + " object(s)").c_str());
    for (tag_t object : listed) {
        int type = 0, subtype = 0;
        RM_ask_entity_type_and_subtype(object, &type, &subtype);
        char line[96];
        std::snprintf(line, sizeof line, "  object %u: type %d, subtype %d", object, type, subtype);
        LW_write_line(line);
    }
}
}
