#include "RoutingUI_ClockPart.hpp"

#include "RoutingUI_Utilities.hpp"
#include "expr/Expression.hpp"
#include "geom/Display.hpp"
#include "geom/Geometry.hpp"
#include "geom/View.hpp"
#include "part/Assembly.hpp"
#include "routing/ClockPartBuilder.hpp"
#include "routing/PortConnections.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SplitDuct.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/SuppressibleMessage.hpp"
#include "ui/UIFW.hpp"

#include <cstdio>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_ClockPart";
// The lines the host's errors name for this dialog: a failed builder creation, a refused commit.
constexpr int kCreateBuilderLine = 204;
constexpr int kCommitLine = 757;
constexpr const char* kTitle = "Clock Part";
constexpr const char* kSingleSolution =
    "There is only one solution for selected component.The clocking increment angle is 360";
constexpr const char* kNotValidForClocking = "The selected port is not valid for clocking!";
constexpr const char* kFixedComponentMessageId = "clock_part_fixed_component_warning_message";
constexpr const char* kFixedComponentText =
    "You are trying to move a fixed component.\n Are you sure you want to move it?\n";
// The suppressible message asks a question; its default response is the host's first button.
constexpr int kQuestionMessage = 1;
constexpr int kFirstButton = 1;
// A port whose clocking increment is a whole turn has a single position.
constexpr double kSinglePosition = 360.0;
constexpr int kSelectableTypes[] = {EntityType::Port, EntityType::Component};

// The port the builder must release when another port is taken: the one handed to a builder
// last, by whichever Clock Part dialog; cleared when a dialog ends.
tag_t g_lastClockedPort = NULL_TAG;

Routing::ClockPartBuilderInterface* ClockPartJournal() {
    return JAM::GetInterface<Routing::ClockPartBuilderInterface>("Routing.ClockPartBuilder");
}

Routing::PortInterface* PortJournal() { return JAM::GetInterface<Routing::PortInterface>("Routing.Port"); }

Routing::ConstraintInterface* ConstraintJournal() {
    return JAM::GetInterface<Routing::ConstraintInterface>("Positioning.Constraint");
}

// The port of the connection that is not the given one (the second when the first is it).
tag_t OtherPortOfConnection(tag_t port) {
    tag_t connection = NULL_TAG;
    if (ES_ROUTE_ask_port_connection(port, &connection) != 0 || connection == NULL_TAG)
        return NULL_TAG;
    tag_t ports[2] = {NULL_TAG, NULL_TAG};
    if (ES_ROUTE_ask_connection_ports(connection, ports) != 0)
        return NULL_TAG;
    return ports[0] == port ? ports[1] : ports[0];
}

bool PassesRoutingPickFilter(tag_t object, int* type) {
    int subtype = 0;
    *type = 0;
    if (RM_ask_entity_type_and_subtype(object, type, &subtype) != 0)
        return false;
    return UI_ROUTE_select_filter(object, *type, subtype, SelectionScope::WorkPartAndComponents) != 0;
}

} // namespace

Routing::ClockPartBuilder* ClockPart::GetClockPartBuilder() {
    return dynamic_cast<Routing::ClockPartBuilder*>(GetBuilder());
}

void ClockPart::implement_init(void* initObject) {
    auto* object = static_cast<OM::Object*>(initObject);
    const tag_t tag = object && TAG_ask_pointer_of_tag(object->Tag()) == object ? object->Tag() : NULL_TAG;

    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateClockPartBuilder(CONTEXT_ask_work_part(), tag, &made);
    Routing::ClockPartBuilder* builder = AttachCreatedBuilder<Routing::ClockPartBuilder>(
        this, status, made, "ClockPartBuilder", kStem, kCreateBuilderLine);
    create_tree(ask_ui_options() && ask_ui_options()->IsEditMode());

    // A preselection the dialog refused is neither clocked nor holds the selection.
    if (tag != NULL_TAG && IsOccurrenceInWork(tag) && SelectThePort(tag)) {
        if (builder->IsPortValid()) {
            SetDisallowSelection(true);
            TakePort(tag);
        }
    }

    m_lockGroup->AddMember(m_lockEngagement);
    m_lockGroup->AddMember(m_lockRotation);
    m_lockGroup->set_title("Locking");
    m_lockEngagement->set_title("Lock Engagement");
    m_lockRotation->set_title("Lock Rotation");
    m_lockEngagement->set_value(builder->IsEngagementLocked());
    m_lockRotation->set_value(builder->IsRotationLocked());
    m_lockEngagement->set_sensitivity(builder->IsPortValid());
    m_lockRotation->set_sensitivity(builder->IsRotationLockable() && !m_moveDeclined);
}

