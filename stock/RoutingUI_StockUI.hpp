// "Stock": the user picks routing segments and chooses a stock part (a library cross section swept
// along the segments), its display style, whether stock already on the segments goes, flip,
// profile at the path end, rotation about the path and the anchor its section is placed by; the
// framework commits the stock builder at OK and Apply. Opened with a stock as init object (the
// stock browser, the part-library drop of a stock item just laid), it edits that stock and shows
// its values. A picked stock body stands for the segments of its stock.
//
// The file also holds the stock-part checks and the enumeration text the stock dialogs share.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_PathStockPreference.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"
#include "RoutingUI_Utilities.hpp"

#include "base/UString.hpp"
#include "library/Characteristics.hpp"
#include "ui/blocks/DimensionBlocks.hpp"

namespace Velt {
class UICOMP_enum;
} // namespace Velt

namespace Velt::Routing {
class StockBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// The text of the block's currently selected option: its option at the index of its current
// value, empty when that value names no option.
UString GetSelectedEnumText(UICOMP_enum* enumBlock);

// Checks of a stock part, given by its characteristics (empty: no part chosen).
// A part that can be laid as stock: one is chosen, and it is neither overstock nor filler.
bool IsAssignableStockPart(const Routing::CharxMap& charx);
// An assignable part that can be shown in the style: centerline always, a solid style when the
// part's stock data draw a cross section for it.
bool HasCrossSectionForStyle(const Routing::CharxMap& charx, int style);
// An assignable part whose stock data draw at least one cross section.
bool HasStockCrossSections(const Routing::CharxMap& charx);

#define VOXA_ATTRIBUTES_StockUI(A, V)                                                                        \
    A(ChildBlock<UICOMP_group>, m_routingSelectionGroup, RoutingSelectionGroup, 0x80000000)                  \
    A(ChildBlock<RouteObjectCollector>, m_segmentCollector, SegmentCollector, 0x80000001)                    \
    A(ChildBlock<PathStockPreference>, m_stockSettings, StockSettings, 0x80000002)                           \
    A(ChildBlock<UICOMP_group>, m_orientationGroup, OrientationGroup, 0x80000003)                            \
    A(ChildBlock<UICOMP_toggle>, m_flipStock, FlipStock, 0x80000004)                                         \
    A(ChildBlock<UICOMP_toggle>, m_swapProfile, SwapProfile, 0x80000005)                                     \
    A(ChildBlock<UICOMP_angular_dim>, m_rotationValue, RotationValue, 0x80000006)                            \
    A(ChildBlock<UICOMP_enum>, m_stockAnchorIndex, StockAnchorIndex, 0x80000007)                             \
    A(Text, m_anchorName, AnchorName, 0x80000008)                                                            \
    A(ChildBlock<UICOMP_group>, m_stockStyleGroup, StockStyleGroup, 0x80000009)                              \
    A(ChildBlock<UICOMP_enum>, m_stockStyle, StockStyle, 0x8000000A)                                         \
    A(ChildBlock<UICOMP_toggle>, m_removeExistingStock, RemoveExistingStock, 0x8000000B)                     \
    A(Opaque<>, m_preselObjects, PreselObjects, 0x8000000C)

VOXA_CLASS_ID(StockUI)
class StockUI : public UICOMP {
    VOXA_UI_CLASS(StockUI, UICOMP, "Velt::RoutingUI::StockUI", 0x8000000D, KindUi, VOXA_ATTRIBUTES_StockUI)
public:
    // The options of "Style", which are the host's stock styles.
    enum Style { Centerline = 0, SimpleSolid = 1, DetailedSolid = 2 };

    // The style set last by any Stock dialog of this process (0 before the first): a style the
    // chosen part cannot show falls back to it.
    static int LastAcceptedStockStyle();

    // --- Own operations, in the class's slot order ------------------------------------------
    // Remembers the style as the last accepted one, shows it and reports "Style" changed with the
    // event.
    virtual void SetStockStyle(int style, int event);
    // Editing: style (Centerline when the part cannot show the stock's), flip, profile, rotation
    // and anchor from the edited stock.
    virtual void LoadFromEditedStock();
    // New stock: the style the application, the component mode, the builder's style and the
    // preference allow for the chosen part.
    virtual void SetDefaultStockStyle();
    // "<None>" and the chosen part's anchors, the named one selected ("" or no match: "<None>").
    // Anchors without a name are named "UNNAMED_ANCHOR_<n>" in the model, counted among
    // themselves in the host's order, so that the next opening lists them alike.
    virtual void LoadAnchors(const UString& anchorName);
    // The rotation handle at the start of the longest picked segment; none without a segment.
    virtual void UpdateRotationHandle();
    // The attached builder as a stock builder; null when it is of another type.
    virtual Routing::StockBuilder* GetRoutingBuilder();

    // The preselected objects (a set of tags, emptied once init has copied it); logged for undo.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    // The anchor name and style of the host's stock preferences.
    void set_data_from_customer_default() override;
    void dialog_post_constructor() override;
    // Replaces picked stock bodies by their stock's segments, corrects a style the chosen part
    // cannot show (with its error), keeps a typed rotation within a turn and the anchor in the builder.
    OM::UpdateResult update() override;
    // The builder's own validity check answers 0.
    bool okay() override;
    // No stock part chosen, or an overstock or filler part: an error box, answer 1, nothing
    // applied. Otherwise the framework's apply.
    int on_apply() override;
    int on_cancel() override;
    void reactivate() override;
    // The stock bodies along the picked segments; none (and the preview deleted) in "Centerline"
    // or while okay is false.
    void preview_body(int* count, tag_t** bodies) override;
    // The top-level items of the layout: the segments group, the stock settings, the settings group and the
    // orientation group.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

private:
    void implement_init(void* initObject);
    // Segment picks: segments of the work part that are no eccentric line segments, or bodies of
    // a stock that is no overstock.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // "AnchorName": the builder's anchor name, which the framework keeps and hands back.
    void implement_ask_properties(UI::FW::PropertyList& properties);
    void implement_set_property(const UI::FW::Property& property);
    // However the dialog ends (OK included), neither the stock highlighted at the start nor the one
    // edited now stays highlighted.
    void implement_destroy();
    // The chosen stock part's characteristics (empty: none chosen).
    Routing::CharxMap ChosenStock();
    // The anchor name through "Routing.StockBuilder" and the anchor index into the builder.
    void SelectAnchor(int index);
    // The stock part's refusal of the builder's style, with its correction.
    void CorrectStyleForChosenPart(const Routing::CharxMap& charx);
    bool IsApplication84OrComponentMode();

    // The children whose changes the running updates handle (a style set while a stock part is
    // handled comes back into update at once).
    ChildrenInHand m_childrenInHand;
    // The stock dialog_post_constructor highlighted (the null tag when creating).
    tag_t m_highlightedAtStart = NULL_TAG;
    // The anchor name came from the framework's memory of the last OK: the customer default, which
    // the framework writes after it, does not replace it.
    bool m_anchorNameKept = false;
};

} // namespace Velt::RoutingUI
