// The post-placement results: the user chooses one of the candidate parts a query returned.
#pragma once

#include "library/Characteristics.hpp"

namespace Velt::RoutingUI {

// Lets the user choose one of the candidate parts a post-placement query returned: afterwards
// the list holds only the chosen candidate, or all of them when the user cancelled. While another
// special dialog is up the dialog cannot run: the user is told, and the list is emptied (the
// list itself stays the caller's). A null list shows the dialog without candidates.
void LaunchPostPlacementResults(Routing::CharxMapList* candidates);

} // namespace Velt::RoutingUI
