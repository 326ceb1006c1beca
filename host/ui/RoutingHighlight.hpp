// Highlighting of routing objects by the routing application's commands: the same counted
// highlight as the display's (DSS_HILT_), so what a command highlights it unhighlights again.
#pragma once

#include "base/Types.hpp"

extern "C" {
void UI_ROUTE_highlight_tags(int count, const tag_t* objects);
void UI_ROUTE_unhighlight_tag(tag_t object);
}
