// Host selections: the selected-object records, record lists, the host selection of a selection
// component (its list, pick filter, style and routing flags), highlighting and super-highlighting,
// the persistent selection, and the host's processing of a picked record.
//
// A selection belongs to a selection component (SEL_ask_selection_of) or stands alone (made by
// the test-control API). A component's selection list is the component's own list: adding to
// one adds to the other. Listed objects are highlighted while they are listed.
#pragma once

#include "base/Types.hpp"
#include "selection/SelectionFilter.hpp"
#include "selection/Snap.hpp"

#include <vector>

// The value of SEL_selected_object_s::skip that marks a record to pass over.
inline constexpr int SEL_SKIP_RECORD = -99;

// Where a selection block, a routing-object collector or ROUTE_scope_object takes objects from.
namespace Velt::SelectionScope {
inline constexpr int WorkPart = 1; // objects of the work part only
// Objects anywhere: every value but WorkPart and WorkPartAndComponents sets no limit.
inline constexpr int Anywhere = 3;
inline constexpr int WorkPartAndComponents = 4; // objects of the work part and of its components
} // namespace Velt::SelectionScope

// One selected (or candidate) object.
struct SEL_selected_object_s {
    tag_t object = NULL_TAG;
    int type = 0;
    int subtype = 0;
    unsigned short attribute = 0; // the 16-bit selection attribute
    int skip = 0;                 // SEL_SKIP_RECORD: pass over this record
    // What a smart-selector handler attached to a record it built; the handler owns it.
    void* toolData = nullptr;
    bool hasPickPoint = false;
    Velt::Math::Point3 pickPoint; // in model coordinates
};

// A list of records: the candidates of a pick, the objects a gesture selected, or a
// selection's own list (whose edits list and unlist the objects in the selection's component).
struct SEL_selection_s;
struct SEL_list_s {
    std::vector<SEL_selected_object_s> records;
    SEL_selection_s* owner = nullptr; // the selection whose own list this is
};
using SEL_list_p_t = SEL_list_s*;

// Selection styles.
inline constexpr int SEL_STYLE_MULTIPLE = 0x10030;
inline constexpr int SEL_STYLE_SINGLE = 0x10084;

// Routing flags of a host selection: which kinds of routing object its filter admits.
inline constexpr unsigned SEL_ROUTE_COMPONENTS = 0x1;
inline constexpr unsigned SEL_ROUTE_SEGMENTS = 0x2; // the segment flag
inline constexpr unsigned SEL_ROUTE_STOCK = 0x4;    // the stock flags (route-type bit 4)
inline constexpr unsigned SEL_ROUTE_CONTROL_POINTS = 0x8;
inline constexpr unsigned SEL_ROUTE_PORTS = 0x10;
inline constexpr unsigned SEL_ROUTE_CORNERS = 0x20;
inline constexpr unsigned SEL_ROUTE_FITTING_OVERSTOCK = 0x100;
inline constexpr unsigned SEL_ROUTE_COMMON = 0x10000; // every routing selection carries it

using SEL_selection_p_t = SEL_selection_s*;

namespace Velt::host {
// A selection that belongs to a component lists what the component lists: the selection reads
// and edits the component's list through this, whatever the component is (the selection block).
class SelectionComponent {
public:
    virtual ~SelectionComponent() = default;
    virtual const std::vector<tag_t>& SelectionListed() const = 0;
    // Listing an object highlights it; unlisting takes the highlight back.
    virtual void SelectionList(tag_t object) = 0;
    virtual void SelectionUnlist(tag_t object) = 0;
    // The objects the component's last gesture added and removed.
    virtual void SelectionLastChange(std::vector<tag_t>* selected, std::vector<tag_t>* deselected) const = 0;
    // The graphics-interaction record (snap and pick state) the component picks with.
    virtual QVUI_selection_s* SelectionInteraction() = 0;
    virtual tag_t SelectionComponentTag() const = 0;
};

// The selection of a component, made on first use for as long as the component lives; null for
// a null component.
SEL_selection_s* SelectionOfComponent(SelectionComponent* component);
} // namespace Velt::host

