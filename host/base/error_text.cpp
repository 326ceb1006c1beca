/*
 * Turns error codes into message text. ERROR_decode first lets a scripted status answer in its
 * place, then searches a fixed table through CatalogueText and writes either the text found or a
 * generic line with the number into the caller's buffer. Its return value tells the two cases
 * apart, so a caller can detect a code the table lacks.
 */
#include "base/ErrorText.hpp"
#include "base/ScriptedFailures.hpp"

#include <cstdio>

namespace Velt::host {

namespace {
// One code and its message; text points at a string literal, so the pointer stays valid for the
// whole run.
struct Entry {
    int code;
    const char* text;
};
// Row order does not matter to the search: 1525715 stands between 1525702 and 1525703. Keep the
// codes distinct, since the first match would hide a later row with the same code. Texts may
// repeat, as those of 1525502 and 1525664 do.
constexpr Entry kCatalogue[] = {
    {640003, "Invalid object"},
    {670441, "The overstock would intersect itself"},
    {1020001, "The specification file cannot be found"},
    {1020151, "The specification file is write protected"},
    {1020152, "A specification must have a name to be saved"},
    {1020153, "The specification file holds no specification of that name"},
    {1020154, "No specification of that name is known"},
    {1020155, "The specification dialog was started without its data"},
    {1525001, "Routing error"},
    {1525030, "Invalid selected object"},
    {1525034, "The bend radius is too small"},
    {1525036, "No control point to give the corner"},
    {1525037, "A cope needs at least two stocks"},
    {1525046, "The bend ratio must be at least 0.5"},
    {1525054, "A component cannot be the end of a healing path"},
    {1525055, "Invalid input for the healing path"},
    {1525056, "The end directions do not intersect"},
    {1525101, "The connector has no explicit path to create terminals along"},
    {1525103, "The cut back length must be greater than zero"},
    {1525104, "The cut back length exceeds the explicit path length"},
    {1525206, "The path cannot reach the goal point"},
    {1525207, "The path cannot join the goal point to the next one"},
    {1525292, "No faces to qualify for overstock application"},
    {1525293, "The overstock applies to no face"},
    {1525296, "Failed to create builder"},
    {1525500, "The fabrication part has no name"},
    {1525501, "No objects to make a fabrication of"},
    {1525502, "A part of that name exists already"},
    {1525503, "The object cannot be part of a fabrication"},
    {1525504, "The stock belongs to another fabrication"},
    {1525505, "The fabrication holds no stock"},
    {1525620, "The ports are not connected to each other"},
    {1525621, "The port has no rotate vector"},
    {1525622, "A reason is needed to force the connection valid"},
    {1525623, "There is no undo mark to update the model under"},
    {1525624, "The port is connected already"},
    {1525625, "The set of objects could not be made"},
    {1525626, "The segment cannot take its locked length: both its ends are held"},
    {1525660, "The watertight fitting has no section"},
    {1525661, "The flange thickness must be greater than zero"},
    {1525662, "The watertight fitting seals no member"},
    {1525663, "The watertight fitting part has no name"},
    {1525664, "A part of that name exists already"},
    {1525700, "A corner needs two line segments meeting at an angle"},
    {1525701, "The bend radius is too large for the segments"},
    {1525702, "No bend radius table is chosen"},
    {1525715, "No bend radius table of that name is loaded"},
    {1525703, "No circular stock gives the diameter for the bend ratio"},
    {1525704, "A U-bend needs a line segment"},
    {1525705, "Each end of the segment must join one other line segment"},
    {1525706, "The segments at the ends do not turn back side by side"},
    {1525707, "No S-bend of this type joins the control points"},
    {1525708, "The cope has no control point"},
    {1525709, "The stock does not meet at the control point"},
    {1525710, "The control point carries another corner"},
    {1525745, "The control point carries no constrained bend"},
    {1525746, "The bend angle has been changed already"},
    {1528507, "The maximum fill percentage cannot be negative"},
    {1528512, "The layout view cannot take that orientation"},
    {1528513, "The connector proxy needs a point and a direction"},
};
} // namespace

// Scans the table from the top and stops at the first equal code. The result is never null, which
// lets ERROR_decode read its first character without a check.
const char* CatalogueText(int code) {
    for (const Entry& entry : kCatalogue) {
        if (entry.code == code)
            return entry.text;
    }
    return "";
}

} // namespace Velt::host

extern "C" {
// With no status scripted, 1525001 gives "Routing error" and returns 0, while 42 gives "Unknown
// error 42" and returns 1. The caller must provide ERROR_MESSAGE_SIZE characters, because the
// language does not enforce an array bound on a parameter.
int ERROR_decode(int code, char text[ERROR_MESSAGE_SIZE]) {
    // A scripted status returns before anything is written, so text keeps its former content.
    if (auto s = Velt::host::ScriptedStatus("ERROR_decode"))
        return *s;
    const char* known = Velt::host::CatalogueText(code);
    if (*known) {
        // The size limit includes the terminator, so a longer text is cut short and still ends
        // properly.
        std::snprintf(text, ERROR_MESSAGE_SIZE, "%s", known);
        return 0;
    }
    std::snprintf(text, ERROR_MESSAGE_SIZE, "Unknown error %d", code);
    return 1;
}
}
