#include "ui/RoutingHighlight.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/Display.hpp"
#include "ui/UIState.hpp"

extern "C" {
void UI_ROUTE_highlight_tags(int count, const tag_t* objects) {
    Velt::host::ScriptedRaise("UI_ROUTE_highlight_tags");
    for (int i = 0; objects && i < count; ++i) {
        Velt::host::ui().routingHighlights.push_back({true, objects[i]});
        if (!DSS_HILT_is_highlighted(objects[i]))
            DSS_HILT_highlight_object(objects[i]);
    }
}

void UI_ROUTE_unhighlight_tag(tag_t object) {
    Velt::host::ScriptedRaise("UI_ROUTE_unhighlight_tag");
    Velt::host::ui().routingHighlights.push_back({false, object});
    DSS_HILT_unhighlight_object(object);
}
}
