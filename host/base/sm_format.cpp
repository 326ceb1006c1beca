/*
 * Formats printf-style text, either as a string from SM_string_copy or as one kept in the host's
 * state. Both treat a null format as empty.
 */
#include "base/Base.hpp"
#include "base/HostState.hpp"
#include "base/SMFormat.hpp"
#include "base/ScriptedFailures.hpp"

#include <cstdarg>
#include <cstring>

extern "C" char* SM_sprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = Velt::host::vformat(format ? format : "", args);
    va_end(args);
    return SM_string_copy(text.c_str());
}

extern "C" const char* SM_sprintf_persistent(const char* format, ...) {
    Velt::host::ScriptedRaise("SM_sprintf_persistent");
    va_list args;
    va_start(args, format);
    std::string text = Velt::host::vformat(format ? format : "", args);
    va_end(args);
    // The pointer refers to the stored string, so it lasts only while that element does.
    return Velt::host::base().persistent.emplace_back(std::move(text)).c_str();
}
