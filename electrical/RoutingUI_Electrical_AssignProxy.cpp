/*
 * Sets up a dialog around a builder made for a single object. The init step turns the object into
 * a tag, has the route manager create the builder, attaches it and only then builds the block
 * tree. The two configuration overrides touch only the blocks: grouping, titles, and snap and
 * toolbar masks.
 */
#include "RoutingUI_Electrical_AssignProxy.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "part/Assembly.hpp"
#include "routing/RouteManager.hpp"
#include "ui/BitsProperty.hpp"

namespace Velt::RoutingUI::Electrical {

namespace {

constexpr const char* kStem = "RoutingUI_Electrical_AssignProxy";
// The lines the host's errors name for this dialog.
constexpr int kNoObjectLine = 26;
constexpr int kCreateBuilderLine = 32;
// What the point block snaps to, and the snap toggles both blocks show on their toolbar.
constexpr unsigned kSnapMask = 0x11FFC;
constexpr unsigned kToolbarToggleMask = 0x298;

} // namespace

void AssignProxy::implement_init(void* initObject) {
    // The cast from void* is unchecked, so the pointer must be null or really point to an
    // OM::Object.
    const auto* object = static_cast<const OM::Object*>(initObject);
    if (!object)
        ERROR_raise(kStem, kNoObjectLine, ROUTE_ERR_GENERAL,
                    "Assign Proxy needs the object to give the proxy to");
    const tag_t only = object->Tag();
    tag_t made = NULL_TAG;
    // The call takes a count and an array, hence 1 and the address of the lone tag.
    const int status =
        RouteManagerJournal()->CreateAssignProxyBuilder(CONTEXT_ask_work_part(), 1, &only, &made);
    AttachCreatedBuilder<JAX_BUILDER>(this, status, made, "AssignProxyBuilder", kStem, kCreateBuilderLine);
    // Must follow the attach, since the blocks bind to the builder as the tree is built.
    create_tree(true);
}

void AssignProxy::set_default_configuration() {
    set_title("Assign Proxy");
    m_group->AddMember(m_point);
    m_group->AddMember(m_vector);
    UI::FW::SetStringProperty(m_group, "Title", "Connector");
    UI::FW::SetBitsProperty(m_point, "SnapMask", kSnapMask);
}

// Reads no customer default; both blocks get the same fixed mask.
void AssignProxy::set_data_from_customer_default() {
    UI::FW::SetBitsProperty(m_point, "ToolbarToggleMask", kToolbarToggleMask);
    UI::FW::SetBitsProperty(m_vector, "ToolbarToggleMask", kToolbarToggleMask);
}

} // namespace Velt::RoutingUI::Electrical
