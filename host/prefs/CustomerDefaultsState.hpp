// Internal state of the customer defaults, shared with the test-control API. Not for library code.
#pragma once

#include <map>
#include <string>

namespace Velt::host {

struct CustomerDefaultsState {
    std::map<std::string, std::string> values; // name -> text
};

CustomerDefaultsState& customerDefaults();

} // namespace Velt::host
