// Test control of path creation: linear path builders and their settings objects, eccentric
// segments, the constraint solver and the application view's default elbow.
#pragma once

#include "routing/LinearPathBuilder.hpp"
#include "routing/PathStockBuilder.hpp"

#include <string>

namespace hostsim {

class PathCreation {
public:
    // A builder of the work part as the route manager makes it, the test's own: the end check
    // leaves it (see Host::leaves).
    Velt::Routing::LinearPathBuilder* builder() const;
    Velt::Routing::LinearPathSettings* settings() const;
    Velt::Routing::ElbowSnapSettings* elbowSnap() const;
    // Marks a line segment as an eccentric branch of the parent segment (null: not eccentric).
    void setEccentric(tag_t segment, tag_t parent);
    void setConstraintSolverActive(bool active);
    // The route manager's new linear path builders come attached to the stock builder and the
    // settings (null: nothing), both the test's own (see builder()).
    void attachToNewBuilders(Velt::Routing::PathStockBuilder* stock,
                             Velt::Routing::LinearPathSettings* settings);
    // A path-stock builder of the work part, the test's own.
    Velt::Routing::PathStockBuilder* stockBuilder() const;
    // The application view's default elbow (empty: none).
    void setDefaultElbow(const std::string& identifier);
    // The application view's heal-path curve code (1 lines, 4 splines, or any other code) and
    // its create-tangency default.
    void setHealPathCurveType(int code);
    int healPathCurveType() const;
    void setCreateTangencyDefault(bool on);
    // The application view's add-points-on-subdivide default for spline paths.
    void setAddPointsOnSubdivideDefault(bool on);
};

// Back to the just-loaded state (part of Host::reset).
void ResetPathCreationFamilies();

} // namespace hostsim
