/*
 * Answers the unit code held by a part and raises an error when the tag does not name a part.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/PartUnits.hpp"

extern "C" int PART_ask_units(tag_t part) {
    Velt::host::ScriptedRaise("PART_ask_units");
    auto* found = Velt::Geom::Find<Velt::Assy::Part>(part);
    if (!found)
        ERROR_raise("part", __LINE__, Velt::Geom::BadObjectCode, "PART_ask_units: %u is not a part", part);
    return found->Units();
}
