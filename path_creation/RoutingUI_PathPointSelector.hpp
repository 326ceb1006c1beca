// "Specify Point": the block of Create Linear Path that offers the eight ways of entering the
// next point of the path, shows the one child block of the chosen way, decides which ways the
// path's state allows, filters the user's picks and finds an eccentric branch's parent segment.
#pragma once

#include "RoutingUI_AxisParallel.hpp"
#include "RoutingUI_ClassGlue.hpp"
#ifndef VOXA_REDUCED_BUILD
#include "RoutingUI_EccentricBranchPoint.hpp"
#include "RoutingUI_IPathCreationFilter.hpp"
#include "RoutingUI_StockOffsetUI.hpp"
#endif
#include "RoutingUI_RoutingManipComp.hpp"
#include "RoutingUI_RoutingSimplePointToolComp.hpp"
#include "RoutingUI_RoutingXandYPointToolComp.hpp"
#include "RoutingUI_RoutingXorYPointToolComp.hpp"
#include "routing/LinearPathBuilder.hpp"

namespace Velt::RoutingUI {

// The point-entry modes, in the order of the "Mode" list and the popup menu.
#ifdef VOXA_REDUCED_BUILD
enum PathPointSelectorMode {
    PathPointSelectorSpecifyPoints = 0,
    PathPointSelectorDynamicAxis = 1,
    PathPointSelectorAxisParallel = 2,
    PathPointSelectorViewXorY = 3,
    PathPointSelectorViewXandY = 4,
};
inline constexpr int kPathPointSelectorModeCount = 5;
#else
enum PathPointSelectorMode {
    PathPointSelectorSpecifyPoints = 0,
    PathPointSelectorStockOffsetPoints = 1,
    PathPointSelectorStockOffsetSurface = 2,
    PathPointSelectorDynamicAxis = 3,
    PathPointSelectorAxisParallel = 4,
    PathPointSelectorViewXorY = 5,
    PathPointSelectorViewXandY = 6,
    PathPointSelectorEccentricBranchPoint = 7,
};
inline constexpr int kPathPointSelectorModeCount = 8;
#endif

#define VOXA_ATTRIBUTES_PathPointSelector(A, V)                                                              \
    A(ChildBlock<UICOMP_enum>, m_modeOption, ModeOption, 0x80000004)                                         \
    A(ChildBlock<RoutingSimplePointToolComp>, m_pointTool, PointTool, 0x80000005)                            \
    VOXA_FULL_ONLY(A(ChildBlock<StockOffsetUI>, m_stockOffsetComp, StockOffsetComp, 0x80000006))             \
    A(ChildBlock<RoutingManipComp>, m_handle, Handle, VOXA_TAG(0x80000007, 0x80000006))                      \
    A(ChildBlock<AxisParallel>, m_axisParallelComp, AxisParallelComp, VOXA_TAG(0x80000008, 0x80000007))      \
    A(ChildBlock<RoutingXorYPointToolComp>, m_xOrY, XOrY, VOXA_TAG(0x80000009, 0x80000008))                  \
    A(ChildBlock<RoutingXandYPointToolComp>, m_xAndY, XAndY, VOXA_TAG(0x8000000A, 0x80000009))               \
    VOXA_FULL_ONLY(                                                                                          \
        A(ChildBlock<EccentricBranchPoint>, m_eccentricBranchPoint, EccentricBranchPointComp, 0x8000000B))   \
    A(Reference<Routing::LinearPathBuilder>, m_createPathHelper, Helper, VOXA_TAG(0x8000000C, 0x8000000A))

VOXA_CLASS_ID(PathPointSelector)
// The reduced library has no path-creation filter interface: the selector judges picks itself.
class PathPointSelector : public UICOMP VOXA_FULL_ONLY(, public IPathCreationFilter) {
    VOXA_UI_CLASS(PathPointSelector, UICOMP, "Velt::RoutingUI::PathPointSelector",
                  VOXA_TAG(0x8000002A, 0x8000001A), KindUi, VOXA_ATTRIBUTES_PathPointSelector)
public:
    // Sets the "Mode" list and reports the change, so that update sees a mode event.
    virtual void SetMode(PathPointSelectorMode mode);
    virtual PathPointSelectorMode GetMode();
    // Moves the input focus to the current mode's child and tells the builder whether an
    // eccentric point follows.
    virtual void FocusForModeChange();
#ifndef VOXA_REDUCED_BUILD
    virtual void SetEccentricStockDiameters(double branchDiameter, double parentDiameter);
    // Twice the radius of the one circular stock on the curve's segment; false (diameter
    // untouched) when it carries no stock, several, or one of another section. A null curve is
    // a broken invariant.
    virtual bool GetCircularStockDiameter(tag_t curve, double* diameter);
    virtual double GetParentSegmentStockDiameter();
    // Registers the straight segment the eccentric branch leaves, and its stock's diameter.
    virtual void UpdateEccentricParentSegment();
    // The control point before the path's last one; null without one.
    virtual Routing::PathControlPoint* GetPreviousControlPoint();
#endif
    // The modes the path's state allows, and the child of the current mode shown.
    virtual void UpdateModes();

    OM::UpdateResult update() override;
    int ask_num_popup_items() override;
    int ask_popup_items(DYN_POP_item_s* items) override;
#ifndef VOXA_REDUCED_BUILD
    void dialog_post_constructor() override;
#endif
    void set_default_configuration() override;
    static void PopupCB(int mode, void* clientData);

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* client, tag_t object, bool* accept);
    void implement_snap_filter(UIFW_git_client* client, tag_t object, bool* accept);
    // Previews of the path under construction go with the dialog.
    void implement_destroy();

#ifdef VOXA_REDUCED_BUILD
    // The reduced library's own judgement of a picked object (an occurrence's prototype).
    bool AcceptsPickedObject(tag_t object);
#else
    // Whether "Eccentric Branch Point" suits the last placed point: the segments that meet it
    // (or, for a new point, the segment the picked point lies on) are straight and not
    // eccentric themselves. True without a last placed point.
    bool EccentricBranchAllowed();
    // Whether the Create Linear Path dialog that owns the selector assigns default corners, which
    // an eccentric branch must not get: its corner at the parent is the branch's own.
    bool DefaultCornersAssigned();
#endif
    // The segments that meet the route control point of the last placed point.
    std::vector<tag_t> SegmentsAtLastPoint() const;
    int PlacedCount() const;
    void FocusAndNotify(UICOMP* child);
    void FocusOnly(UICOMP* child);
};

} // namespace Velt::RoutingUI
