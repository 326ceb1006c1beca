// The body a face or an edge belongs to.
#pragma once

#include "base/Types.hpp"

extern "C" {
// The body of the face (or edge); the null tag for a face (edge) of no body or another tag.
tag_t PX_face_ask_body_sm(tag_t face);
tag_t PX_edge_ask_body_sm(tag_t edge);
}
