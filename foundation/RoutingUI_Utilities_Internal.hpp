// What the utilities' own units share among themselves; no caller outside them includes it.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "library/Specification.hpp"

namespace Velt::Routing {
class ApplicationView;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// The stem the utilities' errors and notes are stamped with.
inline constexpr const char* kStem = "RoutingUI_Utilities";

// Shows the text in the host's "Routing Dialog Error" box.
void ShowRoutingDialogError(const char* text);

// The current application view; null when there is none.
const Routing::ApplicationView* CurrentAppView();

// The specification launchers' state (RoutingUI_Utilities_SpecificationLaunchers.cpp): module
// globals, defined in RoutingUI_Utilities.cpp.
extern UString savedSpecificationName;
extern Routing::Specification specificationCopy;
extern Routing::Specification* specificationBeingEdited;
// Whether specificationCopy is handed to a Specification Delete dialog that has not ended.
extern bool specificationDeleteLaunched;

} // namespace Velt::RoutingUI
