// How a selection filter admits routing objects by its routing flags and segment triples. What
// a routing object is the routing family knows: it installs the test when the host loads.
#pragma once

#include "selection/SelectionFilter.hpp"

namespace Velt::host {
using RoutingAdmission = bool (*)(const SEL_filter_s& filter, tag_t object, int type);
void InstallRoutingAdmission(RoutingAdmission admission);
// Whether the filter admits the object, of that entity type, as a routing object; false while
// no test is installed.
bool AdmitsRoutingObject(const SEL_filter_s& filter, tag_t object, int type);
} // namespace Velt::host
