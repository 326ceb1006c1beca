// The units of a part file.
#pragma once

#include "base/Types.hpp"
#include "om/OM.hpp"

extern "C" {
// The part's unit code (0 or 1); raises for a tag that names no part.
int PART_ask_units(tag_t part);
}

namespace Velt::Assy {
// The unit a value of a measure (0 length) is given in: the measure and the part unit code.
class Unit : public OM::TaggedObject {
public:
    Unit(int measure, int units) : m_measure(measure), m_units(units) {}
    int Measure() const { return m_measure; }
    int UnitCode() const { return m_units; }

private:
    int m_measure;
    int m_units;
};
} // namespace Velt::Assy

extern "C" {
// The unit the work part gives values of the measure in (0: length); null for an unknown measure.
tag_t UNIT_ask_default_unit_obj_for_measure(int measure);
// The unit type values of the measure are given in (the same unit); null for an unknown measure.
tag_t UNIT_ask_default_unit_type_for_measure(int measure);
// The name of a unit type as the design logic writes it ("MilliMeter", "Inch"); the text is the
// host's. Null for a tag that names no unit.
const char* UNIT_get_unit_type_name_design_logic(tag_t unitType);
// A system expression of the part (one the user did not name) with the text as its formula, in
// the unit; answers 0, or the text's error code or Geom::BadObjectCode for a unit that is none
// (nothing made, expression null).
int EXP_create_sys_exp_with_units(tag_t part, const char* text, tag_t unit, tag_t* expression);
}
