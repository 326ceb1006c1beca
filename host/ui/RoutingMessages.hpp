// Messages of the routing application that the host composes itself.
#pragma once

extern "C" {
// Warns that deleting or simplifying removes overstock defined on the objects; the user may
// suppress the message by its identifier. The host owns the text.
void UI_ROUTE_simplify_deletes_overstock_message(const char* messageId, const char* title);
}
