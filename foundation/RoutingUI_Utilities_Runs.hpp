// Runs and their objects: the run a routing object belongs to, and the picks that stand for a run.
#pragma once

#include "base/Types.hpp"

#include <vector>

namespace Velt {
class UICOMP_selection;
} // namespace Velt

namespace Velt::RoutingUI {

// The host's entity type of the object; 0 when the host cannot tell.
int HostEntityType(tag_t object);
// The ports of an object, each as the port the work part keeps for it (null for a port that is
// no occurrence); none when the host gives none.
std::vector<tag_t> ExtractedPortsOf(tag_t object);
// The run a routing object belongs to: for a component the owning run of the first of its ports
// that has one, for anything else the owning run of the object itself; null when none.
tag_t RunOfRoutingObject(tag_t object);
// The framework error a command shows when the run identifier it would give a run is one a run
// of the work part has already.
inline constexpr const char* kRunIdentifierNotUnique =
    "Input run identifier is not unique.\n A run exists in the work part with the same identifier.";

// A selection block that picks a run through a routing object of it: its filter admits
// components, control points, ports, stock, line segments and the stock bodies among solids;
// which of them stand for a run is the owner's filter to decide. The block takes objects from
// the scope, shows the run icon and the texts. Each dialog sets them up in the order it always
// has: filter, scope, cue, label, tooltip, icon (Integrate Runs), or scope, filter, icon, label,
// cue, tooltip (Split Run).
enum class RunSelectionOrder { FilterFirst, ScopeFirst };
void SetUpRunSelection(UICOMP_selection* selection, RunSelectionOrder order, int scope, const char* label,
                       const char* cue, const char* tooltip);

} // namespace Velt::RoutingUI
