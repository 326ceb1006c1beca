// The host's drag-and-drop manager: drop handlers by drag type and the data of the drag under way.
#pragma once

#include "base/Types.hpp"

// Whether the object under the cursor may take a drop of the type.
using DDM_select_filter_fn_t = int (*)(tag_t object, void* clientData);
// Whether the drag's data may be dropped there (1) or not (0).
using DDM_accept_fn_t = int (*)(tag_t object, const Velt::Math::Point3* point, void* clientData);
using DDM_operation_fn_t = void (*)(void* clientData);
// Takes the drop; answers 0 when it was taken.
using DDM_drop_fn_t = int (*)(tag_t object, const Velt::Math::Point3* point, void* clientData);

// What the item's OnDragStart answers: 0 no drag may start, 1 the drag data was filled.
using DDM_droptype_t = int;

extern "C" {
// Registers the handlers of a drag type; answers 0. A type registered again keeps its first
// handlers and answers 1.
int DDM_GW_register_drop_handler(const char* dragType, DDM_select_filter_fn_t selectFilter,
                                 DDM_accept_fn_t accept, DDM_operation_fn_t operation, DDM_drop_fn_t drop,
                                 void* clientData);
// The data of the drag under way for the type (null when there is no drag of it), with its size.
void* DDM_get_data(const char* dragType, int* size);
}

namespace Velt::host {
// How the data of a drag type goes when its drag ends (for the families that make such data).
void SetDragDataRelease(const char* dragType, void (*release)(void*));
} // namespace Velt::host
