/*
 * Lists, filters, names and removes the stocks of a part for a browser, where a stock is either a
 * ROUTE_stock or a FittingOverstock. The builder finds the editable stocks of the work part and
 * keeps a separate filtered list, which the interface functions read, replace and prune after a
 * removal. The utility classes and the C functions at the end answer questions about single stocks
 * by tag. Several entry points first ask the scripted-failure helpers, which can end the call
 * early with an empty answer, a status or a raised error.
 */
#include "routing/StockBrowserBuilder.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "om/OMState.hpp"
#include "part/AssemblyState.hpp"
#include "part/Undo.hpp"
#include "routing/Overstock.hpp"
#include "routing/OverstockState.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"

#include <algorithm>
#include <cstdlib>

namespace Velt::Routing {

namespace {

// Decides whether a stock may be listed. A ROUTE_stock must belong to the part, must not be a
// temporary overstock, and may be a space reservation only on request. FittingOverstock is tested
// separately and needs its own flag, so with both flags off the list holds neither reservations
// nor fitting overstocks.
bool Editable(const OM::Object* object, tag_t part, bool fittingOverstocks, bool spaceReservations) {
    if (const auto* stock = dynamic_cast<const ROUTE_stock*>(object)) {
        if (stock->Part() != part)
            return false;
        if (const auto* overstock = dynamic_cast<const ROUTE_overstock*>(stock);
            overstock && overstock->IsTemporary())
            return false;
        return spaceReservations || stock->GetKind() != StockKind::SpaceReservation;
    }
    if (const auto* fitting = dynamic_cast<const FittingOverstock*>(object))
        return fittingOverstocks && fitting->Part() == part;
    return false;
}

} // namespace

StockBrowserBuilder::StockBrowserBuilder(tag_t part) : m_part(part) { OM::AdoptHostObject(this); }

// Accepts the same two types that Editable knows, but without regard to part, kind or temporary
// state. RemoveStocks and SetStockName use this wider test.
bool IsBrowsableStock(tag_t object) {
    return Geom::Find<ROUTE_stock>(object) || Geom::Find<FittingOverstock>(object);
}

void StockBrowserBuilder::GetEditableStocksFromWorkPart(bool includeFittingOverstocks,
                                                        bool includeSpaceReservations, int* count,
                                                        tag_t** stocks) {
    host::ScriptedRaise("Routing::StockBrowserBuilder::GetEditableStocksFromWorkPart");
    // With either output pointer missing the call returns quietly and writes nothing, not even to
    // the other one.
    if (!count || !stocks)
        return;
    // The search goes by the current work part, not by the part given to the constructor.
    const tag_t part = host::WorkPart();
    std::vector<tag_t> found;
    // The tag table in tag order: one pass, however many objects live.
    for (const auto& [tag, object] : OM::om().tags)
        if (Editable(object, part, includeFittingOverstocks, includeSpaceReservations))
            found.push_back(tag);
    *count = static_cast<int>(found.size());
    *stocks = host::HostTagArray(found);
}

// Growing the list fills the new places with NULL_TAG and keeps the old entries; shrinking drops
// the tail. The length has to be set before entries are written by index, because the indexed
// setter does not extend the list.
void StockBrowserBuilder::SetLengthOfFilteredStockTagList(int length) {
    if (length < 0)
        OM::ThrowIndexOutOfRange(length, 0, -1);
    m_filtered.resize(static_cast<std::size_t>(length), NULL_TAG);
}

void StockBrowserBuilder::SetFilteredStockTagList(int index, tag_t stock) {
    // The sign is tested before the cast, since a negative index would become a huge unsigned
    // number. A list of length 3 takes 0 to 2; for an empty list the reported upper bound is -1.
    if (index < 0 || static_cast<std::size_t>(index) >= m_filtered.size())
        OM::ThrowIndexOutOfRange(index, 0, static_cast<long long>(m_filtered.size()) - 1);
    m_filtered[static_cast<std::size_t>(index)] = stock;
}

tag_t StockBrowserBuilder::GetFilteredStockTagList(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_filtered.size())
        OM::ThrowIndexOutOfRange(index, 0, static_cast<long long>(m_filtered.size()) - 1);
    return m_filtered[static_cast<std::size_t>(index)];
}

