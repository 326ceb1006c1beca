// Highlighting of routing objects by the routing application's commands, on the display's
// highlight (DSS_HILT_): the routing highlight of an object is on or off, so an object a
// selection block already shows highlighted is not highlighted a second time, and taking it off
// takes one highlight away.
#pragma once

#include "base/Types.hpp"

extern "C" {
void UI_ROUTE_highlight_tags(int count, const tag_t* objects);
// The routing highlight of one object (as UI_ROUTE_highlight_tags does for each).
void UI_ROUTE_highlight_tag(tag_t object);
void UI_ROUTE_unhighlight_tag(tag_t object);
// The routing highlight taken off each of the count objects (as UI_ROUTE_unhighlight_tag does).
void UI_ROUTE_unhighlight_tags(int count, const tag_t* objects);
// The routing highlight of objects a command marks as chosen (a dialog's covered stocks): on for
// one object or several, off for one or for several. Taking it off an object without it does nothing.
void UI_ROUTE_selobj_hilite_tag(tag_t object);
void UI_ROUTE_selobj_hilite_tags(int count, const tag_t* objects);
void UI_ROUTE_selobj_unhilite_tag(tag_t object);
void UI_ROUTE_selobj_unhilite_tags(int count, const tag_t* objects);
// Fits the work view to the routing objects (the view the user sees then shows them all).
void UI_ROUTE_fit_routing_objects(int count, const tag_t* objects);
// Centres the work view on the routing objects (their middle at the view's centre, the scale
// kept); recorded like a fit.
void UI_ROUTE_center_routing_objects(int count, const tag_t* objects);
}

namespace Velt::UI {
// What UI_ROUTE_highlight_tags (on) and UI_ROUTE_unhighlight_tags (off) do, for the host's own
// use: a failure scripted for the library's call is not used up by the host's.
void RouteHighlight(int count, const tag_t* objects, bool on);
} // namespace Velt::UI
