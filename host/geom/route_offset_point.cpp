/*
 * Reads back what a route offset point was built from: its base, its direction and its offset
 * expression.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"

using namespace Velt;

int POINT_route_offset_ask_data(tag_t point, tag_t* base, tag_t* direction, char** expression) {
    if (auto s = host::ScriptedStatus("POINT_route_offset_ask_data"))
        return *s;
    const Geom::Point* p = Geom::Find<Geom::Point>(point);
    // The kind is checked before the outputs are touched, so a failure leaves them as the caller
    // set them. Each output may be null.
    if (!p || p->GetKind() != Geom::Point::Kind::RouteOffset)
        return Geom::BadObjectCode;
    if (base)
        *base = p->OffsetBase();
    if (direction)
        *direction = p->OffsetDirection();
    // Given out as a copy, so the caller's string does not depend on the point staying alive.
    if (expression)
        *expression = SM_string_copy(p->OffsetExpression().c_str());
    return 0;
}
