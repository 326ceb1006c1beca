// The stock-browser builder: the stocks of the work part a user may browse and edit, the list of
// them the browser shows after its filters, and their removal. Made by the route manager
// (CreateStockBrowserBuilder); it commits nothing ("Builder" Commit has nothing to do): its removal
// is an operation of its own ("Routing.StockBrowserBuilder" RemoveStocks).
//
// Also the stock queries the browser asks: which stocks are fillers, the stock of a body, the
// overstock part type of a laid overstock, the fitting overstock's part, the stock's bodies and
// name, and the host's stock services of the browser's Edit actions.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "journal/Builder.hpp"
#include "journal/JAM.hpp"

#include <vector>

namespace Velt::Routing {

class StockBrowserBuilder : public JAX_BUILDER {
public:
    explicit StockBrowserBuilder(tag_t part);
    const char* BuilderClassName() const override { return "StockBrowserBuilder"; }

    // The stocks of the work part a user may edit, in tag order, as an SM_alloc array the caller
    // frees (null when none): every stock laid in it (overstock, filler and the rest; never a
    // temporary overstock a builder shows while it works), without the space reservations unless
    // includeSpaceReservations, and with the fitting overstocks of its components when
    // includeFittingOverstocks. The browser asks with both flags true, and both false to replace
    // stock (a space reservation or a fitting overstock is not replaced by another stock part).
    static void GetEditableStocksFromWorkPart(bool includeFittingOverstocks, bool includeSpaceReservations,
                                              int* count, tag_t** stocks);

    // The list of the stocks the browser shows. Its length first: a new length keeps the entries
    // below it and clears those added. An entry's index must be below the length (else the
    // object model's index-out-of-range error).
    void SetLengthOfFilteredStockTagList(int length);
    void SetFilteredStockTagList(int index, tag_t stock);
    int GetLengthOfFilteredStockTagList() const { return static_cast<int>(m_filtered.size()); }
    tag_t GetFilteredStockTagList(int index) const;
    const std::vector<tag_t>& FilteredStocks() const { return m_filtered; }
    void SetFilteredStocks(std::vector<tag_t> stocks) { m_filtered = std::move(stocks); }
    tag_t Part() const { return m_part; }

private:
    tag_t m_part;
    std::vector<tag_t> m_filtered;
};

class StockBrowserBuilderInterface : public JAM::JournalledInterface {
public:
    StockBrowserBuilderInterface() : JAM::JournalledInterface("Routing.StockBrowserBuilder") {}
    // Replaces the filtered list with the count stocks; 1 for a null builder or a negative count.
    int SetFilteredStocks(StockBrowserBuilder* builder, int count, const tag_t* stocks);
    // The filtered list as an SM_alloc array the caller frees (null when empty); 1 for a null
    // builder or output.
    int GetFilteredStocks(StockBrowserBuilder* builder, int* count, tag_t** stocks);
    // Deletes the stocks from the model under a visible undo mark "Remove Stock" (each with its
    // bodies and ports, as a deletion of routing objects does) and takes them out of the filtered
    // list; tags of no stock are passed over. No stocks at all remove nothing and answer 0; when
    // none of the tags given is a stock or fitting overstock, nothing is deleted and
    // Geom::BadObjectCode answered.
    int RemoveStocks(StockBrowserBuilder* builder, int count, const tag_t* stocks);
};

// The browsable stock: a laid stock of any kind or a fitting overstock.
bool IsBrowsableStock(tag_t object);

namespace FittingOverstockUtils {
bool IsFittingOverstock(tag_t object);
// The component a fitting overstock is laid over (its associated part occurrence), or null.
tag_t AskFittingOverstockAssocPartOcc(tag_t fittingOverstock);
} // namespace FittingOverstockUtils

namespace CommonStockUtils {
// The bodies of a stock or fitting overstock; none for another tag.
void AskStockBodies(tag_t stock, std::vector<tag_t>& bodies);
// Names the stock (or fitting overstock) as the browser lists it from then on (AskStockName);
// recorded for undo while a mark is live. An empty name takes the given name away. Raises
// Geom::BadObjectCode for a tag of neither.
void SetStockName(tag_t stock, const UString& name);
} // namespace CommonStockUtils

} // namespace Velt::Routing

extern "C" {
bool ROUTE_is_filler(tag_t stock);
// The stock a stock body belongs to, or null.
tag_t ROUTE_stock_body_ask_stock(tag_t body);
// The overstock part type of a laid overstock, from the characteristics of the stock data it was
// laid from (ROUTE_AskOverstockPartType: 0 plain, 1 wrapped, 2 sleeve, 3 profiled; 0 when its data
// name none); -1 for a tag that is no overstock.
int ROUTE_ask_overstock_type(tag_t overstock);
// Names each stock's slave component (Routing::GetSlaveComponent) after the stock
// (CommonStockUtils::AskStockName); stocks without one are passed over. Answers 0, or 1 for a
// null array with a positive count.
int ROUTE_stock_rename_components(int count, const tag_t* stocks);
// Starts the host's own Replace Stock command on the stocks (the stand-in records the request);
// answers 0, or 1 for a null array with a positive count.
int UI_ROUTE_replace_stock(int count, const tag_t* stocks);
// Removes the stock data of the part that no stock of it is laid from. The stand-in keeps stock
// data with their part files, not in the parts that use them, so a part holds none to remove:
// the call is recorded. Answers 0.
int ROUTE_remove_unused_stock_data(tag_t part);
}
