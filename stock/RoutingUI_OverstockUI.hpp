// "Overstock": lays a covering stock (tape, sleeve, wrapping) over routing segments that already
// carry stock. The user picks segments, chooses the overstock part in the stock block, chooses how
// it is applied along the picked path (over the entire segments, as pieces at an interval,
// between two points, or as one piece of a length at a point), sets wrapping, orientation and an
// anchor, and ticks which existing stocks the new overstock lies over. The dialog drives one
// overstock builder made by the route manager; OK and Apply validate the values and leave the
// commit to the framework. Opened with an overstock as init object in the framework's edit mode,
// it loads that overstock for editing.
//
// The frame (set-up, selection, the dispatch of changes, method layout, anchors, OK, Apply,
// Cancel), wrapping, orientation, the coverable-stocks tree and editing live in
// RoutingUI_OverstockUI.cpp and RoutingUI_OverstockUI_Wrapping.cpp; the interval, point-to-point
// and point-and-length values with their handles in RoutingUI_OverstockUI_Intervals.cpp.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_PathStockPreference.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"
#include "RoutingUI_RoutingPointHandle.hpp"
#include "RoutingUI_Utilities.hpp"

#include <vector>

class ROUTE_EASYTL_app;

namespace Velt::Routing {
class OverstockBuilder;
class OverstockBuilderInterface;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// The three handle distances are the first data members but take the numbers 22 to 24 of the
// schema; m_stocks has no setters of its own: the listed-stock operations below grow, fill and
// empty it through the object model's array operations.
#define VOXA_ATTRIBUTES_OverstockUI(A, V)                                                                    \
    A(Real, m_startHandleDistance, StartHandleDistance, 0x80000016)                                          \
    A(Real, m_middleHandleDistance, MiddleHandleDistance, 0x80000017)                                        \
    A(Real, m_endHandleDistance, EndHandleDistance, 0x80000018)                                              \
    A(ChildBlock<RouteObjectCollector>, m_segmentCollector, SegmentCollector, 0x80000000)                    \
    A(ChildBlock<PathStockPreference>, m_stockSettings, StockSettings, 0x80000001)                           \
    A(ChildBlock<UICOMP_group>, m_applicationMethodGroup, ApplicationMethodGroup, 0x80000002)                \
    A(ChildBlock<UICOMP_enum>, m_applicationMethod, ApplicationMethod, 0x80000003)                           \
    A(ChildBlock<UICOMP_on_path_dim>, m_startOffset, StartOffsetBlock, 0x80000004)                           \
    A(ChildBlock<UICOMP_toggle>, m_startOffsetLock, StartOffsetLock, 0x80000005)                             \
    A(ChildBlock<UICOMP_on_path_dim>, m_endOffset, EndOffsetBlock, 0x80000006)                               \
    A(ChildBlock<UICOMP_toggle>, m_endOffsetLock, EndOffsetLock, 0x80000007)                                 \
    A(ChildBlock<UICOMP_linear_dim>, m_distance, DistanceBlock, 0x80000008)                                  \
    A(ChildBlock<UICOMP_toggle>, m_distanceLock, DistanceLock, 0x80000009)                                   \
    A(ChildBlock<UICOMP_linear_dim>, m_gap, GapBlock, 0x8000000A)                                            \
    A(ChildBlock<UICOMP_toggle>, m_gapLock, GapLock, 0x8000000B)                                             \
    A(ChildBlock<UICOMP_linear_dim>, m_intervalPieceLength, IntervalPieceLengthBlock, 0x8000000C)            \
    A(ChildBlock<UICOMP_toggle>, m_pieceLengthLock, PieceLengthLock, 0x8000000D)                             \
    A(ChildBlock<UICOMP_expression>, m_numberOfPieces, NumberOfPiecesBlock, 0x8000000E)                      \
    A(ChildBlock<UICOMP_toggle>, m_numberOfPiecesLock, NumberOfPiecesLock, 0x8000000F)                       \
    A(ChildBlock<UICOMP_on_path_dim>, m_startPoint, StartPointBlock, 0x80000010)                             \
    A(ChildBlock<UICOMP_on_path_dim>, m_endPoint, EndPointBlock, 0x80000011)                                 \
    A(ChildBlock<UICOMP_on_path_dim>, m_definingPoint, DefiningPointBlock, 0x80000012)                       \
    A(ChildBlock<UICOMP_enum>, m_pointDefines, PointDefines, 0x80000013)                                     \
    A(ChildBlock<RoutingPointHandle>, m_startPLHandle, StartPLHandle, 0x80000014)                            \
    A(ChildBlock<RoutingPointHandle>, m_endPLHandle, EndPLHandle, 0x80000015)                                \
    A(ChildBlock<UICOMP_linear_dim>, m_pieceLength, PieceLengthBlock, 0x80000019)                            \
    A(ChildBlock<UICOMP_direction>, m_switchStartEnd, SwitchStartEnd, 0x8000001A)                            \
    A(ChildBlock<UICOMP_group>, m_wrappingSettingsGroup, WrappingSettingsGroup, 0x8000001B)                  \
    A(ChildBlock<UICOMP_enum>, m_wrapMethod, WrapMethod, 0x8000001C)                                         \
    A(ChildBlock<UICOMP_expression>, m_overlapPercentage, OverlapPercentageBlock, 0x8000001D)                \
    A(ChildBlock<UICOMP_expression>, m_numberOfWraps, NumberOfWrapsBlock, 0x8000001E)                        \
    A(ChildBlock<UICOMP_linear_dim>, m_gapDistance, GapDistanceBlock, 0x8000001F)                            \
    A(ChildBlock<UICOMP_group>, m_orientationGroup, OrientationGroup, 0x80000020)                            \
    A(ChildBlock<UICOMP_toggle>, m_flipStock, FlipStock, 0x80000021)                                         \
    A(ChildBlock<UICOMP_toggle>, m_swapProfile, SwapProfile, 0x80000022)                                     \
    A(ChildBlock<UICOMP_angular_dim>, m_rotationValue, RotationValue, 0x80000023)                            \
    A(ChildBlock<UICOMP_enum>, m_stockAnchorIndex, StockAnchorIndex, 0x80000024)                             \
    A(ChildBlock<UICOMP_group>, m_coverableStocksGroup, CoverableStocksGroup, 0x80000025)                    \
    A(ChildBlock<UICOMP_tree_control>, m_coverableStock, CoverableStock, 0x80000026)                         \
    A(Opaque<ROUTE_EASYTL_app>, m_treeApp, TreeAppValue, 0x80000027)                                         \
    V(ModelTagArray, m_stocks, Stocks, StockAt, 0x80000028, WithoutSetters)                                  \
    A(Opaque<>, m_preselObjects, PreselObjects, 0x80000029)

VOXA_CLASS_ID(OverstockUI)
class OverstockUI : public UICOMP {
    VOXA_UI_CLASS(OverstockUI, UICOMP, "Velt::RoutingUI::OverstockUI", 0x8000002C, KindUi,
                  VOXA_ATTRIBUTES_OverstockUI)
public:
    // The journalled interface every part of the dialog drives its builder through.
    static Routing::OverstockBuilderInterface* OverstockJournal();

