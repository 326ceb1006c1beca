// "Filler Stock": the user picks routing segments and chooses a filler stock; OK and Apply leave
// the framework to commit the filler-stock builder, which lays the filler along the segments
// (first taking away the filler already there when "Remove Existing Filler Stock" is ticked).
// Opened with a filler stock as init object (the part-library drop, the stock browser), it edits
// that filler stock and ignores any preselection.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_PathStockPreference.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"

#include "library/Characteristics.hpp"

namespace Velt::Routing {
class FillerStockBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_FillerStockUI(A, V)                                                                  \
    A(ChildBlock<RouteObjectCollector>, m_routeSelection, RouteSelection, 0x80000000)                        \
    A(ChildBlock<PathStockPreference>, m_stockSettings, StockSettings, 0x80000001)                           \
    A(ChildBlock<UICOMP_group>, m_settingsGroup, SettingsGroup, 0x80000002)                                  \
    A(ChildBlock<UICOMP_toggle>, m_removeExistingStock, RemoveExistingStock, 0x80000003)                     \
    A(Opaque<>, m_preselObjects, PreselObjects, 0x80000004)

VOXA_CLASS_ID(FillerStockUI)
class FillerStockUI : public UICOMP {
    VOXA_UI_CLASS(FillerStockUI, UICOMP, "Velt::RoutingUI::FillerStockUI", 0x80000005, KindUi,
                  VOXA_ATTRIBUTES_FillerStockUI)
public:
    // The attached builder as a filler-stock builder; null when it is of another type.
    virtual Routing::FillerStockBuilder* GetRoutingBuilder();

    // The preselected objects (a set of tags, emptied once init has copied it); logged for undo.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    // Highlights the filler stock being edited.
    void dialog_post_constructor() override;
    // A chosen stock that is not filler is reported with error 1525001 and stays chosen.
    OM::UpdateResult update() override;
    // A filler stock is chosen and at least one segment picked.
    bool okay() override;
    int on_cancel() override;
    // The top-level items of the layout: the segment selection (a group of its own), the stock settings
    // and the settings group.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

private:
    void implement_init(void* initObject);
    // Segment picks: only routing segments of the work part.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // However the dialog ends (OK included), the edited filler stock is no longer highlighted.
    void implement_destroy();
    // The chosen stock's characteristics.
    Routing::CharxMap ChosenStock();
};

} // namespace Velt::RoutingUI
