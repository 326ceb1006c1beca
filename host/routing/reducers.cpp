/*
 * Answers queries over the host's routing model: which characteristics describe an object, which
 * port mates with a given port, and where a walk along the network goes next. Control points tie
 * the parts together: segments and ports are both indexed by the control point they stand on, and
 * ControlPointOfPort serves the walk as well as the search for a mate. The answers are read from
 * the shared routing() state, which is left unchanged. Each public function consults the scripted
 * failures under its own name first, so a script can replace the answer before the arguments are
 * looked at.
 */
#include "routing/Reducers.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "part/AssemblyState.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/PortConnections.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockData.hpp"
#include "routing/StockState.hpp"

#include <algorithm>

namespace Velt::host {
namespace {

const ROUTE_port* PortOf(tag_t port) { return Geom::Find<ROUTE_port>(port); }

// What carries a port's descriptor characteristics besides the port: its component, or its
// stock's stock data.
tag_t DescriptorOwner(const ROUTE_port& port) {
    const tag_t owner = port.GetOwner();
    if (Geom::Find<ROUTE_stock>(owner))
        return Routing::GetStockData(owner);
    return owner;
}

Routing::CharxMap DescriptorCharacteristics(tag_t object) {
    Routing::CharxMap charx;
    if (const ROUTE_port* port = PortOf(object)) {
        charx = Routing::AskObjectCharacteristics(object);
        // Inserting keeps an entry that is already there, so the port's own value wins over its
        // owner's: a port with A=1 and an owner with A=2 and B=3 give A=1 and B=3.
        for (const auto& entry : Routing::AskObjectCharacteristics(DescriptorOwner(*port)))
            charx.insert(entry);
        return charx;
    }
    if (Geom::Find<ROUTE_stock>(object))
        return Routing::AskObjectCharacteristics(Routing::GetStockData(object));
    return Routing::AskObjectCharacteristics(object);
}

// The control point a port stands on: the one it is connected to; for a stock's end port, the
// end of one of its stock's segments where it stands.
tag_t ControlPointOfPort(tag_t port) {
    const ROUTE_port* p = PortOf(port);
    if (!p)
        return NULL_TAG;
    // Only a stock port without a control point goes on to the search by position. For other ports
    // the stored tag is the answer, even when it is NULL_TAG.
    if (p->GetControlPoint() != NULL_TAG || !p->IsStockPort())
        return p->GetControlPoint();
    const auto* stock = Geom::Find<ROUTE_stock>(p->GetOwner());
    for (tag_t segment : stock ? stock->GetSegments() : std::vector<tag_t>{}) {
        auto data = routing().segments.find(segment);
        if (data == routing().segments.end())
            continue;
        for (tag_t end : data->second.ends) {
            const auto* cp = Geom::Find<ROUTE_control_point>(end);
            // The first end within the tolerance is taken, not the nearest one. With a tolerance
            // of 0.01, an end 0.005 away matches and one 0.02 away does not.
            if (cp && Math::Distance(cp->GetPosition(), p->GetPosition()) <= routing().lengthTolerance)
                return end;
        }
    }
    return NULL_TAG;
}

// The two lists run in parallel: next[i] is reached by passing through passed[i]. A component
// entered by one of its three ports gives two entries, with the same component twice in passed.
struct Step {
    std::vector<tag_t> next;
    std::vector<tag_t> passed;
};

// Takes one step from a control point, first along its segments and then through the components
// whose ports stand on it. What was passed to get here is left out, so the walk does not turn
// straight back.
Step WalkFrom(tag_t controlPoint, tag_t previous) {
    Step step;
    const auto& model = routing();
    if (auto at = model.segmentsAt.find(controlPoint); at != model.segmentsAt.end()) {
        for (tag_t segment : at->second) {
            if (segment == previous)
                continue;
            // The lookup throws when the segment has no entry, so segmentsAt and segments have to
            // be kept in step.
            const SegmentData& data = model.segments.at(segment);
            // A segment with ends 7 and 9 leads to 9 when entered at 7, and to 7 when entered at
            // 9.
            step.next.push_back(data.ends[0] == controlPoint ? data.ends[1] : data.ends[0]);
            step.passed.push_back(segment);
        }
    }
    if (auto at = model.portsAt.find(controlPoint); at != model.portsAt.end()) {
        for (tag_t port : at->second) {
            const ROUTE_port* p = PortOf(port);
            const tag_t component = p ? p->GetOwner() : NULL_TAG;
            // Only a component can be walked through, so a port whose owner is not a part
            // occurrence adds nothing here.
            if (component == NULL_TAG || component == previous ||
                !Geom::Find<Assy::PartOccurrence>(component))
                continue;
            auto ports = model.componentPorts.find(component);
            for (tag_t other : ports == model.componentPorts.end() ? std::vector<tag_t>{} : ports->second) {
                if (other == port)
                    continue;
                const tag_t beyond = ControlPointOfPort(other);
                // A far port without a control point stands for itself, so next can hold ports as
                // well as control points. ROUTE__traverse_through answers 0 for a port, which ends
                // the walk there.
                step.next.push_back(beyond != NULL_TAG ? beyond : other);
                step.passed.push_back(component);
            }
        }
    }
    return step;
}

} // namespace
} // namespace Velt::host

