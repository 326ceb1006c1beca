#include "RoutingUI_Divisions.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/View.hpp"
#include "routing/Overstock.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/SplitDuct.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"

#include <cmath>
#include <limits>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_Divisions";
constexpr double kFullRelativeFlow = 100.0;
// The pick filter's triple: any type and subtype, the routing detail of duct ports.
constexpr int kPortDetail = 91;

} // namespace

Routing::DivisionsBuilderInterface* Divisions::DivisionsJournal() {
    return JAM::GetInterface<Routing::DivisionsBuilderInterface>("Routing.DivisionsBuilder");
}

Routing::DivisionInterface* Divisions::DivisionJournal() {
    return JAM::GetInterface<Routing::DivisionInterface>("Routing.Division");
}

void Divisions::InitCreate(Routing::DivisionsBuilder* builder, PortTagSet* ports) {
    init(static_cast<OM::Object*>(builder));
    post_init();
    SetSelectablePortsTagSet(ports);
}

void Divisions::implement_init(void* initObject) {
    // A row made by name with some other init object gets no builder, rather than a wrong one.
    auto* builder = dynamic_cast<Routing::DivisionsBuilder*>(static_cast<OM::Object*>(initObject));
    SetBuilder(builder);
    create_tree(true);
    SetDivisionsInputSensitivity();
    SetFlowGroupTitle();
    CreateFlowHandles();
}

Routing::DivisionsBuilder* Divisions::GetDivisionsBuilder() {
    return dynamic_cast<Routing::DivisionsBuilder*>(GetBuilder());
}

tag_t Divisions::GetCurrentSelectedPort() {
    Routing::DivisionsBuilder* builder = GetDivisionsBuilder();
    return builder ? builder->GetSelectedPort() : NULL_TAG;
}

void Divisions::set_default_configuration() {
    UICOMP_selection* port = m_selectedPort;
    SEL_filter_s* filter = port->ask_filter();
    SEL_disable_all_types(filter);
    const int types[] = {EntityType::Port, EntityType::Line, EntityType::Spline, EntityType::Corner};
    SEL_enable_rm_types(filter, 4, types);
    port->set_scope(SelectionScope::WorkPart);
    const SEL_filter_triple_s triple{0, 0, kPortDetail};
    SEL_enable_filter_triples(filter, 1, &triple);
    port->set_icon(UString("rt_port"));
    port->set_label(UString("Select Routing Port"));
    port->set_title(UString(""));
    port->set_cue(UString("Select a port to identify the stock or division cross-section to split"));

    m_leftChildFlow->set_title(UString("First Division"));
    m_rightChildFlow->set_title(UString("Second Division"));
    m_flowGroup->AddMember(m_leftChildFlow);
    m_flowGroup->AddMember(m_rightChildFlow);
    m_flowGroup->set_title(UString("% Absolute Flow"));

    UICOMP_enum* direction = m_splitDirection;
    direction->set_title(UString(""));
    UI::FW::SetLogicalProperty(direction, "TitleVisibility", false);
    UI::FW::SetLogicalProperty(direction, "IconsOnly", false);
    direction->SetPresentationStyle(1);
    direction->set_options(std::vector<UString>{UString("Split Vertically"), UString("Split Horizontally")});
    direction->set_value(0);
    direction->set_option_icons({UString("split_vertically"), UString("split_horizontally")});
    // The group's title and the sensitivities follow the builder again once the blocks are laid out.
    SetFlowGroupTitle();
    SetDivisionsInputSensitivity();
}

void Divisions::set_data_from_customer_default() {
    UI::FW::SetIntegerProperty(m_selectedPort, "Default Selection Method", 0);
}

void Divisions::SetFlowGroupTitle() {
    Routing::DivisionsBuilder* builder = GetDivisionsBuilder();
    if (!m_flowGroup)
        return;
    m_flowGroup->set_title(
        UString(builder && !builder->IsAbsoluteFlow() ? "% Relative Flow" : "% Absolute Flow"));
}

void Divisions::SetDivisionsInputSensitivity() {
    const bool hasPort = GetCurrentSelectedPort() != NULL_TAG;
    if (m_flowGroup)
        m_flowGroup->set_sensitivity(hasPort);
    if (m_leftChildFlow)
        m_leftChildFlow->set_sensitivity(hasPort);
    if (m_rightChildFlow)
        m_rightChildFlow->set_sensitivity(hasPort);
    if (m_splitDirection)
        m_splitDirection->set_sensitivity(hasPort);
}

