// Routing queries of goal points: the axis the constraint solver sees in an object, a port's
// type bits, and where a point stands for a stock diameter.
#pragma once

#include "base/Types.hpp"

#include <map>
#include <utility>
#include <vector>

extern "C" {
// The axis of an object as the constraint solver takes it: a port's position and alignment, a
// line's start and direction, a cylindrical face's axis, a circle's centre and normal. Answers 0,
// or -1 (outputs unchanged) for an object without an axis or a null output.
int ROUTE_qtr3_get_axis_from_object(tag_t object, Velt::Math::Point3* point, Velt::Math::Vector3* direction);
// The type bits of a port (bit 1: its axis points into the part it belongs to). Answers 0, or
// Geom::BadObjectCode for a tag that is no port (type unchanged).
int ES_ROUTE_ask_port_type(tag_t port, int* type);
// Where the point stands when the path's stock has the diameter: a route offset point's base
// moved along its direction by its expression's value with MAX_PATH_STOCK_DIA the diameter;
// any other point's own position. Answers 0, Geom::BadObjectCode for a tag that is no point, or
// the expression's error (location unchanged).
int ROUTE_ask_point_location(tag_t point, double diameter, Velt::Math::Point3* location);
}

namespace Velt::host {
struct QuickPathState {
    std::map<tag_t, int> portTypes;
    // Errors the next commit of a quick path builder adds to its own (code, object; a null
    // object stands for the builder).
    std::vector<std::pair<int, tag_t>> nextCommitErrors;
};
QuickPathState& quickPath();
} // namespace Velt::host
