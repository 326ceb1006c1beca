// The spline path builder's editing steps on paths of 10 to 1,000 defining points, each followed
// by the length read the spline dialog makes after every change: a picked point inserted where it
// lengthens the path least (and taken out again), and a drag of one point (its start, ten moves
// with the dragging flag, its end). Each step recomputes the spline once (a tridiagonal solve) and
// measures it piece by piece, so it grows linearly with the points.
#include "control/GeometryControl.hpp"
#include "control/hostsim.hpp"
#include "journal/Builder.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SplinePathBuilder.hpp"

#include <benchmark/benchmark.h>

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

} // namespace
