// Preferences that commands making routing objects one by one read: whether a new control point
// merges with one standing there, and which corner a turn gets.
#pragma once

#include "prefs/LibraryAppView.hpp"

// Whether the view merges a control point made where one stands with it; raises the host error
// for a null view.
bool ROUTE_ask_app_view_merge_dup_rcps(const Velt::Routing::ApplicationView* view);

extern "C" {
// The routing preferences' corner for a turn (a corner code of routing/Route.hpp). Answers 0.
int ROUTE_ask_prefs_corner_pref(int* cornerCode);
}
