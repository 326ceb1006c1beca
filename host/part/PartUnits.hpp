// The units of a part file.
#pragma once

#include "base/Types.hpp"

extern "C" {
// The part's unit code (0 or 1); raises for a tag that names no part.
int PART_ask_units(tag_t part);
}
