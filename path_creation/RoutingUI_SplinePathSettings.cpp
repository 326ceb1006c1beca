/*
 * Fills the spline settings block and carries the user's choices from one block to the next
 * through file-level variables. Configuration writes the remembered values into the child blocks,
 * and update writes a child's value back when that child reports an event. InitCreate runs init
 * and then post_init on a new block. Both builds remember the spline method; the reduced build
 * also remembers its two toggles, while the full build takes its tangency default from the current
 * application view.
 */
#include "RoutingUI_SplinePathSettings.hpp"

#include "prefs/PathAppView.hpp"

namespace Velt::RoutingUI {

namespace {
// The spline method last chosen; the next spline settings open with it.
int s_splineMethod = SplinePathSettings::ByPoints;
#ifdef VOXA_REDUCED_BUILD
// Both toggles start on and are remembered while the library is loaded.
bool s_createSmartControlPoints = true;
bool s_useInterpartExtracts = true;
#endif
} // namespace

// Builds the child tree and ignores the init object, which is why InitCreate can pass null.
void SplinePathSettings::implement_init(void*) { create_tree(false); }

#ifdef VOXA_REDUCED_BUILD
void SplinePathSettings::set_default_configuration() {
    set_title("Spline");
    set_with_group(true);
    m_createSplineByOption->set_label("");
    m_createSplineByOption->set_options({UString("By Points"), UString("By Poles")});
    m_createSplineByOption->SetPresentationStyle(1);
    m_createSplineByOption->SetUpdateAlways(true);
    m_createSplineByOption->set_value(s_splineMethod);
    m_createSmartControlPoints->set_label("Create Smart Control Points");
    m_createSmartControlPoints->set_value(s_createSmartControlPoints);
    m_useInterpartExtracts->set_label("Use Interpart Extracts");
    m_useInterpartExtracts->set_value(s_useInterpartExtracts);
}

// Each child is tested separately, so one call can store several changes, and a child without an
// event leaves its remembered value as it was.
OM::UpdateResult SplinePathSettings::update() {
    if (ask_event(m_createSplineByOption) != 0)
        s_splineMethod = m_createSplineByOption->ask_value();
    if (ask_event(m_createSmartControlPoints) != 0)
        s_createSmartControlPoints = m_createSmartControlPoints->ask_value();
    if (ask_event(m_useInterpartExtracts) != 0)
        s_useInterpartExtracts = m_useInterpartExtracts->ask_value();
    return OM::UpdateResult(0);
}
#else
void SplinePathSettings::set_default_configuration() {
    set_title("##30Spline");
    set_with_group(true);
    m_createSplineByOption->set_options({UString("By Points"), UString("By Poles")});
    m_createSplineByOption->SetPresentationStyle(1);
    m_createSplineByOption->SetUpdateAlways(true);
    m_createSplineByOption->set_value(s_splineMethod);
    m_lockToSelectedObject->set_label("Lock to Selected Object");
    m_createTangency->set_label("Create Tangency between Splines");
    // The view's default is asked only of a view: without one the toggle stays as it is.
    if (const Routing::ApplicationView* view = ROUTE_ask_current_app_view())
        m_createTangency->set_value(ROUTE_ask_app_view_create_tangency_between_splines(view));
}

// The lock and tangency toggles are not remembered here, so a later block starts from the view's
// tangency default again.
OM::UpdateResult SplinePathSettings::update() {
    if (ask_event(m_createSplineByOption) != 0)
        s_splineMethod = m_createSplineByOption->ask_value();
    return OM::UpdateResult(0);
}
#endif

void SplinePathSettings::InitCreate() {
    init(nullptr);
    post_init();
}

SplinePathSettings* SplinePathSettingsFactory::Create() {
    return Glue::CreateWithFactory<SplinePathSettings>(SplinePathSettingsClassId);
}

} // namespace Velt::RoutingUI
