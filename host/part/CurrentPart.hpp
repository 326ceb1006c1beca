// The current part: where new objects of a command go.
#pragma once

#include "base/Types.hpp"

extern "C" {
// The part in which new points and other objects are made now: the work part.
tag_t RM_ask_current_part(void);
}
