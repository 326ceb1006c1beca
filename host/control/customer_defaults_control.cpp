/*
 * Edits the shared table of customer defaults by name; unsetting a name that is not in the table
 * changes nothing and raises no error.
 */
#include "control/customer_defaults_control.hpp"

#include "prefs/CustomerDefaultsState.hpp"

namespace hostsim {

void CustomerDefaults::set(const std::string& name, const std::string& value) {
    Velt::host::customerDefaults().values[name] = value;
}

void CustomerDefaults::unset(const std::string& name) { Velt::host::customerDefaults().values.erase(name); }

void ResetCustomerDefaults() { Velt::host::customerDefaults() = Velt::host::CustomerDefaultsState{}; }

} // namespace hostsim
