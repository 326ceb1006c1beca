// Integrate Runs with runs of 1,000, 10,000 and 100,000 items: the tree rebuilt when a run is
// picked again (every item's row with its REFERENCE_ID and status, then the three item sets
// handed to the builder), and the hand-over alone (a status button pressed with no row
// selected: the tree's rows walked and the three sets handed over). Both should grow linearly
// with the items.
#include "LoadedLibrary.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr const char* kIntegrateRuns = "Velt::RoutingUI::IntegrateRuns";

// Two joined runs, the first running from that many ports and to as many again, each port's owner
// named by its REFERENCE_ID; the dialog open on them for the step.
template <class Step> void WithRuns(benchmark::State& state, Step step) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto items = static_cast<int>(state.range(0));
        const hostsim::Path first = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        const hostsim::Path second = host.model().extend(first.end(), {{100, 100, 0}});
        const tag_t run1 = host.model().run(first.segments);
        const tag_t run2 = host.model().run(second.segments);
        host.model().setRunIdentifier(run1, "Run 1");
        host.model().setRunIdentifier(run2, "Run 2");
        std::vector<tag_t> from, to;
        for (int i = 0; i < items; ++i) {
            const tag_t port = host.model().port({1.0 * i, 50, 0}, {1, 0, 0});
            host.model().setCharacteristics(
                port, {{Velt::UString("REFERENCE_ID"),
                        Velt::Routing::RouteCharacteristicValue(Velt::UString("P" + std::to_string(i)))}});
            (i % 2 ? to : from).push_back(port);
        }
        host.model().setRunItems(run1, from, to);
        host.user().on(kIntegrateRuns, [&](hostsim::Dialog& dialog) {
            dialog.child("m_secondRun").pick(second.segment(0));
            dialog.child("m_firstRun").pick(first.segment(0));
            step(host, dialog, first.segment(0));
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kIntegrateRuns);
        state.SetComplexityN(items);
    }
}

void RebuildTree(benchmark::State& state) {
    WithRuns(state, [&](hostsim::Host& host, hostsim::Dialog& dialog, tag_t segment) {
        const hostsim::Dialog run = dialog.child("m_firstRun");
        for (auto _ : state) {
            benchmark::DoNotOptimize(run.pick(segment));
            // The journal keeps every hand-over; it is not what is measured.
            state.PauseTiming();
            host.journal().clear();
            state.ResumeTiming();
        }
    });
}

void HandOverItems(benchmark::State& state) {
    WithRuns(state, [&](hostsim::Host& host, hostsim::Dialog& dialog, tag_t) {
        const hostsim::Dialog button = dialog.child("m_memberItemsButton");
        for (auto _ : state) {
            button.press();
            state.PauseTiming();
            host.journal().clear();
            state.ResumeTiming();
        }
    });
}

BENCHMARK(RebuildTree)->Name("IntegrateRunsTreeRebuild")->Apply(ThousandToHundredThousand)->Complexity();
BENCHMARK(HandOverItems)->Name("IntegrateRunsItemHandOver")->Apply(ThousandToHundredThousand)->Complexity();

} // namespace
