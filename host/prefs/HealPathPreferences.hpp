// Preferences that commands making routing objects one by one read: whether a new control point
// merges with one standing there, and which corner a turn gets.
#pragma once

#include "prefs/LibraryAppView.hpp"
#include "routing/Corners.hpp"

// Whether the view merges a control point made where one stands with it; raises the host error
// for a null view.
bool ROUTE_ask_app_view_merge_dup_rcps(const Velt::Routing::ApplicationView* view);

extern "C" {
// The routing preferences' corner for a turn, as "Preferences.RoutingPath" wrote it, into the
// record. Answers 0; 1 for a null record.
int ROUTE_ask_prefs_corner_pref(ROUTE_corner_pref_s* corner);
}
