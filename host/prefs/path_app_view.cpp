/*
 * Holds the application view's path settings and answers queries on them: default elbow, healing
 * curve type, spline options, division flow type and corner mask. The settings sit in one shared
 * state; the view argument is tested for null and otherwise unused. The scripted outcome comes
 * first in each query, then the view check, then the read.
 */
#include "base/ScriptedFailures.hpp"
#include "prefs/PathAppViewState.hpp"

namespace Velt::host {
PathAppViewState& pathAppView() {
    static PathAppViewState state;
    return state;
}
} // namespace Velt::host

// An empty elbow name is reported as null. Otherwise the pointer refers to the stored string
// itself and holds until that setting changes, so a caller that keeps it needs a copy.
const char* ROUTE_ask_app_view_default_elbow_node_identifier(const Velt::Routing::ApplicationView* view) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_app_view_default_elbow_node_identifier"))
        return nullptr;
    if (!view)
        ERROR_raise("route", __LINE__, 1, "%s without an application view", __func__);
    const std::string& elbow = Velt::host::pathAppView().defaultElbow;
    return elbow.empty() ? nullptr : elbow.c_str();
}

namespace {
void requireView(const Velt::Routing::ApplicationView* view, const char* function) {
    if (!view)
        ERROR_raise("route", __LINE__, 1, "%s without an application view", function);
}
} // namespace

int ROUTE_ask_app_view_heal_path_curve_type(const Velt::Routing::ApplicationView* view) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_heal_path_curve_type");
    requireView(view, __func__);
    return Velt::host::pathAppView().healPathCurveType;
}

// The view can be const because the code goes to the shared state, where the query above reads it
// back.
void ROUTE_set_app_view_heal_path_curve_type(const Velt::Routing::ApplicationView* view, int code) {
    Velt::host::ScriptedRaise("ROUTE_set_app_view_heal_path_curve_type");
    requireView(view, __func__);
    Velt::host::pathAppView().healPathCurveType = code;
}

bool ROUTE_ask_app_view_create_tangency_between_splines(const Velt::Routing::ApplicationView* view) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_app_view_create_tangency_between_splines"))
        return false;
    requireView(view, __func__);
    return Velt::host::pathAppView().createTangency;
}

bool ROUTE_ask_app_view_add_points_to_spline_on_subdivide(const Velt::Routing::ApplicationView* view) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_app_view_add_points_to_spline_on_subdivide"))
        return false;
    requireView(view, __func__);
    return Velt::host::pathAppView().addPointsOnSubdivide;
}

int ROUTE_ask_app_view_division_flow_type(const Velt::Routing::ApplicationView* view) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_division_flow_type");
    requireView(view, __func__);
    return Velt::host::pathAppView().divisionFlowType;
}

// A null view raises, while a null mask answers 1; the view is checked first, so it decides when
// both are null.
int ROUTE_ask_app_view_corners(const Velt::Routing::ApplicationView* view, int* mask) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_ask_app_view_corners"))
        return *s;
    requireView(view, __func__);
    if (!mask)
        return 1;
    *mask = Velt::host::pathAppView().cornerMask;
    return 0;
}
