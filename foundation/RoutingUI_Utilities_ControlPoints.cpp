// Control points: the segments that meet at one, and the bend corners at it.
#include "RoutingUI_Utilities_ControlPoints.hpp"

#include "RoutingUI_Utilities.hpp"
#include "routing/PathFinder.hpp"
#include "routing/Route.hpp"

namespace Velt::RoutingUI {

// Answers which segments meet at a control point and whether a bend touches it.
// IsControlPointOnBend goes through the point's own segments and stops at the first with a corner,
// using IsSegmentEndOnPreviewBend for bends that exist only as a preview.
std::vector<tag_t> SegmentsAt(tag_t controlPoint) {
    HostTagArray segments;
    if (ES_ROUTE_ask_rcp_segments(controlPoint, &segments.count, &segments.items) != 0)
        return {};
    return segments.ToVector();
}

bool IsSegmentEndOnPreviewBend(tag_t segment) {
    // Null from the start, so an end the host does not fill in is tested as NULL_TAG.
    tag_t ends[2] = {NULL_TAG, NULL_TAG};
    ES_ROUTE_ask_segment_end_objs(segment, ends);
    return Routing::PreviewConstrainedBendCorner::IsRCPOnPreviewBend(ends[0]) ||
           Routing::PreviewConstrainedBendCorner::IsRCPOnPreviewBend(ends[1]);
}

bool IsControlPointOnBend(tag_t controlPoint) {
    auto* point = dynamic_cast<ROUTE_control_point*>(TAG_ask_pointer_of_tag(controlPoint));
    if (!point)
        return false;
    for (tag_t segment : point->AskSegments()) {
        tag_t corner = NULL_TAG;
        ES_ROUTE_ask_segment_bend_crnr(segment, &corner);
        // The preview test runs only for a segment without a bend corner of its own.
        if (corner != NULL_TAG || IsSegmentEndOnPreviewBend(segment))
            return true;
    }
    return false;
}

} // namespace Velt::RoutingUI
