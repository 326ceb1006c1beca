#include "geom/Topology.hpp"
#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"

extern "C" {
tag_t PX_face_ask_body_sm(tag_t face) {
    if (Velt::host::ScriptedEmpty("PX_face_ask_body_sm"))
        return NULL_TAG;
    auto* found = Velt::Geom::Find<Velt::Geom::Face>(face);
    return found ? found->Body() : NULL_TAG;
}

tag_t PX_edge_ask_body_sm(tag_t edge) {
    if (Velt::host::ScriptedEmpty("PX_edge_ask_body_sm"))
        return NULL_TAG;
    auto* found = Velt::Geom::Find<Velt::Geom::Curve>(edge);
    return found ? found->Body() : NULL_TAG;
}
}
