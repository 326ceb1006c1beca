// Modify Path switched to "Radial Bend" and back in parts of 1,000, 10,000 and 100,000 formboard
// segments, a tenth of them with radial geometry: each switch walks every segment of the part,
// hiding the segments that have radial geometry and showing that geometry, then the reverse. It
// should grow linearly with the segments.
#include "LoadedLibrary.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr const char* kModifyPath = "Velt::RoutingUI::FormboardModifyPath";
constexpr int kRadialBend = 3;
constexpr int kLine = 0;

void SwitchToRadialBendAndBack(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    hostsim::Host host;
    const auto segments = static_cast<std::size_t>(state.range(0));
    tag_t from = host.model().controlPoint({0, 0, 0});
    for (std::size_t i = 1; i <= segments; ++i) {
        const double x = 10.0 * static_cast<double>(i);
        const tag_t to = host.model().controlPoint({x, 0, 0});
        const tag_t segment = host.model().spline(from, to);
        if (i % 10 == 0) {
            host.model().radialGeometry(segment, {host.geometry().line({x - 10, 0, 0}, {x - 6, 0, 0}),
                                                  host.geometry().line({x - 6, 0, 0}, {x - 4, 2, 0}),
                                                  host.geometry().line({x - 4, 2, 0}, {x, 2, 0}),
                                                  host.geometry().line({x - 10, 0, 0}, {x, 2, 0})});
        }
        from = to;
    }
    host.user().on(kModifyPath, [](hostsim::Dialog& dialog) {
        dialog.child("m_modificationTypes").choose(kRadialBend);
        dialog.child("m_modificationTypes").choose(kLine);
        return hostsim::Press::Cancel;
    });
    for (auto _ : state) {
        state.PauseTiming();
        host.journal().clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(host.framework().createCommand(kModifyPath));
    }
    state.SetComplexityN(static_cast<benchmark::IterationCount>(segments));
}

BENCHMARK(SwitchToRadialBendAndBack)
    ->Name("FormboardModifyPathSwitchRadialBend")
    ->Apply(ThousandToHundredThousand)
    ->Complexity(benchmark::oN);

} // namespace
