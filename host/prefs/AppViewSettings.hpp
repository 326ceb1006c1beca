// The routing application view's selection and highlighting settings, and the attribute lists of
// transforming paths. Each query raises the
// host error for a null view (there may be no current view: ROUTE_ask_current_app_view answers
// null then).
#pragma once

#include "prefs/LibraryAppView.hpp"

#include <vector>

// Whether stock and wire paths are highlighted with the routing objects that carry them.
bool ROUTE_ask_app_view_highlight_stock(const Velt::Routing::ApplicationView* view);
void ROUTE_set_app_view_highlight_stock(const Velt::Routing::ApplicationView* view, bool highlight);
bool ROUTE_ask_app_view_highlight_wire_path(const Velt::Routing::ApplicationView* view);
void ROUTE_set_app_view_highlight_wire_path(const Velt::Routing::ApplicationView* view, bool highlight);
// Whether a branch selection offers each way out of the first junction for confirmation.
bool ROUTE_ask_app_view_confirm_branch_sel(const Velt::Routing::ApplicationView* view);

// The attributes a transformed or copied path may take over from the object it lands on: the
// names of the destination attributes, of the source attributes and of those never taken over,
// each in the view's order. Each replaces the names with the view's list.
void ROUTE_ask_app_view_transformpath_destination_attributes(const Velt::Routing::ApplicationView* view,
                                                             std::vector<Velt::UString>* names);
void ROUTE_ask_app_view_transformpath_source_attributes(const Velt::Routing::ApplicationView* view,
                                                        std::vector<Velt::UString>* names);
void ROUTE_ask_app_view_transformpath_omitted_attributes(const Velt::Routing::ApplicationView* view,
                                                         std::vector<Velt::UString>* names);
