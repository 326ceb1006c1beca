// Plug-ins: functions the host (or a customer's library loaded by it) offers to the routing
// application by name, such as "UNIFY_PATH", which takes over Unify Path's apply. A plug-in is
// called with one pointer to the record its name defines and answers an integer.
#pragma once

#include "base/Types.hpp"

using ROUTE_plugin_fn = int (*)(void* data);

// What "UNIFY_PATH" is called with: the objects to unify (count tags; null when none) and a
// word the caller sets to 0.
struct ROUTE_unify_path_plugin_data_s {
    int count = 0;
    tag_t* objects = nullptr;
    int reserved = 0;
};

extern "C" {
// The plug-in offered under the name, or null when none is (also for a null name). The flag
// (may be null) is set true when the plug-in runs in the host's own run-time environment, so
// that its caller need not switch environments around the call, else false.
ROUTE_plugin_fn ROUTE_resolve_plugin(const char* name, bool* inEnvironment);
}
