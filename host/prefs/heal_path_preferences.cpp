#include "base/ScriptedFailures.hpp"
#include "prefs/HealPathPreferences.hpp"
#include "prefs/PathAppViewState.hpp"
#include "prefs/RoutingPathPreferencesState.hpp"
#include "routing/ControlPointServices.hpp"

namespace {
// The control point services place the view's default elbow.
const bool g_defaultElbowInstalled =
    (Velt::Routing::SetDefaultElbowSource([] { return Velt::host::pathAppView().defaultElbow; }), true);
} // namespace

bool ROUTE_ask_app_view_merge_dup_rcps(const Velt::Routing::ApplicationView* view) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_app_view_merge_dup_rcps"))
        return false;
    if (!view)
        ERROR_raise("route", __LINE__, 1, "%s without an application view", __func__);
    return Velt::host::pathAppView().mergeDuplicateControlPoints;
}

extern "C" {
int ROUTE_ask_prefs_corner_pref(ROUTE_corner_pref_s* corner) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_ask_prefs_corner_pref"))
        return *s;
    if (!corner)
        return 1;
    *corner = Velt::host::routingPathPreferences().corner;
    return 0;
}
}
