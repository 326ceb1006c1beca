/*
 * Keeps a process-wide map from light weight occurrences to their real ones and answers queries
 * from it. The map is handed out by reference, so other host code can fill it.
 */
#include "part/LightWeightOccurrences.hpp"

#include "base/ScriptedFailures.hpp"

namespace Velt::host {

std::map<tag_t, tag_t>& lightWeightOccurrences() {
    static std::map<tag_t, tag_t> occurrences;
    return occurrences;
}

} // namespace Velt::host

extern "C" {

bool OCC_is_light_weight_occurrence(tag_t object) {
    if (Velt::host::ScriptedEmpty("OCC_is_light_weight_occurrence"))
        return false;
    return Velt::host::lightWeightOccurrences().count(object) != 0;
}

tag_t OCC_ask_real_occurrence_p(tag_t object) {
    if (Velt::host::ScriptedEmpty("OCC_ask_real_occurrence_p"))
        return NULL_TAG;
    const auto& occurrences = Velt::host::lightWeightOccurrences();
    const auto found = occurrences.find(object);
    // An object that is not in the map counts as its own real occurrence, so callers may pass any
    // occurrence tag without asking first whether it is light weight.
    return found == occurrences.end() ? object : found->second;
}

} // extern "C"
