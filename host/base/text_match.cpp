/*
 * Compares text with patterns, either byte for byte or with wildcards, and changes case. l1021a
 * takes explicit lengths and reports through a result pointer, while QV_STRING_standard_filter
 * takes terminated strings and ignores case by upper-casing copies of both before the same
 * wildcard match.
 */
#include "base/TextMatch.hpp"

#include "base/ScriptedFailures.hpp"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// The wildcard match with one remembered star: linear for a pattern with one star, and no worse
// than pattern times text for more.
bool wildcardMatch(const char* pattern, int patternLength, const char* text, int textLength) {
    int p = 0, t = 0, starAt = -1, resumeAt = 0;
    while (t < textLength) {
        if (p < patternLength && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < patternLength && pattern[p] == '*') {
            starAt = p++;
            resumeAt = t;
        } else if (starAt >= 0) {
            // Lets the last star take one more character and retries. For "a*bc" on "abbc", the
            // star first takes nothing and 'c' fails against the second 'b'; it then takes the
            // first 'b' and the rest matches.
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    // Stars left over at the end of the text need no characters.
    while (p < patternLength && pattern[p] == '*')
        ++p;
    return p == patternLength;
}

std::string UpperCasedCopy(const char* text) {
    std::string out(text);
    // The unsigned char cast matters because std::toupper is undefined for negative values other
    // than EOF.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

extern "C" {

void QV_STRING_upper_case(char* text) {
    Velt::host::ScriptedRaise("QV_STRING_upper_case");
    for (char* c = text; c && *c; ++c)
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
}

// Returns 1 for unusable arguments and leaves *result alone; otherwise returns 0 with the verdict
// in *result, so a mismatch is not an error.
int l1021a(const char* pattern, int patternLength, const char* text, int textLength, int mode, int* result) {
    if (auto s = Velt::host::ScriptedStatus("l1021a"))
        return *s;
    if (!pattern || !text || !result || patternLength < 0 || textLength < 0 || (mode != 0 && mode != 1))
        return 1;
    if (mode == 0)
        *result = patternLength == textLength &&
                  std::memcmp(pattern, text, static_cast<std::size_t>(textLength)) == 0;
    else
        *result = wildcardMatch(pattern, patternLength, text, textLength);
    return 0;
}

bool QV_STRING_standard_filter(const char* text, const char* filter) {
    if (Velt::host::ScriptedEmpty("QV_STRING_standard_filter"))
        return false;
    if (!text || !filter)
        return false;
    const std::string upperText = UpperCasedCopy(text);
    const std::string upperFilter = UpperCasedCopy(filter);
    return wildcardMatch(upperFilter.c_str(), static_cast<int>(upperFilter.size()), upperText.c_str(),
                         static_cast<int>(upperText.size()));
}
}
