// The host's error report: errors a command hands on to be shown to the user one by one, as the
// host shows its own (a builder's error list after an apply), each over the model as it is then
// highlighted and drawn.
#pragma once

#include "base/Base.hpp"
#include "base/Types.hpp"

#include <string>
#include <vector>

extern "C" {
// Shows the error with its code. Raises a scripted host error when one is scripted.
void TSERR_report_error(const char* text, int code);
}
// Shows a caught host error with its code, as the host's error object reports itself: with the
// source stem and line the catcher recorded on it. Raises a scripted host error when one is
// scripted.
void TSERR_report_exception(const Velt::Error::Exception& error);

namespace Velt::host {
struct ErrorReport {
    std::string text;
    int code;
    // What the user saw beside it: the objects highlighted and the polylines of the temporary
    // display, as they stood when it was shown.
    std::vector<tag_t> highlighted;
    std::vector<std::vector<Math::Point3>> lines;
    // Where the error was caught, for a caught host error (TSERR_report_exception); empty and 0
    // otherwise.
    std::string stem;
    int line = 0;
};
std::vector<ErrorReport>& errorReports();
} // namespace Velt::host
