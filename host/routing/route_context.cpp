/*
 * Reads a position or a port direction and, for an occurrence, converts it from the display
 * context to the work context. The three functions follow one pattern: scripted status, type
 * check, copy, then adjustment in place. An object that is not an occurrence has its stored value
 * returned as it stands.
 */
#include "routing/RouteContext.hpp"

#include "base/ScriptedFailures.hpp"
#include "part/Assembly.hpp"
#include "routing/Route.hpp"

namespace Velt::Routing {

int GetPositionInContext(tag_t object, Math::Point3* position) {
    if (auto s = host::ScriptedStatus("Routing::GetPositionInContext"))
        return *s;
    const auto* located = Geom::Find<ROUTE_position>(object);
    if (!located || !position)
        return Geom::BadObjectCode;
    *position = located->GetPosition();
    if (OCC_is_occurrence(object))
        CONTEXT_adjust_point(Assy::DisplayContext, Assy::WorkContext, position, position);
    return 0;
}

int GetAlignVectorInContext(tag_t port, Math::Vector3* align) {
    if (auto s = host::ScriptedStatus("Routing::GetAlignVectorInContext"))
        return *s;
    const auto* found = Geom::Find<ROUTE_port>(port);
    if (!found || !align)
        return Geom::BadObjectCode;
    *align = found->GetAlignVector();
    if (OCC_is_occurrence(port))
        CONTEXT_adjust_direction(Assy::DisplayContext, Assy::WorkContext, align, align);
    return 0;
}

int GetRotateVectorInContext(tag_t port, Math::Vector3* rotate) {
    if (auto s = host::ScriptedStatus("Routing::GetRotateVectorInContext"))
        return *s;
    const auto* found = Geom::Find<ROUTE_port>(port);
    // A port without a rotate vector is answered with the bad object code, not with a zero vector.
    if (!found || !found->HasRotateVector() || !rotate)
        return Geom::BadObjectCode;
    *rotate = found->GetRotateVector();
    if (OCC_is_occurrence(port))
        CONTEXT_adjust_direction(Assy::DisplayContext, Assy::WorkContext, rotate, rotate);
    return 0;
}

} // namespace Velt::Routing
