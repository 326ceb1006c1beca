/*
 * Answers what is connected to what in the routing model. graph() turns segments, ports and
 * components into a compact graph, kept in the routing state until the model's version changes.
 * nodesOf maps an object to graph nodes, Search walks them while polling the abort checker, and
 * objectsOf turns nodes back into tags filtered by route type. ROUTE_find_route_objects combines
 * these for its path, branch and connected-route searches; RunsConnected and RunMembersBeforeCut
 * walk the same graph themselves, without polling.
 */
#include "base/ScriptedFailures.hpp"
#include "part/AssemblyState.hpp"
#include "routing/RouteSearch.hpp"
#include "routing/RoutingState.hpp"

#include <algorithm>
#include <set>
#include <tuple>
#include <unordered_map>

namespace Velt::host {

// The model's connectivity as an undirected graph over segments, control points, ports and
// components, rebuilt only when the model changed.
struct SearchGraph {
    // tags and index mirror each other, so tags[index[t]] is t; bit runs parallel to tags.
    std::vector<tag_t> tags;
    std::unordered_map<tag_t, int> index;
    // Neighbours of node i: adjacency[offsets[i] .. offsets[i + 1]).
    std::vector<int> offsets;
    std::vector<int> adjacency;

    // Answers -1 for a tag that is no node, such as a segment riding on another. Callers must test
    // for it before using the result as an index.
    int Find(tag_t tag) const {
        auto found = index.find(tag);
        return found == index.end() ? -1 : found->second;
    }
    int Degree(int node) const { return offsets[node + 1] - offsets[node]; }
    const int* Begin(int node) const { return adjacency.data() + offsets[node]; }
    const int* End(int node) const { return adjacency.data() + offsets[node + 1]; }

