// What a deletion costs in the object model: one of n rows of a table deleted (each row refers to
// the table, the table owns every row), n = 100 to 10,000, and a new row put in its place; and
// opening and closing the Spline Path dialog on a laid path of 100 to 800 points, whose rows,
// point blocks and constraints all go when it closes. A deletion tells only the objects that
// refer to the deleted one, and the solver reads an object's own constraints, so the first grows
// with the rows the deletion touches (one table) and the second linearly with the points.
#include "LoadedLibrary.hpp"
#include "control/hostsim.hpp"
#include "om/OM.hpp"
#include "ui/blocks/BlocksState.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace Velt;

struct BenchTable : OM::MethodicObject {
    using OM::MethodicObject::MethodicObject;
    static inline OM::AttributeId rowsAttId{};
    static inline int s_classId = 0;
    OM::VarArray<OM::Object*> m_rows;
};

struct BenchRow : OM::MethodicObject {
    using OM::MethodicObject::MethodicObject;
    static inline OM::AttributeId tableAttId{};
    static inline int s_classId = 0;
    OM::Object* m_table = nullptr;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
const ClassAttributeStruct kTableAttributes[] = {
    host::BlockArrayAttribute(&BenchTable::s_classId, &BenchTable::rowsAttId, "m_rows", OM::TypeReference,
                              0x1 | OM::FlagSubObject, __builtin_offsetof(BenchTable, m_rows))};
const ClassAttributeStruct kRowAttributes[] = {
    host::BlockAttribute(&BenchRow::s_classId, &BenchRow::tableAttId, "m_table", OM::TypeReference, 0x1,
                         __builtin_offsetof(BenchRow, m_table), nullptr)};
#pragma GCC diagnostic pop
const OM::HostClassParts kTableParts{&host::CreateBlock<BenchTable>, &host::SizeOfBlock<BenchTable>,
                                     kTableAttributes, 1, &BenchTable::s_classId};
const OM::HostClassParts kRowParts{&host::CreateBlock<BenchRow>, &host::SizeOfBlock<BenchRow>, kRowAttributes,
                                   1, &BenchRow::s_classId};
const OM::HostClassRegistrar registrar{{"Velt::Bench::Table", "Velt::OM::MethodicObject", &kTableParts},
                                       {"Velt::Bench::Row", "Velt::OM::MethodicObject", &kRowParts}};

void DeleteOneOfNReferencedRows(benchmark::State& state) {
    hostsim::Host host;
    const auto n = static_cast<std::uint32_t>(state.range(0));
    OM::Object* table = OM::CreateObjectByName("Velt::Bench::Table");
    std::vector<tag_t> rows;
    OM_set_array_length(table, &BenchTable::rowsAttId, static_cast<int>(n));
    for (std::uint32_t i = 0; i < n; ++i) {
        OM::Object* row = OM::CreateObjectByName("Velt::Bench::Row");
        OM::SetReferencedObject(row, BenchRow::tableAttId, table);
        OM::SetReferencedSubObjectAt(table, BenchTable::rowsAttId, i, row);
        rows.push_back(row->Tag());
    }
    const std::uint32_t middle = n / 2;
    for (auto _ : state) {
        if (OM_delete_object(rows[middle]) != 0)
            state.SkipWithError("the row was not deleted");
        state.PauseTiming();
        OM::Object* row = OM::CreateObjectByName("Velt::Bench::Row");
        OM::SetReferencedObject(row, BenchRow::tableAttId, table);
        OM::SetReferencedSubObjectAt(table, BenchTable::rowsAttId, middle, row);
        rows[middle] = row->Tag();
        state.ResumeTiming();
    }
    OM::DeleteObject(table);
    state.SetComplexityN(n);
}

// Lays a path of n points through the dialog, then opens the dialog on it and closes it at once;
// the times of opening and of closing are reported apart.
void OpenAndCloseTheSplinePathDialog(benchmark::State& state) {
    const LoadedLibrary library(state);
    if (!library)
        return;
    {
        hostsim::Host host;
        const int n = static_cast<int>(state.range(0));
        constexpr const char* kDialog = "Velt::RoutingUI::SplinePath";
        host.user().next(kDialog, [&](hostsim::Dialog& dlg) {
            for (int i = 0; i < n; ++i) {
                auto* list = dynamic_cast<UICOMP_list*>(&dlg.child("m_pointList").component());
                hostsim::Dialog(*list->GetItem(list->GetSize() - 1))
                    .child("m_pointTool")
                    .typePoint({10.0 * i, (i % 2) * 4.0, 0.0});
            }
            return hostsim::Press::Ok;
        });
        host.framework().createCommand(kDialog);
        const auto asked = host.journal().calls("Routing.SplinePathBuilder", "AskSplineSegment");
        if (asked.empty()) {
            state.SkipWithError("no path was laid");
        } else {
            const tag_t segment = std::get<JAM::TagValue>(asked.back().results.at(0)).value;
            using Clock = std::chrono::steady_clock;
            double opening = 0.0, closing = 0.0;
            for (auto _ : state) {
                host.journal().clear();
                const auto start = Clock::now();
                Clock::time_point opened;
                host.user().next(kDialog, [&](hostsim::Dialog&) {
                    opened = Clock::now();
                    return hostsim::Press::Cancel;
                });
                host.framework().createCommand(kDialog, OM::ObjectOfTag(segment));
                const auto end = Clock::now();
                opening += std::chrono::duration<double, std::milli>(opened - start).count();
                closing += std::chrono::duration<double, std::milli>(end - opened).count();
            }
            state.counters["open_ms"] = benchmark::Counter(opening, benchmark::Counter::kAvgIterations);
            state.counters["close_ms"] = benchmark::Counter(closing, benchmark::Counter::kAvgIterations);
        }
        state.SetComplexityN(n);
    }
}

BENCHMARK(DeleteOneOfNReferencedRows)
    ->Name("ObjectModelDeleteRow")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(OpenAndCloseTheSplinePathDialog)
    ->Name("SplinePathDialogOpenClose")
    ->Arg(100)
    ->Arg(400)
    ->Arg(800)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
