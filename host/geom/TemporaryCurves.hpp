// Temporary curves a command draws while the cursor moves (a rubber-band preview): lines, arcs and
// tessellated curves in a view. They show until the host erases the rubber band, which it does
// before each call of a rubber-band callback (ui/blocks/PointBlock.hpp); the stand-in keeps what
// shows now, with the numbers each was drawn from, for the test-control API.
#pragma once

#include "base/Types.hpp"
#include "geom/Curve.hpp"
#include "geom/Math.hpp"

#include <string>
#include <vector>

struct OGP_tess_curve_s;
using OGP_tess_curve_p_t = OGP_tess_curve_s*;

extern "C" {
void OGP_line(tag_t view, const Velt::Math::Point3* start, const Velt::Math::Point3* end);
// The arc of the radius about the centre from the start to the end angle (radians), about the
// frame's Z from its X towards its Y.
void OGP_arc(tag_t view, const Velt::Math::Point3* centre, double radius, double startAngle, double endAngle,
             const Velt::Math::Matrix3* frame);
// A tessellation of the evaluator's curve (type 0: by chord height; the only type the stand-in
// knows), freed with OGP_free_tess_curve. Answers 0, or 1 (nothing made) for another type or a
// null evaluator or output.
int OGP_init_tess_curve(EVC_p_t curve, int type, OGP_tess_curve_p_t* tessellation);
// Draws the tessellation in the view, moved by the 4 x 4 transform (by rows) unless it is null.
void OGP_tess_curve(tag_t view, OGP_tess_curve_p_t tessellation, const double* transform);
void OGP_free_tess_curve(OGP_tess_curve_p_t tessellation);
}

namespace Velt::host {
// One temporary curve as drawn: a "line" (start, end), an "arc" (centre, radius, start and end
// angle, the frame's nine numbers) or a "tessellated" curve (its points, three numbers each).
struct TemporaryCurve {
    std::string kind;
    tag_t view = NULL_TAG;
    std::vector<double> numbers;
};
} // namespace Velt::host
