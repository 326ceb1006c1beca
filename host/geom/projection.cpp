/*
 * Projects a point onto a curve that may be seen through a placement, working in the curve's own
 * coordinates.
 */
#include "geom/Projection.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"

using namespace Velt;

int em015a(tag_t curve, const Math::Point3* point, Math::Point3* projected, double* parameter) {
    if (auto s = host::ScriptedStatus("em015a"))
        return *s;
    Math::Transform placement;
    const Geom::Curve* seen = Geom::SeenCurve(curve, &placement);
    if (!seen || !point)
        return Geom::BadObjectCode;
    // The curve's own coordinates, and back.
    const Math::Point3 local = placement.Inverse().Apply(*point);
    const double t = seen->ClosestParameter(local);
    if (projected)
        *projected = placement.Apply(seen->PointAt(t));
    if (parameter)
        *parameter = t;
    return 0;
}
