// Light-weight occurrences: occurrences the host shows in place of a real occurrence whose part
// it has not loaded fully (light-weight and shadow light-weight alike); each stands for its real
// occurrence.
#pragma once

#include "base/Types.hpp"

#include <map>

extern "C" {
// Whether the object is a light-weight occurrence.
bool OCC_is_light_weight_occurrence(tag_t object);
// The real occurrence a light-weight occurrence stands for; any other object answers itself.
tag_t OCC_ask_real_occurrence_p(tag_t object);
}

namespace Velt::host {
// Light-weight occurrence -> the real occurrence it stands for (emptied when the host resets).
std::map<tag_t, tag_t>& lightWeightOccurrences();
} // namespace Velt::host
