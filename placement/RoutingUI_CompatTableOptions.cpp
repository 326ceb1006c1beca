/*
 * Makes options that start at the branch table; for the connection table, call
 * SetIsConnTable(true) after Create.
 */
#include "RoutingUI_CompatTableOptions.hpp"

namespace Velt::RoutingUI {

void CompatTableOptions::InitCreate() {
    SetAllowUserToAddTitles(false);
    SetIsConnTable(false);
}

CompatTableOptions* CompatTableOptionsFactory::Create() {
    return Glue::CreateWithFactory<CompatTableOptions>(CompatTableOptionsClassId);
}

} // namespace Velt::RoutingUI
