// The routing application view's path-creation settings. Each query raises the host error for a
// null view (ROUTE_ask_current_app_view answers null when there is none).
#pragma once

#include "prefs/LibraryAppView.hpp"

// The identifier of the library node of the view's default elbow; null when the view names none.
const char* ROUTE_ask_app_view_default_elbow_node_identifier(const Velt::Routing::ApplicationView* view);

// What Heal Path makes by default: the view's code 1 for lines, 4 for splines (other codes are
// kept as they are written).
int ROUTE_ask_app_view_heal_path_curve_type(const Velt::Routing::ApplicationView* view);
void ROUTE_set_app_view_heal_path_curve_type(const Velt::Routing::ApplicationView* view, int code);
// Whether new splines are made tangent to the splines they meet, by default.
bool ROUTE_ask_app_view_create_tangency_between_splines(const Velt::Routing::ApplicationView* view);
// Whether a spline path gains a defining point where its segment is subdivided, by default.
bool ROUTE_ask_app_view_add_points_to_spline_on_subdivide(const Velt::Routing::ApplicationView* view);
// How Split Duct shows the flows of divisions by default: 0 absolute, any other code relative.
int ROUTE_ask_app_view_division_flow_type(const Velt::Routing::ApplicationView* view);
// The corners the view offers, as bits: 1 bend, 2 cope, 4 miter, 8 S-bend and S-elbow, 16 U-bend
// and U-elbow, 32 mitered bend. Answers 0; 1 for a null output.
int ROUTE_ask_app_view_corners(const Velt::Routing::ApplicationView* view, int* mask);
