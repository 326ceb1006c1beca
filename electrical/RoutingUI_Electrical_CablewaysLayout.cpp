#include "RoutingUI_Electrical_CablewaysLayout.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Math.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "routing/Cableways.hpp"
#include "routing/ControlPointServices.hpp"
#include "routing/DesignRuleManager.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/BitsProperty.hpp"
#include "ui/Diagnostic.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI::Electrical {

namespace {

namespace Cableways = Routing::Electrical;

constexpr const char* kStem = "RoutingUI_Electrical_CablewaysLayout";
// The line the host's error of a failed builder creation names for this dialog.
constexpr int kCreateBuilderLine = 71;
// The owner token of the routing dialogs' diagnostics.
constexpr int kDiagnosticsOwner = 18;
// The segment pick: entity type 3 with the triple (0, 0, 91), in the work part.
constexpr int kSegmentEntityType = 3;
constexpr SEL_filter_triple_s kSegmentTriple{0, 0, 91};
constexpr int kWorkPartScope = 1;
// The manipulator's snap modes and visible handles.
constexpr unsigned kSnapPointActiveModes = 0x130298;
constexpr unsigned kVisibleManipulatorHandles = 0x3FF;
// What the framework reports: a new pick, a reversed direction.
constexpr int kPicked = 2;
constexpr int kReversed = 3;
// The manipulator's move types: none (the dialog's own update), a drag ended, an origin typed.
constexpr int kNoMove = -1;
constexpr int kMoveReleased = UICOMP_MANIP_MOVE_RELEASE;
constexpr int kMoveTyped = UICOMP_MANIP_MOVE_TYPED;
// The follow-up the host runs after the design-rule check of this dialog.
constexpr int kConcurrentCheck = 3;
constexpr const char* kSingleHarnessOnly =
    "Cableways Layout only supports a segment that is part of a single harness.";
constexpr const char* kInvalidLayout =
    "Invalid Cableways Layout. Delete the layout and reselect the segment.";

Routing::SegmentInterface* SegmentJournal() {
    return JAM::GetInterface<Routing::SegmentInterface>("Routing.ISegment");
}
Cableways::CablewaysLayoutViewInterface* ViewJournal() {
    return JAM::GetInterface<Cableways::CablewaysLayoutViewInterface>(
        "Routing.Electrical.CablewaysLayoutView");
}

Math::Matrix3 Transposed(const Math::Matrix3& m) {
    return Math::Matrix3::FromRows(m.Column(0), m.Column(1), m.Column(2));
}

// A view operation the host refused is told in the diagnostics panel with the host's text;
// answers whether it was refused.
bool ToldIfRefused(int status) {
    if (status == 0)
        return false;
    LogRouteDiagnostic(HostErrorText(status));
    return true;
}

} // namespace

Cableways::CablewaysLayoutBuilder* CablewaysLayout::GetRoutingBuilder() const {
    return dynamic_cast<Cableways::CablewaysLayoutBuilder*>(GetBuilder());
}

void CablewaysLayout::implement_init(void*) {
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateCablewaysLayoutBuilder(CONTEXT_ask_work_part(), &made);
    auto* builder = AttachCreatedBuilder<Cableways::CablewaysLayoutBuilder>(
        this, status, made, "CablewaysLayoutBuilder", kStem, kCreateBuilderLine);
    create_tree(true);
    Diagnostic::PopulateDiagnosticFramework(builder, kDiagnosticsOwner);
}

void CablewaysLayout::set_default_configuration() {
    set_title("View Cableways Layout");
    m_bundleGroup->AddMember(m_objectCollector);
    m_orientationGroup->AddMember(m_orientation);
    m_directionGroup->AddMember(m_direction);
    m_direction->SetWithHandle(true);
    SEL_filter_s* filter = m_objectCollector->ask_filter();
    SEL_disable_all_types(filter);
    SEL_enable_rm_types(filter, 1, &kSegmentEntityType);
    SEL_enable_filter_triples(filter, 1, &kSegmentTriple);
    m_objectCollector->set_scope(kWorkPartScope);
    m_objectCollector->set_many(false);
    UI::FW::SetStringProperty(m_bundleGroup, "Title", "Bundle");
    UI::FW::SetStringProperty(m_objectCollector, "Icon", "rt_select_standard");
    UI::FW::SetStringProperty(m_objectCollector, "Label", "Select Segment");
    UI::FW::SetStringProperty(m_orientationGroup, "Title", "Layout View Orientation");
    UI::FW::SetStringProperty(m_directionGroup, "Title", "Layout View Direction");
    m_objectCollector->set_cue("Select routing objects");
}

void CablewaysLayout::set_data_from_customer_default() {
    UI::FW::SetBitsProperty(m_orientation, "SnapPointActiveModes", kSnapPointActiveModes);
    UI::FW::SetBitsProperty(m_orientation, "VisibleManipulatorHandles", kVisibleManipulatorHandles);
}

void CablewaysLayout::dialog_post_constructor() { DeployRouteDiagnostics(this); }

void CablewaysLayout::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept || requester != m_objectCollector)
        return;
    *accept = ROUTE_ask_object_in_work(candidate) != NULL_TAG && ROUTE_is_segment(candidate) &&
              Cableways::IsCabletrayOrRectSROverSegment(candidate) &&
              Cableways::IsCableDeviceOverSegment(candidate);
}

tag_t CablewaysLayout::PickedSegment() const {
    tag_t segment = NULL_TAG;
    int gesture = 0;
    m_objectCollector->ask_last(&segment, &gesture);
    return segment;
}

