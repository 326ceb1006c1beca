// The host's object information listing.
#pragma once

#include "base/Types.hpp"

extern "C" {
// Lists the information of the objects in the listing window (a heading when there are none).
// The listing copies what it needs: the array stays the caller's.
void bui_Object_ListInfo_odb(const tag_t* objects, int count);
}
