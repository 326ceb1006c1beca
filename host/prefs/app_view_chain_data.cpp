/*
 * Keeps a single chain data record for the whole process and assigns it to the caller's output; a
 * scripted status is answered before the null checks, which answer 1.
 */
#include "base/ScriptedFailures.hpp"
#include "prefs/AppViewChainDataState.hpp"

namespace Velt::host {
ROUTE_app_view_chain_data_s& appViewChainData() {
    static ROUTE_app_view_chain_data_s state;
    return state;
}
} // namespace Velt::host

int ROUTE_ask_app_view_chain_data(const Velt::Routing::ApplicationView* view,
                                  ROUTE_app_view_chain_data_s* data) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_ask_app_view_chain_data"))
        return *s;
    if (!view || !data)
        return 1;
    *data = Velt::host::appViewChainData();
    return 0;
}
