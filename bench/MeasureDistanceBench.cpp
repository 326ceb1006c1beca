// Routing path length: the measure dialog's routing selection holds a path of 1,000, 10,000 and
// 100,000 segments and a stock on each of them, and every change of the selection measures the
// path again (each stock standing for its segment, every segment counted once, the one path built
// for the annotation at its end). The measured set is sorted: it should grow as N log N.
#include "LoadedLibrary.hpp"
#include "PathPoints.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"
#include "ui/UICOMP.hpp"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr const char* kMeasure = "Velt::RoutingUI::MeasureDistance";
constexpr int kRoutingPathLength = 6;

void RoutingPathLength(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto segments = static_cast<int>(state.range(0));
        const hostsim::Path path = host.model().linearPath(StraightPathPoints(segments, {1, 0, 0}));
        std::vector<tag_t> picked = path.segments;
        for (tag_t segment : path.segments)
            picked.push_back(host.model().stock({segment}));
        host.user().on(kMeasure, [&](hostsim::Dialog& dialog) {
            dialog.chooseType(kRoutingPathLength);
            const hostsim::Dialog routing = dialog.child("m_routingSelection");
            routing.child("m_routingObjects").pickSeveral(picked);
            for (auto _ : state)
                dialog.component().changed(&routing.component(), Velt::UIEvent::Changed);
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kMeasure);
        state.SetComplexityN(segments);
    }
}

BENCHMARK(RoutingPathLength)
    ->Name("MeasureRoutingPathLength")
    ->Apply(ThousandToHundredThousand)
    ->Complexity(benchmark::oNLogN);

} // namespace
