// Variant Options on a target with 1,000 to 100,000 options: the dialog loads every option as a
// sorted row, the user makes one New row (its name and values typed) and renames one loaded row
// (each typed name is checked against every row), and Apply writes the rows back. The dialog runs
// by class name in the loaded library, as the host runs it; the time should grow linearly with
// the options but for the sorted insertion of the loaded rows. The dialog loads the options in the
// order they were made, so every round names its rows to keep that order sorted: the New row's
// name sorts after every other and the renamed row (the first) keeps sorting first. Each round so
// loads what the first one loaded, one option more, and not a model that an earlier round left
// in a different order.
#include "LoadedLibrary.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"
#include "om/OM.hpp"
#include "routing/Route.hpp"
#include "routing/Variants.hpp"
#include "ui/blocks/TreeControlBlock.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void LoadEditAndApplyOptions(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto count = static_cast<int>(state.range(0));
        const tag_t target = host.geometry().point({0, 0, 0});
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "Option%06d", i);
            Velt::Routing::Electrical::VariantOptionFactory::Create(Velt::UString(name),
                                                                    Velt::UString("a, b"), target);
        }
        int round = 0;
        for (auto _ : state) {
            host.user().next("Velt::RoutingUI::VariantOptions", [&](hostsim::Dialog& dialog) {
                TL_tree_list* tree = dynamic_cast<Velt::UICOMP_tree_control&>(
                                         dialog.child("m_variantOptionsTreeControl").component())
                                         .ask_tree_list();
                tree->RightClick({});
                tree->ChooseMenuEntry(0);
                char name[32];
                std::snprintf(name, sizeof name, "Option%06d", count + round++);
                tree->TypeLabel(name);
                host.runQueuedCallbacks();
                tree->TypeLabel("c,a,c");
                tree->BeginLabelEdit({tree->AskFirstItem(), 0});
                std::snprintf(name, sizeof name, "First%06d", round);
                tree->TypeLabel(name);
                dialog.apply();
                return hostsim::Press::Cancel;
            });
            host.framework().createCommand("Velt::RoutingUI::VariantOptions", TAG_ask_pointer_of_tag(target));
        }
        // Every round's New row and rename reached the model: one option more a round, the
        // first made (and so first loaded) renamed by the last round.
        int made = 0;
        tag_t* options = nullptr;
        OM_ask_referencing_top_objects(target, Velt::Routing::Electrical::VariantOption::ClassId(), &made,
                                       &options);
        char first[32];
        std::snprintf(first, sizeof first, "First%06d", round);
        const bool edited =
            made == count + round && options &&
            static_cast<Velt::Routing::Electrical::VariantOption*>(TAG_ask_pointer_of_tag(options[0]))
                    ->GetName()
                    .str() == first;
        SM_free(options);
        if (!edited)
            state.SkipWithError("the rounds' New rows or renames did not reach the options");
        state.SetComplexityN(count);
    }
}

BENCHMARK(LoadEditAndApplyOptions)->Apply(ThousandToHundredThousand)->Complexity();

} // namespace
