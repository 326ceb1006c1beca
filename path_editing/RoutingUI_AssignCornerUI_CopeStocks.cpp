// Assign Corner's cope: one control point in the route selection, the stocks that meet there
// picked in the stock selection and kept in order in the stock list, which the builder takes
// over after every change.
#include "RoutingUI_AssignCornerUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "geom/Display.hpp"
#include "geom/EntityTypes.hpp"
#include "journal/JAM.hpp"
#include "routing/AssignCornerBuilder.hpp"
#include "routing/Corners.hpp"
#include "routing/Overstock.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/PathFinder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/StockBrowserBuilder.hpp"
#include "routing/StockData.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/blocks/Widget.hpp"

#include <algorithm>
#include <set>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_AssignCornerUI";
constexpr const char* kCopeOnBend =
    "Cope corner cannot be created on bend corner, remove bend corner by using "
    "none option then create cope corner";
// A stock's label in the graphics window holds at most this many characters.
constexpr int kLabelTextSize = 1025;

// The stocks on a segment, or an empty list when the host reports failure with a nonzero status.
// Callers therefore treat a failed query like a segment without stock: the pick is refused and
// nothing is listed.
std::vector<tag_t> StocksOn(tag_t segment) {
    HostTagArray stocks;
    if (ROUTE_ask_segment_all_stocks(segment, &stocks.count, &stocks.items) != 0)
        return {};
    return stocks.ToVector();
}

// The bodies of a stock, in the host's order. An empty result also covers a failed query, so loops
// over it simply do nothing and the segment pick checks it before taking the first body.
std::vector<tag_t> BodiesOf(tag_t stock) {
    HostTagArray bodies;
    if (ROUTE_stock_ask_bodies(stock, &bodies.count, &bodies.items) != 0)
        return {};
    return bodies.ToVector();
}

// The segments a stock runs along. A failed query gives none, and such a stock then shares no
// segment with another in IsStockOnSameSegment.
std::vector<tag_t> SegmentsOf(tag_t stock) {
    HostTagArray segments;
    if (ROUTE_stock_ask_segments(stock, &segments.count, &segments.items) != 0)
        return {};
    return segments.ToVector();
}

} // namespace

// Cuts the route selection down to one control point, then acts on the corner found there. A bend
// is refused with a message and the selection emptied, an existing cope is loaded into the stock
// list, and otherwise only the stock labels are shown. With a segment and control points A and B
// selected, just A stays.
void AssignCornerUI::ProcessCopeSelection() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder) {
        ERROR_assertion_failed(kStem, __LINE__, "builder != NULL");
        return;
    }
    // This list is taken before the selection block is emptied, because the loop below still has
    // to search the objects that were in it.
    const std::vector<tag_t> objects = builder->GetRouteSelectionObjects();
    if (objects.empty())
        return;
    m_routeAssignCornerRouteSelection->RemoveAll();
    UnhighlightObjects(objects);
    for (tag_t object : objects) {
        // The type is tested on the object's prototype, but the object itself goes back into the
        // selection.
        if (Geom::Find<ROUTE_control_point>(ROUTE_ask_proto_object(object))) {
            m_routeAssignCornerRouteSelection->Insert(object);
            break;
        }
    }
    // The selection is read again from the builder, since nothing was put back if no control point
    // was among the objects. In that case there is no corner to look up and the method ends.
    const std::vector<tag_t> kept = builder->GetRouteSelectionObjects();
    if (kept.empty())
        return;
    HighlightObjects(kept);
    int code = -1;
    tag_t corner = NULL_TAG;
    // When the query fails, the code is set back to -1, so the point is handled as having neither
    // bend nor cope and only its labels are shown.
    if (!ROUTE_ask_tag_corner_info(kept.front(), &code, &corner))
        code = -1;
    if (code == Routing::BendCornerCode) {
        LogRouteDiagnostic(UString(kCopeOnBend));
        m_routeAssignCornerRouteSelection->RemoveAll();
        UnhighlightObjects(kept);
    } else if (code == Routing::CopeCornerCode) {
        LoadCopeCorner(corner);
        ShowStockLabels();
    } else {
        ShowStockLabels();
    }
}

// Fills the stock selection and the list from an existing cope, provided exactly one object is in
// the route selection. Otherwise both are emptied. Either way CommitSolutionChoice follows, so the
// builder hears of the result.
void AssignCornerUI::LoadCopeCorner(tag_t corner) {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder) {
        ERROR_assertion_failed(kStem, __LINE__, "builder != NULL");
    } else if (builder->GetRouteSelectionObjects().size() == 1) {
        if (const auto* cope = Geom::Find<Routing::CopeCorner>(corner)) {
            const std::vector<tag_t> stocks = cope->Stocks();
            for (tag_t stock : stocks)
                for (tag_t body : BodiesOf(stock))
                    m_selectCopeStock->insert(body);
            AddStocksToList(stocks);
        }
        CommitSolutionChoice();
        return;
    }
    m_copeStockList->SetListItems({});
    m_selectCopeStock->remove_all();
    CommitSolutionChoice();
}

