// The operations the library's blocks call on a linear path builder. The library sends them
// through the host's journalled "Routing.LinearPathBuilder" itself; the reduced library sends the
// same operations to the host's direct JA_ROUTE_LPB_ functions, the builder and what it is given by
// tag, so nothing of them is journalled there. Each answers the host's status, as the journalled
// interface does.
#pragma once

#include "base/Types.hpp"

#ifndef VOXA_REDUCED_BUILD

#include "routing/LinearPathBuilder.hpp"

namespace Velt::RoutingUI {
using LinearPathBuilderCalls = JAM::LinearPathBuilderInterface;
} // namespace Velt::RoutingUI

#else

namespace Velt {
class JAX_BUILDER;
} // namespace Velt

namespace Velt::Routing {
class ElbowSnapSettings;
class LinearPathBuilder;
class LinearPathSettings;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// The journalled interface's operations, one for one, over the direct functions.
class LinearPathBuilderCalls {
public:
    int SetElbowSnapSettings(Routing::LinearPathBuilder* builder, Routing::ElbowSnapSettings* settings);
    int AskPathStockBuilder(Routing::LinearPathBuilder* builder, JAX_BUILDER** stockBuilder);
    int SetPathStockBuilder(Routing::LinearPathBuilder* builder, JAX_BUILDER* stockBuilder);
    int AskLinearPathSettings(Routing::LinearPathBuilder* builder, Routing::LinearPathSettings** settings);
    int SetLinearPathSettings(Routing::LinearPathBuilder* builder, Routing::LinearPathSettings* settings);
    int AddPreviewControlPoint(Routing::LinearPathBuilder* builder, const Math::Point3& position,
                               tag_t* controlPoint);
    int SetControlPointDefiningPoint(Routing::LinearPathBuilder* builder, tag_t controlPoint, tag_t point);
    // controlPoint may also be the route control point of a control point of the builder.
    int SetControlPointDefiningObject(Routing::LinearPathBuilder* builder, tag_t controlPoint,
                                      const Math::Point3& position, tag_t object);
    int RemoveLastNonPreviewControlPoint(Routing::LinearPathBuilder* builder);
    int SettingChanged(Routing::LinearPathBuilder* builder);
    int AskStartControlPoint(Routing::LinearPathBuilder* builder, tag_t* controlPoint);
    int SetAddNewControlPoint(Routing::LinearPathBuilder* builder, bool addNew);
    int SetEccentricBranchMode(Routing::LinearPathBuilder* builder, bool eccentric);
    int AskEccentricParentSegment(Routing::LinearPathBuilder* builder, tag_t* segment);
    int SetEccentricParentSegment(Routing::LinearPathBuilder* builder, tag_t segment);
};

} // namespace Velt::RoutingUI

#endif
