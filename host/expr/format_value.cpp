/*
 * Writes a double with 17 significant digits, enough to read the same finite value back.
 */
#include "base/ScriptedFailures.hpp"
#include "expr/Expression.hpp"

#include <cstdio>

extern "C" char* EXP_format_value(double value) {
    Velt::host::ScriptedRaise("EXP_format_value");
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return SM_string_copy(text);
}
