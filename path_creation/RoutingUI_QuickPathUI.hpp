// "Quick Path": lays a routing path through a few goal points and leaves the route between them
// to the host's path finder (Routing::QuickPathBuilder). The user picks the goal points into a
// list whose rows are stock offset point components, each with its own point method and
// optional end extensions; three soft constraints, the stock and the linear-path settings go to
// the builder through the blocks built from it. The builder previews its path while the dialog
// is up and lays it at Apply; the dialog then shows the builder's errors one by one.
//
// The builder reads its goal points from the point list itself (its rows' points, in list
// order), so the dialog keeps no copy of them; what the dialog hands it beside are the
// extensions of each goal point.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_IPathCreationFilter.hpp"
#include "RoutingUI_LinearPathSettings.hpp"
#include "RoutingUI_PathStockPreference.hpp"
#include "RoutingUI_StockOffsetPointCompListHelper.hpp"
#include "ui/blocks/Blocks.hpp"

#include <vector>

namespace Velt::Routing {
class QuickPathBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_QuickPathUI(A, V)                                                                    \
    A(ChildBlock<UICOMP_group>, m_quickPathGroup, QuickPathGroup, 0x80000000)                                \
    A(ChildBlock<UICOMP_list>, m_pointList, PointList, 0x80000001)                                           \
    A(Reference<StockOffsetPointCompListHelper>, m_pointListHelper, PointListHelper, 0x80000002)             \
    A(ChildBlock<UICOMP_group>, m_constraintGroup, ConstraintGroup, 0x80000003)                              \
    A(ChildBlock<UICOMP_linear_dim>, m_minimumStraightLength, MinimumStraightLength, 0x80000004)             \
    A(ChildBlock<UICOMP_linear_dim>, m_clearance, Clearance, 0x80000005)                                     \
    A(ChildBlock<UICOMP_integer>, m_maximumNumberOfBends, MaximumNumberOfBends, 0x80000006)                  \
    A(ChildBlock<PathStockPreference>, m_stockSettings, StockSettings, 0x80000007)                           \
    A(ChildBlock<LinearPathSettings>, m_pathSettings, PathSettings, 0x80000008)

VOXA_CLASS_ID(QuickPathUI)
class QuickPathUI : public UICOMP, public IPathCreationFilter {
    VOXA_UI_CLASS(QuickPathUI, UICOMP, "Velt::RoutingUI::QuickPathUI", 0x80000009, KindUi,
                  VOXA_ATTRIBUTES_QuickPathUI)
public:
    // On the host machine of this code a path takes at most MaxGoalPoints goal points.
    static constexpr int LimitedMachine = 15;
    static constexpr int MaxGoalPoints = 5;

    // The attached builder; null before init attached one or when it is of another type.
    virtual Routing::QuickPathBuilder* GetRoutingBuilder();
    // Highlights the point handle of every row holding the point.
    virtual void HighlightPoint(tag_t point);
    // Unhighlights what HighlightPoint highlighted.
    virtual void UnhighlightPoints();
    // The first goal point extends only forward, the last only backward, the others both ways.
    virtual void UpdateExtensionSensitivity();

    void set_default_configuration() override;
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    // OK and Apply only while the builder's own check passes.
    bool okay() override;
    // The framework applies the builder; then each error of the builder's list is reported, the
    // goal points it concerns highlighted. An error on the builder itself ends the report and is
    // the answer.
    int on_apply() override;
    void reactivate() override;
    void preview_body() override;
    int ask_num_popup_items() override;
    int ask_popup_items(DYN_POP_item_s* items) override;

    // Whether an offset row's point lies too close to its base to leave room for half the stock
    // and the clearance; writes the row's texts either way.
    bool CheckOffsetClearance(StockOffsetPointComp* row);
    // Whether the axis direction points back toward the previous goal point.
    bool IsAxisReversed(const Math::Vector3& axis, const Math::Point3& previous,
                        const Math::Point3& axisPoint);
    // The list's row-delete callback (client data: the helper): the new-point row stays (1), a
    // point row goes with its component (0).
    static int OnPointRowDelete(UICOMP_list* list, UICOMP* item, int row, void* clientData);

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_snap_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_ask_properties(UI::FW::PropertyList& properties);
    void implement_set_property(const UI::FW::Property& property);
    void implement_destroy();
    // What a row's new point asks of the builder; false when the row had to be refused (the
    // five-point limit), with nothing else done. tooClose tells the offset check's verdict.
    bool UpdatePointRow(StockOffsetPointComp* row, bool* tooClose);
    // The extension a port, line or face the point was picked on gives its row.
    void TakeExtensionFromObject(StockOffsetPointComp* row, int goalsBefore);
    void UpdateNewPointRow(StockOffsetPointComp* changed, int row);
    void UpdateStockStartObject();
    // After the builder's errors were shown (or when an error of the builder itself ends the
    // report): the display label closed, the temporary display erased, the points unhighlighted.
    void EndErrorDisplay();
    // A new expression of the work part holding the length, deleted with the dialog.
    tag_t LengthExpression(double length);
    std::vector<tag_t> m_madeExpressions;
};

} // namespace Velt::RoutingUI
