/*
 * Looks up an error's text for the caller's buffer; a scripted status returns first and leaves
 * that buffer unwritten.
 */
#include "base/ScriptedFailures.hpp"
#include "ui/UIError.hpp"

#include <cstdio>

extern "C" {
int UIERROR_decode_error(int group, int code, char text[ERROR_MESSAGE_SIZE]) {
    if (auto s = Velt::host::ScriptedStatus("UIERROR_decode_error"))
        return *s;
    const char* known = group == UIERROR_ROUTING_GROUP ? Velt::host::CatalogueText(code) : "";
    if (*known) {
        std::snprintf(text, ERROR_MESSAGE_SIZE, "%s", known);
        return 0;
    }
    // Codes of other groups land here too: code 7 gives "Unknown error 7" and returns 1.
    std::snprintf(text, ERROR_MESSAGE_SIZE, "Unknown error %d", code);
    return 1;
}
}