    // "Method": the option index is the builder's method and what the host stores on an applied
    // overstock.
    enum Method { EntireSegments = 0, Interval = 1, PointToPoint = 2, PointAndLength = 3 };
    // "Point Defines": where the defining point lies on the piece.
    enum PointDefinesChoice { DefinesStart = 0, DefinesMiddle = 1, DefinesEnd = 2 };
    // "Wrap Type" options (the host stores 1, 0 and 2 for them).
    enum WrapType { OverlapSpiral = 0, Spot = 1, StripedSpiral = 2 };

    // Values last accepted in any Overstock dialog of this process: a refused entry falls back to
    // them, and the next dialog, on whatever path, starts its fallbacks from them.
    struct RememberedValues {
        double startOffset = 0;
        double endOffset = 0;
        double distance = 0;
        double gap = 0;
        double intervalPieceLength = 0;
        double numberOfPieces = 1;
        double startPoint = 0;
        double endPoint = 0;
        double definingPoint = 0;
        double pieceLength = 0;
        int wrapType = OverlapSpiral;
        double overlapPercentage = 50;
        double numberOfWraps = 2;
        double gapDistance = 1;
    };
    // Defined with the interval operations.
    static RememberedValues s_remembered;

    // --- Own operations, in the class's slot order ------------------------------------------
    // The interval, point-to-point and point-and-length operations are defined in
    // RoutingUI_OverstockUI_Intervals.cpp; every setter there takes (value, framework event code)
    // and ends by writing its block with that code, a value its check refuses replaced by the
    // remembered one.
    // The attached builder as an overstock builder; null when it is of another type.
    virtual Routing::OverstockBuilder* GetRoutingBuilder();
    // Edit mode: fills every field from the edited overstock and its segment set.
    virtual void LoadExistingOverstock();
    // Preselected segments and stocks become the selection and the covered stocks; an
    // overstock brings its segment set's segments and every stock coverable by that set.
    virtual void ProcessPreselectedObjects(int count, const tag_t* objects);
    // Rebuilds the builder's paths from the selection and fits the values to the new path.
    virtual void OnSegmentsChanged();
    // Shows the fields of the builder's method.
    virtual void ApplyMethodLayout();
    virtual void OnPointDefinesChanged();
    virtual void OnWrapTypeChanged();
    virtual void ShowEntireSegmentsFields();
    virtual void ShowIntervalFields();
    virtual void ShowPointToPointFields();
    virtual void ShowPointAndLengthFields();
    // Checks a move of the start or end point (the moved block) against the other point.
    virtual void ValidatePointToPoint(UICOMP* block, int event);
    virtual void OnPieceHandleMoved(RoutingPointHandle* handle, int event);
    // Solves with value index (0 start offset ... 5 number of pieces) held; reports a failure
    // with ROUTE_ERR_INTERVAL_NOT_SOLVED.
    virtual void ApplyIntervalValue(int index, double value);
    // Whether the host's interval solver accepted the six values with that one held; all six
    // are written again either way.
    virtual bool SolveIntervalValues(int index, double value);
    // A spot wrap of a wrapped overstock part takes its piece length from the part's width;
    // whether that fixed the piece length (methods "Interval" and "Point and Length").
    virtual bool ApplySpotPieceLength();
    virtual void OnDirectionSwitched();
    // The start/end arrow at the start of the first path (its end while the direction is
    // reversed); nothing for "Entire Segments" or without a path.
    virtual void PlaceDirectionHandle();
    // The first valid interval values for the current path.
    virtual void ResetIntervalValues();
    // The current method's on-path dimensions measure along the builder's path object.
    virtual void AttachDimensionsToPath();
    // A path is defined and an overstock part is chosen.
    virtual bool HasOverstockSpecified();
    virtual void UpdateSensitivity();
    // One path: every method available; more: "Entire Segments" only.
    virtual void UpdateMethodOptions();
    virtual void AskDefiningPointLimits(int handle, double* lower, double* upper);
    virtual void ClampPieceLengthToPath();
    virtual void ResetInvalidEndPoints();
    virtual void PlacePieceHandles();
    // Rebuilds the tree of coverable stocks, keeping the ticks of stocks that stay listed.
    virtual void RefreshCoverableStocks();
    virtual void SetStartOffset(double value, int event);
    virtual void SetStartOffsetValue(double value, int event);
    virtual void SetEndOffset(double value, int event);
    virtual void SetEndOffsetValue(double value, int event);
    virtual void SetDistance(double value, int event);
    virtual void SetGap(double value, int event);
    virtual void SetIntervalPieceLength(double value, int event);
    virtual void SetNumberOfPieces(double value, int event);
    virtual void SetStartPoint(double value, int event);
    virtual void SetStartPointValue(double value, int event);
    virtual void SetEndPoint(double value, int event);
    virtual void SetEndPointValue(double value, int event);
    virtual void SetDefiningPoint(double value, int event);
    virtual void SetDefiningPointValue(double value, int event);
    virtual void SetPieceLength(double value, int event);
    // Range-checked wrap values; a refused value is replaced by the remembered one.
    virtual void SetOverlapPercentage(double value, int event);
    virtual void SetNumberOfWraps(double value, int event);
    virtual void SetGapDistance(double value, int event);
    virtual void SetDimensionLocationOption(UICOMP_on_path_dim* dimension, int option);
    // "<None>" and the chosen part's anchors; an empty name selects the preferred anchor.
    // Anchors without a name are named "UNNAMED_ANCHOR_<n>" in the model.
    virtual void FillAnchorList(const UString& anchorName);
    virtual void PlaceRotationHandle();
    virtual ROUTE_EASYTL_app* GetTreeApp();
    // Logged for undo.
    virtual void SetTreeApp(ROUTE_EASYTL_app* treeApp);
    // The stocks the tree lists, in a new SM_alloc array the caller frees (0 and null: none).
    virtual void AskListedStocks(int* count, tag_t** stocks);
    // Null tags are ignored; a stock is listed once.
    virtual void AddListedStock(tag_t stock);
    virtual void RemoveListedStock(tag_t stock);
    virtual void ClearListedStocks();
    // The first index of the stock; -1 and false when it is not listed or null.
    virtual bool FindListedStock(tag_t stock, int* index);
    virtual void OnPieceLengthAccepted();

