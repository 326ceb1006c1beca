// The host's route search on long paths: its cost grows with the model linearly, whether the
// adjacency is cached or rebuilt after a change.
#include "control/hostsim.hpp"
#include "routing/RouteSearch.hpp"

#include <benchmark/benchmark.h>

namespace {

// The loop includes i == segments because n segments need n + 1 points; y alternates between 0 and
// 5, so 3 segments give (0, 0), (10, 5), (20, 0), (30, 5).
hostsim::Path Chain(hostsim::Model& model, int segments) {
    std::vector<Velt::Math::Point3> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i)
        points.push_back({10.0 * i, (i % 2) * 5.0, 0});
    return model.linearPath(points);
}

// The host and the path are made before the timed loop, so their cost stays out of the result; the
// Touch made when rebuild is set is timed with the search.
void Search(benchmark::State& state, int method, bool rebuild) {
    hostsim::Host host;
    const hostsim::Path path = Chain(host.model(), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (rebuild)
            Velt::host::Touch();
        ROUTE_result_lists_t results;
        // An end object is passed for SearchPath alone; SearchRouting starts from the same first
        // segment with NULL_TAG as its end.
        ROUTE_find_route_objects(method, path.segment(0),
                                 method == Velt::Routing::SearchPath ? path.end() : NULL_TAG,
                                 Velt::Routing::RouteTypesDefault, nullptr, false, &results);
        benchmark::DoNotOptimize(results);
    }
    // The segment count is the N of the linear fit requested at registration.
    state.SetComplexityN(state.range(0));
}

void RouteSearchPath(benchmark::State& state) { Search(state, Velt::Routing::SearchPath, false); }
void RouteSearchRouting(benchmark::State& state) { Search(state, Velt::Routing::SearchRouting, false); }
void RouteSearchRoutingAfterChange(benchmark::State& state) {
    Search(state, Velt::Routing::SearchRouting, true);
}

// The multiplier of 10 gives runs at 1,000, 10,000 and 100,000 segments.
BENCHMARK(RouteSearchPath)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(RouteSearchRouting)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);
BENCHMARK(RouteSearchRoutingAfterChange)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

} // namespace
