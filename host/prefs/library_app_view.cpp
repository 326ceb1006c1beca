/*
 * Serves the application view's library settings: discipline, part layer, start nodes, default
 * characteristics and fold types, and stores the session's specification name. The view object is
 * an empty token; queries test it for null and read their values from one shared state. The
 * start-node and characteristic queries go through two helpers that take the library kind, and a
 * scripted outcome is tried before the view is checked. Static initialization also installs the
 * source of default characteristics and registers the journalled preference interface.
 */
#include "base/Base.hpp"
#include "base/ScriptedFailures.hpp"
#include "library/LibraryState.hpp"
#include "prefs/LibraryAppViewState.hpp"
#include "routing/EditCharacteristicsBuilder.hpp"

namespace Velt::host {
// The state is built on the first call, so callers do not depend on the order in which files are
// initialized.
LibraryAppViewState& libraryAppView() {
    static LibraryAppViewState state;
    return state;
}
} // namespace Velt::host

namespace Velt::Routing {
// The stand-in has one application view; its settings are in the family's state.
class ApplicationView {};
} // namespace Velt::Routing

using Velt::host::libraryAppView;
using Velt::host::LibraryKind;
using Velt::Routing::ApplicationView;
using Velt::Routing::CharxMap;

namespace {
// The edit-characteristics builder offers the view's characteristics.
const bool g_characteristicDefaultsInstalled =
    (Velt::Routing::SetCharacteristicDefaultsSource([](bool stock, bool required) {
         // The lambda returns by value, so the builder gets a copy and cannot change the stored
         // defaults.
         auto& all = required ? libraryAppView().requiredDefaults : libraryAppView().optionalDefaults;
         return all[stock ? LibraryKind::Stock : LibraryKind::Part];
     }),
     true);

// Takes the query's name so that the error names the public function that was called, not this
// helper.
const ApplicationView* checked(const ApplicationView* view, const char* query) {
    if (!view)
        ERROR_raise("route", __LINE__, 1, "%s without an application view", query);
    return view;
}

// A null name skips the write, but the view is checked first, so a null view raises even then.
void startNode(const ApplicationView* view, LibraryKind kind, Velt::UString* name, const char* query) {
    checked(view, query);
    if (name)
        *name = Velt::UString(libraryAppView().startNodes[kind]);
}

// Adds the kind's defaults to the caller's map without clearing it, so entries already there stay.
// The maps come in by non-const reference because indexing creates an empty entry for a missing
// kind.
void defaults(const ApplicationView* view, std::map<LibraryKind, CharxMap>& all, LibraryKind kind,
              CharxMap* charx, const char* query) {
    checked(view, query);
    if (!charx)
        return;
    for (const auto& entry : all[kind])
        charx->insert(entry);
}
} // namespace

const ApplicationView* ROUTE_ask_current_app_view() {
    // Without a current view (a scripted empty answer), every query on the null view raises.
    if (Velt::host::ScriptedEmpty("ROUTE_ask_current_app_view"))
        return nullptr;
    static ApplicationView view;
    return &view;
}

// A scripted empty answer gives -1 before the view is checked, so it does not raise even for a
// null view.
int ROUTE_ask_app_view_discipline(const ApplicationView* view) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_app_view_discipline"))
        return -1;
    checked(view, "ROUTE_ask_app_view_discipline");
    return libraryAppView().discipline;
}

// A scripted failure comes ahead of the null check, so it decides the error when both apply.
int ROUTE_ask_app_view_part_layer(const ApplicationView* view) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_part_layer");
    checked(view, "ROUTE_ask_app_view_part_layer");
    return libraryAppView().partLayer;
}

void ROUTE_ask_app_view_start_part_node(const ApplicationView* view, Velt::UString* name) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_start_part_node");
    startNode(view, LibraryKind::Part, name, __func__);
}
void ROUTE_ask_app_view_start_stock_node(const ApplicationView* view, Velt::UString* name) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_start_stock_node");
    startNode(view, LibraryKind::Stock, name, __func__);
}
void ROUTE_ask_app_view_start_space_reservation_node(const ApplicationView* view, Velt::UString* name) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_start_space_reservation_node");
    startNode(view, LibraryKind::SpaceReservation, name, __func__);
}
void ROUTE_ask_app_view_start_filler_node(const ApplicationView* view, Velt::UString* name) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_start_filler_node");
    startNode(view, LibraryKind::Filler, name, __func__);
}
void ROUTE_ask_app_view_start_overstock_node(const ApplicationView* view, Velt::UString* name) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_start_overstock_node");
    startNode(view, LibraryKind::Overstock, name, __func__);
}
void ROUTE_ask_app_view_start_cable_conduit_node(const ApplicationView* view, Velt::UString* name) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_start_cable_conduit_node");
    startNode(view, LibraryKind::CableConduit, name, __func__);
}

