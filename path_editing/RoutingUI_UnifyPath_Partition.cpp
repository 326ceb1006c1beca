// Unify Path's partitioning: the collected objects sorted into reducers and members, the members
// cut into paths at the reducers, and the "NPS" proposed for the path on screen.
#include "RoutingUI_UnifyPath.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/EntityTypes.hpp"
#include "part/Assembly.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/PathContinuity.hpp"
#include "routing/Reducers.hpp"
#include "routing/Route.hpp"
#include "routing/SplitDuct.hpp"
#include "routing/StockBrowserBuilder.hpp"

#include <algorithm>
#include <utility>

namespace Velt::RoutingUI {

namespace {

// The host's characteristic scope of the queries here.
constexpr int kCharxScope = 6;
constexpr const char* kNps = "NPS";
constexpr const char* kNpsBranch = "NPS_BRANCH";

std::vector<tag_t> PortsOf(tag_t object) {
    HostTagArray ports;
    if (ROUTE_ask_object_ports(object, &ports.count, &ports.items) != 0)
        return {};
    return ports.ToVector();
}

bool IsReducer(tag_t object) {
    if (Routing::GetPartType(object) == Routing::ReducerPartType)
        return true;
    if (PortsOf(object).size() != 2)
        return false;
    Routing::CharxMap descriptors;
    RaiseIfFailed(ROUTE_AskObjectDescCharx(object, kCharxScope, &descriptors), UnifyPath::kStem, __LINE__,
                  "ROUTE_AskObjectDescCharx");
    const UString branch(kNpsBranch);
    return ROUTE_FindByTitleInCharx(&descriptors, &branch, nullptr);
}

// The port of a two-port reducer that carries its main size: the first unless that one names
// "NPS_BRANCH" as the characteristic that sizes it. Null for another number of ports.
tag_t NpsPort(tag_t reducer) {
    const std::vector<tag_t> ports = PortsOf(reducer);
    if (ports.size() != 2)
        return NULL_TAG;
    UString sizedBy;
    ROUTE_get_port_attr(ports[0], "R$$NPS", &sizedBy);
    if (sizedBy.empty())
        ROUTE_get_port_attr(ports[0], kNps, &sizedBy);
    return sizedBy.str() == kNpsBranch ? ports[1] : ports[0];
}

// The object's "NPS" as a number; 0 when it carries none.
double NpsOf(tag_t object) {
    Routing::CharxMap charx;
    ROUTE_AskAllCharx(object, kCharxScope, &charx);
    Routing::RouteCharacteristicValue value;
    const UString name(kNps);
    if (!ROUTE_FindByTitleInCharx(&charx, &name, &value))
        return 0.0;
    // A size kept as a whole number sorts by that number, not as none.
    return value.GetType() == Routing::RouteCharacteristicValue::Integer ? value.GetIntValue()
                                                                         : value.GetRealValue();
}

// The part occurrence a port belongs to: an occurrence's part occurrence, or the component that
// owns the port; null for a port of no part (a stock's).
tag_t PartOfPort(tag_t port) {
    return OCC_is_occurrence(port) ? OCC_ask_part_occurrence(port) : Routing::GetPartOccurrence(port);
}

// The members reached from the start object walking away from the previous one, each once: the
// walk goes on only through members and follows each way (where it goes on, through what) once,
// so that every way out of a part of three or more ports is walked and a loop of selected objects
// still ends; it keeps its own stack, so that a run of any length does.
std::set<tag_t> CollectSide(tag_t start, tag_t previous, const std::set<tag_t>& members) {
    std::set<tag_t> reached;
    std::set<std::pair<tag_t, tag_t>> followed;
    std::vector<std::pair<tag_t, tag_t>> pending{{start, previous}};
    while (!pending.empty()) {
        const auto [from, before] = pending.back();
        pending.pop_back();
        HostTagArray next, passed;
        const int count = ROUTE__traverse_through(from, before, nullptr, &next.items, &passed.items);
        // A refused step (a negative answer, or a count without the arrays it counts) leads
        // nowhere.
        if (count < 0 || (count > 0 && (!next.items || !passed.items)))
            continue;
        next.count = passed.count = count;
        if (count == 0) {
            // The walk ends at the start object: a selected part on one of its ports ends it.
            for (tag_t port : PortsOf(from)) {
                const tag_t part = port == NULL_TAG ? NULL_TAG : PartOfPort(port);
                if (part != NULL_TAG && members.count(part) != 0)
                    reached.insert(part);
            }
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const tag_t object = passed.items[i];
            if (members.count(object) == 0)
                continue;
            reached.insert(object);
            if (followed.emplace(next.items[i], object).second)
                pending.emplace_back(next.items[i], object);
        }
    }
    return reached;
}

std::vector<tag_t> StocksOf(tag_t segment) {
    HostTagArray stocks;
    if (ES_ROUTE_ask_segment_stock(segment, &stocks.count, &stocks.items) != 0)
        return {};
    return stocks.ToVector();
}

// The port's characteristic of the name as text; empty when it has none.
UString PortCharxText(const char* name, tag_t port) {
    const UString title(name);
    Routing::RouteCharacteristicValue value;
    return ROUTE_FindPortCharx(&title, kCharxScope, port, &value) == 0 ? value.GetUStringValue() : UString();
}

int EntityTypeOf(tag_t object) {
    int type = 0;
    return RM_ask_entity_type(object, &type) == 0 ? type : 0;
}

// Appends what stands for the object in a path (a segment's stocks, anything else itself),
// leaving out what an earlier path (or this one) already holds.
void AppendToPath(tag_t object, UnifyPathData::Path& path, std::set<tag_t>& placed) {
    const std::vector<tag_t> standing =
        EntityTypeOf(object) == EntityType::Line ? StocksOf(object) : std::vector<tag_t>{object};
    for (tag_t each : standing)
        if (placed.insert(each).second)
            path.push_back(each);
}

} // namespace

void UnifyPath::ClassifyCollectedObjects() {
    std::set<tag_t>& members = *GetMemberObjects();
    std::vector<tag_t>& reducers = *GetReducerVector();
    members.clear();
    reducers.clear();
    // A stock's segments are asked once, however many of its bodies were collected.
    std::set<tag_t> stocksSeen;
    const auto insertSegments = [&members, &stocksSeen](tag_t stock) {
        HostTagArray segments;
        if (stock != NULL_TAG && stocksSeen.insert(stock).second &&
            ROUTE_stock_ask_segments(stock, &segments.count, &segments.items) == 0)
            members.insert(segments.begin(), segments.end());
    };
    for (tag_t object : CollectorBuilder(__LINE__)->GetObjects()) {
        if (!OCC_is_occurrence(object)) {
            // A stock (what a path shown and left in the collector holds) stands for its
            // segments, as a stock body does.
            insertSegments(EntityTypeOf(object) == EntityType::Stock ? object
                                                                     : ROUTE_stock_body_ask_stock(object));
            continue;
        }
        HostTagArray stocks;
        RaiseIfFailed(
            OM_ask_referencing_top_objects(object, ROUTE_stock_class_id(), &stocks.count, &stocks.items),
            kStem, __LINE__, "OM_ask_referencing_top_objects");
        if (stocks.count > 0)
            insertSegments(stocks.items[0]);
        else if (IsReducer(object))
            reducers.push_back(object);
        else
            members.insert(object);
    }
}

void UnifyPath::BuildPathList() {
    std::set<tag_t>& members = *GetMemberObjects();
    std::vector<tag_t>& reducers = *GetReducerVector();
    UnifyPathData::PathList& paths = *GetProcessedPaths();
    if (!reducers.empty()) {
        // Each reducer's size is asked once.
        std::vector<std::pair<double, tag_t>> sized;
        sized.reserve(reducers.size());
        for (tag_t reducer : reducers)
            sized.emplace_back(NpsOf(reducer), reducer);
        std::stable_sort(sized.begin(), sized.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = 0; i < sized.size(); ++i)
            reducers[i] = sized[i].second;
    }
    // Every object lands in at most one path.
    std::set<tag_t> placed;
    for (tag_t reducer : reducers) {
        std::vector<tag_t> ports = PortsOf(reducer);
        if (ports.size() != 2)
            continue;
        if (NpsPort(reducer) == ports[1])
            std::swap(ports[0], ports[1]);
        UnifyPathData::Path sides[2];
        for (int side = 0; side < 2; ++side) {
            const tag_t start = ROUTE_ask_port_coincident_rcp(ports[side]);
            for (tag_t object : CollectSide(start, reducer, members)) {
                members.erase(object);
                AppendToPath(object, sides[side], placed);
            }
        }
        if (!sides[0].empty())
            paths.push_back(std::move(sides[0]));
        if (placed.insert(reducer).second)
            paths.push_back({reducer});
        if (!sides[1].empty())
            paths.push_back(std::move(sides[1]));
    }
    for (tag_t object : members) {
        UnifyPathData::Path path;
        AppendToPath(object, path, placed);
        if (!path.empty())
            paths.push_back(std::move(path));
    }
}

void UnifyPath::SetNpsFromReducer() {
    const int index = GetProcessingIndex();
    if (!GetIsPathProcessed() || index >= GetNumPaths())
        return;
    const UnifyPathData::Path& path = GetProcessedPaths()->at(static_cast<std::size_t>(index));
    if (path.size() == 1 && IsReducer(path[0])) {
        const tag_t connected = Routing::FindConnectedPort(NpsPort(path[0]));
        if (connected == NULL_TAG)
            return;
        SetRowValue(UString(kNps), PortCharxText(kNps, connected));
        return;
    }
    // A run hanging off a reducer's branch end takes that end's size; any other run none.
    const auto branchSize = [&path]() -> UString {
        for (tag_t object : path) {
            const std::vector<tag_t> ports = PortsOf(object);
            if (ports.size() != 2)
                continue;
            for (tag_t port : ports) {
                const tag_t connected = Routing::FindConnectedPort(port);
                const tag_t part = connected == NULL_TAG ? NULL_TAG : PartOfPort(connected);
                if (part != NULL_TAG && IsReducer(part) && NpsPort(part) != connected)
                    return PortCharxText(kNpsBranch, connected);
            }
        }
        return UString();
    };
    const UString branch = branchSize();
    SetRowValue(UString(kNps), branch);
}

} // namespace Velt::RoutingUI
