// The host's attribute dialog on an object's user attributes.
#pragma once

#include "base/Types.hpp"
#include "ui/UICOMP.hpp"

namespace Velt::RoutingUI {

// How a command hands "Velt::GatewayUI::AttributeProperties" its record of objects.
enum class AttributeRecordAs { InitObject, InitData };
// Opens the host's attribute dialog on the holder's user attributes. The dialog edits them in
// place: after its Cancel the holder carries again what it carried before it opened, so that
// only the dialog's own edits go and the command goes on as after OK. Answers whether the holder
// carries what the user accepted; a snapshot or a putting back the host refuses is told on the
// dialog (and with a refused snapshot the attribute dialog does not open): the command then
// stops, so that no edit the user cancelled reaches what it makes.
bool EditUserAttributes(UICOMP* dialog, tag_t holder, AttributeRecordAs as);

} // namespace Velt::RoutingUI
