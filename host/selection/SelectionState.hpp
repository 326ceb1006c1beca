// Internal state of the selection family, shared with the test-control API. Not for library code.
#pragma once

#include "selection/SmartSelector.hpp"

#include <map>
#include <memory>
#include <set>
#include <vector>

// A host selection: bound to a selection component, or standing alone.
struct SEL_selection_s {
    tag_t component = NULL_TAG;        // the selection component, or null
    QVUI_selection_s ownInteraction;   // the graphics-interaction record of a free selection
    std::vector<tag_t> ownListed;      // what a free selection lists
    SEL_list_s list;                   // records of what is listed (kept in step with the component)
    std::vector<tag_t> lastSelected;   // of a free selection's last gesture
    std::vector<tag_t> lastDeselected; // added by SEL_add_to_deselected (and a free selection's gesture)
    int style = 0;
    unsigned routeFlags = 0;
    bool handlerDriven = false;
    bool maxFilterLoaded = false;
    std::set<tag_t> pendingHighlights; // highlighted by SEL_highlight_single, not listed
    std::vector<int> freeFlags;        // every SEL_free_list flag given for its own list
};

namespace Velt::host {

struct SmartSelectorState {
    SEL_selection_p_t selection = nullptr;
    CaeUI::ISmartSelectorHandler* handler = nullptr;
    int enables = 0;
    int disables = 0;
};

struct SelectionState {
    // By component tag, and free selections, in the order made.
    std::map<tag_t, std::unique_ptr<SEL_selection_s>> ofComponent;
    std::vector<std::unique_ptr<SEL_selection_s>> free;
    std::map<tag_t, unsigned short> superHighlights;
    std::vector<tag_t> persistent;
    std::vector<tag_t> processed; // GIT_process_selected_object
    int seriesDepth = 0;
    int seriesBegun = 0;
    std::vector<int> listFreeFlags; // flags of SEL_free_list on free-standing lists
    SmartSelectorState smartSelector;
};

SelectionState& selection();
// A selection standing alone, owned by the family until reset.
SEL_selection_p_t MakeFreeSelection();
// The graphics-interaction record of the selection, to be written (null when it has none).
QVUI_selection_s* Interaction(SEL_selection_s& selection);
// What SEL_initialize_selected_object writes, for the host's own use: a failure scripted for the
// library's call of it is not used up by the host's.
void InitializeRecord(tag_t object, SEL_selected_object_s* record);
// The objects the selection lists now, in order.
std::vector<tag_t> Listed(SEL_selection_s& selection);
// An object left the component's list: its record (attribute, pick point) goes with it, so a
// later insertion of the object starts from a fresh record.
void ForgetRecord(tag_t component, tag_t object);

} // namespace Velt::host