void Divisions::CreateFlowHandles() {
    Routing::DivisionsBuilder* builder = GetDivisionsBuilder();
    if (!builder || builder->GetSelectedPort() == NULL_TAG || !builder->GetDivision() || !m_leftChildFlow ||
        !m_rightChildFlow)
        return;
    Routing::Division* division = nullptr;
    RaiseIfFailed(DivisionsJournal()->AskDivision(builder, &division), kStem, __LINE__, "Ask division");
    if (!division)
        return;
    Math::Point3 p1, p2;
    Math::Vector3 direction;
    double f1 = 0, f2 = 0, scale = 0;
    division->AskHandleGeometry(&p1, &p2, &direction, &f1, &f2, &scale);
    if (!builder->IsAbsoluteFlow()) {
        const double across = Math::Distance(p1, p2);
        scale = across > 0 ? kFullRelativeFlow / across : 0;
    }
    m_leftChildFlow->create_handle(p1, direction);
    m_leftChildFlow->SetScaleFactor(scale);
    m_leftChildFlow->set_offset(scale * f1);
    m_rightChildFlow->create_handle(p2, -direction);
    m_rightChildFlow->SetScaleFactor(scale);
    m_rightChildFlow->set_offset(scale * f2);
    m_leftChildFlow->set_handle_visibility(true, true);
    m_rightChildFlow->set_handle_visibility(true, true);
}

void Divisions::HideFlowHandles() {
    if (m_leftChildFlow)
        m_leftChildFlow->set_handle_visibility(false, false);
    if (m_rightChildFlow)
        m_rightChildFlow->set_handle_visibility(false, false);
}

bool Divisions::AcceptFlow(Routing::DivisionsBuilder* builder, double value) {
    UString message;
    if (builder->ValidateFlow(value, &message))
        return true;
    if (UIFW_uifw* framework = ask_framework())
        framework->DisplayMessage(message);
    return false;
}

bool Divisions::value_changed(UIFW_double_observer* observer, const double* values, int count, int event) {
    if (event != UIEvent::Dragged && event != UIEvent::Changed)
        return true;
    const bool first = m_leftChildFlow && observer == m_leftChildFlow->ask_observer();
    const bool second = m_rightChildFlow && observer == m_rightChildFlow->ask_observer();
    Routing::DivisionsBuilder* builder = GetDivisionsBuilder();
    if ((!first && !second) || !builder || count < 1 || !values)
        return false;
    const double value = values[0];
    if (!AcceptFlow(builder, value))
        return false;
    UICOMP_linear_dim* other = first ? m_rightChildFlow : m_leftChildFlow;
    if (!builder->IsAbsoluteFlow()) {
        other->set_offset(kFullRelativeFlow - value);
        return true;
    }
    double a = 0, b = 0;
    builder->GetFlows(&a, &b);
    const double derived = first ? b - (value - a) : a - (value - b);
    // The other flow follows by the opposite amount; it must be a flow the builder takes too, or
    // the pair would leave the division with a flow it cannot carry.
    if (!AcceptFlow(builder, derived))
        return false;
    other->set_offset(derived);
    if (UIFW_uifw* framework = ask_framework())
        framework->set_focus(m_selectedPort);
    return true;
}

OM::UpdateResult Divisions::update() {
    Routing::DivisionsBuilder* builder = GetDivisionsBuilder();
    int event = 0;
    if (const int picked = ask_event(m_selectedPort)) {
        event = picked;
        const std::vector<tag_t>& listed = m_selectedPort->ask_selected();
        const tag_t held = listed.empty() ? NULL_TAG : listed.back();
        // The builder's selected object is what the block holds: a segment stands for its port
        // nearest to the pick, which then replaces it in the block too.
        if (builder)
            builder->SetSelectedPort(ROUTE_is_segment(held) ? NearestPortOfSegment(held) : held);
        SetDivisionsInputSensitivity();
    } else if (ask_event(m_leftChildFlow) || ask_event(m_rightChildFlow)) {
        const bool first = ask_event(m_leftChildFlow) != 0;
        event = ask_event(first ? m_leftChildFlow : m_rightChildFlow);
        if (!builder)
            return OM::UpdateResult(0);
        const double left = m_leftChildFlow->ask_value();
        const double right = m_rightChildFlow->ask_value();
        // Both flows go to the division together: neither may be one the builder refuses.
        if (!AcceptFlow(builder, first ? left : right) || !AcceptFlow(builder, first ? right : left))
            return OM::UpdateResult(0);
        Routing::Division* division = builder->GetDivision();
        RaiseIfFailed(DivisionJournal()->SetDivisionFlows(division, left, right, builder->IsAbsoluteFlow()),
                      kStem, __LINE__, "Set division flows");
        SetHasFlowChanged(true);
    } else if (const int chosen = ask_event(m_splitDirection)) {
        event = chosen;
        // The split below turns with the row's split: every split division under it flips, not
        // only its children, so that the pattern of the whole cross-section turns as one (and the
        // dialog, which flips the rows of every split below, shows what the model holds).
        Routing::Division* division = builder ? builder->GetDivision() : nullptr;
        bool flipped = false;
        for (tag_t tag : division ? division->GetDivisionsUnder() : std::vector<tag_t>{}) {
            auto* under = dynamic_cast<Routing::Division*>(TAG_ask_pointer_of_tag(tag));
            if (!under || !under->IsSplit())
                continue;
            const int direction = under->GetSplitDirection() == 0 ? 1 : 0;
            RaiseIfFailed(DivisionJournal()->SetDivisionDirection(under, direction), kStem, __LINE__,
                          "Set division direction");
            RaiseIfFailed(DivisionJournal()->UpdateDivision(under), kStem, __LINE__, "Update division");
            flipped = true;
        }
        if (flipped)
            SetHasSplitDirectionChanged(true);
    }
    // The Split Duct dialog sees the row's change as a change of its list.
    if (event != 0)
        changed(this, 2);
    return OM::UpdateResult(1);
}

