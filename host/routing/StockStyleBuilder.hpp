// The stock-style builder: changes the display style (0 Centerline, 1 Simple Solid, 2 Detailed
// Solid) of the stocks it holds. Made by the route manager (CreateStockStyleBuilder) and committed
// through "Builder".
//
// The dialog's child blocks are built from it (UI::FW::ISubBuilders): "m_routeSelectionStock" from
// its stock selection, every other block from the builder itself, which shows them its style as
// "enumStockStyle" (UI::FW::IBoundValues).
#pragma once

#include "base/RoutingErrorCodes.hpp"
#include "base/Types.hpp"
#include "journal/Builder.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/SubBuilders.hpp"
#include "ui/blocks/Widget.hpp"

#include <vector>

namespace Velt::Routing {

class StockStyleBuilder : public JAX_BUILDER, public UI::FW::ISubBuilders, public UI::FW::IBoundValues {
public:
    // A builder of the part whose stock selection starts with the objects (stocks, or segments
    // standing for the stocks on them); the style starts as Simple Solid.
    StockStyleBuilder(tag_t part, const std::vector<tag_t>& objects);
    ~StockStyleBuilder() override;
    const char* BuilderClassName() const override { return "StockStyleBuilder"; }

    RouteObjectCollectorBuilder* GetStockSelection() const;
    int GetStyle() const { return m_style; }
    // The stocks a commit restyles: each selected stock, and every stock on a selected segment,
    // each once in selection order.
    std::vector<tag_t> GetStocks() const;

    JAX_BUILDER* AskSubBuilder(const char* attribute) override;
    bool AskBoundValue(const char* name, UI::FW::PropertyValue* value) const override;
    // Takes only a style 0, 1 or 2.
    bool SetBoundValue(const char* name, const UI::FW::PropertyValue& value) override;

protected:
    // Gives every stock the style, all or none, recorded for undo. Refuses, changing nothing,
    // with ROUTE_ERR_NO_STOCK_TO_STYLE when it holds no stock, Geom::BadObjectCode for a selected
    // object that is gone or is neither stock nor segment, and ROUTE_ERR_NO_CROSS_SECTION_FOR_STYLE
    // when a stock cannot be shown in a solid style: its stock data draw no cross section for it
    // (a non-circular overstock is drawn from its own section and always can).
    int DoCommit(tag_t* result) override;

private:
    tag_t m_part;
    tag_t m_selection = NULL_TAG;
    int m_style = 1;
};

// Whether the stock can be shown in the style: Centerline always; a solid style when the stock
// is a non-circular overstock or its stock data draw a cross section for that style.
bool CanShowStockInStyle(tag_t stock, int style);

} // namespace Velt::Routing
