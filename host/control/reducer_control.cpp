// Test control of reducers: components whose two ends are of different nominal size.
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "routing/Reducers.hpp"
#include "routing/RoutingState.hpp"

#include <string>

namespace hostsim {

using namespace Velt;

// Builds a reducer between two control points: a new part with its size characteristics, one
// component of it, and a port at each end connected to the control point there.
Reducer Model::reducer(tag_t npsControlPoint, tag_t branchControlPoint, const ReducerSpec& spec) {
    const Math::Point3 main = position(npsControlPoint);
    const Math::Point3 branch = position(branchControlPoint);
    if (!Geom::Find<ROUTE_control_point>(npsControlPoint) ||
        !Geom::Find<ROUTE_control_point>(branchControlPoint))
        ERROR_raise("hostsim", __LINE__, Geom::BadObjectCode, "A reducer joins two control points");
    // The counter runs on for the life of the process, so part names do not repeat: REDUCER-1,
    // then REDUCER-2.
    static int reducers = 0;
    const tag_t reducerPart = part("REDUCER-" + std::to_string(++reducers));
    Routing::CharxMap charx;
    charx.emplace(UString("PLibPartType"),
                  Routing::RouteCharacteristicValue(spec.reducerPartType ? Routing::ReducerPartType : 0));
    charx.emplace(UString("NPS"), Routing::RouteCharacteristicValue(spec.nps));
    charx.emplace(UString("NPS_BRANCH"), Routing::RouteCharacteristicValue(spec.npsBranch));
    setCharacteristics(reducerPart, charx);
    Reducer made{};
    made.component = component(reducerPart);
    // Each port faces away from the other end. With the main end at (0, 0, 0) and the branch at
    // (10, 0, 0), the main port points along (-1, 0, 0) and the branch port along (1, 0, 0). The
    // ends must lie apart to give a direction. The attribute names the characteristic that sizes
    // the port.
    const auto makePort = [&](tag_t controlPoint, const Math::Point3& at, const Math::Point3& other,
                              const char* sizedBy) {
        const tag_t port = this->port(at, Math::Unit(at - other), made.component);
        connect(port, controlPoint);
        setPortAttribute(port, spec.attribute, sizedBy);
        return port;
    };
    // Only the order of creation differs; each port keeps its own control point and size name.
    if (spec.branchPortFirst) {
        made.branchPort = makePort(branchControlPoint, branch, main, "NPS_BRANCH");
        made.npsPort = makePort(npsControlPoint, main, branch, "NPS");
    } else {
        made.npsPort = makePort(npsControlPoint, main, branch, "NPS");
        made.branchPort = makePort(branchControlPoint, branch, main, "NPS_BRANCH");
    }
    return made;
}

} // namespace hostsim
