/*
 * Answers and changes the load state of parts and keeps the override kinds of part occurrences.
 * Ensuring that parts are loaded fills a status whose arrays belong to the caller until
 * PART_free_load_status releases them. Overrides live in a map private to this code, written by
 * SetOverride and read by OCC_ask_override.
 */
#include "part/PartLoad.hpp"

#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/AssemblyState.hpp"

#include <map>
#include <set>

namespace Velt::host {

namespace {
std::map<tag_t, std::set<int>>& overrides() {
    static std::map<tag_t, std::set<int>> state;
    return state;
}
} // namespace

void SetOverride(tag_t partOccurrence, int kind, bool has) {
    if (has)
        overrides()[partOccurrence].insert(kind);
    else
        overrides()[partOccurrence].erase(kind);
}

void ResetOverrides() { overrides().clear(); }

} // namespace Velt::host

extern "C" {
bool PART_is_part_fully_loaded(tag_t part) {
    if (Velt::host::ScriptedEmpty("PART_is_part_fully_loaded"))
        return false;
    const auto* p = Velt::Geom::Find<Velt::Assy::Part>(part);
    return p && p->IsLoaded();
}

int PART_ensure_parts_fully_loaded(int count, const tag_t* parts, PART_load_status_s* status) {
    if (auto s = Velt::host::ScriptedStatus("PART_ensure_parts_fully_loaded"))
        return *s;
    // A null array is accepted only with count 0, which succeeds with a cleared status. The status
    // is overwritten without freeing its arrays, so release an earlier result first.
    if (!status || count < 0 || (count > 0 && !parts))
        return 1;
    *status = PART_load_status_s{};
    if (count == 0)
        return 0;
    status->count = count;
    status->parts = static_cast<tag_t*>(SM_alloc(sizeof(tag_t) * static_cast<std::size_t>(count)));
    status->statuses = static_cast<int*>(SM_alloc(sizeof(int) * static_cast<std::size_t>(count)));
    for (int i = 0; i < count; ++i) {
        status->parts[i] = parts[i];
        auto* part = Velt::Geom::Find<Velt::Assy::Part>(parts[i]);
        // A bad tag does not stop the loop or change the return value: one good and one bad tag
        // give statuses 0 and BadObjectCode, and the call answers 0. Callers must read the
        // statuses.
        status->statuses[i] = part ? 0 : Velt::Geom::BadObjectCode;
        if (part)
            Velt::host::AssemblyAccess::SetLoaded(*part, true);
    }
    return 0;
}

void PART_free_load_status(PART_load_status_s* status) {
    Velt::host::ScriptedRaise("PART_free_load_status");
    if (!status)
        return;
    // The struct is reset after both arrays are freed, so it keeps no pointers to released memory.
    SM_free(status->parts);
    SM_free(status->statuses);
    *status = PART_load_status_s{};
}

bool OCC_ask_override(tag_t partOccurrence, int kind) {
    if (Velt::host::ScriptedEmpty("OCC_ask_override"))
        return false;
    // An entry can outlast its occurrence, so the tag must still name a live one.
    if (!Velt::Geom::Find<Velt::Assy::PartOccurrence>(partOccurrence))
        return false;
    const auto& overrides = Velt::host::overrides();
    const auto found = overrides.find(partOccurrence);
    return found != overrides.end() && found->second.count(kind) > 0;
}
}
