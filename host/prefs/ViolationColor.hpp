// The colour the site shows design-rule violations in.
#pragma once

namespace Velt::Routing {
// The palette colour of the customer default "RM_DRV_Color" (a whole number from 1 to 216);
// ViolationColorDefault when the site does not define it or defines no such number. Raise can
// be scripted.
inline constexpr int ViolationColorDefault = 186;
int GetDRVColorFromCustomerDefaults();
} // namespace Velt::Routing
