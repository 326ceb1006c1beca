/*
 * Derives an axis, as a point and a unit direction, from a port, a line, a non-planar face or a
 * full circle, and answers -1 with the outputs untouched for anything else.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "routing/QuickPathQueries.hpp"
#include "routing/Route.hpp"

using namespace Velt;

extern "C" int ROUTE_qtr3_get_axis_from_object(tag_t object, Math::Point3* point, Math::Vector3* direction) {
    if (auto s = host::ScriptedStatus("ROUTE_qtr3_get_axis_from_object"))
        return *s;
    constexpr int kNoAxis = -1;
    if (!point || !direction)
        return kNoAxis;
    if (const auto* port = Geom::Find<ROUTE_port>(object)) {
        *point = port->GetPosition();
        *direction = Math::Unit(port->GetAlignVector());
        return 0;
    }
    if (const auto* line = Geom::Find<Geom::Line>(object)) {
        const Math::Vector3 along = line->EndPoint() - line->StartPoint();
        if (Math::Norm(along) <= ROUTE_ask_length_tolerance())
            return kNoAxis;
        *point = line->StartPoint();
        *direction = Math::Unit(along);
        return 0;
    }
    if (const auto* face = Geom::Find<Geom::Face>(object); face && !face->IsPlanar()) {
        *point = face->Origin();
        *direction = Math::Unit(face->Axis());
        return 0;
    }
    // An open arc falls through to the no-axis answer, although it has a centre and normal too.
    if (const auto* arc = Geom::Find<Geom::Arc>(object); arc && arc->IsFullCircle()) {
        *point = arc->Centre();
        *direction = Math::Unit(arc->Normal());
        return 0;
    }
    return kNoAxis;
}
