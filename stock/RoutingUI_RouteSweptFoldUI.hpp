// "Stock Fold": inserts a fold into swept stock that runs along a path, or edits a fold that
// exists. The designer picks the stock, places the fold on the stock's path as a percentage along
// it, sets the rotation of the fold line, the bend angle and direction, the rotation at which the
// fold starts and the bend radius, and sees the length the fold takes from the stock. The host's
// Routing::RouteSweptFoldBuilder holds the fold, builds its preview, computes the length
// adjustment and makes or changes the fold when the framework applies it.
//
// Started with an object preselected the dialog edits the fold the host finds for it (the
// builder's fold segment); otherwise it inserts a new fold. The fold types of the routing
// application view fill "Fold and Bend Angles" after "Custom".
#pragma once

#include "RoutingUI_ClassGlue.hpp"

#include "base/UString.hpp"
#include "ui/blocks/DimensionBlocks.hpp"
#include "ui/blocks/DirectionBlock.hpp"
#include "ui/blocks/OnPathDimension.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::Routing {
class RouteSweptFoldBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_RouteSweptFoldUI(A, V)                                                               \
    A(ChildBlock<UICOMP_group>, m_groupSelect, GroupSelect, 0x80000000)                                      \
    A(ChildBlock<UICOMP_selection>, m_stockSelection, StockSelection, 0x80000001)                            \
    A(ChildBlock<UICOMP_group>, m_groupFold, GroupFold, 0x80000002)                                          \
    A(ChildBlock<UICOMP_on_path_dim>, m_foldLocation, FoldLocation, 0x80000003)                              \
    A(ChildBlock<UICOMP_direction>, m_reverseFixedSegment, ReverseFixedSegment, 0x80000004)                  \
    A(ChildBlock<UICOMP_enum>, m_defaultAnglesUI, DefaultAnglesUI, 0x80000005)                               \
    A(ChildBlock<UICOMP_group>, m_groupFoldRot, GroupFoldRot, 0x80000006)                                    \
    A(ChildBlock<UICOMP_angular_dim>, m_foldRotationAngle, FoldRotationAngle, 0x80000007)                    \
    A(ChildBlock<UICOMP_direction>, m_reverseFoldRotationAngle, ReverseFoldRotationAngle, 0x80000008)        \
    A(ChildBlock<UICOMP_group>, m_groupBend, GroupBend, 0x80000009)                                          \
    A(ChildBlock<UICOMP_angular_dim>, m_bendAngle, BendAngle, 0x8000000A)                                    \
    A(ChildBlock<UICOMP_direction>, m_reverseBendAngle, ReverseBendAngle, 0x8000000B)                        \
    A(ChildBlock<UICOMP_angular_dim>, m_foldStartRotationAngle, FoldStartRotationAngle, 0x8000000C)          \
    A(ChildBlock<UICOMP_radius_dim>, m_bendRadius, BendRadius, 0x8000000D)                                   \
    A(ChildBlock<UICOMP_linear_dim>, m_lengthAdjustment, LengthAdjustment, 0x8000000E)                       \
    V(RealArray, m_foldTypeRA, FoldTypeRA, FoldTypeRAValue, 0x8000000F)                                      \
    V(RealArray, m_foldTypeBA, FoldTypeBA, FoldTypeBAValue, 0x80000010)                                      \
    A(Logical, m_isPathSetToNull, IsPathSetToNull, 0x80000011)

VOXA_CLASS_ID(RouteSweptFoldUI)
class RouteSweptFoldUI : public UICOMP {
    VOXA_UI_CLASS(RouteSweptFoldUI, UICOMP, "Velt::RoutingUI::RouteSweptFoldUI", 0x80000012, KindUi,
                  VOXA_ATTRIBUTES_RouteSweptFoldUI)
public:
    // Inserting: the fold frame found on the stock at the location (the builder is given it);
    // editing: the builder's frame. The three arrows and the two angle handles are placed on it,
    // turned by the fold start rotation and by the builder's reverse flags.
    virtual void PlaceFoldHandles();
    // The placement and range rules, in order; the first that fails stores its text in message,
    // shows it on the dialog when show is set, and answers false.
    virtual bool ValidateFold(UString& message, bool show);
    // The arc length of the curve between its limits; the evaluator is freed however it ends.
    virtual double GetCurveLength(tag_t curve);
    // The attached builder as a swept-fold builder; null when it is of another class.
    virtual Routing::RouteSweptFoldBuilder* GetRouteSweptFoldBuilder();
    // "Length Adjustment" shows the builder's computed adjustment while the fold validates.
    virtual void UpdateLengthAdjustment();
    // The application view's fold types into the two arrays and the options of "Fold and Bend
    // Angles" ("Custom" first).
    virtual void LoadFoldTypes();
    // The edited fold's rotation, bend angle, start rotation and radius into the dialog.
    virtual void LoadEditedFold();

    // Dispatches the changes of the blocks in the dialog's order (see the source).
    OM::UpdateResult update() override;
    // Refused silently without a fold to edit and without a selected stock; refused, with the
    // preview deleted, when the rules or the builder's validation refuse.
    bool okay() override;
    // The fold location lets its path go (recorded in m_isPathSetToNull); the framework applies.
    int on_apply() override;
    void on_panic(void* callbackData, const UIFW_notification* notification) override;
    // The builder's preview, only while the rules pass.
    void preview_body(int* count, tag_t** bodies) override;
    void set_default_configuration() override;
    void set_data_from_customer_default() override;

private:
    void implement_init(void* initObject);
    // Stock picks: no stock transition, no segment of a stock without segments or one the host
    // cannot place on, and not the object the builder's stock selection already holds.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);

    // The edit set-up at the end of init.
    void SetUpEdit();
    // The steps of update for a changed stock pick; false when the update ends there.
    bool TakeStockPick(OM::UpdateResult& result);
    void SetPreviewOn(bool on);
    double Tolerance() const;
    // The stock's thickness in its part; 0 without stock or part.
    double StockThickness(tag_t stock) const;
    // Whether "Fold and Bend Angles" shows a fold type of the view whose rotation is 90.
    bool IsSquareFoldTypeChosen();
    // The fold location's builder value as a percentage of its path (the block's value without a
    // builder).
    double LocationPercentage();
    // The selected object of the builder's stock selection, null when none.
    tag_t SelectedStockObject();
};

} // namespace Velt::RoutingUI
