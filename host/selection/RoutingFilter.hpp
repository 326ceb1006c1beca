// How a selection filter admits routing objects by its routing flags and segment triples.
#pragma once

#include "selection/SelectionFilter.hpp"

namespace Velt::host {
bool AdmitsRoutingObject(const SEL_filter_s& filter, tag_t object, int type);
} // namespace Velt::host
