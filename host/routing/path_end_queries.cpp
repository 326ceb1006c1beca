/*
 * Reports on the ports at the ends of paths: their position, direction, extensions and flags, the
 * ports of a component, and the segment built from a curve. Position, direction and extension
 * length come from the port object itself, while back extension, engagement and flags come from a
 * details table kept per prototype. The status functions check their arguments before writing any
 * output.
 */
#include "routing/PathEndQueries.hpp"

#include "base/ScriptedFailures.hpp"
#include "part/Assembly.hpp"
#include "part/AssemblyState.hpp"
#include "routing/RoutingState.hpp"

#include <cstring>

using namespace Velt;

namespace {

const ROUTE_port* portOf(tag_t tag) { return Geom::Find<ROUTE_port>(tag); }

// A port occurrence shares the details of the port it shows.
host::PortDetails detailsOf(tag_t port) {
    const tag_t prototype = OCC_is_occurrence(port) ? OCC_ask_prototype_of_occ(port) : port;
    auto& details = host::routing().portDetails;
    // The port's own tag is used when the occurrence has no prototype. A port without recorded
    // details gets a default PortDetails, so the queries still succeed for it.
    auto found = details.find(prototype != NULL_TAG ? prototype : port);
    return found == details.end() ? host::PortDetails{} : found->second;
}

} // namespace

extern "C" {

int ROUTE_ask_port_extension_length(tag_t port, double* length) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_port_extension_length"))
        return *s;
    const ROUTE_port* found = portOf(port);
    if (!found || !length)
        return Geom::BadObjectCode;
    *length = found->GetExtensionLength();
    return 0;
}

int ROUTE_ask_port_back_extension(tag_t port, double* length) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_port_back_extension"))
        return *s;
    // The port check has to be made here, because detailsOf would answer an unknown tag with
    // default details.
    if (!portOf(port) || !length)
        return Geom::BadObjectCode;
    *length = detailsOf(port).backExtension;
    return 0;
}

// The position is drawn back against the align vector by the engagement. A port at (10,0,0)
// pointing along x with an engagement of 2 gives (8,0,0).
int ROUTE_ask_port_engaged_position(tag_t port, Math::Point3* position) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_port_engaged_position"))
        return *s;
    const ROUTE_port* found = portOf(port);
    if (!found || !position)
        return Geom::BadObjectCode;
    *position = found->GetPosition() - found->GetAlignVector() * detailsOf(port).engagement;
    return 0;
}

int ES_ROUTE_ask_port_align_vector(tag_t port, Math::Vector3* align) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_port_align_vector"))
        return *s;
    const ROUTE_port* found = portOf(port);
    if (!found || !align)
        return Geom::BadObjectCode;
    *align = found->GetAlignVector();
    return 0;
}

int ES_ROUTE_ask_port_position(tag_t port, Math::Point3* position) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_port_position"))
        return *s;
    const ROUTE_port* found = portOf(port);
    if (!found || !position)
        return Geom::BadObjectCode;
    *position = found->GetPosition();
    return 0;
}

bool ROUTE_is_port_terminal(tag_t port) {
    if (host::ScriptedEmpty("ROUTE_is_port_terminal"))
        return false;
    return portOf(port) && detailsOf(port).terminal;
}

bool ROUTE_is_terminal_segment(tag_t segment) {
    if (host::ScriptedEmpty("ROUTE_is_terminal_segment"))
        return false;
    const auto& s = host::routing();
    // Segments are recorded under their prototype, so an occurrence is resolved before the lookup.
    const auto found = s.segments.find(host::PrototypeOf(segment));
    if (found == s.segments.end())
        return false;
    // One terminal port at either end is enough. An end without ports is passed over.
    for (tag_t end : found->second.ends) {
        const auto at = s.portsAt.find(end);
        if (at == s.portsAt.end())
            continue;
        for (tag_t port : at->second) {
            if (portOf(port) && detailsOf(port).terminal)
                return true;
        }
    }
    return false;
}

bool ROUTE_is_port_displayable(tag_t port) {
    if (host::ScriptedEmpty("ROUTE_is_port_displayable"))
        return false;
    return portOf(port) && detailsOf(port).displayable;
}

int ROUTE_ask_all_ports_of_comp_or_group(tag_t component, int* count, tag_t** ports) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_all_ports_of_comp_or_group"))
        return *s;
    if (!count || !ports || !Geom::Find<Assy::PartOccurrence>(component))
        return Geom::BadObjectCode;
    *count = 0;
    *ports = nullptr;
    auto& of = host::routing().componentPorts;
    auto found = of.find(component);
    // A component without ports is a success, with the count 0 and the null array set above. It
    // also keeps the allocation below from being asked for zero bytes.
    if (found == of.end() || found->second.empty())
        return 0;
    // The caller receives a copy, so later changes to the routing state do not reach it.
    const std::vector<tag_t>& listed = found->second;
    *ports = static_cast<tag_t*>(SM_alloc(listed.size() * sizeof(tag_t)));
    std::memcpy(*ports, listed.data(), listed.size() * sizeof(tag_t));
    *count = static_cast<int>(listed.size());
    return 0;
}

int ES_ROUTE_ask_curve_segment(tag_t curve, tag_t* segment) {
    if (auto s = host::ScriptedStatus("ES_ROUTE_ask_curve_segment"))
        return *s;
    if (!segment)
        return Geom::BadObjectCode;
    *segment = NULL_TAG;
    auto& built = host::routing().curveSegments;
    if (auto found = built.find(curve); found != built.end()) {
        // A curve may have several objects built from it; the first that is a segment is taken. If
        // there is none, the result stays null and the status is still 0.
        for (tag_t made : found->second) {
            if (ROUTE_is_segment(made)) {
                *segment = made;
                break;
            }
        }
    }
    return 0;
}
}
