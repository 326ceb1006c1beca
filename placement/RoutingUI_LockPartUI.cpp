#include "RoutingUI_LockPartUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/ErrorText.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/Display.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "routing/PortConnections.hpp"
#include "routing/Route.hpp"
#include "routing/SplitDuct.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"

#include <utility>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kTitle = "Lock Part";
constexpr int kSelectionMask = 4;
constexpr int kPicked = 1;
constexpr int kRemoved = 3;

int EntityTypeOf(tag_t object, int* subtype) {
    int type = 0;
    *subtype = 0;
    if (object == NULL_TAG || RM_ask_entity_type_and_subtype(object, &type, subtype) != 0)
        return 0;
    return type;
}

bool PassesPickFilter(tag_t object, int* type) {
    int subtype = 0;
    *type = EntityTypeOf(object, &subtype);
    return *type != 0 &&
           UI_ROUTE_select_filter(object, *type, subtype, SelectionScope::WorkPartAndComponents) != 0;
}

#ifndef VOXA_REDUCED_BUILD
bool IsOccurrenceInWork(tag_t object) {
    const tag_t inWork = object == NULL_TAG ? NULL_TAG : ROUTE_ask_object_in_work(object);
    return inWork != NULL_TAG && OCC_is_occurrence(inWork);
}
#endif

// The other port of the port's connection: the second when the first is the port.
tag_t PartnerThroughConnection(tag_t port) {
    tag_t connection = NULL_TAG;
    tag_t ports[2] = {NULL_TAG, NULL_TAG};
    if (ES_ROUTE_ask_port_connection(port, &connection) != 0 || connection == NULL_TAG ||
        ES_ROUTE_ask_connection_ports(connection, ports) != 0)
        return NULL_TAG;
    return ports[0] == port ? ports[1] : ports[0];
}

// The port that stands in the selection for a picked port: its work-part counterpart (the
// reduced dialog keeps the picked port itself).
tag_t SelectedFor(tag_t port) {
    return VOXA_FULL_ONLY(ROUTE_ask_object_in_work(port)) VOXA_REDUCED_ONLY(port);
}

// The model brought up to date under the newest visible undo mark; the first refusal is the answer.
int UpdateUnderNewestMark(LockPartHost& host) {
    int mark = 0;
    const int status = host.NewestVisibleUndoMark(&mark);
    return status != 0 ? status : host.DoUpdate(mark);
}

} // namespace

LockPartHost& LockPartUI::Host() {
    if (!m_host)
        m_host = LockPartHost::Create();
    return *m_host;
}

bool LockPartUI::IsEngageValid() { return m_selectedPort != NULL_TAG && m_connectedPort != NULL_TAG; }

bool LockPartUI::IsEngageLocked() {
    return IsEngageValid() && ROUTE_qtr3_is_port_engaged(m_selectedPort, m_connectedPort);
}

#ifdef VOXA_REDUCED_BUILD
namespace {
// A port whose flag the host cannot tell has none.
bool RotateFlag(tag_t port) {
    bool flag = false;
    return ES_ROUTE_ask_port_rotate_flag(port, &flag) == 0 && flag;
}
} // namespace

// The reduced dialog asks only the toggle and the two ports' rotate flags.
bool LockPartUI::IsRotationValid() {
    return m_lockEngagement && m_lockEngagement->ask_value() && RotateFlag(m_selectedPort) &&
           RotateFlag(m_connectedPort);
}

bool LockPartUI::IsRotationLocked() {
    return IsRotationValid() && ROUTE_qtr3_is_port_rotation_locked(m_selectedPort);
}
#else
bool LockPartUI::IsRotationValid() {
    return m_selectedPort != NULL_TAG && IsEngageValid() && m_lockEngagement &&
           m_lockEngagement->ask_value() && Routing::GetRotateVectorFlag(m_selectedPort) &&
           Routing::GetRotateVectorFlag(m_connectedPort);
}

bool LockPartUI::IsRotationLocked() {
    if (m_selectedPort == NULL_TAG)
        return false;
    tag_t constraint = NULL_TAG;
    return ROUTE_qtr3_get_angle_constraint_between_ports(m_selectedPort, m_connectedPort, &constraint) == 0 &&
           constraint != NULL_TAG;
}
#endif

void LockPartUI::implement_init(void* initObject) {
    SetLockEngage(UICOMP_toggleFactory::Create("Lock Engagement", IsEngageLocked()));
    SetLockRotation(UICOMP_toggleFactory::Create("Lock Rotation", IsRotationLocked()));
    UICOMP* toggles[] = {m_lockEngagement, m_lockRotation};
    SetLockGroup(UICOMP_groupFactory::Create("Locking", 2, toggles));
    set_title(kTitle);
    set_cue("Select component port to lock.");

    const auto* preselected = static_cast<const OM::Object*>(initObject);
    const tag_t port = preselected ? preselected->Tag() : NULL_TAG;
    // The reduced dialog hands any init object to SelectThePort.
    if (VOXA_REDUCED_ONLY(port != NULL_TAG) VOXA_FULL_ONLY(IsOccurrenceInWork(port))) {
        SelectThePort(port);
        SetDisallowSelection(IsEngageValid());
    }
    // Without a port taken the user must be able to pick one, also after a refused preselection.
    if (!IsEngageValid())
        CreatePortSelection();
    UpdateSensitivity();
}

