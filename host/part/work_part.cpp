/*
 * Holds the work part's state and answers unit queries. The current work part's units come from
 * that state, while another part answers with its own.
 */
#include "om/OM.hpp"
#include "part/Assembly.hpp"
#include "part/WorkPartState.hpp"

namespace Velt::host {
WorkPartState& workPart() {
    static WorkPartState state;
    return state;
}
} // namespace Velt::host

using Velt::host::workPart;

extern "C" {

// One work part for every family: the assembly's.
tag_t ASSEMBLY_ask_work_part(void) { return CONTEXT_ask_work_part(); }

int PART_ask_units(tag_t part) {
    // Without the null test, a null tag would match whenever no work part is set.
    if (part != NULL_TAG && part == CONTEXT_ask_work_part())
        return workPart().units;
    if (auto* other = Velt::Geom::Find<Velt::Assy::Part>(part))
        return other->Units();
    ERROR_raise("part", __LINE__, 1, "PART_ask_units: %u is not a loaded part", part);
}
}
