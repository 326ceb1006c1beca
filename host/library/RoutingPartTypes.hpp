// The routing part type of a part file or a loaded part: 0 part, 1 stock, 5 overstock, 11 filler
// stock, and the further part types 2 to 4 and 6 to 10 (and above) of other routing parts. A part
// answers the type of the file it was loaded from (its own name when it was not loaded).
#pragma once

#include "base/Types.hpp"

extern "C" {
// The routing part type of the part into *partType. Answers 0; Geom::BadObjectCode for a tag that
// is no part and ROUTE_ERR_NOT_A_ROUTING_PART for a part that is no routing part, *partType left
// as it was then.
int ROUTE_ask_part_part_type(tag_t part, int* partType);
}

namespace Velt::Routing {
// Whether the part file of that name (UTF-8) is a routing part; its routing part type into
// *partType when it is, *partType left as it was when not (and for a null name).
bool Routing_AskRoutingPartType(const char* partFileName, int* partType);
} // namespace Velt::Routing
