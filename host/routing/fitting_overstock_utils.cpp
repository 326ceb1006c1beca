/*
 * Answers questions about fitting overstock from two maps in the host's routing state, one keyed
 * by component and one by body, and blanks or shows the bodies of an overstock. Each query first
 * asks ScriptedEmpty under its own name and, when that says so, returns its empty answer (false,
 * NULL_TAG or an empty list) without reading the state.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Display.hpp"
#include "routing/FittingOverstockBuilder.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>

namespace Velt::Routing {

namespace {
// Scans the component map in turn, so the cost grows with the number of components; tags that do
// not resolve to a FittingOverstock are skipped.
tag_t overstockOnFace(tag_t face) {
    for (const auto& [component, overstock] : host::routing().componentFittingOverstock) {
        const auto* fo = Geom::Find<FittingOverstock>(overstock);
        if (fo && std::find(fo->BaseFaces().begin(), fo->BaseFaces().end(), face) != fo->BaseFaces().end())
            return overstock;
    }
    return NULL_TAG;
}
} // namespace

bool FittingOverstockUtils::IsPartQualifiedForOverstockApplication(tag_t partOrComponent) {
    if (host::ScriptedEmpty("Routing::FittingOverstockUtils::IsPartQualifiedForOverstockApplication"))
        return false;
    return host::PartQualifiedForOverstock(partOrComponent);
}

tag_t FittingOverstockUtils::AskComponentFittingOverstock(tag_t component) {
    if (host::ScriptedEmpty("Routing::FittingOverstockUtils::AskComponentFittingOverstock"))
        return NULL_TAG;
    auto found = host::routing().componentFittingOverstock.find(component);
    return found == host::routing().componentFittingOverstock.end() ? NULL_TAG : found->second;
}

tag_t FittingOverstockUtils::AskFittingOverstockFromBody(tag_t faceOrBody) {
    if (host::ScriptedEmpty("Routing::FittingOverstockUtils::AskFittingOverstockFromBody"))
        return NULL_TAG;
    // The direct lookup by body goes first; only a miss falls through to the scan of base faces.
    auto body = host::routing().bodyFittingOverstock.find(faceOrBody);
    if (body != host::routing().bodyFittingOverstock.end())
        return body->second;
    return overstockOnFace(faceOrBody);
}

void FittingOverstockUtils::AskFittingOstockBaseFaces(tag_t fittingOverstock, std::vector<tag_t>& faces) {
    // Cleared ahead of both exits, so the caller never keeps faces from an earlier call.
    faces.clear();
    if (host::ScriptedEmpty("Routing::FittingOverstockUtils::AskFittingOstockBaseFaces"))
        return;
    if (const auto* fo = Geom::Find<FittingOverstock>(fittingOverstock))
        faces = fo->BaseFaces();
}

void FittingOverstockUtils::BlankFittingOverstock(tag_t fittingOverstock, bool blank) {
    host::ScriptedRaise("Routing::FittingOverstockUtils::BlankFittingOverstock");
    if (const auto* fo = Geom::Find<FittingOverstock>(fittingOverstock))
        for (tag_t body : fo->Bodies())
            Geom::SetBlanked(body, blank);
}

} // namespace Velt::Routing
