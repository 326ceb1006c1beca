// The host's text utilities: upper-casing and the pattern matcher of name filters.
#pragma once

extern "C" {
// Upper-cases the text in place (ASCII letters; other bytes, UTF-8 sequences included, stay).
// Nothing for null.
void QV_STRING_upper_case(char* text);
// Matches the text against the pattern, each given with its length in bytes (neither needs a
// terminating zero). Mode 1 reads "*" as any run of characters (none included) and "?" as any one
// character; mode 0 compares literally. The whole text must match. *result is non-zero for a
// match. Answers 0, or 1 (result unchanged) for a null pattern, text or result, a negative length
// or another mode.
int l1021a(const char* pattern, int patternLength, const char* text, int textLength, int mode, int* result);
// The standard filter of the host's name fields: whether the whole text matches the filter, "*"
// standing for any run of characters (none included) and "?" for any one character, letters
// compared without regard to case. False for a null text or filter.
bool QV_STRING_standard_filter(const char* text, const char* filter);
}
