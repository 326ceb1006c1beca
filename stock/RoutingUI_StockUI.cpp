#include "RoutingUI_StockUI.hpp"

#include "base/Base.hpp"
#include "routing/FillerStockBuilder.hpp"
#include "routing/Overstock.hpp"
#include "routing/StockDisplay.hpp"
#include "ui/blocks/ValueBlocks.hpp"

namespace Velt::RoutingUI {

UString GetSelectedEnumText(UICOMP_enum* enumBlock) { return enumBlock->ask_option(enumBlock->ask_value()); }

bool IsAssignableStockPart(const Routing::CharxMap& charx) {
    return !charx.empty() && !ROUTE_IsStockPartOverstock(&charx) && !ROUTE_IsStockPartFiller(&charx);
}

bool HasCrossSectionForStyle(const Routing::CharxMap& charx, int style) {
    if (!IsAssignableStockPart(charx))
        return false;
    tag_t crossSection = NULL_TAG;
    ROUTE_RetrieveStockData(&charx, "", style, &crossSection);
    return style == 0 || crossSection != NULL_TAG;
}

bool HasStockCrossSections(const Routing::CharxMap& charx) {
    if (!IsAssignableStockPart(charx))
        return false;
    const tag_t stockData = ROUTE_RetrieveStockData(&charx, "", 0, nullptr);
    if (stockData == NULL_TAG)
        return false;
    int count = 0;
    tag_t* crossSections = nullptr;
    ES_ROUTE_ask_stock_data_cross(stockData, &count, &crossSections);
    SM_free(crossSections);
    return count > 0;
}

} // namespace Velt::RoutingUI
