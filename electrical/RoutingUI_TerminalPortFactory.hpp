#pragma once

#include "RoutingUI_TerminalPort.hpp"

namespace Velt::RoutingUI {

// Makes the template rows of the terminal-port list.
class TerminalPortFactory {
public:
    // A new row through the host's object factory with blocks of its own and no builder (see
    // TerminalPort::InitCreate); an error on the way deletes it again.
    static TerminalPort* Create();
};

} // namespace Velt::RoutingUI
