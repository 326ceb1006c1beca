// One update round of Create Linear Path: a typed point reaching the builder, the selector's
// modes recomputed, then the point taken back with "Z", on paths already holding 10 to 10,000
// placed control points. The command runs by class name in the loaded library, as the host
// runs it.
#include "LoadedLibrary.hpp"
#include "control/hostsim.hpp"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr const char* kBuilder = "Routing.LinearPathBuilder";

void TypeAndTakeBackOnePoint(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto placed = static_cast<int>(state.range(0));
        // Points the builder holds, as its journal tells: each one fixed less each taken back.
        const auto held = [&host] {
            return static_cast<double>(host.journal().count(kBuilder, "SetControlPointDefiningPoint")) -
                   static_cast<double>(host.journal().count(kBuilder, "RemoveLastNonPreviewControlPoint"));
        };
        host.user().on("Velt::RoutingUI::CreatePathUI", [&](hostsim::Dialog& dlg) {
            const hostsim::Dialog tool = dlg.child("m_pointSelector").child("m_pointTool");
            // Every point apart from the one before: a point on the last placed one is refused.
            for (int i = 0; i < placed; ++i)
                tool.typePoint({10.0 * i, (i % 2) * 10.0, 0.0});
            const Velt::Math::Point3 next{10.0 * placed, (placed % 2) * 10.0, 0.0};
            for (auto _ : state) {
                tool.typePoint(next);
                benchmark::DoNotOptimize(dlg.accelerator("Z", 1));
            }
            state.counters["placed"] = held();
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand("Velt::RoutingUI::CreatePathUI");
        state.SetComplexityN(placed);
    }
}

BENCHMARK(TypeAndTakeBackOnePoint)
    ->Name("CreatePathRound")
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

} // namespace
