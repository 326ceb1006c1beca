#include "part/AssemblyState.hpp"
#include "routing/RouteSearch.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <deque>
#include <set>
#include <unordered_map>

namespace Velt::host {

// The model's connectivity as an undirected graph over segments, control points, ports and
// components, rebuilt only when the model changed.
struct SearchGraph {
    std::vector<tag_t> tags;
    std::unordered_map<tag_t, int> index;
    // Neighbours of node i: adjacency[offsets[i] .. offsets[i + 1]).
    std::vector<int> offsets;
    std::vector<int> adjacency;

    int Find(tag_t tag) const {
        auto found = index.find(tag);
        return found == index.end() ? -1 : found->second;
    }
    int Degree(int node) const { return offsets[node + 1] - offsets[node]; }
    const int* Begin(int node) const { return adjacency.data() + offsets[node]; }
    const int* End(int node) const { return adjacency.data() + offsets[node + 1]; }
};

namespace {

SearchGraph& graph() {
    RoutingState& s = routing();
    if (s.searchGraph && s.searchGraphVersion == s.version)
        return *s.searchGraph;
    auto g = std::make_shared<SearchGraph>();
    std::vector<std::pair<tag_t, tag_t>> edges;
    edges.reserve(s.segments.size() * 2 + s.portsAt.size() + s.componentPorts.size());
    for (const auto& [segment, data] : s.segments) {
        for (tag_t end : data.ends)
            edges.emplace_back(segment, end);
    }
    for (const auto& [cp, ports] : s.portsAt) {
        for (tag_t port : ports)
            edges.emplace_back(cp, port);
    }
    for (const auto& [component, ports] : s.componentPorts) {
        for (tag_t port : ports)
            edges.emplace_back(component, port);
    }
    g->index.reserve(edges.size());
    auto node = [&](tag_t tag) {
        auto [at, added] = g->index.emplace(tag, static_cast<int>(g->tags.size()));
        if (added)
            g->tags.push_back(tag);
        return at->second;
    };
    std::vector<int> degree;
    std::vector<std::pair<int, int>> indexed;
    indexed.reserve(edges.size());
    for (const auto& [a, b] : edges)
        indexed.emplace_back(node(a), node(b));
    degree.assign(g->tags.size(), 0);
    for (const auto& [a, b] : indexed) {
        ++degree[a];
        ++degree[b];
    }
    g->offsets.assign(g->tags.size() + 1, 0);
    for (std::size_t i = 0; i < degree.size(); ++i)
        g->offsets[i + 1] = g->offsets[i] + degree[i];
    g->adjacency.assign(static_cast<std::size_t>(g->offsets.back()), 0);
    std::vector<int> fill(g->offsets.begin(), g->offsets.end() - 1);
    for (const auto& [a, b] : indexed) {
        g->adjacency[fill[a]++] = b;
        g->adjacency[fill[b]++] = a;
    }
    s.searchGraph = g;
    s.searchGraphVersion = s.version;
    return *g;
}

// Polls the registered abort checker once per object reached.
struct Search {
    const SearchGraph& g;
    bool aborted = false;

    bool Reached() {
        RoutingState& s = routing();
        if (!aborted && s.abortChecker && s.abortChecker(s.abortClientData))
            aborted = true;
        return !aborted;
    }

