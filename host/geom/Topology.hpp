// The body a face or an edge belongs to.
#pragma once

#include "base/Types.hpp"

extern "C" {
// The body of the face (or edge); the null tag for a face (edge) of no body or another tag.
tag_t PX_face_ask_body_sm(tag_t face);
tag_t PX_edge_ask_body_sm(tag_t edge);
// The body a solid entity belongs to: a face's or an edge's body, a body itself; the null tag for
// a face or edge of no body and for any other tag.
tag_t ES_solid_ask_parent_body(tag_t solid);
}

// The kind of an edge's curve.
inline constexpr int PX_EDGE_TYPE_LINEAR = 3001;
inline constexpr int PX_EDGE_TYPE_CIRCULAR = 3002;

extern "C" {
// The kind of the edge's curve; answers 0, or Geom::BadObjectCode for a tag that is no edge
// (type unchanged). An edge of another curve than a line or an arc answers 0 as its kind.
int PX_edge_ask_type(tag_t edge, int* type);
// An edge seen through a component answers as its prototype, where the component places it.
// Centre, axis (the normal of its plane) and radius of a circular edge; answers 0, or
// Geom::BadObjectCode for any other tag (outputs unchanged). Any output may be null.
int PX_curve_ask_data(tag_t edge, Velt::Math::Point3* centre, Velt::Math::Vector3* axis, double* radius);
}
