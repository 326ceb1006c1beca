#include "base/ScriptedFailures.hpp"
#include "prefs/PathAppViewState.hpp"

namespace Velt::host {
PathAppViewState& pathAppView() {
    static PathAppViewState state;
    return state;
}
} // namespace Velt::host

const char* ROUTE_ask_app_view_default_elbow_node_identifier(const Velt::Routing::ApplicationView* view) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_app_view_default_elbow_node_identifier"))
        return nullptr;
    if (!view)
        ERROR_raise("route", __LINE__, 1, "%s without an application view", __func__);
    const std::string& elbow = Velt::host::pathAppView().defaultElbow;
    return elbow.empty() ? nullptr : elbow.c_str();
}
