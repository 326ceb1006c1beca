// The specifications palette: its rebuild ("Reload Specifications": the items of the previous
// build deleted, one item made per specification the database knows) with 1,000 to 100,000
// specifications, and "Display Specification" of a specification with as many attribute
// relationships (the report sorts them by library node, then writes one line per relationship and
// filter). The library runs loaded as the host loads it, its rules registered as its interface
// object registers them. The rebuild should grow linearly, the report as n log n. Time them in the
// release build: in a debug build the stand-in's object model checks its whole reference index at
// each deletion while it holds at most 2,000 objects (an assertion), which slows the smallest case.
#include "LoadedLibrary.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"
#include "library/Specification.hpp"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <string>

namespace {

constexpr int kReloadSpecifications = 26693;
constexpr int kDisplaySpecification = 26701;

// The registration the interface object makes at start (the library exports no C entry for it).
bool RegisterSpecificationRules(benchmark::State& state) {
    auto* registerRules = reinterpret_cast<void (*)()>(
        dlsym(RTLD_DEFAULT, "_ZN4Velt9RoutingUI23ReuseSpecificationRules23RegisterRulesWithKRUNAVEv"));
    if (!registerRules) {
        state.SkipWithError("the library does not export the specification rules");
        return false;
    }
    registerRules();
    return true;
}

TL_item SpecificationsRoot(hostsim::Host& host) {
    for (TL_item item : host.navigator().roots()) {
        if (host.navigator().label(item).rfind("Routing Specifications", 0) == 0)
            return item;
    }
    return TL_NULL_ITEM;
}

void RebuildPalette(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto count = static_cast<int>(state.range(0));
        for (int s = 0; s < count; ++s)
            host.library().addSpecification(
                Velt::Routing::Specification(Velt::UString("Spec " + std::to_string(s))));
        host.library().setSpecificationName("Spec 0");
        if (!RegisterSpecificationRules(state))
            return;
        host.navigator().open({});
        const TL_item root = SpecificationsRoot(host);
        for (auto _ : state) {
            host.navigator().menuCommand(root, kReloadSpecifications);
            benchmark::DoNotOptimize(host.navigator().members().size());
        }
        host.navigator().close();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(RebuildPalette)->Apply(ThousandToHundredThousand)->Complexity();

void ReportOfRelationships(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto count = static_cast<int>(state.range(0));
        Velt::Routing::Specification specification(Velt::UString("Steam"));
        for (int r = 0; r < count; ++r) {
            Velt::Routing::AttributeRelationship relationship;
            // Node ids in an order the sort has to change, ten relationships a node.
            relationship.SetLibraryNodeId(
                Velt::UString("Node " + std::to_string((r * 7919) % (count / 10 + 1))));
            relationship.AddFilter(Velt::UString("SIZE"), Velt::Routing::RouteCharacteristicValue::String,
                                   Velt::UString(std::to_string(r % 12)));
            specification.AddAttributeRelationship(relationship);
        }
        host.library().addSpecification(specification);
        if (!RegisterSpecificationRules(state))
            return;
        host.navigator().open({});
        host.navigator().select(SpecificationsRoot(host));
        Velt::ToolingUI::MemberViewItem* item = host.navigator().members().at(0);
        for (auto _ : state) {
            host.navigator().memberCommand(item, kDisplaySpecification);
            benchmark::DoNotOptimize(host.messages().listing().size());
        }
        host.navigator().close();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReportOfRelationships)->Apply(ThousandToHundredThousand)->Complexity(benchmark::oNLogN);

} // namespace