    // --- Interval, point-to-point and point-and-length helpers (RoutingUI_OverstockUI_Intervals.cpp)
    // BEGIN interval operations
    // A lock toggle's title and icon follow its state.
    void UpdateLockToggle(UICOMP_toggle* toggle);
    void SyncThroughPoint(UICOMP_on_path_dim* dimension);
    void FitIntervalToPath();
    // The six interval values as the solver takes them (start and end offset from the builder,
    // the others from their blocks), their lower limits and the lock states.
    void GatherIntervalValues(double values[6], double limits[6], bool locks[6]);
    // The dialog's update for a change of an interval, point-to-point or point-and-length block,
    // "Point Defines", a lock toggle or a piece handle: false when none of them changed.
    bool UpdateIntervalChild();
    // A typed point-and-length piece length: refused below the minimum width and beyond what
    // fits on the path around the defining point.
    void OnPieceLengthTyped();
    // END interval operations

    // --- Framework operations --------------------------------------------------------------
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    // Both secondary groups start collapsed.
    void set_data_from_customer_default() override;
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    // Unavailable until the dialog is set up, while the builder is invalid, and in "Point to
    // Point" while the points are closer than the overstock's minimum width.
    bool okay() override;
    // Refuses (1, nothing committed) with an error box titled "Overstock" naming what is wrong.
    int on_apply() override;
    // Leaves no covered stock highlighted.
    int on_cancel() override;
    void reactivate() override;
    // The top-level items of the layout: the segment selection, the stock settings, then the application
    // method, wrapping settings, orientation and coverable stocks groups (the two piece handles are
    // graphics only and take no place in it).
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