// Turns the pick into a stock by its kind, then looks that stock up among those the builder finds
// at the control point. An object of no handled kind is taken as the stock itself. Without a
// single selected control point, or without a stock for the pick, the answer is false.
bool AssignCornerUI::IsStockAtControlPoint(tag_t object) {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder) {
        ERROR_assertion_failed(kStem, __LINE__, "builder != NULL");
        return false;
    }
    const tag_t controlPoint = SingleRouteSelectionObject();
    if (controlPoint == NULL_TAG)
        return false;
    tag_t stock = object;
    if (IsOfType(object, EntityType::Solid)) {
        stock = ROUTE_stock_body_ask_stock(object);
    } else if (IsOfType(object, EntityType::Component)) {
        stock = ROUTE_stock_component_ask_stock(object);
    } else if (ROUTE_is_segment(object)) {
        // A picked segment stands for its first stock; one without stock stands for none.
        const std::vector<tag_t> stocks = StocksOn(object);
        stock = stocks.empty() ? NULL_TAG : stocks.front();
    }
    if (stock == NULL_TAG)
        return false;
    const std::set<tag_t> atPoint = builder->AskStocksAtControlPoint(controlPoint);
    return atPoint.count(stock) != 0;
}

bool AssignCornerUI::IsInStockList(const UString& label) {
    const std::vector<UString>& items = m_copeStockList->GetListItems();
    return std::find(items.begin(), items.end(), label) != items.end();
}

// Tells whether the stock shares a segment with another listed stock, and if so logs a message
// naming both. With the stock on segments 1 and 2 and a listed one on 2 and 3, segment 2 is shared
// and the answer is true. The search ends at the first conflict, so one pick gives one message.
bool AssignCornerUI::IsStockOnSameSegment(tag_t stock) {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder) {
        ERROR_assertion_failed(kStem, __LINE__, "builder != NULL");
        return false;
    }
    const std::vector<tag_t> mine = SegmentsOf(stock);
    std::set<tag_t> listed(builder->GetStockTagList().begin(), builder->GetStockTagList().end());
    listed.erase(NULL_TAG);
    for (tag_t other : listed) {
        // A stock shares every segment with itself, so without this test picking a listed stock
        // again would be refused as a conflict. AddStocksToList then leaves out the repeated
        // label.
        if (other == stock)
            continue;
        const std::vector<tag_t> theirs = SegmentsOf(other);
        const bool shared = std::any_of(mine.begin(), mine.end(), [&](tag_t segment) {
            return std::find(theirs.begin(), theirs.end(), segment) != theirs.end();
        });
        if (!shared)
            continue;
        const std::string name = builder->AskStockName(stock).str();
        const std::string otherName = builder->AskStockName(other).str();
        LogRouteDiagnostic(UString("The selected stock " + name + " and " + otherName +
                                   "are on same segment and cannot be coped. Remove " + name + " to add " +
                                   otherName));
        return true;
    }
    return false;
}

// Moves the highlight to the rows selected in the stock list. The picked objects lose theirs
// first, then each selected label is traced through the builder's label map to a stock and its
// bodies are lit. Labels not in the map are passed over.
void AssignCornerUI::HighlightSelectedStocks() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder) {
        ERROR_assertion_failed(kStem, __LINE__, "builder != NULL");
        return;
    }
    if (Routing::RouteObjectCollectorBuilder* picks = builder->GetSelectCopeStock())
        UnhighlightObjects(picks->GetObjects());
    const Routing::CopeLabelMap labels = builder->AskStockLabelMap();
    for (const UString& selected : m_copeStockList->GetSelectedItemTexts()) {
        const auto found = labels.find(selected);
        if (found != labels.end())
            HighlightObjects(BodiesOf(found->second));
    }
}

void AssignCornerUI::ShowStockLabels() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder) {
        ERROR_assertion_failed(kStem, __LINE__, "builder != NULL");
        return;
    }
    const tag_t controlPoint = SingleRouteSelectionObject();
    if (controlPoint == NULL_TAG)
        return;
    int number = 0;
    for (tag_t stock : builder->AskStocksAtControlPoint(controlPoint)) {
        // Counting comes before the checks that may skip a stock, so a skipped one still uses up
        // its number. If the second of three has no ports, the labels shown carry 1 and 3.
        ++number;
        char text[kLabelTextSize + 1];
        const UString name = Routing::CommonStockUtils::AskStockName(stock);
        STR_snprintf(text, sizeof text, " %s( %d )", name.c_str(), number);
        tag_t ports[2] = {NULL_TAG, NULL_TAG};
        if (ROUTE_stock_ask_stock_ports(stock, ports) != 0)
            continue;
        // Any nonzero flag becomes 1, which keeps the index within the two ports.
        const int profile = ROUTE_stock_ask_stock_profile_flag(stock) == 0 ? 0 : 1;
        Math::Point3 at;
        if (Routing::GetPositionInContext(ports[profile], &at) != 0)
            continue;
        DSS_TEMP_display_text(text, &at, {0, -6}, 3, 0.125, 0);
    }
}