    // The route-type bit of each node, and what it carries (its stock with the stock's body on
    // it, its corner, its fitting overstock with the bodies) with their bits:
    // carried[carriedOffsets[i] .. carriedOffsets[i + 1]).
    std::vector<int> bit;
    std::vector<int> carriedOffsets;
    std::vector<std::pair<tag_t, int>> carried;
};

namespace {

// The graph is reused while searchGraphVersion equals version, so a change to the connections must
// also change version, or searches go on seeing the old ones. The reference is good as long as the
// state holds this graph.
SearchGraph& graph() {
    using namespace Routing;
    RoutingState& s = routing();
    if (s.searchGraph && s.searchGraphVersion == s.version)
        return *s.searchGraph;
    ++s.searchGraphBuilds;
    auto made = std::make_shared<SearchGraph>();
    SearchGraph& g = *made;
    // An estimate for reserving memory; correctness does not depend on it.
    const std::size_t expected = s.segments.size() * 2 + s.portsAt.size() + s.componentPorts.size();
    g.index.reserve(expected);
    g.tags.reserve(expected);
    g.bit.reserve(expected);
    // Every node's kind is known from where it is found.
    auto node = [&](tag_t tag, int bit) {
        // emplace leaves an existing entry alone, so a tag met again keeps its first number and
        // its first type bit.
        auto [at, added] = g.index.emplace(tag, static_cast<int>(g.tags.size()));
        if (added) {
            g.tags.push_back(tag);
            g.bit.push_back(bit);
        }
        return at->second;
    };
    std::vector<std::pair<int, int>> edges;
    edges.reserve(expected);
    std::vector<std::tuple<int, tag_t, int>> carried; // node, object, bit
    // In tag order, so that objects made together lie together.
    std::vector<tag_t> segments;
    segments.reserve(s.segments.size());
    for (const auto& entry : s.segments)
        segments.push_back(entry.first);
    std::sort(segments.begin(), segments.end());
    // The stock on a segment (and its body there) goes with the segment's node.
    auto carry = [&](int n, tag_t segment, const SegmentData& data) {
        for (tag_t stock : data.stocks) {
            carried.emplace_back(n, stock, RouteTypeStock);
            auto* st = Geom::Find<ROUTE_stock>(stock);
            const auto& segs = st->GetSegments();
            // Segments and bodies of a stock are paired by position; the second bound covers a
            // stock with fewer bodies than segments.
            for (std::size_t i = 0; i < segs.size() && i < st->GetBodies().size(); ++i) {
                if (segs[i] == segment)
                    carried.emplace_back(n, st->GetBodies()[i], RouteTypeStock);
            }
        }
    };
    for (tag_t segment : segments) {
        const SegmentData& data = s.segments.at(segment);
        // A piggy-back segment is no node of its own: what lies on it lies on the segment it
        // rides on.
        if (data.Rides())
            continue;
        const int n = node(segment, RouteTypeSegments);
        for (tag_t end : data.ends)
            edges.emplace_back(n, node(end, RouteTypeControlPoints));
        carry(n, segment, data);
        // Riders were skipped as nodes above, so their stocks are hung on the segment that carries
        // them. A rider that is not in the segment table is passed over.
        if (auto riding = s.riders.find(segment); riding != s.riders.end())
            for (tag_t rider : riding->second)
                if (auto on = s.segments.find(rider); on != s.segments.end())
                    carry(n, rider, on->second);
    }
    for (const auto& [cp, ports] : s.portsAt) {
        for (tag_t port : ports)
            edges.emplace_back(node(cp, RouteTypeControlPoints), node(port, RouteTypePorts));
    }
    for (const auto& [component, ports] : s.componentPorts) {
        for (tag_t port : ports)
            edges.emplace_back(node(component, RouteTypeComponents), node(port, RouteTypePorts));
    }
    // Corners are looked up, not added as nodes, so one at a control point outside the graph is
    // dropped. This and the loops below must therefore follow those that create the nodes.
    for (const auto& [cp, corner] : s.cornerAt) {
        if (const int n = g.Find(cp); n >= 0)
            carried.emplace_back(n, corner, RouteTypeCorners);
    }
    for (const auto& [cp, corners] : s.discontinuitiesAt) {
        if (const int n = g.Find(cp); n >= 0)
            for (tag_t corner : corners)
                carried.emplace_back(n, corner, RouteTypeCorners);
    }
    for (const auto& [component, overstock] : s.componentFittingOverstock) {
        const int n = g.Find(component);
        auto* fo = Geom::Find<FittingOverstock>(overstock);
        if (n < 0 || !fo)
            continue;
        carried.emplace_back(n, overstock, RouteTypeFittingOverstock);
        for (tag_t body : fo->Bodies())
            carried.emplace_back(n, body, RouteTypeFittingOverstock);
    }

    const std::size_t count = g.tags.size();
    // Each degree is counted one slot late, so the running sum turns the counts into start
    // positions. For edges 0-1 and 0-2 over three nodes the counts are 0, 2, 1, 1, the sums 0, 2,
    // 3, 4, and the adjacency becomes 1, 2, 0, 0.
    g.offsets.assign(count + 1, 0);
    for (const auto& [a, b] : edges) {
        ++g.offsets[a + 1];
        ++g.offsets[b + 1];
    }
    for (std::size_t i = 0; i < count; ++i)
        g.offsets[i + 1] += g.offsets[i];
    g.adjacency.assign(static_cast<std::size_t>(g.offsets.back()), 0);
    // A moving copy of the start positions: offsets has to stay intact while both directions of an
    // edge are written.
    std::vector<int> fill(g.offsets.begin(), g.offsets.end() - 1);
    for (const auto& [a, b] : edges) {
        g.adjacency[fill[a]++] = b;
        g.adjacency[fill[b]++] = a;
    }
    // What a node carries, grouped by node in the order found.
    g.carriedOffsets.assign(count + 1, 0);
    for (const auto& c : carried)
        ++g.carriedOffsets[std::get<0>(c) + 1];
    for (std::size_t i = 0; i < count; ++i)
        g.carriedOffsets[i + 1] += g.carriedOffsets[i];
    g.carried.assign(carried.size(), {NULL_TAG, 0});
    // Same scheme as for the edges, with one entry per carried object instead of two per edge.
    std::vector<int> place(g.carriedOffsets.begin(), g.carriedOffsets.end() - 1);
    for (const auto& [n, object, bit] : carried)
        g.carried[place[n]++] = {object, bit};

    // Stored last, so an exception while building leaves the earlier graph and its version in
    // place.
    s.searchGraph = made;
    s.searchGraphVersion = s.version;
    return g;
}

// Polls the registered abort checker once per object reached.
struct Search {
    const SearchGraph& g;
    bool aborted = false;