void LockPartUI::CreatePortSelection() {
    SetSelection(UICOMP_selectionFactory::Create(false, "rt_port", "Part To Lock"));
    SEL_filter_s* filter = m_selectionTool->ask_filter();
    SEL_disable_all_types(filter);
    const int types[] = {EntityType::Component, EntityType::Port};
    SEL_enable_rm_types(filter, 2, types);
    m_selectionTool->set_scope(SelectionScope::Anywhere);
    m_selectionTool->set_mask(kSelectionMask);
    m_selectionTool->set_label_string("Select Port");
    m_selectionTool->set_with_group(true);
}

void LockPartUI::implement_filter(UIFW_git_client* client, tag_t candidate, bool* accept) {
    if (!accept)
        return;
    if (m_disallowSelection) {
        *accept = false;
        return;
    }
    int type = 0;
    if (!PassesPickFilter(candidate, &type)) {
        *accept = false;
        return;
    }
    if (type == EntityType::Component) {
        *accept = false;
        if (candidate != m_currentComponent && candidate != m_lastComponent)
            ShowComponentPorts(client, candidate);
    } else if (type == EntityType::Port) {
#ifdef VOXA_REDUCED_BUILD
        // The picked port itself: a valid mating port that is connected.
        *accept = ROUTE_port_mate_is_valid_mating_port(candidate) && ES_ROUTE_is_port_connected(candidate);
        return;
#endif
        const tag_t port = ROUTE_ask_object_in_work(candidate);
        const tag_t partner = port != NULL_TAG && ES_ROUTE_is_port_connected(port)
                                  ? ROUTE_ask_port_connected_port(port)
                                  : NULL_TAG;
        *accept = partner != NULL_TAG && ROUTE_port_mate_is_valid_mating_port(port) &&
                  ROUTE_port_mate_is_valid_mating_port(partner);
    }
}

void LockPartUI::ShowComponentPorts(UIFW_git_client* client, tag_t component) {
    // Made first: when the host refuses it, the sets and components shown stay as they were.
    OM::Set* set = OM::Set::Create();
    if (!set) {
        TellHostError(ROUTE_ERR_SET_NOT_MADE);
        return;
    }
    ShowComponentPortSet(*this, component, client, [set] { return set; });
}

void LockPartUI::SelectThePort(tag_t port) {
    int type = 0;
    const bool picked = PassesPickFilter(port, &type) && type == EntityType::Port;
    const bool mating = ROUTE_port_mate_is_valid_mating_port(port);
    bool connected = ES_ROUTE_is_port_connected(port);
    bool connectedHere = false;
    // Only a port every other check passed is connected: a connection is a change of the model
    // that the dialog must not make for a port it will not use.
    if (picked && mating && !connected) {
        tag_t connection = NULL_TAG;
        const int status = Host().Connect(port, &connection);
        if (status != 0) {
            TellHostError(status);
            return;
        }
        connected = connectedHere = connection != NULL_TAG;
    }
    const tag_t inWork = connected ? SelectedFor(port) : NULL_TAG;
    const tag_t partner = inWork != NULL_TAG ? PartnerThroughConnection(inWork) : NULL_TAG;
    if (!picked || !mating || partner == NULL_TAG || !ROUTE_port_mate_is_valid_mating_port(partner)) {
        if (connectedHere) {
            if (const int status = Host().Disconnect(port))
                TellHostError(status);
        }
        const char* lines[] = {"The selected port is not valid for locking!"};
        mtWarningDialog(kTitle, lines, 1, true, nullptr);
        return;
    }
    // The port shown before gives way; a connection made for it goes with it.
    LetGo(inWork);
    if (connectedHere)
        m_connectedHere.push_back(port);
    UnhighlightPortPair(m_selectedPort, m_connectedPort);
    m_selectedPort = inWork;
    m_connectedPort = partner;
    ShowPortsForced(m_selectedPort, m_connectedPort, nullptr);
    m_lockEngagement->set_value(IsEngageLocked());
    m_lockRotation->set_value(IsRotationLocked());
}

OM::UpdateResult LockPartUI::update() {
    if (m_selectionTool && ask_event(m_selectionTool) != 0) {
        tag_t last = NULL_TAG;
        int gesture = 0;
        m_selectionTool->ask_last(&last, &gesture);
        if (gesture == kRemoved) {
            LetGo(NULL_TAG);
            UnhighlightPortPair(m_selectedPort, m_connectedPort);
            SetSelectedPort(NULL_TAG);
            SetConnectedPort(NULL_TAG);
        } else if (gesture == kPicked && VOXA_REDUCED_ONLY(last != NULL_TAG)
                                             VOXA_FULL_ONLY(IsOccurrenceInWork(last))) {
            SelectThePort(last);
        }
    }
    // The reduced dialog leaves Lock Rotation as it is.
    VOXA_FULL_ONLY(if (ask_event(m_lockEngagement) != 0 && !m_lockEngagement->ask_value())
                       m_lockRotation->set_value(false);)
    UpdateSensitivity();
    return OM::UpdateResult(1);
}