void ClockPart::set_default_configuration() {
    set_title(kTitle);
    m_portGroup->AddMember(m_portSelection);
    m_rotationGroup->AddMember(m_incrAngle);
    m_rotationGroup->AddMember(m_angleValue);
    m_rotationGroup->AddMember(m_rotationAngle);

    SEL_disable_all_types(m_portSelection->ask_filter());
    SEL_enable_rm_types(m_portSelection->ask_filter(), static_cast<int>(std::size(kSelectableTypes)),
                        kSelectableTypes);
    m_portSelection->set_scope(SelectionScope::Anywhere);
    m_portSelection->set_icon(UString("rt_port"));
    m_portSelection->set_label("Select Routing Port");
    m_portSelection->set_cue("Select port to clock about");
    m_portGroup->set_title("Port");

    m_rotationGroup->set_title("Rotation");
    m_incrAngle->set_title("Clock Increment Angle");
    m_angleValue->set_title("0.00");
    UIFW_dialog_layout* layout = ask_dialog_layout();
    layout->attach(m_angleValue, UIFW_dialog_layout::Top, nullptr);
    layout->attach(m_angleValue, UIFW_dialog_layout::Right, nullptr);
    m_incrAngle->set_visibility(false);
    m_angleValue->set_visibility(false);

    m_rotationAngle->set_title("Angle");
    UI::FW::SetLogicalProperty(m_rotationAngle, "WithScale", false);
    reset_memory_properties();
    // The layout above is that of a dialog without a port: one started on a port shows its
    // increment.
    if (m_selectedPort != NULL_TAG && !m_moveDeclined)
        UpdateIncrementAngle();
}

bool ClockPart::IsOccurrenceInWork(tag_t object) const {
    const tag_t inWork = ROUTE_ask_object_in_work(object);
    return inWork != NULL_TAG && OCC_is_occurrence(inWork);
}

double ClockPart::AskConnectedPortsAngle(tag_t port) const {
    const tag_t other = OtherPortOfConnection(port);
    if (other == NULL_TAG)
        return 0.0;
    return ROUTE_ask_rot_angle_between_ports(port, other);
}

bool ClockPart::ConfirmMoveFixedComponent(tag_t port) const {
    if (port == NULL_TAG || !OCC_is_occurrence(port))
        return false;
    const tag_t component = OCC_ask_part_occurrence(port);
    if (component == NULL_TAG || !ROUTE_qtr3_is_object_grounded(component))
        return true;
    const int response = UIFW_show_suppressible_message(kFixedComponentMessageId, kQuestionMessage, kTitle,
                                                        kFixedComponentText, true, kFirstButton);
    return response == UIFW_ACCEPTED;
}

void ClockPart::BindAngleToExpression(tag_t expression) {
    UIFW_dl_expression* observer = m_rotationAngle->ask_expression_observer();
    if (!observer || observer->AskExpression() == expression)
        return;
    UString formula("0.0");
    double value = 0.0;
    if (expression != NULL_TAG) {
        char* text = nullptr;
        if (EXP_ask_formula(expression, &text) == 0 && text)
            formula = UString(text);
        SM_free(text);
        EXP_ask_value_of_exp(expression, &value);
        // The field writes what it shows into the expression: the formula it had now is put back
        // should the dialog end without a successful Apply.
        m_editedExpressions.emplace(expression, formula.str());
    }
    // Setting the field up from the expression is no edit of the user's: nothing is journalled.
    const bool journaling = observer->GetSelfJournaling();
    observer->SetSelfJournaling(false);
    struct RestoreJournaling {
        UIFW_dl_expression* observer;
        bool journaling;
        ~RestoreJournaling() { observer->SetSelfJournaling(journaling); }
    } restore{observer, journaling};
    observer->SetExpression(expression);
    m_rotationAngle->set_value(value, UIEvent::Changed);
    observer->SetText(formula, UIEvent::Changed);
}

