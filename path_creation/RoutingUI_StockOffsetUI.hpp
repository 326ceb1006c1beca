// "Stock Offset Points" and "Stock Offset Surface": the next point of the path is a new point at
// the distance of an expression (by default half the path's largest stock diameter) from the
// picked point, along a picked direction or the direction of the surface the point lies on. The
// new point is marked with "STOCK_OFFSET_POINT_METHOD" and added through the block's point tools.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RoutingSimplePointToolComp.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "ui/blocks/Blocks.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_StockOffsetUI(A, V)                                                                  \
    A(Reference<Routing::LinearPathBuilder>, m_createPathHelper, CreatePathHelper, 0x80000013)               \
    A(ChildBlock<RoutingSimplePointToolComp>, m_basePoint, BasePoint, 0x80000014)                            \
    A(ChildBlock<RoutingSimplePointToolComp>, m_surfacePoint, SurfacePoint, 0x80000015)                      \
    A(ChildBlock<UICOMP_vector>, m_offsetDirection, OffsetDirection, 0x80000016)                             \
    A(ChildBlock<UICOMP_string>, m_offsetExpression, OffsetExpression, 0x80000017)                           \
    A(Logical, m_surfaceMode, SurfaceMode, 0x80000018)

VOXA_CLASS_ID(StockOffsetUI)
class StockOffsetUI : public UICOMP, public UI::FW::IValidator {
    VOXA_UI_CLASS(StockOffsetUI, UICOMP, "Velt::RoutingUI::StockOffsetUI", 0x8000002D, KindUi,
                  VOXA_ATTRIBUTES_StockOffsetUI)
public:
    // The builder (may be null), also handed to both point tools.
    virtual void SetHelper(Routing::LinearPathBuilder* builder);
    // Shows the inputs of the current mode; the base point can be picked only once a direction
    // is given and the expression is valid.
    virtual void ValidateSensitivity();
    // Makes the offset point of the current inputs (or takes the picked point as it is) and
    // hands it to the path. True when a point was made or taken.
    virtual bool CreateStockOffsetPoint();

    // Whether the expression text is valid in the work part; an invalid one shows the host's
    // expression error.
    bool Validate(UICOMP* component) override;

    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    OM::UpdateResult update() override;

private:
    void implement_init(void* initObject);
    void implement_focus(bool gained);
    bool CreatePointsModeOffset();
    bool CreateSurfaceModeOffset();
    // Whether the tool's point needs an offset point made from it. A pick the tool has just
    // fixed on the path itself (during its own gesture) is taken back first, unless it is to be
    // used as it is; *handOverNow tells the caller that the tool will not hand the offset point
    // on by itself.
    bool NeedsOffset(RoutingSimplePointToolComp* tool, bool keepAsIs, bool* handOverNow);
    // Makes the offset point, marks it with the method and hands it to the path through the tool.
    void AddOffsetPoint(RoutingSimplePointToolComp* tool, tag_t base, tag_t direction, int method,
                        bool handOverNow);
};

} // namespace Velt::RoutingUI