// Appends the labels of the given stocks, keeping the present order and leaving out labels already
// listed. The map runs from label to stock, so it is searched by value; a stock without a label
// adds nothing. The builder is not told here: callers follow with CommitSolutionChoice.
void AssignCornerUI::AddStocksToList(const std::vector<tag_t>& stocks) {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder) {
        ERROR_assertion_failed(kStem, __LINE__, "builder != NULL");
        return;
    }
    const Routing::CopeLabelMap labels = builder->AskStockLabelMap();
    std::vector<UString> items = m_copeStockList->GetListItems();
    for (tag_t stock : stocks)
        for (const auto& [label, labelled] : labels)
            if (labelled == stock && std::find(items.begin(), items.end(), label) == items.end())
                items.push_back(label);
    m_copeStockList->SetListItems(items);
}

// Rebuilds the builder's stocks from the labels in the list, in list order. An empty list sets the
// length to zero and ends there.
void AssignCornerUI::UpdateBuilderStockList() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder) {
        ERROR_assertion_failed(kStem, __LINE__, "builder != NULL");
        return;
    }
    const std::vector<UString> items = m_copeStockList->GetListItems();
    builder->SetStockTagListLength(static_cast<int>(items.size()));
    if (items.empty())
        return;
    const tag_t controlPoint = SingleRouteSelectionObject();
    if (controlPoint == NULL_TAG) {
        // Labels mean nothing without a control point, so list and selection are dropped. The list
        // is emptied before the commit, so an update started by that commit stops at the
        // empty-list check above.
        m_copeStockList->SetListItems({});
        m_selectCopeStock->remove_all();
        CommitSolutionChoice();
        return;
    }
    const Routing::CopeLabelMap labels = builder->AskStockLabelMap();
    std::vector<tag_t> stocks;
    for (const UString& item : items) {
        const auto found = labels.find(item);
        if (found == labels.end())
            continue;
        // The index is the number of stocks found so far, not the row number, so an unknown label
        // leaves no gap: for rows A, unknown, B, stock A goes to 0 and B to 1.
        builder->SetStockTagList(static_cast<int>(stocks.size()), found->second);
        stocks.push_back(found->second);
    }
    JAM::GetInterface<Routing::AssignCornerBuilderInterface>("Routing.AssignCornerBuilder")
        ->SetCopeStocks(builder, static_cast<int>(stocks.size()), stocks.data());
}

// Handles the latest change in the stock selection. An accepted pick adds its stock's label to the
// list, a refused one is taken out of the selection, and the commit follows in both cases.
// Gestures other than a pick or a deselect change nothing.
void AssignCornerUI::ProcessCopeStockPick() {
    Routing::AssignCornerBuilder* builder = GetRoutingBuilder();
    if (!builder) {
        ERROR_assertion_failed(kStem, __LINE__, "builder != NULL");
        return;
    }
    tag_t picked = NULL_TAG;
    int gesture = UIFW_GESTURE_RESET;
    m_selectCopeStock->ask_last(&picked, &gesture);
    if (gesture == UIFW_GESTURE_OBJECT) {
        const tag_t object = ROUTE_ask_object_in_work(picked);
        if (!ROUTE_is_segment(object)) {
            // A component stands for the stock it carries, a body for the stock it belongs to;
            // a pick whose stock is not found leaves the selection and lists nothing.
            const tag_t stock = IsOfType(object, EntityType::Component)
                                    ? ROUTE_stock_component_ask_stock(object)
                                    : ROUTE_stock_body_ask_stock(object);
            // The null test comes first, so the segment check, which logs a message on conflict,
            // runs only for a real stock. Removal uses the picked object rather than its
            // counterpart in the work part, as that is what the selection was given.
            if (stock != NULL_TAG && !IsStockOnSameSegment(stock))
                AddStocksToList({stock});
            else
                m_selectCopeStock->remove(picked);
        } else {
            // A segment stands for its first stock, as the stock selection's filter took it. When
            // that stock shares a segment with a listed one it is refused as a body pick is.
            const std::vector<tag_t> stocks = StocksOn(object);
            // The segment leaves the selection whether or not its stock is accepted. An accepted
            // stock is represented by its first body instead.
            m_selectCopeStock->remove(picked);
            if (!stocks.empty() && !IsStockOnSameSegment(stocks.front())) {
                AddStocksToList({stocks.front()});
                const std::vector<tag_t> bodies = BodiesOf(stocks.front());
                if (!bodies.empty())
                    m_selectCopeStock->insert(bodies.front());
            }
        }
        CommitSolutionChoice();
    } else if (gesture == UIFW_GESTURE_DESELECT) {
        // The list, the builder's stocks and the selection agree again: all three are emptied.
        m_copeStockList->SetListItems({});
        // The list is already empty at this point, so the update that follows takes the short path
        // and sets the builder's list length to zero.
        m_selectCopeStock->remove_all();
        UpdateBuilderStockList();
    }
}

} // namespace Velt::RoutingUI
