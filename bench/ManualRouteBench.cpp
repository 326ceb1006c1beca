// Manual Route's path highlighting: the user cycles between two alternative paths of 1,000,
// 10,000 and 100,000 segments each, and every press highlights the new current path (the old
// highlights taken away, the segments' lengths summed and shown). It should grow linearly with
// the segments.
#include "LoadedLibrary.hpp"
#include "PathPoints.hpp"
#include "RoutingUI_ManualRouteData.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr const char* kManualRoute = "Velt::RoutingUI::ManualRoute";

void HighlightPath(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto segments = static_cast<int>(state.range(0));
        // Both alternatives start at the one location, so both are available and cycling
        // alternates between them.
        host.model().routeAlternative(
            host.model().linearPath(StraightPathPoints(segments, {1, 0, 0})).segments);
        host.model().routeAlternative(
            host.model().linearPath(StraightPathPoints(segments, {0, 1, 0})).segments);
        Velt::RoutingUI::ManualRouteData record;
        record.mode = 3;
        record.points = {{0, 0, 0}};
        host.user().on(kManualRoute, [&](hostsim::Dialog& dialog) {
            const hostsim::Dialog cycle = dialog.child("m_cyclePaths");
            for (auto _ : state)
                cycle.press();
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kManualRoute, &record);
        state.SetComplexityN(segments);
    }
}

BENCHMARK(HighlightPath)
    ->Name("ManualRouteHighlightPath")
    ->Apply(ThousandToHundredThousand)
    ->Complexity(benchmark::oN);

} // namespace
