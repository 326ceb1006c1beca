// "Stock Transition": the user picks one continuous run of routing segments lying between two
// stocks, then for each end profile an origin curve (one curve of that end's cross-section loop)
// and its direction; OK and Apply leave the framework to commit the stock-transition builder, which
// lays a transition stock whose profile runs from the start stock's cross section to the end
// stock's. Before anything is built the picks and the two end stocks are checked, and the user is
// told why a transition cannot be made. Opened with an existing transition as init object (the
// stock browser), it edits that transition's origin curves and directions.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_PathStockPreference.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"

#include "geom/Math.hpp"

namespace Velt::Routing {
class StockTransitionBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_StockTransition(A, V)                                                                \
    A(ChildBlock<UICOMP_group>, m_selectionGroup, SelectionGroup, 0x80000000)                                \
    A(ChildBlock<RouteObjectCollector>, m_segmentCollector, SegmentCollector, 0x80000001)                    \
    A(ChildBlock<UICOMP_group>, m_profilesGroup, ProfilesGroup, 0x80000002)                                  \
    A(ChildBlock<UICOMP_group>, m_startProfileGroup, StartProfileGroup, 0x80000003)                          \
    A(ChildBlock<UICOMP_selection>, m_startProfileOriginCurve, StartProfileOriginCurve, 0x80000004)          \
    A(ChildBlock<UICOMP_direction>, m_startProfileOriginCurveDirection, StartProfileOriginCurveDirection,    \
      0x80000005)                                                                                            \
    A(ChildBlock<UICOMP_group>, m_endProfileGroup, EndProfileGroup, 0x80000006)                              \
    A(ChildBlock<UICOMP_selection>, m_endProfileOriginCurve, EndProfileOriginCurve, 0x80000007)              \
    A(ChildBlock<UICOMP_direction>, m_endProfileOriginCurveDirection, EndProfileOriginCurveDirection,        \
      0x80000008)                                                                                            \
    A(ChildBlock<UICOMP_group>, m_stockSettingsGroup, StockSettingsGroup, 0x80000009)                        \
    A(ChildBlock<PathStockPreference>, m_stockSettings, StockSettings, 0x8000000A)                           \
    A(Opaque<>, m_preselObjects, PreselObjects, 0x8000000B)

VOXA_CLASS_ID(StockTransition)
class StockTransition : public UICOMP {
    VOXA_UI_CLASS(StockTransition, UICOMP, "Velt::RoutingUI::StockTransition", 0x8000000C, KindUi,
                  VOXA_ATTRIBUTES_StockTransition)
public:
    VOXA_THIS_CLASS_ID_MEMBER

    // Places both direction handles at the point the origin curve shares with the curve before it
    // in the loop, pointing into the origin curve; into the curve before it when the direction is
    // reversed. Nothing while either origin selection is empty.
    virtual void UpdateDirHandles();
    // Whether a transition can be made of the picked segments: one C1 continuous run with exactly
    // one further segment at each end, each carrying exactly one stock (no transition) whose port
    // is on the run's end, whose cross section forms one closed loop in a solid style, the two
    // styles and curve counts alike. The first failing check is shown to the user (a style
    // mismatch is shown after a failure of the end stock too); false then.
    virtual bool ValidateInput();
    // The attached builder as a stock-transition builder; null when it is of another class.
    virtual Routing::StockTransitionBuilder* GetRoutingBuilder();

    // The preselected objects (a set of tags, emptied once init has copied it); logged for undo.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    void set_data_from_customer_default() override {}
    // Drops eccentric line segments from the picks; shows the edited transition's origin curves
    // and directions, or those of a preselected run that passes ValidateInput.
    void dialog_post_constructor() override;
    // Handles the segment picks (a picked body or facet body stands for the segments of its
    // stock), the origin curves and directions, and refuses an overstock or filler part.
    OM::UpdateResult update() override;
    // The builder's own validation answers 0.
    bool okay() override;
    // Refused (non-zero, nothing applied) while ValidateInput fails; otherwise the framework's
    // apply.
    int on_apply() override;
    void reactivate() override;
    void preview_body(int* count, tag_t** bodies) override;
    // The top-level items of the layout: the segments group, the profiles group (holding both end
    // profiles) and the characteristics group.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

    // The point the two curves share and the unit tangent there pointing into the first curve.
    // Raises "No common point between given curves" (1525127) when they share no end point, and
    // any failure of evaluating them, recorded against this dialog; their evaluators are freed
    // however it ends.
    static void FindCommonCurvePoint(tag_t first, tag_t second, Math::Point3* point,
                                     Math::Vector3* direction);

private:
    void implement_init(void* initObject);
    // Origin-curve picks only from that end's profile; no body or facet body for the segments; no
    // eccentric line segment anywhere.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // The temporary profile curves, guide curves and transforms go, and neither origin selection
    // holds a curve; the edited transition is no longer highlighted.
    void implement_destroy();
    // After a validated fill: the first curve of each profile as its origin, both selections
    // live, and the directions live with handles when the start profile has more than one curve.
    void ShowProfiles(tag_t startOrigin, tag_t endOrigin);
    // The first curves of the profiles the builder was just filled with, shown as above.
    void ShowFilledProfiles();
    // The builder's profiles filled from the picked run and shown; false when the host could not
    // fill them: its error for the status is shown and the profiles stay empty.
    bool FillProfiles();
    // No preview, both origin selections empty and insensitive, both directions hidden.
    void ClearProfiles();
    // One origin selection emptied: its direction's handle hidden and the direction made
    // insensitive.
    void HideDirection(UICOMP_direction* direction);
};

} // namespace Velt::RoutingUI
