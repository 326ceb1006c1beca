/*
 * Answers and changes the application view's highlight, branch confirmation and transform path
 * settings, all kept in one state object that lives as long as the process. The view argument only
 * has to be non-null: no setting is looked up by it, so two views share the same values. Each call
 * runs its script hook first, then checks the view if it takes one, then touches the state, so a
 * scripted outcome comes even for a null view.
 */
#include "base/ScriptedFailures.hpp"
#include "prefs/AppViewSettingsState.hpp"
#include "ui/Application.hpp"

namespace Velt::host {
AppViewSettingsState& appViewSettings() {
    static AppViewSettingsState state;
    return state;
}
} // namespace Velt::host

using Velt::host::appViewSettings;
using Velt::Routing::ApplicationView;

namespace {
// The caller passes its own __func__, because __func__ in here would name this helper and the
// message would not tell which query lacked a view.
void checked(const ApplicationView* view, const char* query) {
    if (!view)
        ERROR_raise("route", __LINE__, 1, "%s without an application view", query);
}
} // namespace

bool ROUTE_ask_app_view_highlight_stock(const ApplicationView* view) {
    // A scripted empty answer is plain false, which a caller cannot tell from highlighting being
    // off.
    if (Velt::host::ScriptedEmpty("ROUTE_ask_app_view_highlight_stock"))
        return false;
    checked(view, __func__);
    return appViewSettings().highlightStock;
}

void ROUTE_set_app_view_highlight_stock(const ApplicationView* view, bool highlight) {
    Velt::host::ScriptedRaise("ROUTE_set_app_view_highlight_stock");
    checked(view, __func__);
    appViewSettings().highlightStock = highlight;
    // Writes are logged in call order, even one that repeats the current value, so setting true
    // twice leaves two "stock" entries.
    appViewSettings().highlightWrites.emplace_back("stock", highlight);
}

bool ROUTE_ask_app_view_highlight_wire_path(const ApplicationView* view) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_app_view_highlight_wire_path"))
        return false;
    checked(view, __func__);
    return appViewSettings().highlightWirePath;
}

void ROUTE_set_app_view_highlight_wire_path(const ApplicationView* view, bool highlight) {
    Velt::host::ScriptedRaise("ROUTE_set_app_view_highlight_wire_path");
    checked(view, __func__);
    appViewSettings().highlightWirePath = highlight;
    appViewSettings().highlightWrites.emplace_back("wire path", highlight);
}

bool ROUTE_ask_app_view_confirm_branch_sel(const ApplicationView* view) {
    if (Velt::host::ScriptedEmpty("ROUTE_ask_app_view_confirm_branch_sel"))
        return false;
    checked(view, __func__);
    return appViewSettings().confirmBranchSelection;
}

namespace {
// Replaces the whole content of *names rather than adding to it; a null names is accepted and
// leaves only the view check.
void attributeList(const ApplicationView* view, const std::vector<Velt::UString>& list,
                   std::vector<Velt::UString>* names, const char* query) {
    checked(view, query);
    if (names)
        *names = list;
}
} // namespace

void ROUTE_ask_app_view_transformpath_destination_attributes(const ApplicationView* view,
                                                             std::vector<Velt::UString>* names) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_transformpath_destination_attributes");
    attributeList(view, appViewSettings().transformPathDestination, names, __func__);
}

void ROUTE_ask_app_view_transformpath_source_attributes(const ApplicationView* view,
                                                        std::vector<Velt::UString>* names) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_transformpath_source_attributes");
    attributeList(view, appViewSettings().transformPathSource, names, __func__);
}

void ROUTE_ask_app_view_transformpath_omitted_attributes(const ApplicationView* view,
                                                         std::vector<Velt::UString>* names) {
    Velt::host::ScriptedRaise("ROUTE_ask_app_view_transformpath_omitted_attributes");
    attributeList(view, appViewSettings().transformPathOmitted, names, __func__);
}

extern "C" int APP_ask_base_application(void) {
    Velt::host::ScriptedRaise("APP_ask_base_application");
    return appViewSettings().baseApplication;
}
