/*
 * Makes splines from a test's poles and sets the application view's chain data; all four flags are
 * overwritten together, so no earlier choice survives a call.
 */
#include "control/GeometryControl.hpp"
#include "control/library.hpp"
#include "geom/Spline.hpp"
#include "prefs/AppViewChainDataState.hpp"

namespace hostsim {

tag_t Geometry::spline(const std::vector<Point3>& poles, tag_t part) {
    return Velt::Geom::CreateSpline(part, poles)->Tag();
}

void AppView::setChainData(bool lines, bool arcs, bool splines, bool componentCurves) {
    auto& data = Velt::host::appViewChainData();
    data.lines = lines;
    data.arcs = arcs;
    data.splines = splines;
    data.componentCurves = componentCurves;
}

} // namespace hostsim
