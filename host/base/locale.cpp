#include "base/Base.hpp"

#include <cstdarg>
#include <cstdio>

namespace Velt {
// The stand-in's locale is UTF-8, so the locale form is a copy.
char* UString::to_locale() const { return SM_string_copy(m_text.c_str()); }

UString UString::format(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return UString(std::move(text));
}
} // namespace Velt
