/*
 * Reads the violation color from the customer defaults and falls back to a default color when the
 * entry is missing or unusable.
 */
#include "base/ScriptedFailures.hpp"
#include "prefs/CustomerDefaultsState.hpp"
#include "prefs/ViolationColor.hpp"

#include <cstdlib>
#include <string>

namespace Velt::Routing {

int GetDRVColorFromCustomerDefaults() {
    host::ScriptedRaise("Routing::GetDRVColorFromCustomerDefaults");
    const auto& values = host::customerDefaults().values;
    const auto found = values.find("RM_DRV_Color");
    if (found == values.end() || found->second.empty())
        return ViolationColorDefault;
    char* end = nullptr;
    const long color = std::strtol(found->second.c_str(), &end, 10);
    // The whole text must be a number from 1 to 216: "186" is taken, "12a" stops at the a, and "0"
    // and "217" fall outside.
    if (*end != '\0' || color < 1 || color > 216)
        return ViolationColorDefault;
    return static_cast<int>(color);
}

} // namespace Velt::Routing