namespace Velt::Routing {

// Looks at the object's own characteristics only, without merging in those of a port's owner. A
// missing or non-integer entry gives -1.
int GetPartType(tag_t object) {
    host::ScriptedRaise("Routing::GetPartType");
    const CharxMap charx = AskObjectCharacteristics(object);
    auto found = charx.find(UString("PLibPartType"));
    if (found == charx.end() || found->second.GetType() != RouteCharacteristicValue::Integer)
        return -1;
    return found->second.GetIntValue();
}

// Tries three sources in turn: a recorded connection, another port indexed at the same control
// point, and last a stock's end port found by position. A recorded connection settles the answer
// even if other ports stand at the same place.
tag_t FindConnectedPort(tag_t port) {
    if (host::ScriptedEmpty("Routing::FindConnectedPort"))
        return NULL_TAG;
    const ROUTE_port* p = host::PortOf(port);
    if (!p)
        return NULL_TAG;
    tag_t connection = NULL_TAG;
    if (ES_ROUTE_ask_port_connection(port, &connection) == 0 && connection != NULL_TAG) {
        if (const auto* joined = Geom::Find<PortConnection>(connection))
            return joined->OtherPort(port);
    }
    const tag_t controlPoint = host::ControlPointOfPort(port);
    if (controlPoint == NULL_TAG)
        return NULL_TAG;
    const auto& model = host::routing();
    if (auto at = model.portsAt.find(controlPoint); at != model.portsAt.end()) {
        // When several ports share the control point, their order in portsAt decides which one is
        // returned.
        for (tag_t other : at->second)
            if (other != port)
                return other;
    }
    // A stock's end port standing on the control point, on a segment that ends there.
    const auto* cp = Geom::Find<ROUTE_control_point>(controlPoint);
    auto segments = model.segmentsAt.find(controlPoint);
    if (!cp || segments == model.segmentsAt.end())
        return NULL_TAG;
    for (tag_t segment : segments->second) {
        for (tag_t laid : model.segments.at(segment).stocks) {
            const auto* stock = Geom::Find<ROUTE_stock>(laid);
            for (tag_t end : stock ? stock->GetPorts() : std::vector<tag_t>{}) {
                const ROUTE_port* endPort = host::PortOf(end);
                // The port asked about may itself be an end port of this stock and would match its
                // own position, so it has to be excluded.
                if (end != port && endPort &&
                    Math::Distance(endPort->GetPosition(), cp->GetPosition()) <= model.lengthTolerance)
                    return end;
            }
        }
    }
    return NULL_TAG;
}

} // namespace Velt::Routing

using namespace Velt;

extern "C" {

int ROUTE_AskObjectDescCharx(tag_t object, int, Routing::CharxMap* charx) {
    if (auto s = host::ScriptedStatus("ROUTE_AskObjectDescCharx"))
        return *s;
    if (!charx)
        return Geom::BadObjectCode;
    // The caller's map is added to, not cleared, and an entry it already holds under the same name
    // is kept.
    for (const auto& entry : host::DescriptorCharacteristics(object))
        charx->insert(entry);
    return 0;
}

// Legacy form of the query above. An object without characteristics is no error: it gives status
// 0, a count of 0 and a null array.
int ROUTE_ask_object_desc_charx(tag_t object, int* count, PLIB_charx_s** charx) {
    if (auto s = host::ScriptedStatus("ROUTE_ask_object_desc_charx"))
        return *s;
    if (!count || !charx)
        return Geom::BadObjectCode;
    *count = 0;
    *charx = nullptr;
    const Routing::CharxMap held = host::DescriptorCharacteristics(object);
    if (!held.empty())
        Routing::Routing_CopyUStringCharxMapToLegacy(held, count, charx, false);
    return 0;
}

// Answers 1 both for an object that is not a port and for a port without the named characteristic;
// the value is left untouched in either case.
int ROUTE_FindPortCharx(const UString* name, int, tag_t port, Routing::RouteCharacteristicValue* value) {
    if (auto s = host::ScriptedStatus("ROUTE_FindPortCharx"))
        return *s;
    if (!name || !value)
        return Geom::BadObjectCode;
    if (!host::PortOf(port))
        return 1;
    const Routing::CharxMap held = host::DescriptorCharacteristics(port);
    auto found = held.find(*name);
    if (found == held.end())
        return 1;
    *value = found->second;
    return 0;
}

int ROUTE_get_port_attr(tag_t port, const char* title, UString* value) {
    if (auto s = host::ScriptedStatus("ROUTE_get_port_attr"))
        return *s;
    if (!host::PortOf(port) || !title || !value)
        return Geom::BadObjectCode;
    const auto& details = host::routing().portDetails;
    // Attributes are kept under the prototype, so occurrences of one port share them.
    auto of = details.find(ROUTE_ask_proto_object(port));
    // A missing attribute is not an error: the value becomes an empty string and the status is 0,
    // so the status alone does not tell whether the attribute exists.
    if (of == details.end() || !of->second.attributes.count(title)) {
        *value = UString();
        return 0;
    }
    *value = UString(of->second.attributes.at(title));
    return 0;
}

// The result is either the number of steps found or -1 for bad arguments. The third parameter is
// ignored.
int ROUTE__traverse_through(tag_t start, tag_t previous, tag_t*, tag_t** nextStarts, tag_t** passed) {
    if (auto s = host::ScriptedStatus("ROUTE__traverse_through"))
        return *s;
    if (nextStarts)
        *nextStarts = nullptr;
    if (passed)
        *passed = nullptr;
    // Whichever output was supplied has been nulled by now, so a caller that gets -1 does not find
    // a stale pointer in it.
    if (!nextStarts || !passed)
        return -1;
    if (host::PortOf(start))
        return 0;
    if (!Geom::Find<ROUTE_control_point>(start))
        return -1;
    const host::Step step = host::WalkFrom(start, previous);
    *nextStarts = host::HostTagArray(step.next);
    *passed = host::HostTagArray(step.passed);
    return static_cast<int>(step.next.size());
}

int ROUTE_stock_class_id(void) {
    host::ScriptedRaise("ROUTE_stock_class_id");
    return ROUTE_stock::ClassId();
}
}
