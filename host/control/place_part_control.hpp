// Test control of part placement: the library's placeable part files, the place-part builders
// made, how placed components were placed, flexible parts, reference sets, and the answers of
// the host's positioning dialogs (assembly constraints, absolute placement, move along a curve).
#pragma once

#include "library/LibraryParts.hpp"
#include "part/AssemblyState.hpp"
#include "routing/PlacePartBuilder.hpp"
#include "routing/PlacePartState.hpp"

#include <string>
#include <vector>

namespace hostsim {

using LibraryPort = Velt::host::LibraryPortSpec;
using LibraryPartFile = Velt::host::LibraryPartFile;

class PlaceParts {
public:
    // A part file the place-part builder finds by its part name ("PART_NAME").
    void addPartFile(const LibraryPartFile& file);
    // The place-part builders made since the host started, oldest first (null once deleted).
    std::vector<Velt::Routing::PlacePartBuilder*> builders() const;
    Velt::Routing::PlacePartBuilder* lastBuilder() const;

    // How a placed component (or one an absolute placement added) was placed; null for another.
    const Velt::host::PlacedComponent* placed(tag_t partOccurrence) const;
    // The names of a part's reference sets, in order.
    std::vector<std::string> referenceSets(tag_t part) const;
    const std::vector<Velt::host::AssemblyState::LayerPreview>& layerPreviews() const;
    void setFlexible(tag_t part, bool flexible = true);
    // Whether the component was deformed (has its flexes).
    bool deformed(tag_t partOccurrence) const;

    // What the user does in the next opening of each positioning dialog: the dialog's result
    // (COMPOS_ACCEPTED, COMPOS_CANCELLED or another) and the move (the constraints dialog: a
    // rigid motion of the components in absolute coordinates), the placement (absolute placement:
    // where the new component stands, in absolute coordinates) or the parameter (move along a
    // curve: a fraction of the segment's parameter range).
    void answerConstraints(int result, const Velt::Math::Transform& move = Velt::Math::Transform::Identity());
    void answerAbsolute(int result,
                        const Velt::Math::Transform& placement = Velt::Math::Transform::Identity());
    void answerAlongCurve(int result, double parameter = 0.0);
    // Every opening of a positioning dialog, in order.
    const std::vector<Velt::host::PositioningCall>& positioningCalls() const;
};

// Back to the just-loaded state of these families.
void ResetPlacePartFamilies();

} // namespace hostsim
