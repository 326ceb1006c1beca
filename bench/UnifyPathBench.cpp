// Unify Path's partitioning: one run of 1,000 to 100,000 segments cut by a reducer every 100
// segments, a segment of each stock and the reducers picked at once (each segment replaced by its
// stock's bodies, then the classification), then "Start Unifying" pressed (the path list built, the first
// path shown). The dialog runs by class name in the loaded library, as the host runs it; the time should grow
// as N log N with the objects, and the walk along the run keeps its own stack, so no length exhausts the
// thread's.
#include "LoadedLibrary.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kSegmentsPerRun = 100;

void PartitionAtReducers(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto segments = static_cast<int>(state.range(0));
        std::vector<tag_t> picked;
        hostsim::Path previous;
        bool first = true;
        double x = 0.0;
        int nps = segments / kSegmentsPerRun + 1;
        for (int laid = 0; laid < segments; laid += kSegmentsPerRun) {
            std::vector<Velt::Math::Point3> points;
            for (int i = 0; i <= kSegmentsPerRun; ++i)
                points.push_back({x + 10.0 * i, 0.0, 0.0});
            const hostsim::Path path = host.model().linearPath(points);
            std::vector<tag_t> along;
            for (int i = 0; i < kSegmentsPerRun; ++i)
                along.push_back(path.segment(static_cast<std::size_t>(i)));
            host.model().stock(along);
            // A pick of one segment collects every body of its stock.
            picked.push_back(along.front());
            if (!first) {
                hostsim::ReducerSpec spec;
                spec.nps = static_cast<double>(nps--);
                spec.npsBranch = static_cast<double>(nps);
                picked.push_back(host.model().reducer(previous.end(), path.start(), spec).component);
            }
            previous = path;
            first = false;
            x += 10.0 * kSegmentsPerRun + 5.0;
        }
        std::size_t collected = 0;
        for (auto _ : state) {
            host.user().next("Velt::RoutingUI::UnifyPath", [&](hostsim::Dialog& dlg) {
                collected = static_cast<std::size_t>(
                    dlg.child("m_routeObjectCollector").child("m_routingObjects").pickSeveral(picked));
                dlg.child("m_processButton").press();
                return hostsim::Press::Cancel;
            });
            host.framework().createCommand("Velt::RoutingUI::UnifyPath");
        }
        state.counters["collected"] = static_cast<double>(collected);
        state.SetComplexityN(segments);
    }
}

BENCHMARK(PartitionAtReducers)->Apply(ThousandToHundredThousand)->Complexity(benchmark::oNLogN);

} // namespace
