/*
 * Answers which body a face or edge belongs to, and what shape an edge has. Edges are ordinary
 * curves that carry a body tag, so the shape queries refuse a curve whose body is null. These
 * queries also look the edge up together with its placement, and the arc data is returned after
 * that placement has been applied.
 */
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

tag_t ES_solid_ask_parent_body(tag_t solid) {
    if (Velt::host::ScriptedEmpty("ES_solid_ask_parent_body"))
        return NULL_TAG;
    // The kinds are tried in turn: a body is its own parent, while a face or an edge answers with
    // the body it stores. A tag that is none of these gives the null tag.
    if (Velt::Geom::Find<Velt::Geom::Body>(solid))
        return solid;
    if (auto* face = Velt::Geom::Find<Velt::Geom::Face>(solid))
        return face->Body();
    auto* edge = Velt::Geom::Find<Velt::Geom::Curve>(solid);
    return edge ? edge->Body() : NULL_TAG;
}
}

extern "C" {
int PX_edge_ask_type(tag_t edge, int* type) {
    if (auto s = Velt::host::ScriptedStatus("PX_edge_ask_type"))
        return *s;
    Velt::Math::Transform placement;
    const auto* found = Velt::Geom::SeenCurve(edge, &placement);
    if (!found || found->Body() == NULL_TAG || !type)
        return Velt::Geom::BadObjectCode;
    switch (found->CurveType()) {
    case Velt::Geom::CurveTypeLine:
        *type = PX_EDGE_TYPE_LINEAR;
        break;
    case Velt::Geom::CurveTypeArc:
        *type = PX_EDGE_TYPE_CIRCULAR;
        break;
    // An edge that is neither a line nor an arc, such as a spline, still succeeds, with type 0.
    default:
        *type = 0;
    }
    return 0;
}

int PX_curve_ask_data(tag_t edge, Velt::Math::Point3* centre, Velt::Math::Vector3* axis, double* radius) {
    if (auto s = Velt::host::ScriptedStatus("PX_curve_ask_data"))
        return *s;
    Velt::Math::Transform placement;
    // A dead tag and a curve that is not an arc both end up null here, so one test covers them.
    const auto* arc = dynamic_cast<const Velt::Geom::Arc*>(Velt::Geom::SeenCurve(edge, &placement));
    if (!arc || arc->Body() == NULL_TAG)
        return Velt::Geom::BadObjectCode;
    if (centre)
        *centre = placement.Apply(arc->Centre());
    // A direction must turn with the placement but not pick up its translation, hence ApplyVector
    // here and Apply for the centre.
    if (axis)
        *axis = placement.ApplyVector(arc->Normal());
    if (radius)
        *radius = arc->Radius();
    return 0;
}
}
