// Assign Corner's route selection filter: the control points of a zigzag path of 1,000 to
// 100,000 turns picked at once with Miter chosen, each checked for the corner and put back. The
// dialog runs by class name in the loaded library, as the host runs it; the time should grow
// linearly with the points.
#include "LoadedLibrary.hpp"
#include "PathPoints.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

void FilterRouteSelection(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto turns = static_cast<int>(state.range(0));
        const hostsim::Path path = host.model().linearPath(ZigzagPathPoints(turns + 1, 10.0, 10.0));
        std::vector<tag_t> inner;
        inner.reserve(static_cast<std::size_t>(turns));
        for (int i = 1; i <= turns; ++i)
            inner.push_back(path.controlPoint(static_cast<std::size_t>(i)));
        std::size_t kept = 0;
        host.user().on("Velt::RoutingUI::AssignCornerUI", [&](hostsim::Dialog& dlg) {
            dlg.child("m_routeAssignCornerCornerBlock").child("m_routeCornerTypeOptions").choose(1);
            const hostsim::Dialog picks =
                dlg.child("m_routeAssignCornerRouteSelection").child("m_routingObjects");
            for (auto _ : state) {
                kept = static_cast<std::size_t>(picks.pickSeveral(inner));
                state.PauseTiming();
                picks.deselectSeveral(inner);
                state.ResumeTiming();
            }
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand("Velt::RoutingUI::AssignCornerUI");
        state.counters["kept"] = static_cast<double>(kept);
        state.SetComplexityN(turns);
    }
}

BENCHMARK(FilterRouteSelection)->Apply(ThousandToHundredThousand)->Complexity();

} // namespace
