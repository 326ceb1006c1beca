#include "base/Base.hpp"

namespace Velt {
// The stand-in's locale is UTF-8, so the locale form is a copy.
char* UString::to_locale() const { return SM_string_copy(m_text.c_str()); }
} // namespace Velt
