// Failed host operations: raised, or told to the user.
#pragma once

#include "base/Types.hpp"
#include "base/UString.hpp"
#include "ui/UICOMP.hpp"

namespace Velt::RoutingUI {

// Raises the host's error for a failed host operation (its status as the code, "<operation>
// failed" as the message) so that nothing goes on as if it had succeeded; 0 does nothing.
void RaiseIfFailed(int status, const char* stem, int line, const char* operation);

// The host's catalogue text for a status, to tell the user why the host refused. A status the
// catalogue does not know is told with the text of whenUnknown where one is given.
UString HostErrorText(int status, int whenUnknown = 0);
// Tells the user on the dialog or block why the host refused an operation (the status, with the
// host's text); answers whether it refused: a status of 0 tells nothing and answers false.
bool TellIfRefused(UICOMP* block, int status);

} // namespace Velt::RoutingUI
