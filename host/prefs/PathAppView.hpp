// The routing application view's path-creation settings. Each query raises the host error for a
// null view (ROUTE_ask_current_app_view answers null when there is none).
#pragma once

#include "prefs/LibraryAppView.hpp"

// The identifier of the library node of the view's default elbow; null when the view names none.
const char* ROUTE_ask_app_view_default_elbow_node_identifier(const Velt::Routing::ApplicationView* view);
