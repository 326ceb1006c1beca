// Host base services: translation, formatting, the host allocator, errors and the host log.
#pragma once

#include "base/UString.hpp"

#include <cstddef>
#include <exception>
#include <string>

extern "C" {
// Translation: a text that starts with "##" and digits is a key; the shown text is the rest.
// Any other text is returned unchanged. The result lives as long as the argument.
const char* nat110(const char* text);

// Bounded formatting; always terminates the buffer. Returns the untruncated length, as snprintf.
int STR_snprintf(char* buffer, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The host allocator for arrays and strings handed across the host's C interfaces.
// Every block is accounted until it is freed; SM_free of null does nothing.
// Compares without regard to ASCII letter case; <0, 0 or >0 as strcmp. Null sorts first.
int STR_compare_i(const char* a, const char* b);

void* SM_alloc(std::size_t bytes);
// A block of the host's persistent area, for what the host keeps after the call that asked for
// it (a menu handed to a list); accounted like SM_alloc and freed with SM_free by its last owner.
void* SM_alloc_persistent(std::size_t bytes);
void SM_free(void* block);
char* SM_string_copy(const char* text);
// A copy of the text in the persistent area (SM_alloc_persistent); null for null.
char* SM_string_copy_persistent(const char* text);

// Raises the host's Error::Exception; never returns.
[[noreturn]] void ERROR_raise(const char* stem, int line, int code, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// Reports a broken invariant. Does nothing at checking level 0; above it raises
// Error::Exception with ERROR_ASSERTION_CODE.
void ERROR_assertion_failed(const char* stem, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// A note that does not stop the command; kept in the host's note list and log.
void ERROR_note(const char* stem, int line, const char* format, ...) __attribute__((format(printf, 3, 4)));
// A line in the host log.
void ERROR_lprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int ERROR_ask_checking_level(void);
}

inline constexpr int ERROR_ASSERTION_CODE = 3;

namespace Velt {

namespace Error {

// What ERROR_raise throws: the source stem and line of the raise, the code and the message.
class Exception : public std::exception {
public:
    Exception(std::string stem, int line, int code, std::string message)
        : m_stem(std::move(stem)), m_line(line), m_code(code), m_message(std::move(message)) {}

    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& Stem() const { return m_stem; }
    int Line() const { return m_line; }
    int Code() const { return m_code; }
    const std::string& Message() const { return m_message; }
    // Where a catcher records the place it handled the failure.
    void SetFileLine(std::string stem, int line) {
        m_stem = std::move(stem);
        m_line = line;
    }

private:
    std::string m_stem;
    int m_line;
    int m_code;
    std::string m_message;
};

namespace Severe {
// Turns any standard exception into the host's; an Error::Exception is copied as it is.
Exception Convert(const std::exception& failure);
inline constexpr int StandardExceptionCode = 4;
} // namespace Severe

} // namespace Error

namespace Memory {
// The host allocator for objects and containers; accounted like SM_alloc.
struct CppMemory {
    static void* allocate(std::size_t bytes);
    static void deallocate(void* block) noexcept;
};
} // namespace Memory

} // namespace Velt
