#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "prefs/CustomerDefaults.hpp"
#include "prefs/CustomerDefaultsState.hpp"

namespace Velt::host {

CustomerDefaultsState& customerDefaults() {
    static CustomerDefaultsState state;
    return state;
}

} // namespace Velt::host

extern "C" {

bool PMAN_is_known_default(const char* name) {
    if (Velt::host::ScriptedEmpty("PMAN_is_known_default"))
        return false;
    return name && Velt::host::customerDefaults().values.count(name) > 0;
}

int PMAN_ask_string(const char* name, char** value) {
    if (value)
        *value = nullptr;
    if (auto s = Velt::host::ScriptedStatus("PMAN_ask_string"))
        return *s;
    if (!name || !value)
        return 1;
    const auto& values = Velt::host::customerDefaults().values;
    const auto found = values.find(name);
    if (found == values.end())
        return 1;
    *value = SM_string_copy(found->second.c_str());
    return 0;
}
}
