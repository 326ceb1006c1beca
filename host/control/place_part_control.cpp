/*
 * Prepares and inspects the host's part placement. Part files and scripted dialog answers go in
 * before the code under test runs; builders, placement records and the log of dialog openings are
 * read afterwards. Builders, answers and placements are held in the placement state, while
 * reference sets, layer previews and flexible parts are held in the assembly state. Records are
 * kept by tag and can outlast their objects, so several queries look the tag up again before
 * answering.
 */
#include "control/place_part_control.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "part/PartContents.hpp"

namespace hostsim {

namespace host = Velt::host;
namespace OM = Velt::OM;
using Velt::Routing::PlacePartBuilder;

void PlaceParts::addPartFile(const LibraryPartFile& file) { host::AddLibraryPartFile(file); }

// A builder that is gone keeps its place as a null entry, so positions in the result still match
// the order of creation.
std::vector<PlacePartBuilder*> PlaceParts::builders() const {
    std::vector<PlacePartBuilder*> made;
    for (tag_t tag : host::placePart().builders)
        made.push_back(dynamic_cast<PlacePartBuilder*>(OM::ObjectOfTag(tag)));
    return made;
}

// Null means either that no builder was made or that the newest one is gone; an older live builder
// is not returned instead.
PlacePartBuilder* PlaceParts::lastBuilder() const {
    const auto& made = host::placePart().builders;
    return made.empty() ? nullptr : dynamic_cast<PlacePartBuilder*>(OM::ObjectOfTag(made.back()));
}

// The record stays in the map after its component is gone, hence the second test. The pointer
// leads into the map and must not be kept past a reset.
const host::PlacedComponent* PlaceParts::placed(tag_t partOccurrence) const {
    const auto& placed = host::placePart().placed;
    auto found = placed.find(partOccurrence);
    return found == placed.end() || !OM::ObjectOfTag(partOccurrence) ? nullptr : &found->second;
}

std::vector<std::string> PlaceParts::referenceSets(tag_t part) const {
    std::vector<std::string> names;
    auto found = host::assembly().referenceSets.find(part);
    if (found == host::assembly().referenceSets.end())
        return names;
    // Tags of sets that no longer exist are skipped, so the result can be shorter than the stored
    // list.
    for (tag_t set : found->second) {
        if (const auto* live = Velt::Geom::Find<Velt::Assy::ReferenceSet>(set))
            names.push_back(live->Name());
    }
    return names;
}

const std::vector<host::AssemblyState::LayerPreview>& PlaceParts::layerPreviews() const {
    return host::assembly().layerPreviews;
}

// The tag is checked first, so a bad one leaves the set of flexible parts unchanged. Repeating a
// call has no further effect.
void PlaceParts::setFlexible(tag_t part, bool flexible) {
    if (!Velt::Geom::Find<Velt::Assy::Part>(part))
        throw host::ScriptError("setFlexible: tag " + std::to_string(part) + " is not a part");
    auto& parts = host::assembly().flexibleParts;
    if (flexible)
        parts.insert(part);
    else
        parts.erase(part);
}

bool PlaceParts::deformed(tag_t partOccurrence) const {
    return host::assembly().flexedOccurrences.count(partOccurrence) > 0;
}

// Each dialog has its own answer list, and calls append to it. The last field is the curve
// parameter, which only answerAlongCurve fills.
void PlaceParts::answerConstraints(int result, const Velt::Math::Transform& move) {
    host::placePart().constraintsAnswers.push_back({result, move, 0.0});
}

void PlaceParts::answerAbsolute(int result, const Velt::Math::Transform& placement) {
    host::placePart().absoluteAnswers.push_back({result, placement, 0.0});
}

void PlaceParts::answerAlongCurve(int result, double parameter) {
    host::placePart().alongCurveAnswers.push_back({result, {}, parameter});
}

const std::vector<host::PositioningCall>& PlaceParts::positioningCalls() const {
    return host::placePart().positioningCalls;
}

// Only the placement state starts afresh here; flexible parts, reference sets and layer previews
// belong to the assembly state and are left alone.
void ResetPlacePartFamilies() { host::placePart() = host::PlacePartState{}; }

} // namespace hostsim
