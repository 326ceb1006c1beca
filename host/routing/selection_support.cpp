/*
 * Shows the user a warning about overstock and lists information on selected objects. Both
 * functions also record what they were asked in the shared collector-builder state, before
 * anything is displayed.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "routing/CollectorBuildersState.hpp"
#include "routing/Route.hpp"
#include "ui/ObjectInfo.hpp"
#include "ui/RoutingMessages.hpp"
#include "ui/UIFW.hpp"
#include "ui/UIState.hpp"

#include <cstdio>
#include <string>

extern "C" {

void UI_ROUTE_simplify_deletes_overstock_message(const char* messageId, const char* title) {
    Velt::host::ScriptedRaise("UI_ROUTE_simplify_deletes_overstock_message");
    Velt::host::collectorBuilders().overstockMessages.push_back(messageId ? messageId : "");
    const char* lines[] = {"The selection defines overstock. Deleting it also deletes that overstock."};
    Velt::host::ShowWarning(title, lines, 1);
}

void bui_Object_ListInfo_odb(const tag_t* objects, int count) {
    Velt::host::ScriptedRaise("bui_Object_ListInfo_odb");
    // A null array or a count of zero or less gives an empty list, and the heading then reports 0
    // objects.
    std::vector<tag_t> listed(objects, objects + (objects && count > 0 ? count : 0));
    Velt::host::collectorBuilders().listedInfo.push_back(listed);
    LW_open();
    LW_write_line(("Information on " + std::to_string(listed.size()) + " object(s)").c_str());
    for (tag_t object : listed) {
        // Set to zero first, so the line below has defined values to print even if the query fills
        // in neither.
        int type = 0, subtype = 0;
        Velt::Geom::AskEntityType(object, &type, &subtype);
        char line[96];
        std::snprintf(line, sizeof line, "  object %u: type %d, subtype %d", object, type, subtype);
        LW_write_line(line);
    }
}
}
