// Internal state of part placement: what each placed component was placed with, and the host's
// positioning dialogs (assembly constraints, absolute placement, move along a curve) with the
// answers a test scripts for them. Shared with the test-control API. Not for library code.
#pragma once

#include "base/Types.hpp"
#include "geom/Math.hpp"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Velt::host {

struct PlacedComponent {
    std::string referenceSet;
    int layerOption = 0;
    int layer = 1;
    bool defaultOverstock = false;
};

// What the user does in a positioning dialog: the dialog's answer and, unless it was cancelled
// (-3), how the component moves (an absolute placement: where the new component stands) or the
// curve parameter it slides to.
struct PositioningAnswer {
    int result = -2;
    Math::Transform transform;
    double parameter = 0.0;
};

// One opening of a positioning dialog as the host ran it.
struct PositioningCall {
    std::string dialog; // "constraints", "absolute", "along curve"
    std::vector<tag_t> objects;
    int result = 0;
    // Absolute placement: the layer, reference set, file and component name it was given.
    int layer = 0;
    std::string referenceSet, fileName, componentName;
    // Assembly constraints: the setup data's flags.
    bool singleObject = false, dynamicAllowed = true, alwaysAllowOk = false;
};

struct PlacePartState {
    std::map<tag_t, PlacedComponent> placed; // placed part occurrence -> how
    std::deque<PositioningAnswer> constraintsAnswers, absoluteAnswers, alongCurveAnswers;
    std::vector<PositioningCall> positioningCalls;
    std::vector<tag_t> builders; // place-part builders made, in order
};

PlacePartState& placePart();

} // namespace Velt::host

namespace Velt::host {
struct LibraryPartFile;
}

namespace Velt::Routing {
// The part file's part, made with its ports, reference sets and file on its first load (and
// found again afterwards).
tag_t LoadedPartOfFile(const host::LibraryPartFile& file);
} // namespace Velt::Routing
