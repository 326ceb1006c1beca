// The spline path builder's editing steps on paths of 10 to 1,000 defining points, each followed
// by the length read the spline dialog makes after every change: a picked point inserted where it
// lengthens the path least (and taken out again), and a drag of one point (its start, ten moves
// with the dragging flag, its end). Each step recomputes the spline once (a tridiagonal solve) and
// measures it piece by piece, so it grows linearly with the points.
#include "LoadedLibrary.hpp"
#include "control/GeometryControl.hpp"
#include "control/hostsim.hpp"
#include "journal/Builder.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SplinePathBuilder.hpp"
#include "ui/blocks/ListBlock.hpp"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Velt;

struct SplineBench {
    hostsim::Host host;
    JAM::SplinePathBuilderInterface* spb =
        JAM::GetInterface<JAM::SplinePathBuilderInterface>("Routing.SplinePathBuilder");
    Routing::SplinePathBuilder* builder = nullptr;

    // A zigzag of n defining points 10 apart along X.
    explicit SplineBench(int n) {
        tag_t made = NULL_TAG;
        JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
            ->CreateSplinePathBuilder(host.model().workPart(), NULL_TAG, &made);
        builder = dynamic_cast<Routing::SplinePathBuilder*>(TAG_ask_pointer_of_tag(made));
        for (int i = 0; i < n; ++i) {
            int index = -1;
            spb->AddSplinePosition(builder, {10.0 * i, (i % 2) * 4.0, 0.0}, &index);
        }
    }
    ~SplineBench() { JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(builder); }
};

void InsertOnePointInTheMiddle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SplineBench bench(n);
    const int middle = n / 2;
    const tag_t picked = bench.host.geometry().point({10.0 * middle - 5.0, 1.0, 0.0});
    for (auto _ : state) {
        int index = -1;
        bench.spb->AddSplinePoint(bench.builder, picked, 1, &index);
        benchmark::DoNotOptimize(bench.builder->SplineLength());
        bench.spb->RemoveSplinePoint(bench.builder, index);
        benchmark::DoNotOptimize(bench.builder->SplineLength());
        if (index != middle)
            state.SkipWithError("the point was not inserted in the middle");
    }
    state.SetComplexityN(n);
}

void DragOnePoint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    SplineBench bench(n);
    const int dragged = n / 2;
    std::vector<tag_t> path;
    for (int k = 1; k <= 11; ++k)
        path.push_back(bench.host.geometry().point({10.0 * dragged, (dragged % 2) * 4.0 + 0.5 * k, 1.0}));
    const tag_t home = bench.host.geometry().point({10.0 * dragged, (dragged % 2) * 4.0, 0.0});
    for (auto _ : state) {
        bench.spb->BeginSplinePointDrag(bench.builder, dragged);
        for (int k = 0; k < 10; ++k) {
            bench.spb->MoveSplinePoint(bench.builder, dragged, path[static_cast<std::size_t>(k)], true);
            benchmark::DoNotOptimize(bench.builder->SplineLength());
        }
        bench.spb->EndSplinePointDrag(bench.builder, path.back());
        benchmark::DoNotOptimize(bench.builder->SplineLength());
        // Back where it started, so that every round drags the same path.
        bench.spb->MoveSplinePoint(bench.builder, dragged, home, false);
    }
    state.SetComplexityN(n);
}

// The same steps through the Spline Path dialog, as the host runs it by class name in the loaded
// library: the points typed into its list one by one, then in each round a point typed into the
// new-point row that the builder places in the middle (it gets its row there) and taken back
// with "D", or a drag of the middle row's point. Each step refreshes the rows, the lengths and
// the note once, so it too grows linearly with the points.
void WithSplineDialog(benchmark::State& state, const std::function<void(hostsim::Dialog&, int)>& round) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const int n = static_cast<int>(state.range(0));
        host.user().on("Velt::RoutingUI::SplinePath", [&](hostsim::Dialog& dlg) {
            const auto newPointTool = [&dlg] {
                auto* list = dynamic_cast<UICOMP_list*>(&dlg.child("m_pointList").component());
                return hostsim::Dialog(*list->GetItem(list->GetSize() - 1)).child("m_pointTool");
            };
            for (int i = 0; i < n; ++i)
                newPointTool().typePoint({10.0 * i, (i % 2) * 4.0, 0.0});
            round(dlg, n);
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand("Velt::RoutingUI::SplinePath");
        state.SetComplexityN(n);
    }
}

