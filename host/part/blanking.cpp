/*
 * Answers which occurrences an instance or object has, blanks single components, and tells whether
 * the user works in a part other than the displayed one. The list queries read the shared assembly
 * state and return their tags through hostArray.
 */
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Display.hpp"
#include "part/AssemblyState.hpp"

#include <algorithm>
#include <vector>

namespace {

// The array comes from SM_alloc and passes to the caller. An empty result gives a count of 0 and a
// null array, with status 0.
int hostArray(std::vector<tag_t> tags, int* count, tag_t** out) {
    std::sort(tags.begin(), tags.end());
    *count = static_cast<int>(tags.size());
    *out = nullptr;
    if (!tags.empty()) {
        *out = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * tags.size()));
        std::copy(tags.begin(), tags.end(), *out);
    }
    return 0;
}

} // namespace

using namespace Velt;

extern "C" {

int OCC_ask_part_occs_of_instance(tag_t instance, int* count, tag_t** partOccurrences) {
    if (auto s = host::ScriptedStatus("OCC_ask_part_occs_of_instance"))
        return *s;
    if (!count || !partOccurrences)
        return 1;
    std::vector<tag_t> found;
    if (instance != NULL_TAG) {
        for (const auto& [tag, data] : host::assembly().occurrences) {
            const auto* occ = Geom::Find<Assy::PartOccurrence>(tag);
            if (occ && data.partOccurrence == tag && occ->Instance() == instance)
                found.push_back(tag);
        }
    }
    return hostArray(std::move(found), count, partOccurrences);
}

void OCC_blank_single_component(tag_t partOccurrence, bool blank, bool) {
    host::ScriptedRaise("OCC_blank_single_component");
    // A tag that is no part occurrence is ignored.
    if (Geom::Find<Assy::PartOccurrence>(partOccurrence))
        Geom::SetBlanked(partOccurrence, blank);
}

int OCC_ask_occs_of_entity_in_dp(tag_t object, int* count, tag_t** occurrences) {
    if (auto s = host::ScriptedStatus("OCC_ask_occs_of_entity_in_dp"))
        return *s;
    if (!count || !occurrences)
        return 1;
    std::vector<tag_t> found;
    // The index may still list occurrences that have left the tag table, so each is checked before
    // it is reported.
    auto of = host::assembly().occurrencesOf.find(object);
    if (object != NULL_TAG && of != host::assembly().occurrencesOf.end())
        for (tag_t occurrence : of->second)
            if (OM::ObjectOfTag(occurrence))
                found.push_back(occurrence);
    return hostArray(std::move(found), count, occurrences);
}

bool CONTEXT_ask_in_context(void) {
    if (host::ScriptedEmpty("CONTEXT_ask_in_context"))
        return false;
    const tag_t work = host::assembly().workPart;
    // An unset or vanished work part means false, matching the fallback to the display part in
    // CONTEXT_ask_work_part.
    return work != NULL_TAG && OM::ObjectOfTag(work) && work != host::DisplayPart();
}
}
