#include "geom/Topology.hpp"
#include "geom/Geometry.hpp"

extern "C" {
tag_t PX_face_ask_body_sm(tag_t face) {
    auto* found = Velt::Geom::Find<Velt::Geom::Face>(face);
    return found ? found->Body() : NULL_TAG;
}

tag_t PX_edge_ask_body_sm(tag_t edge) {
    auto* found = Velt::Geom::Find<Velt::Geom::Curve>(edge);
    return found ? found->Body() : NULL_TAG;
}
}
