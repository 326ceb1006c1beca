/*
 * Switches highlighting of routing objects on and off in two separate ways. The plain functions
 * log each request and pass it to the display, while the functions for chosen objects keep a set,
 * so that an object is switched on when it enters the set and off when it leaves. Fitting and
 * centring the view only record which objects were asked for.
 */
#include "ui/RoutingHighlight.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/Display.hpp"
#include "ui/UIState.hpp"

#include <vector>

namespace Velt::UI {
void RouteHighlight(int count, const tag_t* objects, bool on) {
    for (int i = 0; objects && i < count; ++i) {
        // Logged whether or not the display changes, so a repeated request shows up here as well.
        host::ui().routingHighlights.push_back({on, objects[i]});
        // Switching off is passed on each time; switching on is skipped for an object that is
        // already highlighted.
        if (!on)
            DSS_HILT_unhighlight_object(objects[i]);
        else if (!DSS_HILT_is_highlighted(objects[i]))
            DSS_HILT_highlight_object(objects[i]);
    }
}
} // namespace Velt::UI

namespace {
std::vector<tag_t> listed(int count, const tag_t* objects) {
    // A null array or a count of zero or less gives an empty list, which keeps the pointer range
    // from being formed out of bad input.
    return objects && count > 0 ? std::vector<tag_t>(objects, objects + count) : std::vector<tag_t>{};
}
} // namespace

extern "C" {
void UI_ROUTE_highlight_tags(int count, const tag_t* objects) {
    Velt::host::ScriptedRaise("UI_ROUTE_highlight_tags");
    Velt::UI::RouteHighlight(count, objects, true);
}

void UI_ROUTE_highlight_tag(tag_t object) {
    Velt::host::ScriptedRaise("UI_ROUTE_highlight_tag");
    // The parameter's address serves as an array of one, so a single tag follows the same path as
    // many.
    Velt::UI::RouteHighlight(1, &object, true);
}

void UI_ROUTE_unhighlight_tags(int count, const tag_t* objects) {
    Velt::host::ScriptedRaise("UI_ROUTE_unhighlight_tags");
    Velt::UI::RouteHighlight(count, objects, false);
}

void UI_ROUTE_unhighlight_tag(tag_t object) {
    Velt::host::ScriptedRaise("UI_ROUTE_unhighlight_tag");
    Velt::host::ui().routingHighlights.push_back({false, object});
    DSS_HILT_unhighlight_object(object);
}

void UI_ROUTE_selobj_hilite_tag(tag_t object) {
    Velt::host::ScriptedRaise("UI_ROUTE_selobj_hilite_tag");
    // The insertion reports whether the tag is new, so choosing an object twice highlights it
    // once.
    if (object == NULL_TAG || !Velt::host::ui().chosenHighlights.insert(object).second)
        return;
    DSS_HILT_highlight_object(object);
}

void UI_ROUTE_selobj_hilite_tags(int count, const tag_t* objects) {
    Velt::host::ScriptedRaise("UI_ROUTE_selobj_hilite_tags");
    for (int i = 0; objects && i < count; ++i)
        if (objects[i] != NULL_TAG && Velt::host::ui().chosenHighlights.insert(objects[i]).second)
            DSS_HILT_highlight_object(objects[i]);
}

void UI_ROUTE_selobj_unhilite_tag(tag_t object) {
    Velt::host::ScriptedRaise("UI_ROUTE_selobj_unhilite_tag");
    // Erasing reports whether the tag was in the set. An object that was highlighted by other
    // means and not chosen keeps its highlight, and a second call for the same object does
    // nothing.
    if (Velt::host::ui().chosenHighlights.erase(object))
        DSS_HILT_unhighlight_object(object);
}

void UI_ROUTE_selobj_unhilite_tags(int count, const tag_t* objects) {
    Velt::host::ScriptedRaise("UI_ROUTE_selobj_unhilite_tags");
    // Null tags need no test of their own, since the two functions that choose objects do not put
    // them in the set.
    for (int i = 0; objects && i < count; ++i)
        if (Velt::host::ui().chosenHighlights.erase(objects[i]))
            DSS_HILT_unhighlight_object(objects[i]);
}

void UI_ROUTE_fit_routing_objects(int count, const tag_t* objects) {
    Velt::host::ScriptedRaise("UI_ROUTE_fit_routing_objects");
    // A call without objects is recorded too, as an empty list.
    Velt::host::ui().viewFits.push_back(listed(count, objects));
}

void UI_ROUTE_center_routing_objects(int count, const tag_t* objects) {
    Velt::host::ScriptedRaise("UI_ROUTE_center_routing_objects");
    Velt::host::ui().viewCentres.push_back(listed(count, objects));
}
}
