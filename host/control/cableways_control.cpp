/*
 * Sets up and reads back the cableway data that routing segments carry. Harness records are keyed
 * by segment tag: harness and layoutView create one if needed, while the tray, space reservation
 * and device switches need it to exist. Layout views are objects of their own, listed by tag in
 * their segment's record.
 */
#include "control/cableways_control.hpp"

#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "om/OM.hpp"
#include "routing/DesignRuleState.hpp"
#include "routing/RoutingState.hpp"

#include <string>

namespace hostsim {

using Velt::host::cableways;
using Velt::host::HarnessSegment;
namespace Electrical = Velt::Routing::Electrical;

namespace {
// Looks up without creating, so asking about a segment with no record throws instead of adding an
// empty one.
HarnessSegment& harnessOf(tag_t segment) {
    auto found = cableways().segments.find(segment);
    if (found == cableways().segments.end())
        throw ScriptError("no harness data for segment " + std::to_string(segment));
    return found->second;
}
void requireSegment(tag_t segment) {
    if (Velt::host::routing().segments.count(segment) == 0)
        throw ScriptError("not a segment: " + std::to_string(segment));
}
} // namespace

// Overwrites just these four values, so switches and layout views set on the segment earlier
// survive a second call.
void Cableways::harness(tag_t segment, int bundles, double specifiedFill, double currentFill,
                        bool allowNewCables) {
    requireSegment(segment);
    HarnessSegment& harness = cableways().segments[segment];
    harness.bundles = bundles;
    harness.specifiedFill = specifiedFill;
    harness.currentFill = currentFill;
    harness.allowNewCables = allowNewCables;
}

void Cableways::cableTray(tag_t segment, bool on) { harnessOf(segment).cableTray = on; }
void Cableways::rectangularSpaceReservation(tag_t segment, bool on) {
    harnessOf(segment).rectangularSpaceReservation = on;
}
void Cableways::cableDevice(tag_t segment, bool on) { harnessOf(segment).cableDevice = on; }

// Works without a prior harness call, since the index below creates the record. Each call adds
// another view to the segment's list.
tag_t Cableways::layoutView(tag_t segment, const Velt::Math::Matrix3& matrix,
                            const Velt::Math::Point3& origin) {
    requireSegment(segment);
    // A segment known to routing may have no geometry entity; the view then gets the null part.
    const auto* entity = Velt::Geom::Find<Velt::Geom::Entity>(segment);
    auto* made = new Electrical::CablewaysLayoutView(entity ? entity->Part() : NULL_TAG, segment);
    const tag_t tag = Velt::OM::AdoptHostObject(made);
    Electrical::CablewaysLayoutViewAccess::Place(*made, matrix, origin);
    cableways().segments[segment].layoutViews.push_back(tag);
    return tag;
}

void Cableways::invalidate(tag_t view) {
    // The parameter hides the method of the same name, hence this->.
    auto* found = this->view(view);
    if (!found)
        throw ScriptError("not a layout view: " + std::to_string(view));
    Electrical::CablewaysLayoutViewAccess::Invalidate(*found);
}

Electrical::CablewaysLayoutView* Cableways::view(tag_t view) const {
    return Velt::Geom::Find<Electrical::CablewaysLayoutView>(view);
}

void Cableways::stockDataType(tag_t stockData, int type) { cableways().stockDataTypes[stockData] = type; }

// Throws ScriptError when the segment has no record, as the switches above do.
const HarnessSegment& Cableways::segment(tag_t segment) const { return harnessOf(segment); }

const std::vector<tag_t>& Cableways::designRuleChecks() const { return Velt::host::designRules().checks; }
const std::vector<int>& Cableways::concurrentChecks() const { return cableways().concurrentChecks; }

// Assigning a fresh state drops harness records, stock data types and concurrent checks together.
// The design rule checks are kept in a separate state and are not touched here.
void ResetCablewaysFamily() { cableways() = Velt::host::CablewaysState{}; }

} // namespace hostsim