tag_t Divisions::NearestPortOfSegment(tag_t segment) {
    int count = 0;
    tag_t* ports = nullptr;
    RaiseIfFailed(ROUTE_ask_object_ports(segment, &count, &ports), kStem, __LINE__, "Ask segment ports");
    struct Free {
        tag_t* ports;
        ~Free() { SM_free(ports); }
    } release{ports};
    if (count == 0)
        return NULL_TAG;
    const QVUI_selection_s* pick =
        m_selectedPort->ask_git() ? m_selectedPort->ask_git()->ask_selection() : nullptr;
    Math::Point3 cursor;
    UIPOS_in_current_view(pick, &cursor);
    const tag_t view = DSS_VIEW_ask_work_view();
    const double tolerance = ROUTE_ask_length_tolerance();
    // The segment stands for a port of its stock: an overstock laid over it has ports there too.
    // The first port of the stock is the best until a nearer one is found; one whose position
    // the host cannot give is never nearer.
    tag_t best = NULL_TAG;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i) {
        const tag_t stock = ROUTE_ask_object_stock(ports[i]);
        if (stock != NULL_TAG && ROUTE_is_stock_overstock(stock))
            continue;
        if (best == NULL_TAG)
            best = ports[i];
        Math::Point3 at, inView;
        if (Routing::GetPositionInContext(ports[i], &at) != 0)
            continue;
        MAP_model_to_view(view, &at, &inView);
        const double dx = inView.x - cursor.x, dy = inView.y - cursor.y;
        const double distance = dx * dx + dy * dy;
        if (distance < bestDistance - tolerance) {
            best = ports[i];
            bestDistance = distance;
        }
    }
    return best;
}

void Divisions::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    if (!accept || !*accept)
        return;
    *accept = false;
    tag_t port = candidate;
    if (ROUTE_is_segment(candidate)) {
        // It qualifies by a stock of its own: an overstock laid over a duct leaves the duct
        // pickable by its segment, an overstock alone does not; nor does a segment whose stocks
        // the host cannot list.
        int count = 0;
        tag_t* stocks = nullptr;
        const int status = ROUTE_ask_segment_all_stocks(candidate, &count, &stocks);
        bool plain = false;
        for (int i = 0; status == 0 && i < count; ++i)
            plain = plain || !ROUTE_is_stock_overstock(stocks[i]);
        SM_free(stocks);
        if (!plain)
            return;
        port = NearestPortOfSegment(candidate);
    }
    const PortTagSet* ports = m_selectablePortsTagSet;
    if (!ports || ports->empty())
        *accept = Routing::DivisionsBuilder::IsPortValidForSplit(port);
    else
        *accept = ports->count(port) != 0;
}

void Divisions::implement_focus_notify(OM::Object*, bool gained) {
    SetDivisionsInputSensitivity();
    // A row losing the focus leaves it where the user moved it: taking it back for the first flow
    // would keep the user from ever leaving the row.
    if (!gained)
        return;
    if (UIFW_uifw* framework = ask_framework())
        framework->set_focus(m_leftChildFlow);
}

int Divisions::ask_num_dialog_items() { return 3; }

void Divisions::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_selectedPort, m_flowGroup, m_splitDirection});
}

} // namespace Velt::RoutingUI
