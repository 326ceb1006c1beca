// The host's drag-and-drop manager: drop handlers by drag type and the data of the drag under way.
#pragma once

#include "base/Types.hpp"
#include "selection/SelectionFilter.hpp"

// What a drop handler answers: 0 no drop (or not there), 1 the drop may land (or was taken).
// What the item's OnDragStart answers: 0 no drag may start, 1 the drag data was filled.
using DDM_droptype_t = int;

// The object a drop lands on: its tag (null for a point in empty space) and where it was picked.
struct DDM_selected_object_s {
    tag_t object = NULL_TAG;
    Velt::Math::Point3 pickPoint;
};

// Sets up which objects the graphics window offers the drop on (the filter starts accepting
// everything); 0 offers none.
using DDM_select_filter_fn_t = DDM_droptype_t (*)(const char* dragType, SEL_filter_s* filter,
                                                  void* clientData);
// Whether the drag's data may be dropped on the selected object (1) or not (0); selected is null
// over empty space.
using DDM_accept_fn_t = DDM_droptype_t (*)(const char* dragType, const DDM_selected_object_s* selected,
                                           void* clientData);
// Between the accept test and the drop.
using DDM_operation_fn_t = void (*)(const char* dragType, void* clientData);
// Takes the drop on the selected object (null over empty space).
using DDM_drop_fn_t = DDM_droptype_t (*)(const char* dragType, const DDM_selected_object_s* selected,
                                         void* clientData);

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
