// Internal state of the application view's chain data, shared with the test-control API. Not for
// library code.
#pragma once

#include "prefs/AppViewChainData.hpp"

namespace Velt::host {

ROUTE_app_view_chain_data_s& appViewChainData();

} // namespace Velt::host
