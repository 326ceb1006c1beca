// The smart-selection handler of routing: offers the selection methods, narrows the pick filter
// to the method and the route types, tests candidates and expands a pick into the objects of a
// path, branch or routing found by the host's route search.
#pragma once

#include "base/Types.hpp"
#include "selection/SmartSelector.hpp"

#include <cstddef>
#include <vector>

namespace Velt::RoutingUI {

class SelectionIntent;

// An owner's extra test of a candidate record; client data as given to the handler.
using RouteSSFilterCallback = bool (*)(SEL_selected_object_s* record, void* clientData);

// Selection methods. One encoding travels from the owner to the block, the selection intent
// and the handler: the method flag. Only where the host's method list position or the
// "Default Selection Method" enumeration index meets a method is it converted.
enum RouteSelectionMethod : int {
    RouteMethodNone = 0,
    RouteMethodStandard = 1,
    RouteMethodPath = 2,
    RouteMethodBranch = 4,
    RouteMethodRouting = 8,
    RouteMethodFormboardBranch = 16,
};

// 0 for 0 and 1, otherwise the position of the highest set bit (the route search's method
// number and the enumeration index of a flag).
int RouteMethodBitIndex(int flag);
// The flag of a bit index 0 to 4; 0 for any other index.
int RouteMethodFromBitIndex(int index);

class RouteSSHandler : public CaeUI::ISmartSelectorHandler {
public:
    RouteSSHandler(RouteSSFilterCallback filter, void* clientData);
    RouteSSHandler(const RouteSSHandler&) = delete;
    RouteSSHandler& operator=(const RouteSSHandler&) = delete;
    // Frees the candidate data it attached and expanded objects nobody took over.
    ~RouteSSHandler() override;

    // Handlers live in the host allocator, like every object the library hands the host.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block) noexcept;

    // --- The host's smart selector --------------------------------------------------------
    int ProcessSelection(SEL_selection_p_t selection, SEL_selected_object_s* record,
                         void* toolbarData) override;
    void ProcessPrehighlight(SEL_selection_p_t selection, SEL_selected_object_s* record, bool on) override;
    bool FilterSelection(void* toolbarData, SEL_selected_object_s* record,
                         SEL_selection_p_t selection) override;
    bool FilterSelectionAppl(SEL_selected_object_s* record, SEL_selection_p_t selection) override;
    void ModifySelectionCandList(SEL_selection_p_t selection, void* toolbarData, SEL_list_p_t candidates,
                                 void* clientData) override;
    int TestForDeselect(SEL_selection_p_t selection, SEL_selected_object_s* record) override;
    void ModifyDeselectionCandList(SEL_selection_p_t selection, void* toolbarData, SEL_list_p_t candidates,
                                   void* clientData) override;
    // Position in the offered method list; a negative position keeps the method.
    void SetMethodAndSelectionFilter(int position, SEL_selection_p_t selection, void* toolbarData) override;
    int QueryLabelStrings(char** labels) override;
    // The current method as a method flag (0 before any was set or applied).
    int GetCurrentMethodIndex() override { return m_currentMethod; }
    // Stores a method flag; 0 stands for Standard, and anything but the five flags keeps the
    // method. The method list position is converted in SetMethodAndSelectionFilter only.
    void SetCurrentMethodIndex(int flag) override;
    void* GetCurrentOptionsData() override { return nullptr; }
    void SetCurrentOptionsData(void*) override {}
    bool AskOptionsExist() override { return false; }
    bool GetSelectionCue(SEL_selection_p_t selection, SEL_selected_object_s* record, int kind, char** cue,
                         bool* flag) override;
    bool GetSelectionIcon(SEL_selection_p_t selection, SEL_selected_object_s* record, char** icon,
                          bool* flag) override;
    void SetRemoveIncompleteSelections(bool remove) override { m_removeIncomplete = remove; }

    // --- The library's own use ------------------------------------------------------------
    virtual int GetRouteTypes() const { return m_routeTypes; }
    virtual void SetRouteTypes(int routeTypes) { m_routeTypes = routeTypes; }
    virtual int GetScope() const { return m_scope; }
    virtual void SetScope(int scope) { m_scope = scope; }
    virtual tag_t GetStartObject() const { return m_startObject; }
    virtual void SetStartObject(tag_t object) { m_startObject = object; }
    virtual tag_t GetSeedObject() const { return m_seedObject; }
    virtual void SetSeedObject(tag_t object) { m_seedObject = object; }
    virtual void SetSelectionComp(SelectionIntent* component) { m_selectionComp = component; }
    SelectionIntent* GetSelectionComp() const { return m_selectionComp; }
    // The objects of the chosen result, by value: the array stays the handler's until the
    // taker frees it and resets the handler with SetComplexSelObjects(0, null).
    virtual ROUTE_SS_HANDLER_sel_tool_data_t GetComplexSelObjects() const { return m_expanded; }
    virtual void SetComplexSelObjects(int count, tag_t* objects) { m_expanded = {count, objects}; }
    virtual bool GetMultipleSelection() const { return m_multipleSelection; }
    virtual void SetMultipleSelection(bool multiple) { m_multipleSelection = multiple; }
    virtual int GetRouteMethods() const { return m_routeMethods; }
    virtual void SetRouteMethods(int methods) { m_routeMethods = methods; }
    const char* GetCue() const { return m_cue; }

private:
    int MethodOfPosition(int position) const;
    void ApplyFilter(SEL_selection_p_t selection) const;
    void CueByMethod(bool deselecting);
    void ShowCue() const;
    bool InScope(tag_t object, int type, int subtype, tag_t* replacement) const;
    void Expand(SEL_selection_p_t selection, SEL_list_p_t candidates);
    bool Eligible(SEL_selection_p_t selection, tag_t object) const;
    // Takes a copy of a record's expanded objects, freeing the ones held before.
    void TakeExpanded(const SEL_selected_object_s& record);
    void FreeCandidateData();
    void Highlight(SEL_selection_p_t selection, const SEL_selected_object_s& record) const;
    int ModifySelection(SEL_list_p_t records, void* toolbarData, SEL_selection_p_t selection);
    void DropPendingStart(SEL_selection_p_t selection, int labelGesture);

    int m_currentMethod = RouteMethodNone;
    RouteSSFilterCallback m_filter;
    void* m_clientData;
    int m_routeTypes = 63;
    int m_scope = 1;
    tag_t m_startObject = NULL_TAG;
    tag_t m_seedObject = NULL_TAG;
    const char* m_cue = "Select routing objects";
    SelectionIntent* m_selectionComp = nullptr;
    bool m_removeIncomplete = true;
    bool m_multipleSelection = true;
    int m_routeMethods = 0;
    ROUTE_SS_HANDLER_sel_tool_data_t m_expanded{};
    // What the last expansion attached to its candidate records.
    std::vector<ROUTE_SS_HANDLER_sel_tool_data_t*> m_candidateData;
};

} // namespace Velt::RoutingUI
