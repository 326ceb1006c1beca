// Internal state of the host's environment settings, shared with the test-control API.
#pragma once

#include <map>
#include <string>

namespace Velt::host {
std::map<std::string, std::string>& environment();
} // namespace Velt::host