void CablewaysLayout::MarkBeforeChange() {
    if (m_undoMark == 0)
        m_undoMark = UNDO_set_mark(UNDO_invisible, "View Cableways Layout");
}

void CablewaysLayout::ReleaseTakenUp() {
    for (tag_t view : m_takenUp)
        ViewJournal()->Release(view);
    m_takenUp.clear();
}

void CablewaysLayout::TakeUpAndShow(tag_t view) {
    MarkBeforeChange();
    // A refused take-up is not handed back later; the view's placement is still shown.
    if (!ToldIfRefused(ViewJournal()->TakeUp(view)))
        m_takenUp.push_back(view);
    Math::Matrix3 matrix;
    Math::Point3 origin;
    // Without the view's placement the manipulator keeps what it showed: a drag must not write
    // an invented placement into the view.
    if (ToldIfRefused(ViewJournal()->GetOrientation(view, &matrix, &origin)))
        return;
    m_orientation->set_origin(origin);
    m_orientation->set_matrix(Transposed(matrix));
    if (UIFW_uifw* framework = ask_framework())
        framework->activate(m_orientation);
}

void CablewaysLayout::Orient(tag_t view, const Math::Matrix3& matrix, const Math::Point3& origin) {
    MarkBeforeChange();
    ToldIfRefused(ViewJournal()->SetOrientation(view, &matrix, &origin));
}

OM::UpdateResult CablewaysLayout::update() {
    const tag_t segment = PickedSegment();
    if (segment == NULL_TAG)
        return OM::UpdateResult(1);
    const int moveType = m_orientation->get_move_type();
    const bool picked = ask_event(m_objectCollector) == kPicked;
    // The views of an earlier pick are handed back before this segment is judged, so that a
    // refused pick holds none of them either.
    if (picked)
        ReleaseTakenUp();

    const bool layoutOver = Cableways::IsCableLayoutOverThisSegment(segment);
    const bool severalHarnesses = Cableways::GetNumberOfBundlesOnSegment(segment) >= 2;
    if (severalHarnesses && layoutOver && moveType == kNoMove) {
        LogRouteDiagnostic(kSingleHarnessOnly);
    } else if (severalHarnesses && !layoutOver) {
        LogRouteDiagnostic(kSingleHarnessOnly);
        m_direction->set_sensitivity(false);
        return OM::UpdateResult(0);
    }

    if (picked) {
        m_direction->set_handle_visibility(true, true);
        Math::Point3 first, second;
        SegmentJournal()->AskSegmentPoints(segment, &first, &second);
        m_direction->set_origin_and_direction(first, first - second);
    }

    HostTagArray views;
    SegmentJournal()->AskLayoutViews(segment, &views.count, &views.items);
    const bool hasView = views.count > 0;
    tag_t inHand = hasView ? views.items[0] : NULL_TAG;
    if (hasView && !Cableways::IsCablewaysLayoutValid(inHand)) {
        m_direction->set_sensitivity(false);
        LogRouteDiagnostic(kInvalidLayout);
        return OM::UpdateResult(0);
    }
    // A pick that gets past the single-harness rule and the validity of its view unlocks the
    // direction an earlier refusal locked.
    if (picked)
        m_direction->set_sensitivity(true);
    if (hasView) {
        if (moveType == kNoMove) {
            TakeUpAndShow(inHand);
        } else if (moveType == kMoveReleased || moveType == kMoveTyped) {
            Orient(inHand, m_orientation->get_matrix(), m_orientation->get_origin());
            auto* view = dynamic_cast<Cableways::CablewaysLayoutView*>(TAG_ask_pointer_of_tag(inHand));
            if (view && view->GetIsViewAtTheOrigin() && !view->IsOriginAtModelOrigin())
                view->SetIsViewAtTheOrigin(false);
        }
    } else {
        MarkBeforeChange();
        auto* collection = JAM::GetInterface<Cableways::CablewaysLayoutViewCollectionInterface>(
            "Routing.Electrical.CablewaysLayoutViewCollection");
        collection->CreateLayoutView(CONTEXT_ask_work_part(), segment, &inHand);
        if (inHand != NULL_TAG)
            TakeUpAndShow(inHand);
    }

    if (ask_event(m_direction) == kReversed) {
        const Math::Point3 origin = m_orientation->get_origin();
        const Math::Matrix3& current = m_orientation->get_matrix();
        const Math::Vector3 reversedX = -current.rows[0];
        Math::Matrix3 reversed;
        MTX3_init(&reversedX, &current.rows[1], &reversed);
        m_orientation->set_matrix(reversed);
        if (inHand != NULL_TAG)
            Orient(inHand, reversed, origin);
    }
    return OM::UpdateResult(1);
}

int CablewaysLayout::on_apply() {
    ReleaseTakenUp();
    if (m_undoMark != 0) {
        UNDO_delete_mark(m_undoMark);
        m_undoMark = 0;
    }
    const tag_t segment = PickedSegment();
    if (segment == NULL_TAG)
        return 0;
    JAM::GetInterface<Routing::DesignRuleManagerInterface>("Routing.DesignRuleManager")
        ->CheckDesignRules(segment);
    UI_ROUTE_check_concurrent(kConcurrentCheck);
    return 0;
}

int CablewaysLayout::on_cancel() {
    ReleaseTakenUp();
    if (m_undoMark != 0) {
        UNDO_undo_to_mark(m_undoMark);
        UNDO_delete_mark(m_undoMark);
        m_undoMark = 0;
    }
    return 1;
}

} // namespace Velt::RoutingUI::Electrical
