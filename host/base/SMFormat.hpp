// Formatting into host-allocated strings.
#pragma once

extern "C" {
// The formatted text in an SM_alloc'ed string the caller frees with SM_free.
char* SM_sprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The formatted text in a string the host keeps (the caller never frees it).
const char* SM_sprintf_persistent(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
