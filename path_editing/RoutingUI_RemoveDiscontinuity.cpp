#include "RoutingUI_RemoveDiscontinuity.hpp"

#include "RoutingUI_Utilities.hpp"
#include "part/Assembly.hpp"
#include "part/CurrentPart.hpp"
#include "routing/Corners.hpp"
#include "routing/RemoveDiscontinuityBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "selection/Selection.hpp"
#include "ui/UIFW.hpp"

#include <set>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_RemoveDiscontinuity";
// The line the host's error of a failed builder creation names for this dialog.
constexpr int kCreateBuilderLine = 81;
// The route types the discontinuity selection is given. What the host admits for them is the
// host's; a pick that reaches the dialog is decided by its filter.
constexpr int kRouteTypes = 1;

// Whether the host answers at least one discontinuity corner at the object; a query it refuses
// means none.
bool CarriesDiscontinuity(tag_t object) {
    HostTagArray corners;
    return ES_ROUTE_ask_rcp_disc_corners(object, &corners.count, &corners.items) == 0 && corners.count > 0;
}

} // namespace

Routing::RemoveDiscontinuityBuilder* RemoveDiscontinuity::GetRemoveDiscontinuityBuilder() {
    return dynamic_cast<Routing::RemoveDiscontinuityBuilder*>(GetBuilder());
}

void RemoveDiscontinuity::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    if (!accept)
        return;
    const tag_t object = ROUTE_ask_object_in_work(candidate);
    if (ROUTE_is_segment(object))
        *accept = true;
    else if (object != NULL_TAG && !OCC_is_occurrence(object))
        *accept = CarriesDiscontinuity(object);
    else
        *accept = false;
}

void RemoveDiscontinuity::implement_init(void* initObject) {
    HostTagArray objects;
    if (auto* preselected = static_cast<std::set<tag_t>*>(initObject)) {
        CopyTagSetToArray(*preselected, &objects.count, &objects.items);
        preselected->clear();
    }
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateRemoveDiscontinuityBuilder(
        CONTEXT_ask_work_part(), objects.count, objects.items, &made);
    AttachCreatedBuilder<Routing::RemoveDiscontinuityBuilder>(
        this, status, made, "RemoveDiscontinuityBuilder", kStem, kCreateBuilderLine);
    create_tree(initObject != nullptr);
}

void RemoveDiscontinuity::set_default_configuration() {
    set_title("Remove Discontinuity");
    m_groupDisc->AddMember(m_discontinuityCorner);
    m_discontinuityCorner->SetRouteTypes(kRouteTypes);
    m_discontinuityCorner->SetSelectionScope(SelectionScope::WorkPart);
    m_discontinuityCorner->SetSelectionMethod(RouteMethodStandard);
    m_discontinuityCorner->GetRoutingObjects()->AllowClassSelection(false);
    UI::FW::SetStringProperty(m_groupDisc, "Title", "Discontinuity");
    UI::FW::SetStringProperty(m_discontinuityCorner, "Selection Label", "Select Discontinuities");
}

OM::UpdateResult RemoveDiscontinuity::update() {
    if (ask_event(m_discontinuityCorner) == 0)
        return OM::UpdateResult(1);
    // The builder's set is read whole before the selection is emptied: it is what the selection
    // then shows, in the set's ascending order.
    const std::set<tag_t> held = GetRemoveDiscontinuityBuilder()->GetDiscontinuityObjects();
    m_discontinuityCorner->RemoveAll();
    for (tag_t object : held)
        m_discontinuityCorner->Insert(object);
    return OM::UpdateResult(1);
}

} // namespace Velt::RoutingUI
