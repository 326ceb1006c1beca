// The application view's chain data: which kinds of wireframe curve a chain of connected curves
// takes by default.
#pragma once

namespace Velt::Routing {
class ApplicationView;
} // namespace Velt::Routing

// No routing application view is current.
inline constexpr int ROUTE_ERR_NO_APP_VIEW = 1525021;

struct ROUTE_app_view_chain_data_s {
    bool lines = true;
    bool arcs = true;
    bool splines = true;
    bool componentCurves = false;
    // The host's further chain settings.
    double gapTolerance = 0.0;
};

extern "C" {
// Fills data from the view. Answers 0, or 1 for a null view or output (data unchanged).
int ROUTE_ask_app_view_chain_data(const Velt::Routing::ApplicationView* view,
                                  ROUTE_app_view_chain_data_s* data);
}
