// Test control of the site's customer defaults.
#pragma once

#include <string>

namespace hostsim {

class CustomerDefaults {
public:
    // The site defines the default with that text (again: the text replaces the earlier one).
    void set(const std::string& name, const std::string& value);
    // The site no longer defines it.
    void unset(const std::string& name);
};

// Back to the just-loaded state: no customer default is defined.
void ResetCustomerDefaults();

} // namespace hostsim
