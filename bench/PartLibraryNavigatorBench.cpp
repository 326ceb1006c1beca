// The part-library navigator: a library whose one discipline start node holds 1k to 100k rows (a
// part file per hundred rows). Two operations should grow linearly with the rows: opening the
// root of a freshly opened palette (the start node's items built, one per row, each part file
// looked up once per part name)
// and showing search results for every row in the member view (each row's item found among the
// node's members, first match first). The library runs loaded as the host loads it, its rules
// registered as its interface object registers them.
#include "LoadedLibrary.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"
#include "library/ReuseLibrary.hpp"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <string>

namespace {

using RegisterRules = void (*)();
// The node is the library's own navigator node, a host navigator node at the same address.
using SetMemberViewResults = void (*)(Velt::ToolingUI::KRUNAVNode*, const Velt::Routing::CharxMapList*);

template <class F> F Exported(benchmark::State& state, const char* symbol) {
    auto* found = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, symbol));
    if (!found)
        state.SkipWithError("the library does not export an operation the benchmark needs");
    return found;
}

// The start node of the rows, its rules registered and the palette open with its root opened.
struct Palette {
    hostsim::Host host;
    Velt::Routing::ReuseNode* start = nullptr;
    TL_item root = TL_NULL_ITEM;

    Palette(int rows, RegisterRules registerRules) {
        start = host.library().root()->AddChild(Velt::UString("Piping"), 0);
        for (int r = 0; r < rows; ++r) {
            Velt::Routing::CharxMap row;
            row[Velt::UString("PART_NAME")] =
                Velt::Routing::RouteCharacteristicValue(Velt::UString("part_" + std::to_string(r / 100)));
            row[Velt::UString("PART_NUMBER")] =
                Velt::Routing::RouteCharacteristicValue(Velt::UString("P-" + std::to_string(r)));
            start->AddRow(row);
        }
        host.library().setDisciplineStartNodes({start});
        registerRules();
        host.navigator().open({});
        root = host.navigator().find("Routing Part Library");
        host.navigator().expand(root);
    }
    ~Palette() { host.navigator().close(); }
};

// 1k, 10k and 100k rows, a few iterations each (a 100k palette takes long to set up).
void RowCounts(benchmark::internal::Benchmark* b) {
    ThousandToHundredThousand(b);
    b->Iterations(3)->Complexity(benchmark::oN);
}

void ExpandNodeOfRows(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    const auto registerRules =
        Exported<RegisterRules>(state, "_ZN4Velt9RoutingUI10ReuseRules23RegisterRulesWithKRUNAVEv");
    if (!registerRules)
        return;
    {
        Palette palette(static_cast<int>(state.range(0)), registerRules);
        for (auto _ : state) {
            // A palette opened anew (untimed) shows its root closed, its level not built yet.
            state.PauseTiming();
            palette.host.navigator().open({});
            palette.root = palette.host.navigator().find("Routing Part Library");
            state.ResumeTiming();
            palette.host.navigator().expand(palette.root);
            benchmark::DoNotOptimize(palette.host.navigator().children(palette.root).size());
        }
        if (palette.host.navigator().children(palette.root).size() != 1)
            state.SkipWithError("the start node was not shown");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ExpandNodeOfRows)->Apply(RowCounts);

void SetMemberViewResultsOfRows(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    const auto registerRules =
        Exported<RegisterRules>(state, "_ZN4Velt9RoutingUI10ReuseRules23RegisterRulesWithKRUNAVEv");
    const auto showResults = Exported<SetMemberViewResults>(
        state, "_ZN4Velt9RoutingUI10ReuseRules20SetMemberViewResultsEPNS0_9ReuseNodeEPKSt6vectorISt3mapINS_"
               "7UStringENS_7Routing24RouteCharacteristicValueENS6_24BytewiseComparatorNoCaseESaISt4pairIKS6_"
               "S8_EEESaISE_EE");
    if (!registerRules || !showResults)
        return;
    {
        Palette palette(static_cast<int>(state.range(0)), registerRules);
        const TL_item startItem = palette.host.navigator().children(palette.root).at(0);
        Velt::ToolingUI::KRUNAVNode* node = palette.host.navigator().node(startItem);
        // Every row of the node, last first, so that no row is found by luck at the front.
        Velt::Routing::CharxMapList rows;
        for (int r = palette.start->GetNumRows() - 1; r >= 0; --r)
            rows.push_back(palette.start->GetRowData(r));
        for (auto _ : state) {
            showResults(node, &rows);
            benchmark::DoNotOptimize(palette.host.navigator().members().size());
        }
        if (palette.host.navigator().members().size() != rows.size())
            state.SkipWithError("not every row was shown");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SetMemberViewResultsOfRows)->Apply(RowCounts);

} // namespace
