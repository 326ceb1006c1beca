// "Pin 1 ID Color": the user picks faces of stock bodies and a colour; the framework's apply
// commits the stock-colour builder, which colours the faces. Each body keeps only the face picked
// on it last.
#pragma once

#include "RoutingUI_ClassGlue.hpp"

namespace Velt::Routing {
class StockColorBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_StockColor(A, V)                                                                     \
    A(ChildBlock<UICOMP_group>, m_selectionGroup, SelectionGroup, 0x80000000)                                \
    A(ChildBlock<UICOMP_face_select>, m_routeStockSelectStockFace, RouteStockSelectStockFace, 0x80000001)    \
    A(ChildBlock<UICOMP_group>, m_colorGroup, ColorGroup, 0x80000002)                                        \
    A(ChildBlock<UI::Comp::ColorPicker>, m_routeStockPickColor, RouteStockPickColor, 0x80000003)

VOXA_CLASS_ID(StockColor)
class StockColor : public UICOMP {
    VOXA_UI_CLASS(StockColor, UICOMP, "Velt::RoutingUI::StockColor", 0x80000004, KindUi,
                  VOXA_ATTRIBUTES_StockColor)
public:
    // Of the picked faces, the first earlier one on the body of the last is taken out: at most one
    // per call.
    virtual void RemoveDuplicateBodyFace();

    // The attached builder as a stock-colour builder; null when it is of another class.
    Routing::StockColorBuilder* GetRoutingBuilder();

    void set_default_configuration() override;
    // 1 after a change of the faces, else 0.
    OM::UpdateResult update() override;
    // The top-level items of the layout: the stock-face group and the colour group.
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

private:
    void implement_init(void* initObject);
    // Picks pass only as the builder's face test lets them.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
};

} // namespace Velt::RoutingUI
