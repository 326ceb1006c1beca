// The part-library navigator: the root of a library whose one discipline start node holds 100 to
// 1,000 rows is opened (the start node's items built, one per row, each row's part file looked
// up once per part name) and then rebuilt with "Reload Library". The library runs loaded as the
// host loads it, its rules registered as its interface object registers them; the building should
// grow linearly with the rows.
#include "LoadedLibrary.hpp"
#include "control/hostsim.hpp"
#include "library/ReuseLibrary.hpp"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <string>

namespace {

constexpr int kReloadLibrary = 26693;

void ExpandNodeOfRows(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    // The registration the interface object makes at start (the library exports no C entry for it).
    auto* registerRules = reinterpret_cast<void (*)()>(
        dlsym(RTLD_DEFAULT, "_ZN4Velt9RoutingUI10ReuseRules23RegisterRulesWithKRUNAVEv"));
    if (!registerRules) {
        state.SkipWithError("the library does not export the part-library rules");
        return;
    }
    {
        hostsim::Host host;
        const auto rows = static_cast<int>(state.range(0));
        Velt::Routing::ReuseNode* start = host.library().root()->AddChild(Velt::UString("Piping"), 0);
        for (int r = 0; r < rows; ++r) {
            Velt::Routing::CharxMap row;
            row[Velt::UString("PART_NAME")] =
                Velt::Routing::RouteCharacteristicValue(Velt::UString("part_" + std::to_string(r % 100)));
            row[Velt::UString("PART_NUMBER")] =
                Velt::Routing::RouteCharacteristicValue(Velt::UString("P-" + std::to_string(r)));
            start->AddRow(row);
        }
        host.library().setDisciplineStartNodes({start});
        registerRules();
        host.navigator().open({});
        const TL_item root = host.navigator().find("Routing Part Library");
        host.navigator().expand(root);
        for (auto _ : state) {
            // The reload deletes the items built before; the stand-in's object model deletes each
            // object by a walk of every object, so the reload is timed apart from the building.
            state.PauseTiming();
            host.navigator().menuCommand(root, kReloadLibrary);
            state.ResumeTiming();
            host.navigator().expand(root);
            benchmark::DoNotOptimize(host.navigator().children(root).size());
        }
        host.navigator().close();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ExpandNodeOfRows)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
