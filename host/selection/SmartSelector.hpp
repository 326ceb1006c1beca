// The smart selector: while a selection component has focus, the host hands the picks of its
// selection to a handler that offers selection methods, narrows the pick filter, tests and
// expands candidates, and takes the chosen one.
#pragma once

#include "selection/Selection.hpp"

// The objects a handler attached to a candidate record (SEL_selected_object_s::toolData): a
// count and an SM_alloc'ed tag array.
struct ROUTE_SS_HANDLER_sel_tool_data_t {
    int count = 0;
    tag_t* objects = nullptr;
};

namespace Velt::CaeUI {

// Labels offered by QueryLabelStrings at most.
inline constexpr int SmartSelectorMaxLabels = 5;

class ISmartSelectorHandler {
public:
    virtual ~ISmartSelectorHandler() = default;
    // Takes the chosen candidate; answers 1, or 2 when nothing was taken.
    virtual int ProcessSelection(SEL_selection_p_t selection, SEL_selected_object_s* record,
                                 void* toolbarData) = 0;
    virtual void ProcessPrehighlight(SEL_selection_p_t selection, SEL_selected_object_s* record, bool on) = 0;
    // Whether the candidate may be picked.
    virtual bool FilterSelection(void* toolbarData, SEL_selected_object_s* record,
                                 SEL_selection_p_t selection) = 0;
    virtual bool FilterSelectionAppl(SEL_selected_object_s* record, SEL_selection_p_t selection) = 0;
    // May replace the candidates of a pick before they are offered.
    virtual void ModifySelectionCandList(SEL_selection_p_t selection, void* toolbarData,
                                         SEL_list_p_t candidates, void* clientData) = 0;
    virtual int TestForDeselect(SEL_selection_p_t selection, SEL_selected_object_s* record) = 0;
    virtual void ModifyDeselectionCandList(SEL_selection_p_t selection, void* toolbarData,
                                           SEL_list_p_t candidates, void* clientData) = 0;
    // The user chose the method at list position in the method list.
    virtual void SetMethodAndSelectionFilter(int position, SEL_selection_p_t selection,
                                             void* toolbarData) = 0;
    // Fills labels (SmartSelectorMaxLabels slots) with SM_alloc'ed texts the host frees; answers
    // how many it filled.
    virtual int QueryLabelStrings(char** labels) = 0;
    virtual int GetCurrentMethodIndex() = 0;
    virtual void SetCurrentMethodIndex(int index) = 0;
    virtual void* GetCurrentOptionsData() = 0;
    virtual void SetCurrentOptionsData(void* data) = 0;
    virtual bool AskOptionsExist() = 0;
    // The cue or icon of a candidate: an SM_alloc'ed text the host frees, and a flag; answers
    // whether it gave one.
    virtual bool GetSelectionCue(SEL_selection_p_t selection, SEL_selected_object_s* record, int kind,
                                 char** cue, bool* flag) = 0;
    virtual bool GetSelectionIcon(SEL_selection_p_t selection, SEL_selected_object_s* record, char** icon,
                                  bool* flag) = 0;
    virtual void SetRemoveIncompleteSelections(bool remove) = 0;
};

} // namespace Velt::CaeUI

extern "C" {
// Switches the smart selector on for the selection with the handler (the handler stays the
// caller's), off, and asks whether it is on.
void UI_SS_enable_collectors(SEL_selection_p_t selection, Velt::CaeUI::ISmartSelectorHandler* handler);
void UI_SS_disable_collectors(void);
bool UI_SS_is_enabled(void);
}
