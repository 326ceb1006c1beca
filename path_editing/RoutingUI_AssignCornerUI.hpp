// "Assign Corner": the user gives route control points a corner (none, a miter, a bend, a cope or
// a mitered bend), two control points an S-bend or S-elbow (or a U-elbow), or segments a U-bend,
// choosing type and settings in the embedded corner-type block. The dialog drives the host's
// assign-corner builder; the framework's apply of that builder makes the corner, and for a bend
// the host's attribute dialog may follow. The dialog takes no preselection.
//
// Its source is spread over three files: the dialog itself (RoutingUI_AssignCornerUI.cpp), the
// S-bend, S-elbow, U-elbow and U-bend operations (RoutingUI_AssignCornerUI_SBends.cpp) and the
// cope stocks (RoutingUI_AssignCornerUI_CopeStocks.cpp).
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_CornerTypeUI.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"
#include "ui/blocks/ListBox.hpp"

#include <vector>

namespace Velt::Routing {
class AssignCornerBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// Attributes in the order of the object's members; their tags carry their numbers within the
// schema, which differ from that order.
#define VOXA_ATTRIBUTES_AssignCornerUI(A, V)                                                                 \
    A(ChildBlock<UICOMP_group>, m_routeAssignCornerControlPoint, RouteAssignCornerControlPoint, 0x80000000)  \
    A(ChildBlock<RouteObjectCollector>, m_routeAssignCornerRouteSelection, RouteAssignCornerRouteSelection,  \
      0x80000001)                                                                                            \
    A(ChildBlock<UICOMP_selection>, m_routeAssignCornerStartObject, RouteAssignCornerStartObject,            \
      0x80000002)                                                                                            \
    A(ChildBlock<UICOMP_selection>, m_routeAssignCornerEndObject, RouteAssignCornerEndObject, 0x80000003)    \
    A(ChildBlock<CornerTypeUI>, m_routeAssignCornerCornerBlock, RouteAssignCornerCornerBlock, 0x80000004)    \
    A(ChildBlock<RouteObjectCollector>, m_uBendSelection, UBendSelection, 0x80000008)                        \
    A(ChildBlock<UICOMP_group>, m_copeStockGroup, CopeStockGroup, 0x80000009)                                \
    A(ChildBlock<UICOMP_selection>, m_selectCopeStock, SelectCopeStock, 0x8000000A)                          \
    A(ChildBlock<UICOMP_list_box>, m_copeStockList, CopeStockList, 0x8000000B)                               \
    A(Integer, m_routeAssignCornerSolutionIndex, RouteAssignCornerSolutionIndex, 0x80000005)                 \
    A(Integer, m_routeAssignCornerCheckedValue, RouteAssignCornerCheckedValue, 0x80000006)                   \
    A(Logical, m_routeAssignCornerErrorOccured, RouteAssignCornerErrorOccured, 0x80000007)

VOXA_CLASS_ID(AssignCornerUI)
class AssignCornerUI : public UICOMP {
    VOXA_UI_CLASS(AssignCornerUI, UICOMP, "Velt::RoutingUI::AssignCornerUI", 0x8000000C, KindUi,
                  VOXA_ATTRIBUTES_AssignCornerUI)
public:
    // Corner type codes (the corner-type block's options) and bend method codes.
    enum CornerType { None = 0, Miter, Bend, SBend, SElbow, UBend, UElbow, Cope, MiteredBend };
    enum BendMethod { Radius = 0, Ratio, BendTable };

