#include "base/Base.hpp"
#include "base/HostState.hpp"
#include "base/SMFormat.hpp"

#include <cstdarg>
#include <cstring>

extern "C" char* SM_sprintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = Velt::host::vformat(format ? format : "", args);
    va_end(args);
    return SM_string_copy(text.c_str());
}
