// The host's message catalogue: the text a user is shown for a status code.
#pragma once

inline constexpr int ERROR_MESSAGE_SIZE = 133;

extern "C" {
// The catalogue's text for the code into text (at most ERROR_MESSAGE_SIZE bytes with the final
// zero). Answers 0, or 1 for a code the catalogue does not know: text is then "Unknown error
// <code>".
int ERROR_decode(int code, char text[ERROR_MESSAGE_SIZE]);
}

namespace Velt::host {
// The catalogue's text for the code; empty when it does not know it.
const char* CatalogueText(int code);
} // namespace Velt::host
