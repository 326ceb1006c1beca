// The work part and its units.
#pragma once

#include "base/Types.hpp"

extern "C" {
// The part in which the user works now.
tag_t ASSEMBLY_ask_work_part(void);
// The part's unit code: 0 or 1.
int PART_ask_units(tag_t part);
}
