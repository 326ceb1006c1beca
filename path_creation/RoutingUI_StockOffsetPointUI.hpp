// "Stock Offset Point": creates a stock offset point, or edits one, outside of path creation. The
// user selects a point or route control point; its stock-offset definition, as the builder reads
// it, is loaded into the point component, and the builder is told which point the component then
// defines. OK and Apply are the framework's; OK is refused while the builder is not ready.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_IPathCreationFilter.hpp"
#include "RoutingUI_StockOffsetPointComp.hpp"
#include "routing/StockOffsetPointBuilder.hpp"
#include "ui/blocks/Blocks.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_StockOffsetPointUI(A, V)                                                             \
    A(ChildBlock<UICOMP_selection>, m_pointSelection, PointSelection, 0x80000013)                            \
    A(ChildBlock<StockOffsetPointComp>, m_pointTool, PointTool, 0x80000014)

VOXA_CLASS_ID(StockOffsetPointUI)
class StockOffsetPointUI : public UICOMP, public IPathCreationFilter {
    VOXA_UI_CLASS(StockOffsetPointUI, UICOMP, "Velt::RoutingUI::StockOffsetPointUI", 0x80000017, KindUi,
                  VOXA_ATTRIBUTES_StockOffsetPointUI)
public:
    // The point settings can be used exactly while one object is selected.
    virtual void ValidateSensitivity();
    virtual Routing::StockOffsetPointBuilder* GetRoutingBuilder();

    void set_default_configuration() override;
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    // Only while the builder holds a point it can commit.
    bool okay() override;
    UICOMP* ask_default_focus() override;

private:
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // Reads the builder's definition of the selected object into the point component.
    void LoadDefinition();
    int SelectedCount() const;
};

} // namespace Velt::RoutingUI
