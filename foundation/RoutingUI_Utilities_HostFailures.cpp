// Failed host operations: raised, or told to the user.
#include "RoutingUI_Utilities_HostFailures.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/ErrorText.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

// Turns a host status into an exception or into a message on a block, with 0 as success in both.
// TellIfRefused gets its words from HostErrorText and lets the caller carry on.
void RaiseIfFailed(int status, const char* stem, int line, const char* operation) {
    if (status != 0)
        ERROR_raise(stem, line, status, "%s failed", operation);
}

UString HostErrorText(int status, int whenUnknown) {
    char text[ERROR_MESSAGE_SIZE] = "";
    // The second lookup runs only when the first fails and a substitute status was given.
    if (ERROR_decode(status, text) != 0 && whenUnknown != 0)
        ERROR_decode(whenUnknown, text);
    return UString(text);
}

bool TellIfRefused(UICOMP* block, int status) {
    if (status == 0)
        return false;
    UIFW::error(block, status, HostErrorText(status), true);
    return true;
}

} // namespace Velt::RoutingUI
