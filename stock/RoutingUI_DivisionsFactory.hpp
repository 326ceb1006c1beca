// Makes the rows of the Split Duct dialog.
#pragma once

#include "RoutingUI_Divisions.hpp"

namespace Velt::RoutingUI {

struct DivisionsFactory {
    // A new row through the host's object factory, built from the builder and sharing the
    // dialog's ports set (see Divisions::InitCreate); an error on the way deletes it again.
    static Divisions* Create(Routing::DivisionsBuilder* builder, PortTagSet* ports);
};

} // namespace Velt::RoutingUI
