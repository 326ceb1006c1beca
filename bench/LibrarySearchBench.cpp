// The library search in drop mode over a node of 1,000 to 100,000 rows: the first query (a typed
// size), a narrowing one (a typed material), the value suggestions of a characteristic that has a
// distinct value in every row, the tree filtered after each query and the "Parts" list filled; the
// whole should grow linearly with the rows. The same in navigator mode ("Search Children"), where
// each query's results fill the navigator's member view.
#include "LoadedLibrary.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"
#include "control/stock_browser_control.hpp"
#include "library/ReuseDragDrop.hpp"
#include "library/ReuseLibrary.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/blocks/TreeControlBlock.hpp"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <string>

namespace {

using Velt::UString;
using Value = Velt::Routing::RouteCharacteristicValue;

// The node "Valves" of that many rows: a part name (a hundred of them), a part number, a size
// (0-3), a material (steel or copper) and, with serials, a distinct "SERIAL" each.
Velt::Routing::ReuseNode* NodeOfRows(hostsim::Host& host, int rows, bool serials) {
    Velt::Routing::ReuseNode* node = host.library().root()->AddChild(UString("Valves"), 0);
    for (int r = 0; r < rows; ++r) {
        Velt::Routing::CharxMap row;
        row[UString("PART_NAME")] = Value(UString("valve_" + std::to_string(r % 100)));
        row[UString("PART_NUMBER")] = Value(UString("V-" + std::to_string(r)));
        row[UString("SIZE")] = Value(r % 4);
        row[UString("MAT")] = Value(UString(r % 2 ? "steel" : "copper"));
        if (serials)
            row[UString("SERIAL")] = Value(UString("S" + std::to_string(r)));
        node->AddRow(row);
    }
    return node;
}

void SearchNodeOfRows(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto rows = static_cast<int>(state.range(0));
        Velt::Routing::ReuseNode* node = NodeOfRows(host, rows, true);
        Velt::Routing::ReuseDragDrop request;
        request.SetRouteNode(node);
        request.SetSimpleSearch(false);
        auto click = [&](hostsim::Dialog& d, const char* name) {
            auto& tree = static_cast<Velt::UICOMP_tree_control&>(d.child("m_charxTree").component());
            ROUTE_EASYTL_app* app = UI_ROUTE_ask_easytl(tree.ask_tree_list());
            host.treeLists().click(app, host.treeLists().nodeShowing(app, name));
        };
        for (auto _ : state) {
            host.user().next("Velt::RoutingUI::ReuseSearch", [&](hostsim::Dialog& d) {
                click(d, "SIZE");
                d.child("m_valueString").typeText("1");
                click(d, "MAT");
                d.child("m_valueString").typeText("steel");
                click(d, "SERIAL");
                d.child("m_clearButton").press();
                return hostsim::Press::Cancel;
            });
            benchmark::DoNotOptimize(
                host.framework().createCommand("Velt::RoutingUI::ReuseSearch", nullptr, &request));
        }
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SearchNodeOfRows)->Apply(ThousandToHundredThousand)->Complexity();

// "Search Children" on a node of that many rows: a typed material (half the rows to the member
// view), a narrowing size (a quarter), then "Clear All".
void SearchChildrenOfRows(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto rows = static_cast<int>(state.range(0));
        Velt::Routing::ReuseNode* node = NodeOfRows(host, rows, false);
        host.library().setDisciplineStartNodes({node});
        // The library does not export its entry point: the rules' registration by its symbol.
        void* self = dlopen(nullptr, RTLD_NOW);
        auto registerRules = reinterpret_cast<void (*)()>(
            dlsym(self, "_ZN4Velt9RoutingUI10ReuseRules23RegisterRulesWithKRUNAVEv"));
        if (!registerRules) {
            state.SkipWithError("the library has no part-library rules");
            return;
        }
        registerRules();
        host.navigator().open({});
        const TL_item root = host.navigator().find("Routing Part Library");
        host.navigator().expand(root);
        const TL_item item = host.navigator().find("Valves");
        host.navigator().select(item);
        constexpr int kSearchChildren = 26691;
        std::size_t shown = 0;
        for (auto _ : state) {
            host.user().next("Velt::RoutingUI::ReuseSearch", [&](hostsim::Dialog& d) {
                auto& tree = static_cast<Velt::UICOMP_tree_control&>(d.child("m_charxTree").component());
                ROUTE_EASYTL_app* app = UI_ROUTE_ask_easytl(tree.ask_tree_list());
                host.treeLists().click(app, host.treeLists().nodeShowing(app, "MAT"));
                d.child("m_valueString").typeText("steel");
                host.treeLists().click(app, host.treeLists().nodeShowing(app, "SIZE"));
                d.child("m_valueString").typeText("1");
                shown = host.navigator().members().size();
                d.child("m_clearButton").press();
                return hostsim::Press::Cancel;
            });
            host.navigator().menuCommand(item, kSearchChildren);
        }
        if (shown != static_cast<std::size_t>(rows / 4))
            state.SkipWithError("the member view does not show the parts found");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SearchChildrenOfRows)->Apply(ThousandToHundredThousand)->Complexity();

} // namespace
