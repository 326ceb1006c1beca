/*
 * Builds two fields that edit an elbow-snap settings object, attaches that object to a linear path
 * builder, and greys the fields out while they can have no effect. Init creates the settings
 * object first, hands it to the builder reached through the init object, and only then makes the
 * child tree. The sensitivity check later walks the other way, from the settings object back to
 * its owning builder and that builder's path settings.
 */
#include "RoutingUI_ElbowSnapPreference.hpp"

#include "RoutingUI_Utilities.hpp"
#include "part/Assembly.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::RoutingUI {

namespace {
constexpr const char* kStem = "RoutingUI_ElbowSnapPreference";
} // namespace

void ElbowSnapPreference::implement_init(void* initObject) {
    tag_t made = NULL_TAG;
#ifdef VOXA_REDUCED_BUILD
    // The reduced block makes its settings object through the host's direct creation function.
    const int status = JA_ROUTE_PART_TYPE_create_elbow_snap_settings(CONTEXT_ask_work_part(), &made);
#else
    const int status = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                           ->CreateElbowSnapSettings(CONTEXT_ask_work_part(), &made);
#endif
    auto* settings = AttachCreatedBuilder<Routing::ElbowSnapSettings>(this, status, made, "ElbowSnapSettings",
                                                                      kStem, __LINE__);
    // An init object that yields no linear path builder skips the attachment; the child tree is
    // still made.
    if (Routing::LinearPathBuilder* builder = LinearPathBuilderOf(initObject))
        LinearPathBuilderJournal()->SetElbowSnapSettings(builder, settings);
    create_tree(false);
}

void ElbowSnapPreference::set_default_configuration() {
    m_snapToElbowAngles->set_label("Snap To Elbow Angles");
    m_angleTolerance->set_label("Angle Tolerance");
    set_title("Snap Options");
    set_with_group(true);
}

void ElbowSnapPreference::ValidateSensitivity() {
    const auto* snap = dynamic_cast<const Routing::ElbowSnapSettings*>(GetBuilder());
    // Stays false when there is no owning builder, no path settings or no default elbow, so both
    // fields are disabled in those cases.
    bool usable = false;
    if (const Routing::LinearPathBuilder* owner = Routing::LinearPathBuilder::GetOwningBuilder(snap)) {
        const Routing::LinearPathSettings* settings = owner->GetSettings();
        usable = settings && settings->AssignDefaultElbow();
        if (usable)
            usable = snap->StatusCode() == 0;
    }
    m_snapToElbowAngles->set_sensitivity(usable);
    m_angleTolerance->set_sensitivity(usable);
}

} // namespace Velt::RoutingUI