hostsim::Dialog RowPointTool(hostsim::Dialog& dlg, int row) {
    auto* list = dynamic_cast<UICOMP_list*>(&dlg.child("m_pointList").component());
    return hostsim::Dialog(*list->GetItem(row)).child("m_pointTool");
}

void InsertOnePointInTheMiddleThroughTheDialog(benchmark::State& state) {
    WithSplineDialog(state, [&state](hostsim::Dialog& dlg, int n) {
        const int middle = n / 2;
        auto* list = dynamic_cast<UICOMP_list*>(&dlg.child("m_pointList").component());
        for (auto _ : state) {
            RowPointTool(dlg, list->GetSize() - 1).typePoint({10.0 * middle - 5.0, 1.0, 0.0});
            if (list->GetSize() != n + 2)
                state.SkipWithError("the point was not added");
            dlg.accelerator("D", 1);
        }
    });
}

// The insert and the "D" that takes it back, each timed alone.
void InsertOnlyThroughTheDialog(benchmark::State& state) {
    WithSplineDialog(state, [&state](hostsim::Dialog& dlg, int n) {
        const int middle = n / 2;
        auto* list = dynamic_cast<UICOMP_list*>(&dlg.child("m_pointList").component());
        for (auto _ : state) {
            RowPointTool(dlg, list->GetSize() - 1).typePoint({10.0 * middle - 5.0, 1.0, 0.0});
            state.PauseTiming();
            if (list->GetSize() != n + 2)
                state.SkipWithError("the point was not added");
            dlg.accelerator("D", 1);
            state.ResumeTiming();
        }
    });
}

void DeleteOnlyThroughTheDialog(benchmark::State& state) {
    WithSplineDialog(state, [&state](hostsim::Dialog& dlg, int n) {
        const int middle = n / 2;
        auto* list = dynamic_cast<UICOMP_list*>(&dlg.child("m_pointList").component());
        for (auto _ : state) {
            state.PauseTiming();
            RowPointTool(dlg, list->GetSize() - 1).typePoint({10.0 * middle - 5.0, 1.0, 0.0});
            state.ResumeTiming();
            dlg.accelerator("D", 1);
            if (list->GetSize() != n + 1)
                state.SkipWithError("the point was not taken back");
        }
    });
}

void DragOnePointThroughTheDialog(benchmark::State& state) {
    WithSplineDialog(state, [&state](hostsim::Dialog& dlg, int n) {
        const int dragged = n / 2;
        const double y = (dragged % 2) * 4.0;
        hostsim::Dialog tool = RowPointTool(dlg, dragged);
        for (auto _ : state) {
            tool.setDragState(true);
            for (int k = 1; k <= 10; ++k)
                tool.typePoint({10.0 * dragged, y + 0.5 * k, 1.0}, 1);
            tool.setDragState(false);
            tool.typePoint({10.0 * dragged, y + 5.5, 1.0}, 1);
            // Back where it started, so that every round drags the same path.
            tool.typePoint({10.0 * dragged, y, 0.0});
        }
    });
}

BENCHMARK(InsertOnePointInTheMiddle)
    ->Name("SplinePathInsert")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(DragOnePoint)
    ->Name("SplinePathDrag")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(InsertOnePointInTheMiddleThroughTheDialog)
    ->Name("SplinePathDialogInsert")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(InsertOnlyThroughTheDialog)
    ->Name("SplinePathDialogInsertOnly")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(DeleteOnlyThroughTheDialog)
    ->Name("SplinePathDialogD")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(DragOnePointThroughTheDialog)
    ->Name("SplinePathDialogDrag")
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace
