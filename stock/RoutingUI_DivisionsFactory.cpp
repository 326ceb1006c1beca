/*
 * Passes the class id, builder and shared ports set to the generic factory helper.
 */
#include "RoutingUI_DivisionsFactory.hpp"

namespace Velt::RoutingUI {

Divisions* DivisionsFactory::Create(Routing::DivisionsBuilder* builder, PortTagSet* ports) {
    return Glue::CreateWithFactory<Divisions>(DivisionsClassId, builder, ports);
}

} // namespace Velt::RoutingUI