    // Breadth-first from the sources, never entering a node already seen, until a target (when
    // given) is reached; answers the order of nodes reached and each one's predecessor (-1 for a
    // source).
    std::vector<int> Walk(const std::vector<int>& sources, std::vector<char>& seen, std::vector<int>* parent,
                          const std::vector<char>* targets = nullptr) {
        auto isTarget = [&](int n) { return targets && (*targets)[n]; };
        std::vector<int> order;
        std::deque<int> queue;
        for (int src : sources) {
            if (seen[src])
                continue;
            seen[src] = 1;
            if (parent)
                (*parent)[src] = -1;
            if (!Reached())
                return order;
            order.push_back(src);
            if (isTarget(src))
                return order;
            queue.push_back(src);
        }
        while (!queue.empty()) {
            const int at = queue.front();
            queue.pop_front();
            for (const int* n = g.Begin(at); n != g.End(at); ++n) {
                if (seen[*n])
                    continue;
                seen[*n] = 1;
                if (parent)
                    (*parent)[*n] = at;
                if (!Reached())
                    return order;
                order.push_back(*n);
                if (isTarget(*n))
                    return order;
                queue.push_back(*n);
            }
        }
        return order;
    }
};

// The graph nodes an end object stands for: a stock (or a stock body) counts as its segments.
std::vector<int> nodesOf(const SearchGraph& g, tag_t object) {
    std::vector<int> out;
    if (object == NULL_TAG)
        return out;
    tag_t stock = Geom::Find<ROUTE_stock>(object) ? object : ROUTE_ask_object_stock(object);
    if (auto* st = Geom::Find<ROUTE_stock>(stock); st && !Geom::Find<ROUTE_port>(object)) {
        for (tag_t seg : st->GetSegments()) {
            if (int n = g.Find(seg); n >= 0)
                out.push_back(n);
        }
        return out;
    }
    if (int n = g.Find(object); n >= 0)
        out.push_back(n);
    return out;
}

// The objects of a result that the route types ask for, each once, with the stock, corners and
// overstock the found objects carry.
std::vector<tag_t> objectsOf(const SearchGraph& g, const std::vector<int>& nodes, int routeTypes) {
    using namespace Routing;
    RoutingState& s = routing();
    std::vector<tag_t> out;
    std::set<tag_t> taken;
    auto add = [&](tag_t tag, int bit) {
        if ((routeTypes & bit) && tag != NULL_TAG && taken.insert(tag).second)
            out.push_back(tag);
    };
    for (int n : nodes) {
        const tag_t tag = g.tags[n];
        if (auto seg = s.segments.find(tag); seg != s.segments.end()) {
            add(tag, RouteTypeSegments);
            for (tag_t stock : seg->second.stocks) {
                add(stock, RouteTypeStock);
                if (auto* st = Geom::Find<ROUTE_stock>(stock)) {
                    const auto& segs = st->GetSegments();
                    for (std::size_t i = 0; i < segs.size() && i < st->GetBodies().size(); ++i) {
                        if (segs[i] == tag)
                            add(st->GetBodies()[i], RouteTypeStock);
                    }
                }
            }
        } else if (Geom::Find<ROUTE_control_point>(tag)) {
            add(tag, RouteTypeControlPoints);
            if (auto corner = s.cornerAt.find(tag); corner != s.cornerAt.end())
                add(corner->second, RouteTypeCorners);
        } else if (Geom::Find<ROUTE_port>(tag)) {
            add(tag, RouteTypePorts);
        } else if (Geom::Find<Assy::PartOccurrence>(tag)) {
            add(tag, RouteTypeComponents);
            if (auto fo = s.componentFittingOverstock.find(tag); fo != s.componentFittingOverstock.end()) {
                add(fo->second, RouteTypeFittingOverstock);
                if (auto* f = Geom::Find<FittingOverstock>(fo->second)) {
                    for (tag_t body : f->Bodies())
                        add(body, RouteTypeFittingOverstock);
                }
            }
        }
    }
    return out;
}

std::vector<int> pathTo(int target, const std::vector<int>& parent) {
    std::vector<int> path;
    for (int at = target; at >= 0; at = parent[at])
        path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

void findPaths(Search& search, const std::vector<int>& from, const std::vector<int>& to, int routeTypes,
               ROUTE_result_lists_t* results) {
    const SearchGraph& g = search.g;
    std::vector<char> isTarget(g.tags.size(), 0);
    for (int t : to)
        isTarget[t] = 1;
    auto shortest = [&](const std::vector<char>& blocked) -> std::vector<int> {
        std::vector<char> seen = blocked;
        std::vector<int> parent(g.tags.size(), -1);
        const std::vector<int> order = search.Walk(from, seen, &parent, &isTarget);
        if (order.empty() || !isTarget[order.back()])
            return {};
        return pathTo(order.back(), parent);
    };
    const std::vector<char> none(g.tags.size(), 0);
    const std::vector<int> first = shortest(none);
    if (first.empty())
        return;
    results->push_back(objectsOf(g, first, routeTypes));
    // Another way between the same ends shares none of the first way's inner objects.
    if (first.size() < 3 || search.aborted)
        return;
    std::vector<char> blocked(g.tags.size(), 0);
    for (std::size_t i = 1; i + 1 < first.size(); ++i)
        blocked[first[i]] = 1;
    const std::vector<int> second = shortest(blocked);
    if (second.size() >= 3 && !search.aborted)
        results->push_back(objectsOf(g, second, routeTypes));
}

void findBranch(Search& search, int seed, const Math::Point3* position, bool confirm, int routeTypes,
                ROUTE_result_lists_t* results) {
    const SearchGraph& g = search.g;
    const SegmentData& data = routing().segments.at(g.tags[seed]);
    int endIndex = 1;
    if (position) {
        auto* a = Geom::Find<ROUTE_control_point>(data.ends[0]);
        auto* b = Geom::Find<ROUTE_control_point>(data.ends[1]);
        if (a && b &&
            Math::Distance(a->GetPosition(), *position) < Math::Distance(b->GetPosition(), *position))
            endIndex = 0;
    }
    const int end = g.Find(data.ends[endIndex]);
    std::vector<char> seen(g.tags.size(), 0);
    std::vector<int> prefix = search.Walk({seed}, seen, nullptr);
    if (search.aborted || end < 0) {
        results->push_back(objectsOf(g, prefix, routeTypes));
        return;
    }
    // Along the line to the first junction.
    int at = end;
    while (true) {
        seen[at] = 1;
        if (!search.Reached())
            break;
        prefix.push_back(at);
        std::vector<int> onward;
        for (const int* n = g.Begin(at); n != g.End(at); ++n) {
            if (!seen[*n])
                onward.push_back(*n);
        }
        if (onward.size() == 1) {
            at = onward.front();
            continue;
        }
        if (onward.empty())
            break;
        if (!confirm) {
            std::vector<int> rest = search.Walk(onward, seen, nullptr);
            prefix.insert(prefix.end(), rest.begin(), rest.end());
            break;
        }
        // One result per way out of the junction.
        for (int leg : onward) {
            std::vector<char> legSeen = seen;
            std::vector<int> nodes = prefix;
            std::vector<int> rest = search.Walk({leg}, legSeen, nullptr);
            nodes.insert(nodes.end(), rest.begin(), rest.end());
            results->push_back(objectsOf(g, nodes, routeTypes));
            if (search.aborted)
                break;
        }
        return;
    }
    results->push_back(objectsOf(g, prefix, routeTypes));
}

} // namespace

} // namespace Velt::host

using namespace Velt;

extern "C" void Route_RegisterAbortCheckerCallback(ROUTE_abort_checker_t checker, void* clientData) {
    host::routing().abortChecker = checker;
    host::routing().abortClientData = clientData;
}

int ROUTE_find_route_objects(int method, tag_t end1, tag_t end2, int routeTypes,
                             const Math::Point3* branchPosition, bool confirmBranch,
                             ROUTE_result_lists_t* results) {
    if (method < Routing::SearchPath || method > Routing::SearchRouting)
        ERROR_raise("route", __LINE__, Routing::SearchNotModelledCode,
                    "ROUTE_find_route_objects: search method %d is not modelled", method);
    if (!results)
        return 1;
    host::routing().lastSearchAborted = false;
    host::Search search{host::graph()};
    const std::vector<int> from = host::nodesOf(search.g, end1);
    if (!from.empty()) {
        switch (method) {
        case Routing::SearchPath: {
            const std::vector<int> to = host::nodesOf(search.g, end2);
            if (!to.empty())
                host::findPaths(search, from, to, routeTypes, results);
            break;
        }
        case Routing::SearchBranch:
            if (ROUTE_is_segment(end1))
                host::findBranch(search, from.front(), branchPosition, confirmBranch, routeTypes, results);
            break;
        default: {
            std::vector<char> seen(search.g.tags.size(), 0);
            results->push_back(host::objectsOf(search.g, search.Walk(from, seen, nullptr), routeTypes));
            break;
        }
        }
    }
    host::routing().lastSearchAborted = search.aborted;
    return 0;
}

void ROUTE_filter_path_lists(ROUTE_result_lists_t* results) {
    if (!results)
        return;
    std::set<std::set<tag_t>> kept;
    ROUTE_result_lists_t out;
    for (auto& result : *results) {
        if (result.empty())
            continue;
        if (kept.insert(std::set<tag_t>(result.begin(), result.end())).second)
            out.push_back(std::move(result));
    }
    *results = std::move(out);
}
