// Simplify Path opened on 1,000, 10,000 and 100,000 preselected objects: every one offered to the
// dialog's filter in the set's order (a segment asks the host three questions, the control points
// among them one), the kept segments handed to the builder and the dialog's blocks built. It should
// grow linearly with the objects.
#include "LoadedLibrary.hpp"
#include "PathPoints.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"

#include <benchmark/benchmark.h>
#include <set>
#include <vector>

namespace {

constexpr const char* kSimplifyPath = "Velt::RoutingUI::SimplifyPathUI";

void OpenOnPreselection(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    hostsim::Host host;
    const auto objects = static_cast<std::size_t>(state.range(0));
    // A path of as many segments and control points as objects, half of each.
    const hostsim::Path path =
        host.model().linearPath(ZigzagPathPoints(static_cast<int>(objects / 2), 10.0, 1.0));
    std::set<tag_t> all(path.segments.begin(), path.segments.end());
    all.insert(path.controlPoints.begin(), path.controlPoints.end());
    while (all.size() > objects)
        all.erase(std::prev(all.end()));
    host.user().on(kSimplifyPath, [](hostsim::Dialog&) { return hostsim::Press::Cancel; });
    for (auto _ : state) {
        state.PauseTiming();
        std::set<tag_t> preselected = all;
        host.journal().clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(host.framework().createCommand(kSimplifyPath, &preselected));
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(objects));
}

BENCHMARK(OpenOnPreselection)
    ->Name("SimplifyPathOpenOnPreselection")
    ->Apply(ThousandToHundredThousand)
    ->Complexity(benchmark::oN);

} // namespace
