// Cableways Properties on a harness path of 1,000 to 100,000 segments, each with a cable tray
// over it: all picked at once (the dialog reads every segment's values), then Apply commits the
// builder and has each segment's design rules checked. The dialog runs by class name in the
// loaded library, as the host runs it; the time should grow linearly with the segments.
#include "LoadedLibrary.hpp"
#include "PathPoints.hpp"
#include "Sizes.hpp"
#include "control/cableways_control.hpp"
#include "control/hostsim.hpp"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

void PickAndApplyCableways(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        hostsim::Cableways cableways;
        const auto count = static_cast<int>(state.range(0));
        const hostsim::Path path = host.model().linearPath(ZigzagPathPoints(count, 10.0, 10.0));
        for (tag_t segment : path.segments) {
            cableways.harness(segment, 1, 80.0, 20.0);
            cableways.cableTray(segment);
        }
        std::size_t kept = 0;
        host.user().on("Velt::RoutingUI::Electrical::Cableways", [&](hostsim::Dialog& dlg) {
            const hostsim::Dialog picks = dlg.child("m_routeObjectCollector").child("m_routingObjects");
            for (auto _ : state) {
                kept = static_cast<std::size_t>(picks.pickSeveral(path.segments));
                benchmark::DoNotOptimize(dlg.apply());
                state.PauseTiming();
                picks.deselectSeveral(path.segments);
                state.ResumeTiming();
            }
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand("Velt::RoutingUI::Electrical::Cableways");
        state.counters["kept"] = static_cast<double>(kept);
        state.SetComplexityN(count);
    }
}

BENCHMARK(PickAndApplyCableways)->Apply(ThousandToHundredThousand)->Complexity();

} // namespace
