// Stock anchors and orientation.
#include "RoutingUI_Utilities_StockAnchors.hpp"

#include "RoutingUI_Utilities.hpp"
#include "part/UserObjectName.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/StockData.hpp"
#include "ui/blocks/DimensionBlocks.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Velt::RoutingUI {

// Lists the anchors of stock data as option texts, and places a dimension's rotation handle at a
// segment's start. The two functions share no state. Listing also writes: an anchor found without
// a name gets one stored on it, so listing can change the part. The handle's origin and axis come
// from the host's data for the segment's end 0, and its up vector is computed from the axis.
std::vector<UString> NameStockAnchors(tag_t stockData) {
    std::vector<UString> names{UString(nat110("<None>"))};
    if (stockData == NULL_TAG)
        return names;
    HostTagArray anchors;
    ES_ROUTE_ask_stock_data_anchors(stockData, &anchors.count, &anchors.items);
    int unnamed = 0;
    for (tag_t anchor : anchors) {
        UString name = OM::UserObjectName::Get(anchor);
        if (name.empty()) {
            // Made to the length the translation needs: a name cut short could be another's.
            const char* format = nat110("UNNAMED_ANCHOR_%d");
            const int length = STR_snprintf(nullptr, 0, format, ++unnamed);
            // The first call only measured, and it also advanced the counter, so the second
            // formats the same number. "UNNAMED_ANCHOR_1" measures 16 and is written with size 17,
            // the terminating null landing on the string's own.
            std::string made(static_cast<std::size_t>(std::max(length, 0)), '\0');
            STR_snprintf(made.data(), length + 1, format, unnamed);
            name = UString(made.c_str());
            OM::UserObjectName::Set(anchor, name);
        }
        names.push_back(name);
    }
    return names;
}

void PlaceRotationHandleAtStart(UICOMP_angular_dim* rotation, tag_t segment, HandleTurnedAt turnedAt) {
    Math::Point3 origin;
    Math::Vector3 direction;
    double parameter = 0, fromStart = 0;
    if (ROUTE_ask_segment_end_props(segment, 0, &origin, &direction, &parameter, &fromStart) != 0) {
        // No point and no axis to place it by: a handle at the origin with no axis would mislead.
        rotation->set_handle_visibility(true, false);
        return;
    }
    const double tol = ROUTE_ask_length_tolerance();
    VEC3_unitize(&direction, tol, nullptr, &direction);
    // The two numbers can disagree: for a segment at distance 0 whose curve begins at parameter
    // 0.5, ZeroDistance turns the axis round and ZeroParameter leaves it.
    const double start = turnedAt == HandleTurnedAt::ZeroParameter ? parameter : fromStart;
    if (std::fabs(start) <= kMargin)
        direction = Math::Vector3{-direction.x, -direction.y, -direction.z};
    Math::Vector3 up;
    // Computed after the turn, so that the up vector belongs to the final axis.
    ROUTE_compute_port_up_vector(&direction, &up);
    VEC3_unitize(&up, tol, nullptr, &up);
    rotation->set_handle(origin, direction, up, 1.0, true);
    rotation->set_handle_style(8);
    rotation->set_handle_visibility(true, true);
}

} // namespace Velt::RoutingUI
