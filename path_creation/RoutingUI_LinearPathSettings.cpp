/*
 * Sets up a block of toggles over a Routing::LinearPathSettings object and decides which of them
 * can be used. implement_init finds or makes that object and then creates the child toggles.
 * set_default_configuration labels them and ends in ValidateSensitivity, which reads the work part
 * and the application view. In the full build, update keeps the point selector's modes and the
 * cut-elbow toggle in step with later changes.
 */
#include "RoutingUI_LinearPathSettings.hpp"

#include "RoutingUI_CreatePathUI.hpp"
#include "RoutingUI_Utilities.hpp"
#include "part/Assembly.hpp"
#include "prefs/PathAppView.hpp"
#include "routing/PathCreation.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::RoutingUI {

namespace {
constexpr const char* kStem = "RoutingUI_LinearPathSettings";
} // namespace

// The reduced block always makes its own settings object, through the host's direct creation
// function, also when it is given one.
void LinearPathSettings::implement_init(void* initObject) {
    // The cast sorts the init object: a settings object is used as it is, while null or another
    // builder type gives null and leads to the creation branch below.
    Routing::LinearPathSettings* settings =
        VOXA_FULL_ONLY(dynamic_cast<Routing::LinearPathSettings*>(static_cast<JAX_BUILDER*>(initObject)))
            VOXA_REDUCED_ONLY(nullptr);
    if (!settings) {
        tag_t made = NULL_TAG;
#ifdef VOXA_REDUCED_BUILD
        const int status = JA_ROUTE_PART_TYPE_create_linear_path_settings(CONTEXT_ask_work_part(), &made);
#else
        const int status = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                               ->CreateLinearPathSettings(CONTEXT_ask_work_part(), &made);
#endif
        settings = AttachCreatedBuilder<Routing::LinearPathSettings>(this, status, made, "LinearPathSettings",
                                                                     kStem, __LINE__);
        // The new settings reach a path builder only when one can be had from the init object.
        // Otherwise the block keeps settings that belong to no builder, as after InitCreate.
        if (Routing::LinearPathBuilder* builder = LinearPathBuilderOf(initObject))
            LinearPathBuilderJournal()->SetLinearPathSettings(builder, settings);
    } else {
        SetBuilder(settings);
    }
    create_tree(false);
}

void LinearPathSettings::set_default_configuration() {
    m_assignDefaultCorner->set_label("Assign Default Corner");
    m_assignDefaultElbow->set_label("Assign Default Elbow");
    VOXA_FULL_ONLY(m_allowCutElbow->set_label("Allow Cut Elbow");)
    m_lockToSelectedObject->set_label("Lock to Selected Object");
    m_lockLength->set_label("Lock Length");
    m_lockAngle->set_label("Lock Angle");
    set_title("Settings");
    set_with_group(true);
    ValidateSensitivity();
}

void LinearPathSettings::ValidateSensitivity() {
    // One answer for the work part switches the three lock toggles together. update does not ask
    // again, so a later change of the solver state shows only after another call of this method.
    const bool solverActive = ROUTE_is_qtr3_active(CONTEXT_ask_work_part());
    m_lockToSelectedObject->set_sensitivity(solverActive);
    m_lockLength->set_sensitivity(solverActive);
    m_lockAngle->set_sensitivity(solverActive);
    // Off first, so the toggle stays off when there is no application view; it comes back on only
    // when the view names a default elbow.
    m_assignDefaultElbow->set_sensitivity(false);
    VOXA_FULL_ONLY(m_allowCutElbow->set_visibility(false);)
    if (const Routing::ApplicationView* view = ROUTE_ask_current_app_view())
        m_assignDefaultElbow->set_sensitivity(ROUTE_ask_app_view_default_elbow_node_identifier(view) !=
                                              nullptr);
    // This follows the toggle's value and not its sensitivity, so a default-elbow toggle that is
    // on but greyed out still shows the cut-elbow choice.
    VOXA_FULL_ONLY(m_allowCutElbow->set_visibility(m_assignDefaultElbow->ask_value());)
}

#ifdef VOXA_REDUCED_BUILD
// The reduced block has neither the mode rule nor the visibility rule.
OM::UpdateResult LinearPathSettings::update() { return OM::UpdateResult(1); }
#else
OM::UpdateResult LinearPathSettings::update() {
    // The selector settles "Eccentric Branch Point" by one rule that also asks for a point to
    // branch from, so a corner turned off does not offer it on an empty path.
    if (auto* dialog = dynamic_cast<CreatePathUI*>(ask_parent()); dialog && dialog->GetPointSelector())
        dialog->GetPointSelector()->UpdateModes();
    // Repeats the last rule of ValidateSensitivity, because a click on the elbow toggle arrives
    // here and this method does not call the other.
    m_allowCutElbow->set_visibility(m_assignDefaultElbow->ask_value());
    return OM::UpdateResult(1);
}
#endif

Routing::LinearPathSettings* LinearPathSettings::GetRoutingBuilder() {
    // Gives null both for a block with no builder and for a builder of another type, so callers
    // have to test the result.
    return dynamic_cast<Routing::LinearPathSettings*>(GetBuilder());
}

void LinearPathSettings::InitCreate() {
    init(nullptr);
    post_init();
}

LinearPathSettings* LinearPathSettingsFactory::Create() {
    return Glue::CreateWithFactory<LinearPathSettings>(LinearPathSettingsClassId);
}

} // namespace Velt::RoutingUI
