/*
 * Finds the first free name made of a prefix and a zero-padded number; the caller's buffer
 * supplies the starting pattern and receives the result.
 */
#include "library/Specification.hpp"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace Velt::Routing {

int CreateUniqueName(const std::set<UString>& names, const UString& prefix, int bufferSize, char* buffer) {
    if (!buffer || bufferSize <= 0)
        return 1;
    // The buffer is read before it is written, so it must hold a terminated string on entry, even
    // if empty.
    const std::string pattern(buffer);
    const std::string& head = prefix.str();
    std::size_t width = 4;
    unsigned long long number = 0;
    if (pattern.size() > head.size() && pattern.compare(0, head.size(), head) == 0) {
        const std::string digits = pattern.substr(head.size());
        bool allDigits = true;
        for (char c : digits)
            allDigits = allDigits && std::isdigit(static_cast<unsigned char>(c));
        if (allDigits) {
            // With prefix "Spec", the pattern "Spec007" gives width 3 and number 7. If that is
            // taken, "Spec008" is tried; the width is only a minimum, so 1000 follows 999.
            width = digits.size();
            number = std::stoull(digits);
        }
    }
    // Names are taken without regard to letter case.
    const std::set<UString, UString::BytewiseComparatorNoCase> taken(names.begin(), names.end());
    for (;; ++number) {
        std::string digits = std::to_string(number);
        if (digits.size() < width)
            digits.insert(0, width - digits.size(), '0');
        const std::string candidate = head + digits;
        // The extra byte is the terminator. On this failure the buffer keeps its old text.
        if (candidate.size() + 1 > static_cast<std::size_t>(bufferSize))
            return 1;
        if (!taken.count(UString(candidate))) {
            std::memcpy(buffer, candidate.c_str(), candidate.size() + 1);
            return 0;
        }
    }
}

} // namespace Velt::Routing
