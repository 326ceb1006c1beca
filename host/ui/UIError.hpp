// The texts the user interface shows for status codes of a message group.
#pragma once

#include "base/ErrorText.hpp"

// The message group of the routing application.
inline constexpr int UIERROR_ROUTING_GROUP = 133;

extern "C" {
// The text for the code within the message group into text (at most ERROR_MESSAGE_SIZE bytes).
// Answers 0, or 1 for a group or code the catalogue does not know: text is then "Unknown error
// <code>".
int UIERROR_decode_error(int group, int code, char text[ERROR_MESSAGE_SIZE]);
}
