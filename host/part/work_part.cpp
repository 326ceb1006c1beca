#include "om/OM.hpp"
#include "part/WorkPartState.hpp"

namespace Velt::host {
WorkPartState& workPart() {
    static WorkPartState state;
    return state;
}
} // namespace Velt::host

using Velt::host::workPart;

extern "C" {

tag_t ASSEMBLY_ask_work_part(void) {
    auto& state = workPart();
    if (state.workPart == NULL_TAG || !TAG_ask_pointer_of_tag(state.workPart))
        state.workPart = Velt::OM::AdoptHostObject(new Velt::OM::TaggedObject());
    return state.workPart;
}

int PART_ask_units(tag_t part) {
    if (part == NULL_TAG || part != workPart().workPart)
        ERROR_raise("part", __LINE__, 1, "PART_ask_units: %u is not a loaded part", part);
    return workPart().units;
}
}