    // --- Coverable stocks and qualification (RoutingUI_OverstockUI_Wrapping.cpp) ----------
    // The tree's check callback: a ticked stock (event 5) is covered and highlighted, an
    // unticked one (6) no longer.
    static void OnCoverableStockChecked(tag_t stock, int event, void* dialog);
    // Whether the picked parts qualify for the overstock: ticked stocks agree in their cover
    // property with each other and with the listed ones, and the path follows curves or carries
    // stock throughout.
    bool IsSelectionQualified();
    // The stock's cover property; mixed when its cross sections disagree (the answer is then
    // false). Raises for a null stock or one without valid stock data or cross sections.
    bool AskStockCoverFlag(tag_t stock, bool* mixed);
    // The common cover property of the stocks; false when one is mixed or they disagree.
    bool AskCoveredStocksCoverFlag(const std::vector<tag_t>& stocks, bool* flag);
    bool AllSegmentsHaveStock(const std::vector<tag_t>& segments);
    bool OverstockIsOrCoversStock(tag_t overstock, tag_t stock);
    // The curves that the piggy-back segments among the segments follow.
    void CollectFollowedCurves(const std::vector<tag_t>& segments, std::vector<tag_t>* curves);

protected:
    // The path length L, the overstock's minimum width W and the host's length tolerance,
    // read afresh at each use.
    double PathLength();
    double MinimumWidth();
    double LengthTolerance();
    // Whether the command edits an existing overstock.
    bool IsEditing();
    // The stock block's characteristics and whether they name an overstock part.
    bool ChosenPartIsOverstock();

private:
    void implement_init(void* initObject);
    // Shows the members of "Application Method" that the method uses and hides the others.
    void ShowMethodFields(int method);
    // The dialog's update for a change of a wrap value, "Profile at Path End" or "Rotation":
    // false when none of them changed.
    bool UpdateWrapValue();
    // Fills the tree with the stocks the builder's temporary overstocks could cover.
    void FillCoverableStocks(const std::vector<tag_t>& previouslyListed);
    // Ticks and highlights the covered stocks the tree lists; the others are no longer covered.
    void ReconcileCoveredStocks();
    // One listed stock written at an index below the length, logged for undo first.
    void WriteListedStock(int index, tag_t stock);
    ChildrenInHand m_childrenInHand;
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // The framework's cascade_destroy: however the dialog ends (an error included), no covered
    // stock stays highlighted.
    void implement_destroy();

    // OK and Apply stay unavailable until dialog_post_constructor has finished; one flag for
    // the process, as the framework runs one Overstock command at a time.
    static inline bool s_setUpDone = false;
};

} // namespace Velt::RoutingUI
