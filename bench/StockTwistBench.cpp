// Stock Twist's loading of a stock's twists (LoadTwistPoints: the rows of the stock shown before
// go, then one row per twist with its twist point made in the builder), with 1,000 and 10,000
// twists on the stock. It should grow linearly with the twists.
#include "LoadedLibrary.hpp"
#include "control/hostsim.hpp"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr const char* kTwist = "Velt::RoutingUI::RouteSweptTwistUI";

void LoadTwists(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    hostsim::Host host;
    const auto twists = static_cast<int>(state.range(0));
    const auto path = host.model().linearPath({{0, 0, 0}, {1000, 0, 0}});
    const tag_t stock = host.model().rectStock(path.segments, 20, 10);
    std::vector<hostsim::SweptTwists::Twist> stored;
    for (int i = 0; i < twists; ++i)
        stored.push_back({100.0 * i / twists, static_cast<double>(i % 90)});
    host.sweptTwists().set(stock, stored);
    host.user().on(kTwist, [&](hostsim::Dialog& dialog) {
        const hostsim::Dialog pick = dialog.child("m_stock");
        const tag_t body = host.model().stockBodies(stock).at(0);
        for (auto _ : state) {
            // The stock picked again through its body: its twists are loaded again in place of
            // the rows shown.
            if (!pick.pick(body)) {
                state.SkipWithError("the stock pick was refused");
                break;
            }
        }
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kTwist, Velt::OM::ObjectOfTag(stock));
    state.SetComplexityN(twists);
}

BENCHMARK(LoadTwists)
    ->Name("StockTwistLoading")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