void LockPartUI::UpdateSensitivity() {
    m_lockEngagement->set_sensitivity(IsEngageValid());
    m_lockRotation->set_sensitivity(IsRotationValid());
}

#ifdef VOXA_REDUCED_BUILD
// Rotation is locked whenever asked for and valid, locked already or not; otherwise unlocked
// whenever locked, and the angle constraint stays in the model. Engagement is locked whenever
// asked for. Every status counts: the first refusal is the answer.
int LockPartUI::WriteLocks() {
    LockPartHost& host = Host();
    const tag_t selected = m_selectedPort;
    const tag_t connected = m_connectedPort;
    int status = 0;
    if (m_lockRotation->ask_value() && IsRotationValid())
        status = host.LockRotation(selected, connected);
    else if (IsRotationLocked())
        status = host.UnlockRotation(selected, connected);
    if (status != 0)
        return status;
    if (m_lockEngagement->ask_value())
        status = host.LockEngagement(selected, connected);
    else if (IsEngageLocked())
        status = host.UnlockEngagement(selected, connected);
    if (status != 0)
        return status;
    return UpdateUnderNewestMark(host);
}
#else
int LockPartUI::WriteLocks() {
    LockPartHost& host = Host();
    const tag_t selected = m_selectedPort;
    const tag_t connected = m_connectedPort;
    // Asked once, and its refusal is the answer: read as "not locked" it would skip the unlock and
    // report success.
    tag_t constraint = NULL_TAG;
    int status = ROUTE_qtr3_get_angle_constraint_between_ports(selected, connected, &constraint);
    if (status != 0)
        return status;
    const bool rotationLocked = constraint != NULL_TAG;
    if (m_lockRotation->ask_value() && IsRotationValid() && !rotationLocked) {
        status = host.LockRotation(selected, connected);
    } else if (!m_lockRotation->ask_value() && rotationLocked) {
        status = host.UnlockRotation(selected, connected);
        if (status == 0)
            UPDATE_log_entity_to_delete(constraint);
    }
    if (status != 0)
        return status;
    if (m_lockEngagement->ask_value() && !IsEngageLocked())
        status = host.LockEngagement(selected, connected);
    else if (!m_lockEngagement->ask_value() && IsEngageLocked())
        status = host.UnlockEngagement(selected, connected);
    if (status != 0)
        return status;
    return UpdateUnderNewestMark(host);
}
#endif

int LockPartUI::on_apply() {
    if (!IsEngageValid())
        return 1;
    // A call that fails after others succeeded must not leave half the change: everything since
    // this mark is taken back.
    const int mark = UNDO_set_mark(UNDO_invisible, nullptr);
    const int status = WriteLocks();
    if (status != 0) {
        UNDO_undo_to_mark(mark);
        UNDO_delete_mark(mark);
        TellHostError(status);
        // The toggles keep what the user set, for a retry.
        UpdateSensitivity();
        return 1;
    }
    UNDO_delete_mark(mark);
    // The applied pair's connection now stays with its locks; any other one the dialog made goes.
    LetGo(m_selectedPort);
    const tag_t kept = m_selectedPort;
    std::erase_if(m_connectedHere, [kept](tag_t port) { return SelectedFor(port) == kept; });
    UpdateSensitivity();
    return 0;
}

void LockPartUI::LetGo(tag_t keep) {
    std::vector<tag_t> refused;
    for (tag_t port : std::exchange(m_connectedHere, {})) {
        if (keep != NULL_TAG && SelectedFor(port) == keep) {
            refused.push_back(port);
        } else if (const int status = Host().Disconnect(port)) {
            TellHostError(status);
            refused.push_back(port);
        }
    }
    m_connectedHere = std::move(refused);
}

void LockPartUI::TellHostError(int status) { ask_framework()->Error(HostErrorText(status), true); }

void LockPartUI::on_panic(void*, const UIFW_notification*) { CleanUp(); }

void LockPartUI::CleanUp() {
    UnhighlightPortPair(m_selectedPort, m_connectedPort);
    m_selectedPort = NULL_TAG;
    m_connectedPort = NULL_TAG;
    DropComponentPortSets(*this);
    // Closed without an Apply that used them: the connections this dialog made go again.
    LetGo(NULL_TAG);
}

void LockPartUI::implement_destroy() { CleanUp(); }

int LockPartUI::ask_num_dialog_items() { return m_selectionTool ? 2 : 1; }

void LockPartUI::ask_dialog_items(UIFW_dialog_item_s* items) {
    if (!items)
        return;
    int item = 0;
    if (m_selectionTool)
        items[item++] = RoutingDialogItem(m_selectionTool);
    items[item] = RoutingDialogItem(m_lockGroup);
}

} // namespace Velt::RoutingUI
