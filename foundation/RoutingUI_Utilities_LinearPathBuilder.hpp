// The linear path builder of path creation.
#pragma once

#include "RoutingUI_LinearPathBuilderCalls.hpp"
#include "base/Types.hpp"

namespace Velt::Routing {
class LinearPathBuilder;
class PathControlPoint;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// The init object of a block of Create Linear Path (the framework hands every block its owner's
// builder) as the linear path builder; null when it is none.
Routing::LinearPathBuilder* LinearPathBuilderOf(void* initObject);

// The calls on a linear path builder: through "Routing.LinearPathBuilder", in the reduced library
// through the host's direct functions.
LinearPathBuilderCalls* LinearPathBuilderJournal();

// A preview control point added at the position through LinearPathBuilderJournal(); null for
// a null builder or when the builder made none (the status is the host's, not examined).
Routing::PathControlPoint* AddPreviewControlPoint(Routing::LinearPathBuilder* builder,
                                                  const Math::Point3& position);

// Preview control point 0 moved to the position, or one added there when the builder has none.
void MoveOrAddPreviewControlPoint(Routing::LinearPathBuilder* builder, const Math::Point3& position);

} // namespace Velt::RoutingUI