void ClockPart::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept)
        return;
    if (m_disallowSelection || ROUTE_ask_object_in_work(candidate) == NULL_TAG) {
        *accept = false;
        return;
    }
    int type = 0;
    if (!PassesRoutingPickFilter(candidate, &type)) {
        *accept = false;
        return;
    }
    if (type == EntityType::Component) {
        *accept = false;
        if (candidate != m_currentComponent && candidate != m_lastComponent)
            ShowComponentPortSet(*this, candidate, requester, [] { return OM::Set::Create(); });
        return;
    }
    if (type == EntityType::Port)
        *accept = IsClockablePort(candidate);
}

bool ClockPart::IsClockablePort(tag_t port) const {
    const tag_t inWork = ROUTE_ask_object_in_work(port);
    if (inWork == NULL_TAG || !ES_ROUTE_is_port_connected(inWork))
        return false;
    const tag_t connected = ROUTE_ask_port_connected_port(inWork);
    return connected != NULL_TAG && ROUTE_port_mate_is_valid_mating_port(inWork) &&
           ROUTE_port_mate_is_valid_mating_port(connected) && Routing::GetRotateVectorFlag(inWork) &&
           Routing::GetRotateVectorFlag(connected);
}

bool ClockPart::SelectThePort(tag_t port) {
    if (port == NULL_TAG || !IsOccurrenceInWork(port))
        return false;
    Routing::ClockPartBuilder* builder = GetClockPartBuilder();
    int type = 0;
    const bool filtered = PassesRoutingPickFilter(port, &type);
    const bool mating = ROUTE_port_mate_is_valid_mating_port(port);
    bool connected = ES_ROUTE_is_port_connected(port);
    // Only a port that passes every other check is connected, and the connection is the
    // dialog's to take back should it end without a successful Apply.
    if (!connected && type == EntityType::Port && filtered && mating) {
        tag_t connection = NULL_TAG;
        PortJournal()->Connect(port, &connection);
        connected = connection != NULL_TAG;
        // The mate the connection found may not make the port one to clock: such a connection
        // is of no use and goes at once.
        if (connected && !IsClockablePort(port)) {
            PortJournal()->Disconnect(port);
            connected = false;
        } else if (connected) {
            m_madeConnections.emplace(connection, port);
        }
    }
    if (type != EntityType::Port || !filtered || !mating || !connected) {
        const char* lines[] = {kNotValidForClocking};
        mtWarningDialog(kTitle, lines, 1, true, nullptr);
        return false;
    }
    // The ports taken before lose their highlight: only the ports clocked now show it.
    UnhighlightPorts();
    DropConnectionsMadeExceptFor(port);
    m_selectedPort = ROUTE_ask_object_in_work(port);
    m_connectedPort = OtherPortOfConnection(m_selectedPort);
    ShowPortsForced(m_selectedPort, m_connectedPort, nullptr);

    const bool engagement = builder->IsEngagementLocked();
    m_lockEngagement->set_value(engagement);
    ClockPartJournal()->LockEngagement(builder, engagement);
    const bool rotation = builder->IsRotationLocked();
    m_lockRotation->set_value(rotation);
    ClockPartJournal()->LockRotation(builder, rotation);
    return true;
}

void ClockPart::DropConnectionsMadeExceptFor(tag_t port) {
    for (auto made = m_madeConnections.begin(); made != m_madeConnections.end();) {
        const auto [connection, connectedPort] = *made;
        if (port != NULL_TAG && (connectedPort == port || ROUTE_ask_object_in_work(connectedPort) == port)) {
            ++made;
            continue;
        }
        // Only the connection the dialog made goes, should the port be connected still by it.
        tag_t now = NULL_TAG;
        if (ES_ROUTE_ask_port_connection(connectedPort, &now) == 0 && now == connection)
            PortJournal()->Disconnect(connectedPort);
        made = m_madeConnections.erase(made);
    }
}

