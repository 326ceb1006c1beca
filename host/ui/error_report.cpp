/*
 * Collects error reports in one process-wide list. Each report pairs the error's own data with
 * what the geometry state holds at that moment, namely the highlighted objects and the temporary
 * polylines. Both entry points consult the scripted failures first, so a raise there leaves
 * nothing recorded.
 */
#include "ui/ErrorReport.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/GeomState.hpp"

namespace Velt::host {
std::vector<ErrorReport>& errorReports() {
    static std::vector<ErrorReport> reports;
    return reports;
}
} // namespace Velt::host

namespace {
// Shows the report over the model as it stands now.
void show(Velt::host::ErrorReport report) {
    using namespace Velt::host;
    // The report takes the highlighted objects alone and drops their counts.
    for (const auto& [object, count] : geom().highlights)
        report.highlighted.push_back(object);
    for (const TempDisplay& item : geom().temp) {
        if (item.kind == "polyline")
            report.lines.push_back(item.points);
    }
    errorReports().push_back(std::move(report));
}
} // namespace

extern "C" void TSERR_report_error(const char* text, int code) {
    Velt::host::ScriptedRaise("TSERR_report_error");
    show({text ? text : "", code, {}, {}, {}, 0});
}

void TSERR_report_exception(const Velt::Error::Exception& error) {
    Velt::host::ScriptedRaise("TSERR_report_exception");
    show({error.Message(), error.Code(), {}, {}, error.Stem(), error.Line()});
}
