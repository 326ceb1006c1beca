// Expansion of one pick into its path and into its routing by the smart-selection handler of
// Delete Routing Objects, on straight runs of 1,000 to 100,000 segments. The command runs by
// class name in the loaded library, as the host runs it.
#include "LoadedLibrary.hpp"
#include "PathPoints.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"
#include "selection/SmartSelector.hpp"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

enum class Expansion { Path, Routing };

void ExpandOnePick(benchmark::State& state, Expansion expansion) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto segments = static_cast<int>(state.range(0));
        const hostsim::Path path = host.model().linearPath(StraightPathPoints(segments, {10, 0, 0}));
        const tag_t first = path.segment(0);
        const tag_t last = path.segment(static_cast<std::size_t>(segments) - 1);
        std::size_t found = 0;
        host.user().on("Velt::RoutingUI::DeleteObjects", [&](hostsim::Dialog& dlg) {
            dlg.child("m_objectCollector").child("m_routingObjects").focus(true);
            SEL_selection_p_t selection = host.selection().smartSelectorSelection();
            for (auto _ : state) {
                hostsim::SmartPick pick;
                if (expansion == Expansion::Path) {
                    state.PauseTiming();
                    host.selection().play({1, {first}, 0, 1}); // the start of the path
                    state.ResumeTiming();
                    pick = host.selection().play({-1, {last}, 0, 1});
                } else {
                    pick = host.selection().play({3, {first}, 0, 1});
                }
                state.PauseTiming();
                // The seed and every object of the chosen result were super-highlighted.
                found = pick.prehighlighted.size();
                SEL_free_list(SEL_ask_selection_list(selection), 0);
                state.ResumeTiming();
            }
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand("Velt::RoutingUI::DeleteObjects");
        state.counters["objects"] = static_cast<double>(found);
        state.SetComplexityN(segments);
    }
}

void PathExpansion(benchmark::State& state) { ExpandOnePick(state, Expansion::Path); }
void RoutingExpansion(benchmark::State& state) { ExpandOnePick(state, Expansion::Routing); }

BENCHMARK(PathExpansion)->Apply(ThousandToHundredThousand)->Complexity();
BENCHMARK(RoutingExpansion)->Apply(ThousandToHundredThousand)->Complexity();

} // namespace