// Optional or required picks the map and the kind picks the entry in it; the queries below differ
// in just these two choices.
void ROUTE_AskAppViewPartOptionalCharx(const ApplicationView* view, CharxMap* charx) {
    Velt::host::ScriptedRaise("ROUTE_AskAppViewPartOptionalCharx");
    defaults(view, libraryAppView().optionalDefaults, LibraryKind::Part, charx, __func__);
}
void ROUTE_AskAppViewPartRequiredCharx(const ApplicationView* view, CharxMap* charx) {
    Velt::host::ScriptedRaise("ROUTE_AskAppViewPartRequiredCharx");
    defaults(view, libraryAppView().requiredDefaults, LibraryKind::Part, charx, __func__);
}
void ROUTE_AskAppViewStockOptionalCharx(const ApplicationView* view, CharxMap* charx) {
    Velt::host::ScriptedRaise("ROUTE_AskAppViewStockOptionalCharx");
    defaults(view, libraryAppView().optionalDefaults, LibraryKind::Stock, charx, __func__);
}
void ROUTE_AskAppViewStockRequiredCharx(const ApplicationView* view, CharxMap* charx) {
    Velt::host::ScriptedRaise("ROUTE_AskAppViewStockRequiredCharx");
    defaults(view, libraryAppView().requiredDefaults, LibraryKind::Stock, charx, __func__);
}
// Fabrication and watertight defaults sit in the same two maps, but the source installed above
// offers stock and part entries alone.
void ROUTE_AskAppViewFabOptionalCharx(const ApplicationView* view, CharxMap* charx) {
    Velt::host::ScriptedRaise("ROUTE_AskAppViewFabOptionalCharx");
    defaults(view, libraryAppView().optionalDefaults, LibraryKind::Fabrication, charx, __func__);
}
void ROUTE_AskAppViewFabRequiredCharx(const ApplicationView* view, CharxMap* charx) {
    Velt::host::ScriptedRaise("ROUTE_AskAppViewFabRequiredCharx");
    defaults(view, libraryAppView().requiredDefaults, LibraryKind::Fabrication, charx, __func__);
}
void ROUTE_ask_app_view_watertight_fittings_optional_charx(const ApplicationView* view, CharxMap* charx) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_watertight_fittings_optional_charx");
    defaults(view, libraryAppView().optionalDefaults, LibraryKind::Watertight, charx, __func__);
}
void ROUTE_ask_app_view_watertight_fittings_required_charx(const ApplicationView* view, CharxMap* charx) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_watertight_fittings_required_charx");
    defaults(view, libraryAppView().requiredDefaults, LibraryKind::Watertight, charx, __func__);
}

namespace Velt::Preferences {

RoutingApplicationView* RoutingApplicationView::Get() {
    static RoutingApplicationView preferences;
    return &preferences;
}

// A null name is passed on as an empty string, since building a std::string from null is
// undefined, and the body then answers 1. An empty but non-null name is accepted and stored.
int RoutingApplicationViewInterface::SetSpecificationName(RoutingApplicationView* preferences,
                                                          const char* name) {
    return Invoke("SetSpecificationName", {std::string(name ? name : "")}, [&] {
        if (!preferences || !name)
            return 1;
        // The current specification of the session is the one the preference names.
        host::library().specificationName = name;
        return 0;
    });
}

namespace {
JAM::InterfaceRegistration routingApplicationViewInterface("Preferences.RoutingApplicationView", [] {
    return new RoutingApplicationViewInterface();
});
} // namespace

} // namespace Velt::Preferences

// Splits the fold types into parallel arrays: pairs (90, 2) and (45, 3) give count 2, rotations
// {90, 45} and bends {2, 3}. Each output may be null and is then skipped. The arrays asked for are
// separate SM_alloc blocks that the caller must free.
void ROUTE_ask_app_view_fold_types(const ApplicationView* view, int* count, double** rotations,
                                   double** bends) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_fold_types");
    checked(view, "ROUTE_ask_app_view_fold_types");
    const auto& types = libraryAppView().foldTypes;
    // Without fold types the arrays are null rather than zero-length blocks, and the count is 0.
    const auto list = [&](bool bend) -> double* {
        if (types.empty())
            return nullptr;
        auto* values = static_cast<double*>(SM_alloc(types.size() * sizeof(double)));
        for (std::size_t i = 0; i < types.size(); ++i)
            values[i] = bend ? types[i].second : types[i].first;
        return values;
    };
    if (count)
        *count = static_cast<int>(types.size());
    if (rotations)
        *rotations = list(false);
    if (bends)
        *bends = list(true);
}
