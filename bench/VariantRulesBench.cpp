// Variant Rules on electrical data with 1,000 to 100,000 rules and as many option values: the
// dialog loads every rule and every available value as sorted rows, the user makes one New row
// (its name typed) and renames one loaded rule (each typed name is checked against every row, the
// default name made from every row), and Apply writes the rows back and applies the active
// configuration again. The dialog runs by class name in the loaded library, as the host runs it;
// the time should grow linearly with the rules but for the sorted insertion of the loaded rows.
#include "LoadedLibrary.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"
#include "control/variants_control.hpp"
#include "ui/blocks/TreeControlBlock.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

void LoadEditAndApplyRules(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        hostsim::Variants variants;
        const auto count = static_cast<int>(state.range(0));
        const tag_t target = host.geometry().point({0, 0, 0});
        std::string values;
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Rule%06d", i);
            variants.rule(name, "Colour", std::to_string(i));
            values += (i ? "," : "") + std::to_string(i);
        }
        variants.option("Colour", values, target);
        variants.activate(variants.configuration("Config"));
        int round = 0;
        for (auto _ : state) {
            host.user().next("Velt::RoutingUI::VariantRules", [&](hostsim::Dialog& dialog) {
                TL_tree_list* tree = dynamic_cast<Velt::UICOMP_tree_control&>(
                                         dialog.child("m_variantRulesTreeControl").component())
                                         .ask_tree_list();
                tree->RightClick({});
                tree->ChooseMenuEntry(0);
                char name[32];
                std::snprintf(name, sizeof name, "Added%06d", round++);
                tree->TypeLabel(name);
                host.runQueuedCallbacks();
                tree->CancelLabelEdit();
                tree->BeginLabelEdit({tree->AskFirstItem(), 0});
                std::snprintf(name, sizeof name, "Renamed%06d", round);
                tree->TypeLabel(name);
                dialog.apply();
                return hostsim::Press::Cancel;
            });
            host.framework().createCommand("Velt::RoutingUI::VariantRules");
        }
        state.SetComplexityN(count);
    }
}

BENCHMARK(LoadEditAndApplyRules)->Apply(ThousandToHundredThousand)->Complexity();

} // namespace
