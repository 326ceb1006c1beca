// The routing application's own pick rule, which a dialog's filter asks on top of its selection
// filter.
#pragma once

#include "base/Types.hpp"

// The pick mode of the commands that work on the ports of components: ports and the components
// that hold them.
inline constexpr int UI_ROUTE_PICK_COMPONENT_PORTS = 4;

extern "C" {
// Whether the candidate may be picked, given its entity type and subtype as
// RM_ask_entity_type_and_subtype answered them and the pick mode: 1 admits, 0 refuses. In mode
// UI_ROUTE_PICK_COMPONENT_PORTS a port or a component (a part occurrence) is admitted. Refused are
// a type or subtype that is not the object's own, an object blanked out of the display, any other
// kind of object, and every object in a mode the application does not know.
int UI_ROUTE_select_filter(tag_t object, int type, int subtype, int mode);
}
