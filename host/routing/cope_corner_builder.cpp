/*
 * Makes, edits or removes a cope corner at a control point. BindSelection ties selection blocks to
 * the builder, ControlPoint then reads the point from its block, and the stock list, sized first
 * and filled by index, supplies the stocks. DoCommit brings the two together and checks them
 * against the stocks found at the point before it touches the model. The interface methods at the
 * end wrap the builder's creation and the recording of stocks in Invoke calls that carry their
 * arguments.
 */
#include "base/ScriptedFailures.hpp"
#include "routing/CopeCornerBuilder.hpp"
#include "routing/Corners.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"
#include "ui/UIState.hpp"

#include <algorithm>

namespace Velt::Routing {

namespace {
constexpr const char* kPointBlock = "m_selectControlPoint";
constexpr const char* kStockBlock = "m_selectCopeStock";

tag_t TagOf(const CopeCornerBuilder* builder) { return builder ? builder->Tag() : NULL_TAG; }
} // namespace

// A tag that names no control point is stored as NULL_TAG, so m_initial is either null or was a
// real point when the builder was made.
CopeCornerBuilder::CopeCornerBuilder(tag_t part, tag_t controlPoint)
    : m_part(part), m_initial(Geom::Find<ROUTE_control_point>(controlPoint) ? controlPoint : NULL_TAG) {
    OM::AdoptHostObject(this);
}

const UICOMP_selection* CopeCornerBuilder::Bound(tag_t block) const {
    return dynamic_cast<const UICOMP_selection*>(OM::ObjectOfTag(block));
}

// Until a point block is bound, the tag given at construction answers. Once bound, the block alone
// decides: an emptied selection gives NULL_TAG and does not fall back to m_initial. The last
// selected object counts, and an occurrence is reduced to its prototype because corners are looked
// up by prototype tag.
tag_t CopeCornerBuilder::ControlPoint() const {
    if (m_pointBlock == NULL_TAG)
        return m_initial;
    const UICOMP_selection* block = Bound(m_pointBlock);
    if (!block || block->ask_selected().empty())
        return NULL_TAG;
    return host::PrototypeOf(block->ask_selected().back());
}

tag_t CopeCornerBuilder::ControlPointSelection::GetValue() const {
    if (host::ScriptedEmpty("Routing::CopeCornerBuilder::ControlPointSelection::GetValue"))
        return NULL_TAG;
    return m_builder->ControlPoint();
}

std::vector<tag_t> CopeCornerBuilder::CopeStockSelection::GetObjects() const {
    const UICOMP_selection* block = m_builder->Bound(m_builder->m_stockBlock);
    return block ? block->ask_selected() : std::vector<tag_t>{};
}

void CopeCornerBuilder::CopeStockSelection::GetObjects(int* count, tag_t** objects) const {
    host::answerArray(GetObjects(), count, objects);
}

CopeCornerBuilder::ControlPointSelection* CopeCornerBuilder::GetSelectControlPoint() {
    if (host::ScriptedEmpty("Routing::CopeCornerBuilder::GetSelectControlPoint"))
        return nullptr;
    return &m_pointSelection;
}

CopeCornerBuilder::CopeStockSelection* CopeCornerBuilder::GetSelectCopeStock() {
    if (host::ScriptedEmpty("Routing::CopeCornerBuilder::GetSelectCopeStock"))
        return nullptr;
    return &m_stockSelection;
}

void CopeCornerBuilder::BindSelection(UICOMP_selection* block) {
    if (!block)
        return;
    const std::string path = host::BlockPath(*block, nullptr);
    if (path == kPointBlock) {
        m_pointBlock = block->Tag();
        // The selection holds one control point: the one the builder was made for, if any.
        block->set_many(false);
        if (m_initial != NULL_TAG)
            block->insert(m_initial);
    } else if (path == kStockBlock) {
        m_stockBlock = block->Tag();
    }
}

int CopeCornerBuilder::SetStockTagListLength(int length) {
    if (auto s = host::ScriptedStatus("Routing::CopeCornerBuilder::SetStockTagListLength"))
        return *s;
    m_list.SetLength(length);
    return 0;
}

int CopeCornerBuilder::SetStockTagList(int index, tag_t stock) {
    if (auto s = host::ScriptedStatus("Routing::CopeCornerBuilder::SetStockTagList"))
        return *s;
    // An index outside the length set beforehand gives 1 and changes nothing, so the length must
    // be set first.
    return m_list.Set(index, stock) ? 0 : 1;
}

void CopeCornerBuilder::AskStocksAtControlPoint(tag_t controlPoint, std::set<tag_t>& stocks) const {
    host::ScriptedRaise("Routing::CopeCornerBuilder::AskStocksAtControlPoint");
    stocks = CopeStocks(host::PrototypeOf(controlPoint)).Stocks();
}

void CopeCornerBuilder::AskChosenStocks(std::set<tag_t>& stocks) const {
    host::ScriptedRaise("Routing::CopeCornerBuilder::AskChosenStocks");
    // The set loses the order of the picks; DoCommit reads Ordered instead to keep it.
    stocks = m_list.Listed();
}

void CopeCornerBuilder::AskLabelMap(CopeLabelMap& map) const {
    host::ScriptedRaise("Routing::CopeCornerBuilder::AskLabelMap");
    CopeStocks(ControlPoint()).LabelMap(map);
}

UString CopeCornerBuilder::AskStockLabel(tag_t stock) const {
    if (host::ScriptedEmpty("Routing::CopeCornerBuilder::AskStockLabel"))
        return {};
    return CopeStocks(ControlPoint()).Label(stock);
}

int CopeCornerBuilder::SetCopeStocks(int count, const tag_t* stocks) {
    if (count > 0 && !stocks)
        return 1;
    // A negative count is taken as zero and empties the record. This record is separate from
    // m_list, the list DoCommit builds the cope from.
    m_recorded.assign(stocks, stocks + std::max(count, 0));
    return 0;
}

int CopeCornerBuilder::DoCommit(tag_t* result) {
    if (result)
        *result = NULL_TAG;
    const tag_t cp = ControlPoint();
    if (!Geom::Find<ROUTE_control_point>(cp))
        return ROUTE_ERR_COPE_NO_CONTROL_POINT;
    const std::vector<tag_t> stocks = m_list.Ordered();
    tag_t existing = NULL_TAG;
    int subtype = -1;
    if (auto at = host::routing().cornerAt.find(cp); at != host::routing().cornerAt.end()) {
        existing = at->second;
        subtype = Geom::Find<Corner>(existing)->EntitySubtype();
    }
    const bool cope = subtype == EntitySubtype::CopeCorner;
    // Repeats and nulls are already gone, so entries 17, 17, null count as one stock. Fewer than
    // two means no cope: an existing one is deleted, another kind of corner is left alone, and
    // both cases succeed.
    if (stocks.size() < 2) {
        if (cope)
            host::DeleteModelObject(existing);
        return 0;
    }
    const CopeStocks at(cp);
    // Checked here so that a foreign stock gives an error code; the host functions below raise on
    // it instead.
    for (tag_t stock : stocks) {
        if (!at.Contains(stock))
            return ROUTE_ERR_COPE_STOCK_NOT_AT_POINT;
    }
    if (existing != NULL_TAG && !cope)
        return ROUTE_ERR_COPE_ON_OTHER_CORNER;
    tag_t made = existing;
    // An existing cope is edited in place and keeps its tag. Creating one would raise, since the
    // point already has a corner.
    if (cope)
        host::SetCopeStocks(existing, stocks);
    else
        made = host::CreateCopeCorner(cp, stocks)->Tag();
    if (result)
        *result = made;
    return 0;
}

int CopeCornerBuilderInterface::SetCopeStocks(CopeCornerBuilder* builder, int count, const tag_t* stocks) {
    std::vector<tag_t> listed;
    if (stocks && count > 0)
        listed.assign(stocks, stocks + count);
    return Invoke("SetCopeStocks", {JAM::TagValue{TagOf(builder)}, static_cast<long long>(count), listed},
                  [&] { return builder ? builder->SetCopeStocks(count, stocks) : 1; });
}

int RouteManager::CreateCopeCornerBuilder(tag_t part, tag_t controlPoint, tag_t* builder) {
    return Invoke("CreateCopeCornerBuilder", {JAM::TagValue{part}, JAM::TagValue{controlPoint}}, [&] {
        if (!builder)
            return 1;
        *builder = (new CopeCornerBuilder(part, controlPoint))->Tag();
        Result(JAM::TagValue{*builder});
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration copeCornerBuilderInterface("Routing.CopeCornerBuilder",
                                                      [] { return new CopeCornerBuilderInterface(); });
} // namespace

} // namespace Velt::Routing
