/*
 * Makes terminal rows by class id through the shared factory glue.
 */
#include "RoutingUI_TerminalPortFactory.hpp"

namespace Velt::RoutingUI {

TerminalPort* TerminalPortFactory::Create() {
    return Glue::CreateWithFactory<TerminalPort>(TerminalPortClassId);
}

} // namespace Velt::RoutingUI
