// What the Specify Item suites share: the dialog's registered name and a look at the live dialog.
#pragma once

#include "RoutingUI_SpecifyItem.hpp"
#include "control/browse_control.hpp"
#include "control/hostsim.hpp"

namespace Velt::RoutingUI::Testing {

inline constexpr const char* kSpecifyItem = "Velt::RoutingUI::SpecifyItem";

inline Routing::RouteCharacteristicValue Text(const char* text) {
    return Routing::RouteCharacteristicValue(UString(text));
}
// A blank of the legacy type, as the application view's defaults carry it.
inline Routing::RouteCharacteristicValue Legacy(int legacyType) {
    return Routing::RouteCharacteristicValue(UString(), legacyType);
}

inline SpecifyItem& DialogOf(hostsim::Dialog& dialog) {
    return dynamic_cast<SpecifyItem&>(dialog.component());
}

} // namespace Velt::RoutingUI::Testing
