// Offset points: points made at a distance from a base point ("PointCollection" offset points).
#pragma once

#include "base/Types.hpp"

extern "C" {
// Whether the point is an offset point; its base point goes to base (may be null).
bool POINT_ask_offset_base(tag_t point, tag_t* base);
}