extern "C" {
// Records. The record is filled from the object (type, subtype) and, for the full form, the
// selection's cursor (the pick point); other fields are cleared. A null record does nothing.
void SEL_initialize_selected_object(tag_t object, SEL_selected_object_s* record);
void SEL_initialize_selected_object_full(tag_t object, SEL_selection_p_t selection,
                                         SEL_selected_object_s* record);

// Lists. A list made by SEL_initialize_selection_list, SEL_ask_selected_objects or
// SEL_ask_deselected_objects is the caller's; it is released with SEL_free_list_quietly. Every
// function does nothing for a null list.
SEL_list_p_t SEL_initialize_selection_list(void);
// Empties a list (a selection's own list: unlists every object); flag is the host's, recorded.
void SEL_free_list(SEL_list_p_t list, int flag);
// Empties and releases a list; a selection's own list is only emptied.
void SEL_free_list_quietly(SEL_list_p_t list);
// Moves every record of from to the end of to; from is left empty (not released).
void SEL_move_selection_list(SEL_list_p_t from, SEL_list_p_t to);
// Walks a list: *position starts at 0; null after the last record.
SEL_selected_object_s* SEL_find_next_in_list(SEL_list_p_t list, int* position);
int SEL_ask_list_count(SEL_list_p_t list);
// The record of a listed object, or null.
SEL_selected_object_s* SEL_find_in_list(SEL_list_p_t list, tag_t object);
// Lists a copy of the record (an object listed already keeps its record).
void SEL_add_to_list_quietly(SEL_list_p_t list, const SEL_selected_object_s* record);
void SEL_remove_object_from_list(SEL_list_p_t list, tag_t object);
// Unlists the object; answers whether it was listed.
bool SEL_find_and_remove_from_list(SEL_list_p_t list, tag_t object);

// The selection's own list (owned by the selection; never released by the caller).
SEL_list_p_t SEL_ask_selection_list(SEL_selection_p_t selection);
// The objects the selection's last gesture selected and deselected, as new lists.
SEL_list_p_t SEL_ask_selected_objects(SEL_selection_p_t selection);
SEL_list_p_t SEL_ask_deselected_objects(SEL_selection_p_t selection);
// Adds the object to what the current gesture deselected.
void SEL_add_to_deselected(SEL_selection_p_t selection, tag_t object);

// The selection's gesture code and cursor (those of its graphics interaction).
int SEL_ask_gesture(SEL_selection_p_t selection);
const QVUI_selection_s* SEL_ask_interaction(SEL_selection_p_t selection);

// Filtering: the pick filter (of the component's graphics interaction), the style, the routing
// flags, whether a smart-selector handler drives the selection, and the maximum filter (loaded
// last, it freezes the configuration until the next SEL_disable_all_types).
SEL_filter_s* SEL_ask_filter(SEL_selection_p_t selection);
void SEL_set_style(SEL_selection_p_t selection, int style);
int SEL_ask_style(SEL_selection_p_t selection);
void SEL_enable_route_flags(SEL_selection_p_t selection, unsigned flags);
unsigned SEL_ask_route_flags(SEL_selection_p_t selection);
void SEL_set_handler_driven(SEL_selection_p_t selection, bool driven);
bool SEL_is_handler_driven(SEL_selection_p_t selection);
void SEL_load_maxFilter(SEL_selection_p_t selection);
// Whether the selection's filter admits the type and subtype (any detail).
bool SEL_test_type_and_subtype(SEL_selection_p_t selection, int type, int subtype);

// Highlighting of single records (an object the selection lists is highlighted already), and the
// super-highlight (one set for the session; the attribute is the record's selection attribute).
void SEL_highlight_single(SEL_selection_p_t selection, const SEL_selected_object_s* record);
void SEL_unhighlight_single(SEL_selection_p_t selection, tag_t object);
void SEL_set_superhilite(tag_t object, bool on, unsigned short attribute);
void SEL_clear_superhilite(void);
bool SEL_is_superhilited(tag_t object);

// The persistent selection (what the user had selected before a command): its count, and its
// tags in a host array the caller frees (null when empty). A null array argument is allowed.
int SEL_PSCM_ask_tags_in_persistent_list(tag_t** tags);

// The host's own processing of a picked record (recorded).
void GIT_process_selected_object(SEL_selection_p_t selection, const SEL_selected_object_s* record);
// Brackets a series of display attribute changes; the brackets must balance.
void DSS_ATTR_begin_series_of_changes(void);
void DSS_ATTR_end_series_of_changes(void);
}
