// Stock Fold placing a fold on rectangular stock of 1,000, 10,000 and 100,000 segments: the stock
// body offered to the dialog's filter and picked (the stock's segments asked, its spine made),
// then the location typed at a control point half way along, which validates the place and puts
// the fold frame and handles there. It should grow linearly with the segments.
#include "LoadedLibrary.hpp"
#include "PathPoints.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr const char* kStockFold = "Velt::RoutingUI::RouteSweptFoldUI";

void PlaceFold(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    hostsim::Host host;
    host.pathCreation().setConstraintSolverActive(true);
    const int segments = static_cast<int>(state.range(0));
    const hostsim::Path path = host.model().linearPath(StraightPathPoints(segments, {10, 0, 0}));
    const tag_t stock = host.model().rectStock(path.segments, 40, 10, 2);
    const tag_t body = host.model().stockBodies(stock)[0];
    bool placed = false;
    host.user().on(kStockFold, [&](hostsim::Dialog& dialog) {
        placed = dialog.child("m_stockSelection").pick(body) && dialog.child("m_foldLocation").type(50.0) &&
                 dialog.okay();
        return hostsim::Press::Cancel;
    });
    for (auto _ : state) {
        state.PauseTiming();
        host.journal().clear();
        state.ResumeTiming();
        benchmark::DoNotOptimize(host.framework().createCommand(kStockFold));
    }
    if (!placed)
        state.SkipWithError("the fold was not placed");
    state.SetComplexityN(static_cast<benchmark::IterationCount>(segments));
}

BENCHMARK(PlaceFold)
    ->Name("StockFoldPlaceOnStock")
    ->Apply(ThousandToHundredThousand)
    ->Complexity(benchmark::oN);

} // namespace