    // The abort sticks: once the checker has said stop it is not asked again, and later walks on
    // the same Search end at their first node.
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
        // seen is changed in place, and nodes marked on entry act as blocked. Nodes are marked
        // when queued rather than when taken out, so none is queued twice. A target that is
        // reached is the last entry of the order, which findPaths relies on.
        auto isTarget = [&](int n) { return targets && (*targets)[n]; };
        // The order reached is the order of the queue.
        std::vector<int> order;
        std::size_t head = 0;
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
        }
        while (head < order.size()) {
            const int at = order[head++];
            for (const int* n = g.Begin(at); n != g.End(at); ++n) {
                if (seen[*n])
                    continue;
                seen[*n] = 1;
                if (parent)
                    (*parent)[*n] = at;
                // The node at which the search is aborted stays marked in seen but is left out of
                // the order.
                if (!Reached())
                    return order;
                order.push_back(*n);
                if (isTarget(*n))
                    return order;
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
    // An object with a stock is replaced by the segments of that stock, except a port, which
    // stands for itself.
    tag_t stock = Geom::Find<ROUTE_stock>(object) ? object : ROUTE_ask_object_stock(object);
    if (auto* st = Geom::Find<ROUTE_stock>(stock); st && !Geom::Find<ROUTE_port>(object)) {
        for (tag_t seg : st->GetSegments()) {
            // Segments without a node are left out, and there is no falling back to the object
            // itself, so the answer can be empty.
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
// overstock the found objects carry. A graph node is reached once per result; what nodes carry
// may be shared (a stock over several segments).
std::vector<tag_t> objectsOf(const SearchGraph& g, const std::vector<int>& nodes, int routeTypes) {
    std::vector<tag_t> out;
    out.reserve(nodes.size());
    std::set<tag_t> carriedTaken;
    for (int n : nodes) {
        // The node's own type and the types it carries are tested separately: asking for stocks
        // alone still lists the stocks of the segments passed.
        if (routeTypes & g.bit[n])
            out.push_back(g.tags[n]);
        for (int i = g.carriedOffsets[n]; i < g.carriedOffsets[n + 1]; ++i) {
            const auto& [object, bit] = g.carried[i];
            if ((routeTypes & bit) && carriedTaken.insert(object).second)
                out.push_back(object);
        }
    }
    return out;
}

std::vector<int> pathTo(int target, const std::vector<int>& parent) {
    std::vector<int> path;
    // A source has parent -1, which ends the loop. With parents -1, 0, 1 and target 2 this gathers
    // 2, 1, 0, and the reversal gives 0, 1, 2.
    for (int at = target; at >= 0; at = parent[at])
        path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

// Adds at most two results: a way with the fewest nodes, then the shortest one that avoids the
// inner nodes of the first. If the first search fails or is aborted nothing is added.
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
        // An order that does not end in a target means the walk ran dry or was aborted.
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
    // A way of one or two nodes has no inner nodes to block, and a second search would just repeat
    // it, hence the return above.
    std::vector<char> blocked(g.tags.size(), 0);
    // The ends stay open: for the way 4, 7, 9, 2 the nodes 7 and 9 are blocked.
    for (std::size_t i = 1; i + 1 < first.size(); ++i)
        blocked[first[i]] = 1;
    const std::vector<int> second = shortest(blocked);
    if (second.size() >= 3 && !search.aborted)
        results->push_back(objectsOf(g, second, routeTypes));
}

// Follows the route out of one end of a segment. seed must be the node of a segment, since at()
// throws for a tag missing from the segment table.
void findBranch(Search& search, int seed, const Math::Point3* position, bool confirm, int routeTypes,
                ROUTE_result_lists_t* results) {
    const SearchGraph& g = search.g;
    const SegmentData& data = routing().segments.at(g.tags[seed]);
    // The second end is the default and wins a tie; the first is taken when both control points
    // are found and it is strictly nearer to the position.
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
    // Marking the seed keeps the walk from going back through it to the other side.
    seen[seed] = 1;
    std::vector<int> prefix;
    if (search.Reached())
        prefix.push_back(seed);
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
        // Ports are neighbours too, so a control point with one unseen segment and one unseen port
        // already counts as a junction. A ring that returns to the seed's other end finds nothing
        // unseen there and stops like a dead end.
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
            // Without confirmation all ways out are walked together and end up in the one result
            // pushed after the loop.
            std::vector<int> rest = search.Walk(onward, seen, nullptr);
            prefix.insert(prefix.end(), rest.begin(), rest.end());
            break;
        }
        // One result per way out of the junction.
        for (int leg : onward) {
            // Each leg starts from the same marks, so legs do not hide nodes from one another:
            // where two of them meet further on, both results hold the shared part. With prefix S,
            // A and legs T and U, the results run S, A, T and onward, and S, A, U and onward.
            std::vector<char> legSeen = seen;
            std::vector<int> nodes = prefix;
            std::vector<int> rest = search.Walk({leg}, legSeen, nullptr);
            nodes.insert(nodes.end(), rest.begin(), rest.end());
            results->push_back(objectsOf(g, nodes, routeTypes));
            // The leg that was cut short has been added already; the legs after it are left out.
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

namespace Velt::host {

// Searches from all nodes of the first run until it meets a node of the second. Start nodes are
// tested as well, so runs that share a node are connected. A run whose members have no nodes is
// connected to nothing.
bool RunsConnected(tag_t first, tag_t second) {
    const auto* from = Geom::Find<Routing::Run>(first);
    const auto* to = Geom::Find<Routing::Run>(second);
    if (!from || !to)
        return false;
    const SearchGraph& g = graph();
    std::vector<char> target(g.tags.size(), 0);
    for (tag_t member : to->Members())
        for (int n : nodesOf(g, member))
            target[n] = 1;
    std::vector<char> seen(g.tags.size(), 0);
    std::vector<int> open;
    for (tag_t member : from->Members())
        for (int n : nodesOf(g, member))
            if (!seen[n]) {
                seen[n] = 1;
                open.push_back(n);
            }
    while (!open.empty()) {
        const int n = open.back();
        open.pop_back();
        if (target[n])
            return true;
        for (const int* next = g.Begin(n); next != g.End(n); ++next)
            if (!seen[*next]) {
                seen[*next] = 1;
                open.push_back(*next);
            }
    }
    return false;
}

std::vector<tag_t> RunMembersBeforeCut(tag_t run, const std::vector<tag_t>& cut) {
    const auto* r = Geom::Find<Routing::Run>(run);
    if (!r)
        return {};
    const SearchGraph& g = graph();
    // Marks are 0 for not visited, 1 for cut and 2 for reached. Both 1 and 2 stop the walk, but
    // just 2 puts a member before the cut.
    std::vector<char> seen(g.tags.size(), 0);
    for (tag_t object : cut)
        for (int n : nodesOf(g, object))
            seen[n] = 1; // never entered
    // From the first member the model knows; a member it does not know lies on no side of a cut.
    std::vector<int> open;
    for (tag_t member : r->Members()) {
        const std::vector<int> nodes = nodesOf(g, member);
        if (nodes.empty())
            continue;
        for (int n : nodes)
            if (!seen[n]) {
                seen[n] = 2;
                open.push_back(n);
            }
        // The first member with nodes lies wholly on the cut, so there is no side to start from.
        if (open.empty())
            return {};
        break;
    }
    while (!open.empty()) {
        const int n = open.back();
        open.pop_back();
        for (const int* next = g.Begin(n); next != g.End(n); ++next)
            if (!seen[*next]) {
                seen[*next] = 2;
                open.push_back(*next);
            }
    }
    std::vector<tag_t> before;
    for (tag_t member : r->Members()) {
        const std::vector<int> nodes = nodesOf(g, member);
        // One reached node is enough for a member with several. For a plain line S1, S2, S3 cut at
        // S2 the answer is S1, as the walk cannot pass S2.
        if (nodes.empty() || std::any_of(nodes.begin(), nodes.end(), [&](int n) { return seen[n] == 2; }))
            before.push_back(member);
    }
    return before;
}

} // namespace Velt::host

extern "C" void Route_RegisterAbortCheckerCallback(ROUTE_abort_checker_t checker, void* clientData) {
    // Comes first, so that if it throws the earlier checker stays registered. Registering a null
    // checker turns the polling in Search::Reached off.
    Velt::host::ScriptedRaise("Route_RegisterAbortCheckerCallback");
    host::routing().abortChecker = checker;
    host::routing().abortClientData = clientData;
}

int ROUTE_find_route_objects(int method, tag_t end1, tag_t end2, int routeTypes,
                             const Math::Point3* branchPosition, bool confirmBranch,
                             ROUTE_result_lists_t* results) {
    // A search that cannot run answers its script at once; one that runs, once it has gathered
    // what it found (a search that fails part-way leaves its results so far).
    const bool runs = method >= Routing::SearchPath && method <= Routing::SearchRouting && results;
    if (!runs) {
        if (auto s = Velt::host::ScriptedStatus("ROUTE_find_route_objects"))
            return *s;
    }
    if (method < Routing::SearchPath || method > Routing::SearchRouting)
        ERROR_raise("route", __LINE__, Routing::SearchNotModelledCode,
                    "ROUTE_find_route_objects: search method %d is not modelled", method);
    if (!results)
        return 1;
    host::routing().lastSearchAborted = false;
    ++host::routing().searches;
    // The abort flag belongs to this Search, so an abort does not carry over into the next call.
    host::Search search{host::graph()};
    const std::vector<int> from = host::nodesOf(search.g, end1);
    // If end1 has no nodes the results stay as they were, and that alone is not an error.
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
            // Everything connected to end1 goes into one result; after an abort it holds what was
            // reached until then.
            results->push_back(host::objectsOf(search.g, search.Walk(from, seen, nullptr), routeTypes));
            break;
        }
        }
    }
    // An abort does not change the return value; this flag is where it can be seen.
    host::routing().lastSearchAborted = search.aborted;
    if (auto s = Velt::host::ScriptedStatus("ROUTE_find_route_objects"))
        return *s;
    return 0;
}

void ROUTE_filter_path_lists(ROUTE_result_lists_t* results) {
    Velt::host::ScriptedRaise("ROUTE_filter_path_lists");
    if (!results)
        return;
    // Results are compared as sets, so order and repeats do not matter: of 1, 2, 3 and 3, 2, 1 the
    // first is kept. Empty results are dropped.
    std::set<std::set<tag_t>> kept;
    ROUTE_result_lists_t out;
    for (auto& result : *results) {
        if (result.empty())
            continue;
        // The set has to be built before the move below takes the tags out of result.
        if (kept.insert(std::set<tag_t>(result.begin(), result.end())).second)
            out.push_back(std::move(result));
    }
    *results = std::move(out);
}
