/*
 * Answers routing preference queries from shared host state: whether duplicate control points
 * merge, the corner preference, and the bend radius a named table gives for a diameter. A query
 * first lets a scripted outcome replace its answer, then checks its arguments, then reads the
 * state. The corner it hands out names a bend table, and passing that corner back with a diameter
 * leads to the radius.
 */
#include "base/ScriptedFailures.hpp"
#include "prefs/BendTablesState.hpp"
#include "prefs/HealPathPreferences.hpp"
#include "prefs/PathAppViewState.hpp"
#include "prefs/RoutingPathPreferencesState.hpp"
#include "routing/ControlPointServices.hpp"
#include "routing/RoutingState.hpp"

#include <limits>

namespace {
// The control point services place the view's default elbow.
const bool g_defaultElbowInstalled =
    (Velt::Routing::SetDefaultElbowSource([] { return Velt::host::pathAppView().defaultElbow; }), true);
} // namespace

bool ROUTE_ask_app_view_merge_dup_rcps(const Velt::Routing::ApplicationView* view) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_app_view_merge_dup_rcps"))
        return false;
    if (!view)
        ERROR_raise("route", __LINE__, 1, "%s without an application view", __func__);
    return Velt::host::pathAppView().mergeDuplicateControlPoints;
}

extern "C" {
int ROUTE_ask_prefs_corner_pref(ROUTE_corner_pref_s* corner) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_ask_prefs_corner_pref"))
        return *s;
    if (!corner)
        return 1;
    *corner = Velt::host::routingPathPreferences().corner;
    return 0;
}
}

namespace {
// Searches the application view's list before the others, so its table wins when a name occurs
// twice. The result points into the stored lists and must not be kept across a change to them.
const ROUTE_table_list_s::Table* FindTable(const std::string& name) {
    auto& tables = Velt::host::bendTables();
    std::vector<const ROUTE_table_list_s*> lists;
    if (tables.appViewList)
        lists.push_back(tables.appViewList);
    for (const auto& list : tables.lists)
        lists.push_back(list.get());
    for (const ROUTE_table_list_s* list : lists) {
        for (const auto& table : list->tables) {
            if (table.name == name)
                return &table;
        }
    }
    return nullptr;
}
} // namespace

extern "C" {
int ROUTE_ask_corner_pref_table_rad(const ROUTE_corner_pref_s* corner, double diameter, double* radius) {
    if (auto s = Velt::host::ScriptedStatus("ROUTE_ask_corner_pref_table_rad"))
        return *s;
    if (!corner || !radius)
        return 1;
    const ROUTE_table_list_s::Table* table = FindTable(corner->bendTableName);
    if (!table)
        return 1;
    const double tolerance = Velt::host::routing().lengthTolerance;
    const std::pair<double, double>* best = nullptr;
    // Rows need no order: the smallest diameter not below the asked one, less the tolerance, wins.
    // With rows at 10, 20 and 30, asking 15 takes 20, while 35 finds none and answers 1.
    for (const auto& row : table->rows) {
        if (row.first >= diameter - tolerance && (!best || row.first < best->first))
            best = &row;
    }
    if (!best)
        return 1;
    *radius = best->second;
    return 0;
}
}