void ClockPart::ShowNoPort() {
    m_incrAngle->set_visibility(false);
    m_angleValue->set_visibility(false);
    m_angleValue->set_title("0.00");
    if (UIFW_dl_expression* observer = m_rotationAngle->ask_expression_observer())
        observer->DetachExpression();
    m_rotationAngle->set_value(0.0, UIEvent::Quiet);
}

void ClockPart::UnhighlightPorts() { UnhighlightPortPair(m_selectedPort, m_connectedPort); }

OM::UpdateResult ClockPart::update() {
    Routing::ClockPartBuilder* builder = GetClockPartBuilder();
    if (ask_event(m_portSelection)) {
        const Routing::ClockPartBuilder::PortSelection* selection = builder->GetPortSelection();
        const tag_t port = selection ? selection->GetSelectedObject() : NULL_TAG;
        tag_t last = NULL_TAG;
        int gesture = UIFW_GESTURE_RESET;
        m_portSelection->ask_last(&last, &gesture);
        if (gesture == UIFW_GESTURE_DESELECT) {
            // The port clocked last is released while it is still known.
            ReleaseLastClockedPort();
            UnhighlightPorts();
            m_selectedPort = NULL_TAG;
            m_connectedPort = NULL_TAG;
            ShowNoPort();
        }
        // The port is taken first, so that the increment, the angle and its handle shown below
        // are those of this port and its mate.
        SelectThePort(port);
        TakePort(port);
    }
    if (ask_event(m_rotationAngle) && m_selectedPort != NULL_TAG) {
        const double requested = m_rotationAngle->ask_value();
        const int rotated =
            ClockPartJournal()->Rotate(builder, requested - AskConnectedPortsAngle(m_selectedPort));
        // A refused turn leaves the component as it stood: the field shows where it stands.
        m_rotationAngle->set_value(
            rotated == 0 ? builder->GetAngleResult(requested, Routing::GetClockAngle(m_selectedPort))
                         : AskConnectedPortsAngle(m_selectedPort),
            UIEvent::Quiet);
    }
    if (ask_event(m_lockEngagement)) {
        ClockPartJournal()->LockEngagement(builder, m_lockEngagement->ask_value());
        if (!m_lockEngagement->ask_value()) {
            m_lockRotation->set_value(false);
            ClockPartJournal()->LockRotation(builder, false);
        }
    }
    if (ask_event(m_lockRotation))
        ClockPartJournal()->LockRotation(builder, m_lockRotation->ask_value());
    m_lockEngagement->set_sensitivity(builder->IsPortValid());
    // A fixed component the user would not move keeps its rotation as it is.
    m_lockRotation->set_sensitivity(builder->IsRotationLockable() && !m_moveDeclined);
    return 1;
}

void ClockPart::TakePort(tag_t port) {
    Routing::ClockPartBuilder* builder = GetClockPartBuilder();
    m_moveDeclined = !ConfirmMoveFixedComponent(port);
    bool activated = false;
    if (!m_moveDeclined) {
        UpdateIncrementAngle();
        if (builder->HoldsClockedPort())
            ClockPartJournal()->ActivatePort(builder, g_lastClockedPort, false);
        // The field starts at the angle the port stands at.
        ShowAngleOf(port);
        // A single position has nothing to turn to: the port is set and locked all the same, only
        // its activation is skipped.
        if (Routing::GetClockAngle(port) == kSinglePosition) {
            UIFW_ask_uifw()->DisplayMessage(kSingleSolution);
        } else {
            builder->ReleasePort(g_lastClockedPort, false);
            activated = ClockPartJournal()->ActivatePort(builder, port, true) == 0;
        }
    } else {
        m_lockRotation->set_sensitivity(false);
        m_rotationAngle->set_sensitivity(false);
    }
    // The port clocked before is let go whatever was answered: the builder is left holding no
    // port that the next take or the clean-up could not name.
    if (!activated)
        ReleaseLastClockedPort();
    ClockPartJournal()->SetPort(builder, port);
    if (activated)
        g_lastClockedPort = port;
}

