// Transform Path with 1,000, 10,000 and 100,000 selected segments: a selection change (one
// segment taken out of the selection: the builder's object list taken up again, the parts of the
// selected objects checked, the default orientation asked) and the first drag of a move (the
// drag begun and every object placed). Both should grow linearly with the selection.
#include "LoadedLibrary.hpp"
#include "PathPoints.hpp"
#include "Sizes.hpp"
#include "control/hostsim.hpp"
#include "ui/blocks/ManipBlocks.hpp"

#include <benchmark/benchmark.h>

#include <set>
#include <vector>

namespace {

constexpr const char* kTransformPath = "Velt::RoutingUI::TransformPathUI";

// A path of that many segments, all selected in the open dialog for the step.
// A step that moves the objects is asked at the Cancel whether the move goes: it does.
template <class Step> void WithSelection(benchmark::State& state, bool moves, Step step) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const auto segments = static_cast<int>(state.range(0));
        const hostsim::Path path = host.model().linearPath(ZigzagPathPoints(segments, 10.0, 5.0));
        std::set<tag_t> selected;
        for (int i = 0; i < segments; ++i)
            selected.insert(path.segment(i));
        host.user().on(kTransformPath, [&](hostsim::Dialog& dialog) {
            step(host, dialog, path);
            return hostsim::Press::Cancel;
        });
        if (moves)
            host.user().answer(0);
        host.framework().createCommand(kTransformPath, nullptr, &selected);
        state.SetComplexityN(segments);
    }
}

void SelectionChange(benchmark::State& state) {
    WithSelection(state, false, [&](hostsim::Host&, hostsim::Dialog& dialog, const hostsim::Path& path) {
        const hostsim::Dialog selection = dialog.child("m_pathSelection").child("m_routingObjects");
        bool picked = true;
        for (auto _ : state) {
            if (picked)
                selection.deselect(path.segment(0));
            else
                selection.pick(path.segment(0));
            picked = !picked;
        }
    });
}

void FirstDrag(benchmark::State& state) {
    WithSelection(state, true, [&](hostsim::Host&, hostsim::Dialog& dialog, const hostsim::Path& path) {
        const hostsim::Dialog selection = dialog.child("m_pathSelection").child("m_routingObjects");
        const hostsim::Dialog manipulator = dialog.child("m_transform").child("orientation");
        double lift = 0;
        for (auto _ : state) {
            lift += 1;
            manipulator.drag(Velt::UICOMP_MANIP_MOVE_DRAG, 0, {0, 0, lift});
            state.PauseTiming();
            // A selection change ends the drag: the next one is a first drag again.
            selection.deselect(path.segment(0));
            selection.pick(path.segment(0));
            state.ResumeTiming();
        }
    });
}

BENCHMARK(SelectionChange)
    ->Name("TransformPathSelectionChange")
    ->Apply(ThousandToHundredThousand)
    ->Complexity();
BENCHMARK(FirstDrag)->Name("TransformPathFirstDrag")->Apply(ThousandToHundredThousand)->Complexity();

} // namespace
