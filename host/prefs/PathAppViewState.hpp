// Internal state of the application view's path-creation settings, shared with the test-control
// API. Not for library code.
#pragma once

#include "prefs/PathAppView.hpp"

#include <string>

namespace Velt::host {

struct PathAppViewState {
    std::string defaultElbow; // empty: no default elbow
    int healPathCurveType = 1;
    bool createTangency = false;
    bool addPointsOnSubdivide = false;
    int divisionFlowType = 0;
    // Whether a control point made where one stands already merges with it.
    bool mergeDuplicateControlPoints = true;
    // ROUTE_ask_app_view_corners: every corner.
    int cornerMask = 63;
};

PathAppViewState& pathAppView();

} // namespace Velt::host
