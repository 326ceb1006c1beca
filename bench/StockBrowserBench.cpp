// The Stock Browser's listing (the tree loaded again from every stock of the work part, as after
// an undo) and its filtering (a name pattern typed: every listed stock tested against the type
// and the pattern, the builder's filtered list written and the tree rebuilt from it), with 100,
// 1,000 and 10,000 stocks in the work part. Both should grow linearly with the stocks.
#include "LoadedLibrary.hpp"
#include "control/hostsim.hpp"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr const char* kBrowser = "Velt::RoutingUI::StockBrowserUI";

// A work part with that many stocks, and the browser open on it for the step.
template <class Step> void WithBrowser(benchmark::State& state, Step step) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto stocks = static_cast<int>(state.range(0));
        for (int i = 0; i < stocks; ++i)
            host.model().stockWithoutBodies();
        host.user().on(kBrowser, [&](hostsim::Dialog& dialog) {
            step(host, dialog);
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kBrowser);
        state.SetComplexityN(stocks);
    }
}

void ListStocks(benchmark::State& state) {
    WithBrowser(state, [&](hostsim::Host& host, hostsim::Dialog& dialog) {
        // An undo of no mark changes nothing in the model; the browser lists its stocks again.
        for (auto _ : state)
            benchmark::DoNotOptimize(host.framework().undo(dialog.component(), -1));
    });
}

void FilterStocks(benchmark::State& state) {
    WithBrowser(state, [&](hostsim::Host&, hostsim::Dialog& dialog) {
        const hostsim::Dialog name = dialog.child("m_stockNameFilter");
        bool all = false;
        for (auto _ : state) {
            // Every stock passes one pattern and none the other: both test the whole list.
            name.typeText(all ? "*" : "stock 9*");
            all = !all;
        }
    });
}

BENCHMARK(ListStocks)
    ->Name("StockBrowserListing")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
BENCHMARK(FilterStocks)
    ->Name("StockBrowserFiltering")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

} // namespace
