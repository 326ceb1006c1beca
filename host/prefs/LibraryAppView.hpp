// The routing application view as the part library sees it: discipline, library start nodes,
// default characteristics, and the "Preferences.RoutingApplicationView" specification setting.
#pragma once

#include "journal/JAM.hpp"
#include "library/Characteristics.hpp"

namespace Velt::Routing {
class ApplicationView;
} // namespace Velt::Routing

// The current routing application view; null when there is none.
const Velt::Routing::ApplicationView* ROUTE_ask_current_app_view();

// The discipline's number; negative when the discipline is "None".
int ROUTE_ask_app_view_discipline(const Velt::Routing::ApplicationView* view);

// The layer the view puts placed parts on: 0 the work layer, -1 the part's original layer, any
// other value that layer.
int ROUTE_ask_app_view_part_layer(const Velt::Routing::ApplicationView* view);

// The view's fold types for folds of swept stock: their count, and for each its rotation angle and
// its bend angle in degrees, into two new SM_alloc arrays the caller frees (null when there are
// none). Raises without a view.
void ROUTE_ask_app_view_fold_types(const Velt::Routing::ApplicationView* view, int* count, double** rotations,
                                   double** bends);

// Library nodes where item specification starts.
void ROUTE_ask_app_view_start_part_node(const Velt::Routing::ApplicationView* view, Velt::UString* name);
void ROUTE_ask_app_view_start_stock_node(const Velt::Routing::ApplicationView* view, Velt::UString* name);
void ROUTE_ask_app_view_start_space_reservation_node(const Velt::Routing::ApplicationView* view,
                                                     Velt::UString* name);
void ROUTE_ask_app_view_start_filler_node(const Velt::Routing::ApplicationView* view, Velt::UString* name);
void ROUTE_ask_app_view_start_overstock_node(const Velt::Routing::ApplicationView* view, Velt::UString* name);
void ROUTE_ask_app_view_start_cable_conduit_node(const Velt::Routing::ApplicationView* view,
                                                 Velt::UString* name);

// Default optional and required characteristics per part kind, added to *charx. Each default's
// value carries the legacy type of the characteristic as its type.
void ROUTE_AskAppViewPartOptionalCharx(const Velt::Routing::ApplicationView* view,
                                       Velt::Routing::CharxMap* charx);
void ROUTE_AskAppViewPartRequiredCharx(const Velt::Routing::ApplicationView* view,
                                       Velt::Routing::CharxMap* charx);
void ROUTE_AskAppViewStockOptionalCharx(const Velt::Routing::ApplicationView* view,
                                        Velt::Routing::CharxMap* charx);
void ROUTE_AskAppViewStockRequiredCharx(const Velt::Routing::ApplicationView* view,
                                        Velt::Routing::CharxMap* charx);
void ROUTE_AskAppViewFabOptionalCharx(const Velt::Routing::ApplicationView* view,
                                      Velt::Routing::CharxMap* charx);
void ROUTE_AskAppViewFabRequiredCharx(const Velt::Routing::ApplicationView* view,
                                      Velt::Routing::CharxMap* charx);
void ROUTE_ask_app_view_watertight_fittings_optional_charx(const Velt::Routing::ApplicationView* view,
                                                           Velt::Routing::CharxMap* charx);
void ROUTE_ask_app_view_watertight_fittings_required_charx(const Velt::Routing::ApplicationView* view,
                                                           Velt::Routing::CharxMap* charx);

namespace Velt::Preferences {

// The session's routing application-view preferences.
class RoutingApplicationView {
public:
    static RoutingApplicationView* Get();
};

class RoutingApplicationViewInterface : public JAM::JournalledInterface {
public:
    RoutingApplicationViewInterface() : JAM::JournalledInterface("Preferences.RoutingApplicationView") {}
    // Makes the named specification current (the empty text: none); answers 0.
    int SetSpecificationName(RoutingApplicationView* preferences, const char* name);
};

} // namespace Velt::Preferences