int StockBrowserBuilderInterface::SetFilteredStocks(StockBrowserBuilder* builder, int count,
                                                    const tag_t* stocks) {
    // The input is copied before Invoke so that it can be passed along as an argument. A null
    // pointer or a count below 1 gives an empty list here, which avoids reading through a bad
    // range; the body then tells bad input from a plain empty list.
    std::vector<tag_t> list =
        stocks && count > 0 ? std::vector<tag_t>(stocks, stocks + count) : std::vector<tag_t>{};
    return Invoke("SetFilteredStocks", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, list}, [&] {
        // A count of 0 is valid even with a null pointer and empties the filtered list.
        if (!builder || count < 0 || (count > 0 && !stocks))
            return 1;
        builder->SetFilteredStocks(std::move(list));
        return 0;
    });
}

int StockBrowserBuilderInterface::GetFilteredStocks(StockBrowserBuilder* builder, int* count,
                                                    tag_t** stocks) {
    return Invoke("GetFilteredStocks", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}}, [&] {
        // All three pointers are tested before either output is written, so a return of 1 leaves
        // the outputs as they were.
        if (!builder || !count || !stocks)
            return 1;
        *count = builder->GetLengthOfFilteredStockTagList();
        *stocks = host::HostTagArray(builder->FilteredStocks());
        Result(builder->FilteredStocks());
        return 0;
    });
}

// Deletes the given stocks and takes them out of the filtered list. Tags that are not stocks are
// skipped and repeats count once: {7, 7, 9} with 9 not a stock removes just 7, and a filtered list
// {7, 8} becomes {8}. The call fails with BadObjectCode only if no stock is left after this
// sifting.
int StockBrowserBuilderInterface::RemoveStocks(StockBrowserBuilder* builder, int count, const tag_t* stocks) {
    std::vector<tag_t> list =
        stocks && count > 0 ? std::vector<tag_t>(stocks, stocks + count) : std::vector<tag_t>{};
    return Invoke("RemoveStocks", {JAM::TagValue{builder ? builder->Tag() : NULL_TAG}, list}, [&] {
        if (!builder || count < 0 || (count > 0 && !stocks))
            return 1;
        // Returning here keeps an empty request from setting an undo mark or being reported as a
        // bad object.
        if (count == 0)
            return 0;
        std::vector<tag_t> removed;
        // The type test has to run before the deletions, while the tags still resolve. Dropping
        // repeats keeps a stock from being deleted twice.
        for (tag_t stock : list)
            if (IsBrowsableStock(stock) && std::find(removed.begin(), removed.end(), stock) == removed.end())
                removed.push_back(stock);
        if (removed.empty())
            return Geom::BadObjectCode;
        // The mark comes after the last check and before the first deletion, so the whole removal
        // lies behind one visible mark and a refused call leaves none.
        UNDO_set_mark(UNDO_visible, "Remove Stock");
        for (tag_t stock : removed)
            host::DeleteModelObject(stock);
        // The filtered list may hold stocks that were not removed, so it is pruned instead of
        // cleared. Without this step it would keep tags of deleted stocks.
        std::vector<tag_t> kept = builder->FilteredStocks();
        std::erase_if(kept,
                      [&](tag_t t) { return std::find(removed.begin(), removed.end(), t) != removed.end(); });
        builder->SetFilteredStocks(std::move(kept));
        Result(removed);
        return 0;
    });
}

namespace {
// Registration happens when this static object is constructed. The function passed in makes a new
// interface object each time it is called.
JAM::InterfaceRegistration stockBrowserBuilderInterface("Routing.StockBrowserBuilder",
                                                        [] { return new StockBrowserBuilderInterface(); });
} // namespace

bool FittingOverstockUtils::IsFittingOverstock(tag_t object) {
    if (host::ScriptedEmpty("Routing::FittingOverstockUtils::IsFittingOverstock"))
        return false;
    return Geom::Find<FittingOverstock>(object) != nullptr;
}

