// Free functions shared by the library's dialogs and blocks.
#pragma once

namespace Velt::RoutingUI {

// The own part of a generated forwarder where a class adds nothing of its own.
void EmptyMethodBody();

} // namespace Velt::RoutingUI