    // --- Own operations ---------------------------------------------------------------------
    // Shows the blocks the builder's corner type needs; a type the corner-type block does not
    // offer (insensitive or hidden) falls back to None.
    virtual void UpdateLayout();
    // Whether the first control point and the candidate (a control point, or an S-bend segment
    // standing for its two end control points) can carry an S-bend: each has one or two
    // segments, none eccentric, a line with at most one stock, the lines apart, parallel or
    // perpendicular, with the same stock data. Fills the builder's bend corner data.
    virtual bool IsSBendPair(tag_t candidate);
    // Whether the pick may be a control point of an S-bend: one line segment, no corner; with a
    // first control point chosen, also a pair with it.
    virtual bool IsSBendEndPoint(tag_t candidate);
    virtual void AddBendSolution(int type, tag_t curve, bool reverse);
    virtual void ClearBendSolutions();
    // Searches the S-bend solutions of every feasible S-bend type at the current radius (both
    // directions for types 1, 2 and 4); tells the user when there are none.
    virtual void FindSBendSolutions();
    virtual void ShowCurrentSolution();
    // Steps to the next solution, after the last to the first.
    virtual void ShowNextSolution();
    // Tells the builder which solution the user chose; for a cope, the stock list too.
    virtual void CommitSolutionChoice();
    // Keeps of the route selection what can carry the chosen corner; when nothing can, the
    // host's text of the last refusal goes to the diagnostics panel.
    virtual void FilterRouteSelection();
    // The corner-type block shows what the picked object already carries.
    virtual void LoadExistingCorner(tag_t object);
    virtual void PlaceRadiusHandle(tag_t first, tag_t second);
    // The S-bend radius range. Answers whether it has a largest radius: without one (no sign
    // change of the S-bend length over the interval) the maximum is 0 and only the minimum
    // bounds the radius.
    virtual bool ComputeValidRadiusRange(double* maximum, double* minimum);
    virtual void ShowValidRadiusRange();
    virtual void ClampRadiusToValidRange();
    virtual void ProcessUBendSelection();
    virtual bool IsElbowValidForPoints(bool report);
    virtual bool IsCutElbowPoint(tag_t controlPoint);
    virtual void AddStocksToList(const std::vector<tag_t>& stocks);
    virtual void LoadCopeCorner(tag_t corner);
    // Whether the stock the pick stands for (a body's or component's stock, a segment's first
    // stock, or the stock itself) meets at the one selected control point.
    virtual bool IsStockAtControlPoint(tag_t object);
    virtual bool IsInStockList(const UString& label);
    virtual bool IsStockOnSameSegment(tag_t stock);
    virtual void HighlightSelectedStocks();
    virtual void ShowStockLabels();
    virtual void UpdateBuilderStockList();
    virtual void ProcessCopeSelection();
    virtual void ProcessCopeStockPick();
    // The one object of the first or second control-point selection; null unless it holds one.
    virtual tag_t GetFirstControlPoint();
    virtual tag_t GetSecondControlPoint();
    virtual void UpdateRadiusHandle();
    virtual void ProcessUElbowPick(tag_t pick, bool first);

    // The attached builder as an assign-corner builder; null when it is of another class.
    Routing::AssignCornerBuilder* GetRoutingBuilder();

    // The S-bend length at radius r for lines d apart with w along the second: what is left of
    // w once the two arcs are laid.
    static double SBendLengthFunction(double r, double d, double w);

    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    // Whether OK and Apply are allowed; asks, changes nothing.
    bool okay() override;
    int on_apply() override;
    int on_cancel() override;

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_destroy();

    bool AcceptsControlPointPick(tag_t candidate, int cornerType);
    bool AcceptsRouteSelectionPick(tag_t candidate);
    bool OkayWithoutRouteSelection(int cornerType, int method);
    // Opens the host's attribute dialog on the attribute holder; its Cancel drops the attribute
    // edits it made and nothing else. False: the host refused to keep or put back what the
    // holder carried (told), and the corner is not made.
    bool EditCornerAttributes(tag_t holder);
    void HighlightObjects(const std::vector<tag_t>& objects);
    void UnhighlightObjects(const std::vector<tag_t>& objects);
    std::vector<tag_t> RouteSelectionObjects();
    tag_t SingleRouteSelectionObject();
    // The routing length tolerance.
    static double Tolerance();
    // Whether the object is of the entity type; shared by the dialog's three sources.
    static bool IsOfType(tag_t object, int type);
};

} // namespace Velt::RoutingUI
