#include "ui/ErrorReport.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/GeomState.hpp"

namespace Velt::host {
std::vector<ErrorReport>& errorReports() {
    static std::vector<ErrorReport> reports;
    return reports;
}
} // namespace Velt::host

extern "C" void TSERR_report_error(const char* text, int code) {
    using namespace Velt::host;
    ScriptedRaise("TSERR_report_error");
    ErrorReport report{text ? text : "", code, {}, {}};
    for (const auto& [object, count] : geom().highlights)
        report.highlighted.push_back(object);
    for (const TempDisplay& item : geom().temp) {
        if (item.kind == "polyline")
            report.lines.push_back(item.points);
    }
    errorReports().push_back(std::move(report));
}
