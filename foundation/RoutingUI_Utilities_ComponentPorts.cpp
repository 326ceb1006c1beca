// Ports of picked components.
#include "RoutingUI_Utilities_ComponentPorts.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Display.hpp"
#include "routing/PortConnections.hpp"
#include "routing/SplitDuct.hpp"
#include "ui/RoutingHighlight.hpp"

#include <functional>

namespace Velt::RoutingUI {

// Gathers a component's ports into a host tag set, redraws and highlights them, and takes the set
// away again. CollectComponentPorts fills a set the caller made, ShowPortsForced draws it beside
// the pair taken, and DropPortSet ends its life, so the pointer must not be used after that.
// Members are copied into a vector before a redraw because the host call takes a plain array.
void DropPortSet(OM::Set* set) {
    if (!set)
        return;
    const std::vector<tag_t> members(set->Members().begin(), set->Members().end());
    // An empty set has nothing to draw but is still deleted below.
    if (!members.empty())
        DSS_REGEN_regen_objs_in_views(static_cast<int>(members.size()), members.data());
    OM_delete_object(set->Tag());
}

void CollectComponentPorts(OM::Set& set, tag_t component, const std::function<bool(tag_t)>& accepts) {
    HostTagArray ports;
    // When the host refuses, the set stays as it was.
    if (ROUTE_ask_object_ports(component, &ports.count, &ports.items) != 0)
        return;
    for (tag_t port : ports) {
        if (accepts(port))
            set.Insert(port);
    }
}

namespace {

// Ports are drawn whatever the display settings say until the end of the scope, however it ends.
class PortsForcedVisible {
public:
    PortsForcedVisible() { ROUTE_display_force_show_ports(); }
    PortsForcedVisible(const PortsForcedVisible&) = delete;
    PortsForcedVisible& operator=(const PortsForcedVisible&) = delete;
    ~PortsForcedVisible() { ROUTE_display_dont_force_show_ports(); }
};

} // namespace

void ShowPortsForced(tag_t selected, tag_t connected, const OM::Set* set) {
    // The guard needs its name: an unnamed temporary would end the forcing on this line, before a
    // port is drawn.
    const PortsForcedVisible forced;
    for (tag_t port : {selected, connected}) {
        if (port == NULL_TAG)
            continue;
        DSS_REGEN_regen_objs_in_views(1, &port);
        UI_ROUTE_highlight_tags(1, &port);
    }
    if (set) {
        const std::vector<tag_t> members(set->Members().begin(), set->Members().end());
        if (!members.empty())
            DSS_REGEN_regen_objs_in_views(static_cast<int>(members.size()), members.data());
    }
}

void UnhighlightPortPair(tag_t selected, tag_t connected) {
    for (tag_t port : {selected, connected}) {
        // Either port of the pair may be missing; the other is still handled.
        if (port == NULL_TAG)
            continue;
        DSS_REGEN_regen_objs_in_views(1, &port);
        UI_ROUTE_unhighlight_tag(port);
    }
}

} // namespace Velt::RoutingUI
