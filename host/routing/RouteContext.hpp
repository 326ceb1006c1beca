// Positions and directions of routing objects as the work part sees them (geometry context 4):
// an object of the work part as it stands, an occurrence of a component converted from the
// displayed part's coordinates.
#pragma once

#include "base/Types.hpp"

namespace Velt::Routing {
// The position of a control point or port. Answers 0, or Geom::BadObjectCode (position
// unchanged) for another tag.
int GetPositionInContext(tag_t object, Math::Point3* position);
// The alignment vector of a port; Geom::BadObjectCode (vector unchanged) for another tag.
int GetAlignVectorInContext(tag_t port, Math::Vector3* align);
// The rotate vector of a port that has one (routing/PortConnections.hpp); Geom::BadObjectCode
// (vector unchanged) for another tag or a port without one.
int GetRotateVectorInContext(tag_t port, Math::Vector3* rotate);
} // namespace Velt::Routing
