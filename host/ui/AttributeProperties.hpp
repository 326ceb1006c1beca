// The host's attribute dialog, "Velt::GatewayUI::AttributeProperties": the user attributes of the
// objects it is opened on, edited in place. A command opens it by class name with this record as
// init object; it answers UIFW_ACCEPTED after OK and UIFW_CANCELLED after Cancel.
#pragma once

#include "base/Types.hpp"

#include <vector>

struct AttributePropertiesData {
    std::vector<tag_t> objects;
};
