/*
 * Removes corner discontinuities that the user picks directly, or through a segment or control
 * point they belong to. The picks live in a separate collector object that the builder holds by
 * tag. Held() turns them into a set of corners, and the getter, validation and commit each compute
 * it afresh, so a change of selection takes effect without any refresh.
 */
#include "routing/RemoveDiscontinuityBuilder.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "base/ScriptedFailures.hpp"
#include "om/OM.hpp"
#include "routing/Corners.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <string>

namespace Velt::Routing {

namespace {

constexpr const char* kSelectionBlock = "m_discontinuityCorner";

// The discontinuities at a control point (none for any other object), in the order made.
std::vector<tag_t> DiscontinuitiesAt(tag_t controlPoint) {
    const auto& at = host::routing().discontinuitiesAt;
    const auto found = at.find(controlPoint);
    return found == at.end() ? std::vector<tag_t>{} : found->second;
}

// The discontinuities an object stands for.
std::vector<tag_t> DiscontinuitiesOf(tag_t object) {
    if (Geom::Find<MultiSegmentCorner>(object))
        return {object};
    const auto& segments = host::routing().segments;
    const auto segment = segments.find(object);
    if (segment == segments.end())
        return DiscontinuitiesAt(object);
    // A corner at either end counts only if it joins this very segment. At a control point where
    // segments 1, 2 and 3 meet, a corner between 1 and 2 is not returned for 3.
    std::vector<tag_t> of;
    for (tag_t end : segment->second.ends)
        for (tag_t corner : DiscontinuitiesAt(end)) {
            const auto& between = Geom::Find<MultiSegmentCorner>(corner)->Segments();
            if (std::find(between.begin(), between.end(), object) != between.end())
                of.push_back(corner);
        }
    return of;
}

} // namespace

RemoveDiscontinuityBuilder::RemoveDiscontinuityBuilder(tag_t part, const std::vector<tag_t>& objects)
    : m_part(part) {
    OM::AdoptHostObject(this);
    m_selection = OM::AdoptHostObject(new RouteObjectCollectorBuilder(objects));
}

RemoveDiscontinuityBuilder::~RemoveDiscontinuityBuilder() {
    // The collector is looked up by tag because it may already have been deleted, in which case
    // there is nothing to do.
    if (OM::Object* selection = OM::ObjectOfTag(m_selection))
        OM::DeleteObject(selection);
}

RouteObjectCollectorBuilder* RemoveDiscontinuityBuilder::GetDiscontinuitySelection() const {
    return dynamic_cast<RouteObjectCollectorBuilder*>(OM::ObjectOfTag(m_selection));
}

std::set<tag_t> RemoveDiscontinuityBuilder::GetDiscontinuityObjects() const {
    if (host::ScriptedEmpty("Routing::RemoveDiscontinuityBuilder::GetDiscontinuityObjects"))
        return {};
    return Held();
}

// The set drops duplicates, so picking a corner together with one of its segments yields it once.
// Corners of other parts are filtered out, and a collector that is gone counts as an empty
// selection.
std::set<tag_t> RemoveDiscontinuityBuilder::Held() const {
    std::set<tag_t> held;
    const RouteObjectCollectorBuilder* selection = GetDiscontinuitySelection();
    for (tag_t object : selection ? selection->GetObjects() : std::vector<tag_t>{})
        for (tag_t corner : DiscontinuitiesOf(object))
            if (Geom::Find<MultiSegmentCorner>(corner)->Part() == m_part)
                held.insert(corner);
    return held;
}

JAX_BUILDER* RemoveDiscontinuityBuilder::AskSubBuilder(const char* attribute) {
    if (std::string(attribute ? attribute : "") == kSelectionBlock)
        return GetDiscontinuitySelection();
    return this;
}

// Uses Held() rather than the public getter, so a scripted empty answer there does not make
// validation fail.
int RemoveDiscontinuityBuilder::Validate() const {
    return Held().empty() ? ROUTE_ERR_NO_DISCONTINUITY_TO_REMOVE : 0;
}

int RemoveDiscontinuityBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    // The set is a copy taken before the first deletion, so removing corners cannot disturb the
    // loop over them.
    const std::set<tag_t> held = Held();
    if (held.empty())
        return ROUTE_ERR_NO_DISCONTINUITY_TO_REMOVE;
    for (tag_t corner : held)
        host::DeleteModelObject(corner);
    host::Touch();
    return 0;
}

} // namespace Velt::Routing