void ClockPart::ShowAngleOf(tag_t port) {
    if (const tag_t expression = AngleExpressionOf(port); expression != NULL_TAG) {
        BindAngleToExpression(expression);
        return;
    }
    // The expression of a port taken before would take the value shown for this one.
    if (UIFW_dl_expression* observer = m_rotationAngle->ask_expression_observer())
        observer->DetachExpression();
    m_rotationAngle->set_value(AskConnectedPortsAngle(port), UIEvent::Quiet);
}

tag_t ClockPart::AngleExpressionOf(tag_t port) const {
    const tag_t other = OtherPortOfConnection(port);
    if (other == NULL_TAG)
        return NULL_TAG;
    tag_t constraint = NULL_TAG;
    if (ROUTE_qtr3_get_angle_constraint_between_ports(port, other, &constraint) != 0 ||
        constraint == NULL_TAG)
        return NULL_TAG;
    tag_t expression = NULL_TAG;
    ConstraintJournal()->ConstraintExpression(constraint, &expression);
    return expression;
}

void ClockPart::UpdateIncrementAngle() {
    if (m_selectedPort == NULL_TAG)
        return;
    const double increment = Routing::GetClockAngle(m_selectedPort);
    const bool shown = increment > 0.0 && increment <= kSinglePosition;
    m_incrAngle->set_visibility(shown);
    m_angleValue->set_visibility(shown);
    if (shown) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", increment);
        m_angleValue->set_title(text);
    }
    const bool turns = increment != kSinglePosition;
    m_rotationAngle->set_sensitivity(turns);
    if (turns)
        PlaceAngleHandle();
}

void ClockPart::PlaceAngleHandle() {
    const double size = DSS_ask_length_in_view(DSS_VIEW_ask_work_vseq(), 1.0);
    Math::Point3 position;
    Math::Vector3 axis{0, 0, 1};
    Math::Vector3 reference{1, 0, 0};
    Routing::GetPositionInContext(m_connectedPort, &position);
    Routing::GetAlignVectorInContext(m_selectedPort, &axis);
    Routing::GetRotateVectorInContext(m_connectedPort, &reference);
    m_rotationAngle->set_handle(position, axis, reference, size, true);
}

bool ClockPart::okay() { return GetClockPartBuilder()->IsPortValid(); }

int ClockPart::on_apply() {
    Routing::ClockPartBuilder* builder = GetClockPartBuilder();
    ClockPartJournal()->LockRotation(builder, m_lockRotation->ask_value());
    ClockPartJournal()->LockEngagement(builder, m_lockEngagement->ask_value());
    CommitBuilder(builder, kStem, kCommitLine);
    // What the dialog connected for the port it clocks, or edited, belongs to the committed work
    // from now on; a connection made for a port let go does not outlive the dialog.
    DropConnectionsMadeExceptFor(m_selectedPort);
    m_madeConnections.clear();
    for (auto& [expression, formula] : m_editedExpressions) {
        char* text = nullptr;
        if (EXP_ask_formula(expression, &text) == 0 && text)
            formula = text;
        SM_free(text);
    }
    return 0;
}

void ClockPart::ReleaseLastClockedPort() {
    if (Routing::ClockPartBuilder* builder = GetClockPartBuilder())
        builder->ReleasePort(g_lastClockedPort, false);
    g_lastClockedPort = NULL_TAG;
}

void ClockPart::implement_destroy() {
    ReleaseLastClockedPort();
    UnhighlightPorts();
    m_selectedPort = NULL_TAG;
    m_connectedPort = NULL_TAG;
    DropComponentPortSets(*this);
    RestoreUncommitted();
}

void ClockPart::RestoreUncommitted() {
    for (const auto& [expression, formula] : m_editedExpressions)
        EXP_set_formula(expression, formula.c_str());
    m_editedExpressions.clear();
    DropConnectionsMadeExceptFor(NULL_TAG);
}

int ClockPart::ask_num_dialog_items() { return 3; }

void ClockPart::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_portGroup, m_rotationGroup, m_lockGroup});
}

} // namespace Velt::RoutingUI