tag_t FittingOverstockUtils::AskFittingOverstockAssocPartOcc(tag_t fittingOverstock) {
    if (host::ScriptedEmpty("Routing::FittingOverstockUtils::AskFittingOverstockAssocPartOcc"))
        return NULL_TAG;
    const auto* fitting = Geom::Find<FittingOverstock>(fittingOverstock);
    // NULL_TAG is also the answer for a tag that is not a fitting overstock.
    return fitting ? fitting->Component() : NULL_TAG;
}

void CommonStockUtils::AskStockBodies(tag_t stock, std::vector<tag_t>& bodies) {
    host::ScriptedRaise("Routing::CommonStockUtils::AskStockBodies");
    // The list is emptied first, so a tag of neither type gives an empty list and not what the
    // caller had in it before.
    bodies.clear();
    if (const auto* laid = Geom::Find<ROUTE_stock>(stock))
        bodies = laid->GetBodies();
    else if (const auto* fitting = Geom::Find<FittingOverstock>(stock))
        bodies = fitting->Bodies();
}

void CommonStockUtils::SetStockName(tag_t stock, const UString& name) {
    host::ScriptedRaise("Routing::CommonStockUtils::SetStockName");
    // The type is checked here so that a name is not put on some other kind of object; a wrong tag
    // raises BadObjectCode with the tag in the text.
    if (!IsBrowsableStock(stock))
        ERROR_raise("routing", __LINE__, Geom::BadObjectCode, "Tag %u is not a stock", stock);
    host::SetUserName(stock, name);
}

} // namespace Velt::Routing

using namespace Velt;

extern "C" {

bool ROUTE_is_filler(tag_t stock) {
    if (host::ScriptedEmpty("ROUTE_is_filler"))
        return false;
    return Geom::Find<ROUTE_filler>(stock) != nullptr;
}

tag_t ROUTE_stock_body_ask_stock(tag_t body) {
    if (host::ScriptedEmpty("ROUTE_stock_body_ask_stock"))
        return NULL_TAG;
    const auto& bodies = host::routing().bodyStock;
    auto found = bodies.find(body);
    // A map entry alone is not enough: its tag must still resolve to a ROUTE_stock, so an entry
    // left behind by a deleted stock gives NULL_TAG.
    return found == bodies.end() || !Geom::Find<ROUTE_stock>(found->second) ? NULL_TAG : found->second;
}

int ROUTE_ask_overstock_type(tag_t overstock) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_overstock_type"))
        return *s;
    // -1 means that the object is no overstock, while 0 is the answer for an overstock without
    // stock data.
    if (!Geom::Find<ROUTE_overstock>(overstock))
        return -1;
    const auto* data =
        dynamic_cast<const Routing::StockData*>(OM::ObjectOfTag(Routing::GetStockData(overstock)));
    if (!data)
        return 0;
    // Data that is no overstock part's names no type: plain.
    return std::max(ROUTE_AskOverstockPartType(&data->Characteristics()), 0);
}

int ROUTE_stock_rename_components(int count, const tag_t* stocks) {
    if (auto s = host::ScriptedStatus("ROUTE_stock_rename_components"))
        return *s;
    if (count > 0 && !stocks)
        return 1;
    // Stocks without a slave component are passed over and do not make the call fail. The
    // component takes the name that AskStockName gives for its stock.
    for (int i = 0; i < count; ++i)
        if (const tag_t component = host::SlaveComponentOf(stocks[i]); component != NULL_TAG)
            host::SetUserName(component, Routing::CommonStockUtils::AskStockName(stocks[i]));
    return 0;
}

int UI_ROUTE_replace_stock(int count, const tag_t* stocks) {
    if (auto s = host::ScriptedStatus("UI_ROUTE_replace_stock"))
        return *s;
    if (count > 0 && !stocks)
        return 1;
    // This records the request and replaces nothing itself. A negative count is raised to 0, so it
    // is recorded as an empty request.
    host::stock().replaceRequests.emplace_back(stocks, stocks + std::max(count, 0));
    return 0;
}

int ROUTE_remove_unused_stock_data(tag_t part) {
    if (auto s = host::ScriptedStatus("ROUTE_remove_unused_stock_data"))
        return *s;
    // Just the part is noted here; no stock data is removed by this call.
    host::stock().unusedDataRemovals.push_back(part);
    return 0;
}
}
