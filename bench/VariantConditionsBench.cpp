// Variant Conditions on a target whose condition has 1,000, 10,000 or 100,000 rows (comparisons,
// with a bracketed pair of comparisons every tenth element) and which has one option for every
// hundred rows, each with two values: the dialog loads the condition as rows and the values as
// available rows (in sorted place),
// the user deletes the first row (the connectives of every row are rewritten) and adds one
// comparison, and Apply parses the rows back into the condition. The dialog runs by class name
// in the loaded library, as the host runs it; the time should grow linearly with the rows.
#include "LoadedLibrary.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"
#include "om/OM.hpp"
#include "routing/VariantConditions.hpp"
#include "routing/Variants.hpp"
#include "ui/blocks/TreeControlBlock.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Velt::Routing::Electrical;

VariantOptionConditional* Comparison(int i) {
    return VariantOptionConditionalFactory::Create(Velt::UString("Option" + std::to_string(i % 97)), i % 6,
                                                   Velt::UString(std::to_string(i)));
}

// A condition of about the given number of rows.
void MakeCondition(tag_t target, int rows) {
    VariantConditionalGroup* group = VariantConditionFactory::Create(target)->GetConditional();
    for (int made = 0, i = 0; made < rows; ++i) {
        if (i % 10 == 9) {
            VariantConditionalGroup* nested = VariantConditionalGroupFactory::Create();
            nested->AddConditional(Comparison(i), 0);
            nested->AddConditional(Comparison(i + 1), 1);
            group->AddConditional(nested, i % 2);
            made += 4;
        } else {
            group->AddConditional(Comparison(i), i % 2);
            ++made;
        }
    }
}

void LoadNormalizeAndSaveCondition(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto rows = static_cast<int>(state.range(0));
        const tag_t target = host.geometry().point({0, 0, 0});
        MakeCondition(target, rows);
        for (int i = 0; i < rows / 100; ++i)
            VariantOptionFactory::Create(Velt::UString("Option" + std::to_string(i)),
                                         Velt::UString(std::to_string(i) + ", " + std::to_string(i + 1)),
                                         target);
        for (auto _ : state) {
            host.user().next("Velt::RoutingUI::VariantConditions", [&](hostsim::Dialog& dialog) {
                TL_tree_list* tree = dynamic_cast<Velt::UICOMP_tree_control&>(
                                         dialog.child("m_variantConditionsTreeControl").component())
                                         .ask_tree_list();
                // The first row goes and a New comparison is added at the end, so that the
                // condition Apply writes keeps its size from one round to the next.
                tree->RightClick({tree->AskFirstItem(), 1});
                tree->ChooseMenuEntry(11);
                tree->RightClick({});
                tree->ChooseMenuEntry(0);
                tree->TypeLabel("Option0");
                host.runQueuedCallbacks();
                tree->TypeLabel("1");
                dialog.apply();
                return hostsim::Press::Cancel;
            });
            host.framework().createCommand("Velt::RoutingUI::VariantConditions",
                                           TAG_ask_pointer_of_tag(target));
        }
        state.SetComplexityN(rows);
    }
}

BENCHMARK(LoadNormalizeAndSaveCondition)->Apply(ThousandToHundredThousand)->Complexity();

} // namespace
