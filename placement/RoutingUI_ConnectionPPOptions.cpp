/*
 * Creates options whose kind must be set before the dialog's implement_init reads it.
 */
#include "RoutingUI_ConnectionPPOptions.hpp"

namespace Velt::RoutingUI {

ConnectionPPOptions* ConnectionPPOptionsFactory::Create() {
    return Glue::CreateWithFactory<ConnectionPPOptions>(ConnectionPPOptionsClassId);
}

} // namespace Velt::RoutingUI
