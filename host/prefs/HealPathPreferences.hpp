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
// The bend radius that the corner's bend radius table (its bendTableName, looked up in the
// session's table lists, the application view's first) gives for the stock diameter: the radius
// of the row of that diameter (within the length tolerance) or, failing one, of the least
// diameter above it. Answers 0; 1 (radius unchanged) for a null record or output, a table that no
// list holds, or a diameter above every row's.
int ROUTE_ask_corner_pref_table_rad(const ROUTE_corner_pref_s* corner, double diameter, double* radius);
}
