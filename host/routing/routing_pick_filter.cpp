/*
 * Accepts a pick (1) or refuses it (0): the type and subtype passed in must match what the
 * unblanked object itself reports, and only the component-ports mode lets a port or a part
 * occurrence through.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Display.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingPickFilter.hpp"

using namespace Velt;

int UI_ROUTE_select_filter(tag_t object, int type, int subtype, int mode) {
    if (host::ScriptedEmpty("UI_ROUTE_select_filter"))
        return 0;
    int ownType = 0, ownSubtype = 0;
    if (Geom::AskEntityType(object, &ownType, &ownSubtype) != 0 || ownType != type || ownSubtype != subtype ||
        Geom::IsBlanked(object))
        return 0;
    if (mode != UI_ROUTE_PICK_COMPONENT_PORTS)
        return 0;
    if (type == EntityType::Port)
        return Geom::Find<ROUTE_port>(object) ? 1 : 0;
    return type == EntityType::Component && Geom::Find<Assy::PartOccurrence>(object) ? 1 : 0;
}
