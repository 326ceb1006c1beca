/*
 * Picks one point to stand for an object: a component's origin, the middle of a curve, or else the
 * entity's own location. ATP_ask_atp wraps this choice in a status code.
 */
#include "part/AttachmentPoint.hpp"

#include "base/ScriptedFailures.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"

using namespace Velt;

bool Assy::AttachmentPoint(tag_t object, Math::Point3* point) {
    if (!point)
        return false;
    if (const auto* component = Geom::Find<Assy::PartOccurrence>(object)) {
        *point = Math::AsPoint(component->AbsolutePlacement().translation);
        return true;
    }
    Math::Transform placement = Math::Transform::Identity();
    // The middle is taken by parameter, then placed: a curve running from 0 to 4 is evaluated at
    // 2.
    if (const Geom::Curve* curve = Geom::SeenCurve(object, &placement)) {
        *point = placement.Apply(curve->PointAt(0.5 * (curve->Start() + curve->End())));
        return true;
    }
    const auto* entity = Geom::Find<Geom::Entity>(object);
    return entity && entity->AskLocation(point);
}

extern "C" {

int ATP_ask_atp(tag_t object, int viewSequence, Math::Point3* point) {
    if (auto s = host::ScriptedStatus("ATP_ask_atp"))
        return *s;
    return viewSequence >= 0 && Assy::AttachmentPoint(object, point) ? 0 : Geom::BadObjectCode;
}
}
