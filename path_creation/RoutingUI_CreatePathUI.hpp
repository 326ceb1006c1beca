// "Create Linear Path": lays out a routing path of straight segments point by point. The dialog
// holds no geometry: one linear path builder, shared with its four blocks, receives every point,
// setting and stock choice, and the framework's apply commits it.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_ElbowSnapPreference.hpp"
#include "RoutingUI_LinearPathSettings.hpp"
#include "RoutingUI_PathPointSelector.hpp"
#include "RoutingUI_PathStockPreference.hpp"

namespace Velt::Routing {
class LinearPathBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_CreatePathUI(A, V)                                                                   \
    A(ChildBlock<PathPointSelector>, m_pointSelector, PointSelector, 0x80000000)                             \
    A(ChildBlock<ElbowSnapPreference>, m_snapPreference, SnapPreference, 0x80000001)                         \
    A(ChildBlock<PathStockPreference>, m_stockPreference, StockPreference, 0x80000002)                       \
    A(ChildBlock<LinearPathSettings>, m_pathPreference, PathPreference, 0x80000003)

VOXA_CLASS_ID(CreatePathUI)
class CreatePathUI : public UICOMP {
    VOXA_UI_CLASS(CreatePathUI, UICOMP, "Velt::RoutingUI::CreatePathUI", VOXA_TAG(0x80000029, 0x80000019),
                  KindUi, VOXA_ATTRIBUTES_CreatePathUI)
public:
    // The attached builder; null before init attached one.
    virtual Routing::LinearPathBuilder* GetPathBuilder();
    // Whether the path has reached the state in which the stock block must learn its start.
    virtual bool DoSetStartObject();

    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    OM::UpdateResult update() override;
    // OK and Apply only while the builder can commit.
    bool okay() override;
    int on_cancel() override;
    void on_panic(void* callbackData, const UIFW_notification* notification) override;
    // "Z" (type 1) takes back the last placed point.
    void ask_accelerator(int* count, char*** names, int** types) override;
    void on_accelerator(const char* name, int type) override;
    void reactivate() override;

private:
    void implement_init(void* initObject);
};

} // namespace Velt::RoutingUI
