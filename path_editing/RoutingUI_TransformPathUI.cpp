#include "RoutingUI_TransformPathUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "base/Clock.hpp"
#include "base/Debug.hpp"
#include "base/ErrorAcknowledge.hpp"
#include "geom/Display.hpp"
#include "geom/Geometry.hpp"
#include "geom/ModlMotion.hpp"
#include "om/TagSet.hpp"
#include "part/Assembly.hpp"
#include "part/Clash.hpp"
#include "part/PartLoad.hpp"
#include "part/PositioningNetwork.hpp"
#include "part/UpdateFailures.hpp"
#include "prefs/HealPathPreferences.hpp"
#include "routing/Corners.hpp"
#include "routing/Duplicates.hpp"
#include "routing/Overstock.hpp"
#include "routing/PathEndQueries.hpp"
#include "routing/PathFinder.hpp"
#include "routing/PortConnections.hpp"
#include "routing/PreviewSolid.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SegmentRoles.hpp"
#include "routing/SplineConstraints.hpp"
#include "routing/StockQueries.hpp"
#include "routing/StockTransition.hpp"
#include "routing/TransformPathBuilder.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/SuppressibleMessage.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_TransformPathUI";
constexpr const char* kTitle = "Transform Path";
constexpr int kCreateLine = 212;
constexpr int kCancelLine = 1043;
constexpr int kCopy = 1;
constexpr double kIdentityTolerance = 1e-10;
constexpr const char* kFixedComponentMessage = "tarnsform_path_fixed_component_warning_message";

// The motion object the builder moves with; null without a builder.
Modl::ModlMotion* MotionOf(Routing::TransformPathBuilder* builder) {
    return builder ? builder->GetTransform() : nullptr;
}

bool IsIdentity(const Math::Vector3& translation, const Math::Matrix3& rotation) {
    for (int r = 0; r < 3; ++r) {
        const Math::Vector3 unit = Math::Matrix3::Identity().rows[r];
        if (Math::Norm(rotation.rows[r] - unit) > kIdentityTolerance)
            return false;
    }
    return Math::Norm(translation) <= kIdentityTolerance;
}

// The 4 x 4 matrix (row by row) of a rotation and translation.
void ToMatrix4(const Math::Vector3& translation, const Math::Matrix3& rotation, double out[16]) {
    const double t[3] = {translation.x, translation.y, translation.z};
    for (int r = 0; r < 3; ++r) {
        out[4 * r + 0] = rotation.rows[r].x;
        out[4 * r + 1] = rotation.rows[r].y;
        out[4 * r + 2] = rotation.rows[r].z;
        out[4 * r + 3] = t[r];
    }
    out[12] = out[13] = out[14] = 0.0;
    out[15] = 1.0;
}

void FromMatrix4(const double m[16], Math::Vector3* translation, Math::Matrix3* rotation) {
    *rotation = Math::Matrix3::FromRows({m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]});
    *translation = {m[3], m[7], m[11]};
}

// A host timer around a step, written to the log while the checking level and the debug flag
// ask for timing.
class StepTimer {
public:
    explicit StepTimer(const char* format) : m_format(format) {
        if (ERROR_ask_checking_level() >= 1 && RDEBUG_ask_flag("ROUTE_transform_path_timing", 1) == 1 &&
            CLOCK_create_timer(&m_timer) == 0)
            m_running = true;
    }
    StepTimer(const StepTimer&) = delete;
    StepTimer& operator=(const StepTimer&) = delete;
    ~StepTimer() {
        if (!m_running)
            return;
        double cpu = 0.0, real = 0.0;
        if (CLOCK_read_timer(m_timer, &cpu, &real) == 0)
            ERROR_lprintf(m_format, cpu, real);
    }

private:
    const char* m_format;
    int m_timer = 0;
    bool m_running = false;
};

constexpr const char* kBeginDragTiming = "Transform Path : Begin Drag : %g s (cpu), %g s (real)\n";
constexpr const char* kDragTiming = "Transform Path : Drag : %g s (cpu), %g s (real)\n";
constexpr const char* kResetTiming = "Transform Path : Reset Drag for Selection : %g s (cpu), %g s (real)\n";
constexpr const char* kCommitTiming = "Transform Path : Commit: %g s (cpu), %g s (real)\n";

// The ignore-clashes setting, true while this lives and restored on every way out.
class ClashesIgnored {
public:
    ClashesIgnored() : m_saved(CLASH_ask_ignore_clashes()) { CLASH_set_ignore_clashes(true); }
    ClashesIgnored(const ClashesIgnored&) = delete;
    ClashesIgnored& operator=(const ClashesIgnored&) = delete;
    ~ClashesIgnored() { CLASH_set_ignore_clashes(m_saved); }

private:
    bool m_saved;
};

// A new object-model tag set, deleted on every way out.
struct HeldTagSet {
    const tag_t set = OM_create_tag_set();
    HeldTagSet() = default;
    HeldTagSet(const HeldTagSet&) = delete;
    HeldTagSet& operator=(const HeldTagSet&) = delete;
    ~HeldTagSet() { OM_delete_object(set); }
};

// The update failure handler in force while this lives.
class FailureHandler {
public:
    explicit FailureHandler(UPDATE_end_fail_handler_t handler)
        : m_old(UPDATE_declare_end_fail_handler(handler)) {}
    FailureHandler(const FailureHandler&) = delete;
    FailureHandler& operator=(const FailureHandler&) = delete;
    ~FailureHandler() { UPDATE_declare_end_fail_handler(m_old); }

private:
    UPDATE_end_fail_handler_t m_old;
};

// Host tag lists, freed with the array on every way out.
struct TagLists {
    int count = 0;
    ROUTE_tag_list_p_t lists = nullptr;
    ~TagLists() {
        if (lists)
            ROUTE_free_array_of_tag_lists(count, lists);
    }
};

} // namespace

// --- Set-up -----------------------------------------------------------------------------------

void TransformPathUI::SetInitializationData(void* data) {
    auto* given = static_cast<std::set<tag_t>*>(data);
    if (!given || given->empty())
        return;
    auto* own = new std::set<tag_t>(*given);
    delete m_address;
    SetAddress(own);
    given->clear();
}

void TransformPathUI::implement_init(void*) {
    int count = 0;
    tag_t* objects = nullptr;
    if (m_address)
        CopyTagSetToArray(*m_address, &count, &objects);
    struct Freed {
        tag_t* objects;
        ~Freed() { SM_free(objects); }
    } freed{objects};
    tag_t made = NULL_TAG;
    const int status =
        RouteManagerJournal()->CreateTransformPathBuilder(CONTEXT_ask_work_part(), count, objects, &made);
    auto* builder = AttachCreatedBuilder<Routing::TransformPathBuilder>(
        this, status, made, "TransformPathBuilder", kStem, kCreateLine);
    SetClashBlock(UI_COMPOS_clashFactory::Create(builder->AskPositioningNetwork()));
    create_tree(false);
    auto* previewBlock = static_cast<UICOMP_preview*>(ask_preview_block());
    previewBlock->set_visibility(true);
    UpdateExtensionSegmentOption();
    UpdateSensitivities();
    SetDefaultOrientation();
    builder->SetPreview(previewBlock->ask_option(1));
    preview();
}

void TransformPathUI::set_default_configuration() {
    set_title(UString(kTitle));
    m_pathSelection->SetSelectionScope(4);
    m_pathSelection->SetRouteTypes(463);
    m_pathSelection->set_with_group(true);
    m_pathSelection->SetSelectionProgression(true);
    m_pathSelection->SetSelectionCue(UString("Select routing objects to transform"));

    m_transform->set_with_group(true);
    m_transform->set_option_visibility("None", false);
    m_transform->SetSelectionProgression(true);

    static const UString moveOrCopy[2] = {UString(nat110("Move Original")), UString(nat110("Copy Original"))};
    m_moveOrCopyOption->set_options({moveOrCopy[0], moveOrCopy[1]});
    m_moveOrCopyOption->SetPresentationStyle(1);
    m_numberOfCopies->set_title(UString("Number of Copies"));
    m_resultsGroup->SetMembers(0, nullptr);
    m_resultsGroup->AddMember(m_moveOrCopyOption);
    m_resultsGroup->AddMember(m_numberOfCopies);
    m_resultsGroup->set_title(UString("Result"));
    m_checkForDuplicates->set_title(UString("Check for Duplicates"));
    m_acrossAssemblies->set_title(UString("Allow Transformation across Assemblies"));

    ConfigureAttributeBlocks();

    for (UICOMP* member :
         std::initializer_list<UICOMP*>{m_moveWithExtensionSegments, m_copyConnectedParts,
                                        m_checkForDuplicates, m_acrossAssemblies, m_clashBlock})
        m_settingsGroup->AddMember(member);
    m_settingsGroup->set_title(UString("Settings"));
    m_moveWithExtensionSegments->set_title(UString("Move with Extension Segments"));
    m_copyConnectedParts->set_title(UString("Copy Connected Parts"));

    m_cycleAttributeList->set_visibility(false);
    ShowCopyAttributeGroups();
    m_addToCopiedList->set_sensitivity(false);
    m_delFromCopiedList->set_sensitivity(false);

    auto* preview = static_cast<UICOMP_preview*>(ask_preview_block());
    preview->set_option(1, false);
    preview->set_visibility(true);
}

void TransformPathUI::set_data_from_customer_default() {
    m_moveWithExtensionSegments->set_value(false);
    m_copyConnectedParts->set_value(false);
    m_checkForDuplicates->set_value(true);
    m_acrossAssemblies->set_value(false);
    m_settingsGroup->SetExpanded(false);
    m_clashBlock->set_group_expanded_state(false);
    m_numberOfCopies->set_value(1);
}

void TransformPathUI::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    // Every dimension block of the dialog, however deep, keeps its handle in the graphics window
    // while another block has the focus.
    std::vector<UICOMP*> blocks = ask_children();
    while (!blocks.empty()) {
        UICOMP* block = blocks.back();
        blocks.pop_back();
        if (auto* dimension = dynamic_cast<UICOMP_dim*>(block))
            dimension->SetOutOfFocusGwif(true);
        const std::vector<UICOMP*> children = block->ask_children();
        blocks.insert(blocks.end(), children.begin(), children.end());
    }
    SetUpAttributeTrees();
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    if (builder && builder->GetPathSelection() && builder->GetPathSelection()->GetObjectCount() > 0)
        m_pathSelection->changed(m_pathSelection, UIEvent::Changed);
}

void TransformPathUI::implement_destroy() {
    DISP_OBJ_make_display_current();
    delete m_address;
    SetAddress(nullptr);
}

// --- Picks ------------------------------------------------------------------------------------

void TransformPathUI::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!*accept)
        return;
    *accept = !IsExcludedBodyFaceOrEdge(candidate);
    if (!*accept)
        return;
    if (requester != m_pathSelection && requester != m_pathSelection->GetRoutingObjects()) {
        *accept = !ROUTE_qtr3_is_being_dragged(candidate);
        return;
    }
    const tag_t inWork = ROUTE_ask_object_in_work(candidate);
    if (inWork == NULL_TAG)
        return;
    int type = 0;
    RM_ask_entity_type(inWork, &type);
    const bool bodyOrFacets = type == EntityType::Solid || type == EntityType::FacetBody;
    const auto isOverstock = [](tag_t stock) { return stock != NULL_TAG && ROUTE_is_stock_overstock(stock); };
    if (OCC_is_occurrence(inWork)) {
        if (!bodyOrFacets && type != EntityType::Line)
            return;
        const tag_t prototype = OCC_ask_prototype_of_occ(inWork);
        if (const tag_t stock = ROUTE_ask_object_stock(inWork); stock != NULL_TAG) {
            *accept = !isOverstock(stock) &&
                      Routing::FittingOverstockUtils::AskObjectFittingOverstock(prototype) == NULL_TAG;
            return;
        }
        *accept = ROUTE_is_route_object(prototype) && !isOverstock(ROUTE_ask_object_stock(prototype));
        return;
    }
    if (bodyOrFacets)
        *accept = !isOverstock(ROUTE_ask_object_stock(inWork)) &&
                  Routing::FittingOverstockUtils::AskObjectFittingOverstock(inWork) == NULL_TAG;
}

void TransformPathUI::implement_snap_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    implement_filter(requester, candidate, accept);
}

// --- Queries ----------------------------------------------------------------------------------

Routing::TransformPathBuilderInterface* TransformPathUI::BuilderJournal() {
    return JAM::GetInterface<Routing::TransformPathBuilderInterface>("Routing.TransformPathBuilder");
}

Routing::TransformPathBuilder* TransformPathUI::GetTransformPathBuilder() {
    return dynamic_cast<Routing::TransformPathBuilder*>(GetBuilder());
}

bool TransformPathUI::IsCopy() const { return m_moveOrCopyOption->ask_value() == kCopy; }

bool TransformPathUI::okay() {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    return builder && builder->Validate() == 0;
}

UICOMP* TransformPathUI::ask_default_focus() {
    return m_pathSelection->okay() ? m_transform->ask_default_focus() : m_pathSelection->ask_default_focus();
}

tag_t TransformPathUI::GetCurrentTransform(Math::Vector3* translation, Math::Matrix3* rotation) {
    *translation = {};
    *rotation = Math::Matrix3::Identity();
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    const Modl::ModlMotion* motion = MotionOf(builder);
    if (!motion || motion->Check() != 0)
        return NULL_TAG;
    const tag_t xform = motion->AskCurrentXform(CONTEXT_ask_work_part());
    if (xform == NULL_TAG)
        return NULL_TAG;
    double matrix[16];
    RaiseIfFailed(XFORM_ask_xform(xform, matrix), kStem, __LINE__, "Reading the transform");
    FromMatrix4(matrix, translation, rotation);
    return xform;
}

bool TransformPathUI::HasFixedComponent() {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    if (!builder || !builder->GetPathSelection())
        return false;
    for (tag_t object : builder->GetPathSelection()->GetObjects())
        if (OCC_is_occurrence_p(TAG_ask_pointer_of_tag(object)) && ROUTE_qtr3_is_object_grounded(object))
            return true;
    return false;
}

bool TransformPathUI::HasComponentConstrainedPort(tag_t controlPoint) {
    int count = 0;
    tag_t* ports = nullptr;
    ROUTE_qtr3_get_object_constrainted_ports(controlPoint, &count, &ports);
    const std::set<tag_t> ordered(ports, ports + count);
    SM_free(ports);
    for (tag_t port : ordered)
        if (OCC_ask_prototype_of_occ(port) != NULL_TAG || OCC_is_entity_occurrence(port))
            return true;
    return false;
}

// --- Sensitivities and orientation --------------------------------------------------------------

void TransformPathUI::UpdateSensitivities() {
    const bool copy = IsCopy();
    m_numberOfCopies->set_visibility(copy);
    m_clashBlock->set_sensitivity(!copy);
    if (copy)
        ask_preview_block()->set_visibility(true);
    m_copyConnectedParts->set_sensitivity(copy);
    ShowCopyAttributeGroups();
}

void TransformPathUI::SetDefaultOrientation() {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    if (!builder)
        return;
    const std::set<tag_t> objects(builder->GetObjectList().begin(), builder->GetObjectList().end());
    Math::Point3 origin;
    Math::Matrix3 orientation;
    builder->AskDefaultOrientation(objects, &origin, &orientation);
    if (m_pathSelection->okay())
        m_transform->SetDefaultOrientation(origin, orientation);
    else
        m_transform->SetOrientationUnspecified();
}

namespace {

// Whether an object can take extension segments along: a line segment of the work part with at
// most one stock, which is no stock transition, overstock or stock of a bundle.
bool MayExtend(tag_t object) {
    if (PART_ask_part_of_object(object) != CONTEXT_ask_work_part() ||
        ES_ask_entity_type(object) != EntityType::Line)
        return false;
    const std::vector<tag_t> stocks = StocksOnSegment(object);
    if (stocks.size() > 1)
        return false;
    return stocks.empty() || (!Routing::IsStockTransition(stocks[0]) &&
                              !ROUTE_is_stock_overstock(stocks[0]) && !ROUTE_stock_is_bundled(stocks[0]));
}

// A segment at a path's end that must not be taken along: inside a routing part, at a corner, a
// fold or at a terminal.
bool HoldsBack(tag_t segment) {
    tag_t corner = NULL_TAG;
    ROUTE_ask_segment_corner(segment, &corner);
    return ES_ROUTE_is_segment_interior(segment) || corner != NULL_TAG || ROUTE_is_fold_segment(segment) ||
           ROUTE_is_terminal_segment(segment);
}

} // namespace

void TransformPathUI::UpdateExtensionSegmentOption() {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    if (!builder)
        return;
    const std::vector<tag_t> objects = builder->GetObjectList();
    auto* journal = BuilderJournal();
    bool allowed = std::all_of(objects.begin(), objects.end(), MayExtend);
    if (!objects.empty()) {
        journal->ExtensionSegmentsOff(builder);
        Routing::PathFinder paths;
        if (paths.BuildPaths(objects, "0") == 1) {
            // Beyond the path's own end segments there must be segments to take along.
            int total = 0;
            for (const tag_t end : {paths.GetPath(0)->GetSourceRcp(), paths.GetPath(0)->GetTargetRcp()}) {
                HostTagArray segments;
                ES_ROUTE_ask_rcp_segments(end, &segments.count, &segments.items);
                total += segments.count;
                if (std::any_of(segments.begin(), segments.end(), HoldsBack) ||
                    HasComponentConstrainedPort(end))
                    allowed = false;
            }
            if (total == 2)
                allowed = false;
        }
    }
    const bool on = m_moveWithExtensionSegments->ask_value();
    if (objects.size() == 1) {
        if (!allowed)
            journal->ExtensionSegmentsOff(builder);
        else if (on)
            journal->ExtensionSegmentsOn(builder);
    } else if (!allowed) {
        journal->ExtensionSegmentsOff(builder);
    } else {
        journal->ExtensionSegmentsOff(builder);
        // Objects that make no single path have no path ends to extend: not offered either.
        Routing::PathFinder again;
        allowed = again.BuildPaths(objects, "0") == 1;
        if (allowed && on)
            journal->ExtensionSegmentsOn(builder);
    }
    m_moveWithExtensionSegments->set_sensitivity(allowed);
}

// --- Moves ------------------------------------------------------------------------------------

void TransformPathUI::SetUndoMarkAndUpdate(const char* name) {
    int mark = 0;
    JAM::GetInterface<Routing::SessionInterface>("Session")->SetUndoMark(1, name, &mark);
    int status = 0;
    JAM::GetInterface<Routing::UpdateInterface>("Update")->DoUpdate(mark, &status);
}

void TransformPathUI::MoveBack(const Math::Vector3& translation, const Math::Matrix3& rotation,
                               bool markWithClashesIgnored) {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    double forward[16], inverse[16];
    ToMatrix4(translation, rotation, forward);
    RaiseIfFailed(MTX4_invert(forward, inverse), kStem, __LINE__, "Inverting the transform");
    Math::Vector3 backTranslation;
    Math::Matrix3 backRotation;
    FromMatrix4(inverse, &backTranslation, &backRotation);
    auto* journal = BuilderJournal();
    journal->EndDrag(builder);
    if (!markWithClashesIgnored)
        SetUndoMarkAndUpdate("Move Path");
    if (CLASH_is_active())
        CLASH_unprocess_violations();
    {
        const ClashesIgnored ignored;
        if (markWithClashesIgnored)
            SetUndoMarkAndUpdate("Move Path");
        journal->BeginDrag(builder);
        journal->Drag(builder, backTranslation, backRotation);
        journal->EndDrag(builder);
    }
    SetUndoMarkAndUpdate("Copy Path");
}

void TransformPathUI::RevertCurrentMove() {
    Math::Vector3 translation;
    Math::Matrix3 rotation;
    const tag_t xform = GetCurrentTransform(&translation, &rotation);
    if (xform != NULL_TAG)
        UPDATE_log_entity_to_delete(xform);
    MoveBack(translation, rotation, false);
}

void TransformPathUI::OnMotionChanged() {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    if (!builder)
        return;
    const Modl::ModlMotion* motion = MotionOf(builder);
    if (motion && motion->AskType() == Modl::MotionType::Dynamic && motion->AskMoveHandleOnly())
        return;
    Math::Vector3 translation;
    Math::Matrix3 rotation;
    const tag_t xform = GetCurrentTransform(&translation, &rotation);
    auto* journal = BuilderJournal();
    if (!IsCopy() && xform != NULL_TAG && !builder->GetObjectList().empty()) {
        if (!builder->IsDragging()) {
            if (HasFixedComponent()) {
                const std::string text = std::string("You are trying to move a fixed component.") + ", " +
                                         "Are you sure you want to move it?";
                if (MT_user_controlled_message(kFixedComponentMessage, 1, kTitle, text.c_str(), true, 1) !=
                    UIFW_ACCEPTED) {
                    UPDATE_log_entity_to_delete(xform);
                    return;
                }
            }
            const StepTimer timer(kBeginDragTiming);
            journal->BeginDrag(builder);
        }
        if (!IsIdentity(translation, rotation)) {
            const StepTimer timer(kDragTiming);
            journal->Drag(builder, translation, rotation);
        }
        COMPOS_network* network = builder->GetNetwork();
        if (!network || !network->IsHeldBack()) {
            if (m_previousXform != NULL_TAG)
                UPDATE_log_entity_to_delete(m_previousXform);
            SetPreviousXform(xform);
        } else if (m_previousXform == NULL_TAG) {
            UPDATE_log_entity_to_delete(xform);
        } else {
            // A dynamic xform defines the motion again in the frame it was made in: the frame the
            // manipulator stands in now is kept.
            Modl::ModlMotion* moved = MotionOf(builder);
            const bool dynamic =
                dynamic_cast<const Geom::XformDynamicParms*>(SO_ask_parms(m_previousXform)) != nullptr;
            const Math::Point3 origin = moved->AskBaseOrigin();
            const Math::Matrix3 orientation = moved->AskBaseOrientation();
            RaiseIfFailed(moved->SetXform(m_previousXform), kStem, __LINE__, "Setting the motion");
            if (dynamic) {
                moved->SetBaseOrigin(origin);
                moved->SetBaseOrientation(orientation);
            }
            m_transform->UpdateComps(moved->AskType());
            UPDATE_log_entity_to_delete(xform);
        }
        return;
    }
    if (xform == NULL_TAG)
        return;
    journal->SetCopyTransform(builder, translation, rotation);
    UPDATE_log_entity_to_delete(xform);
}

void TransformPathUI::OnMoveOrCopyChanged() {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    Math::Vector3 translation;
    Math::Matrix3 rotation;
    const tag_t xform = GetCurrentTransform(&translation, &rotation);
    auto* journal = BuilderJournal();
    if (IsCopy()) {
        m_copyConnectedParts->set_sensitivity(true);
        if (m_moveWithExtensionSegments->ask_sensitivity() && m_moveWithExtensionSegments->ask_value())
            RevertCurrentMove();
        m_moveWithExtensionSegments->set_sensitivity(false);
        if (m_copyConnectedParts->ask_value())
            journal->CopyConnectedPartsOn(builder);
        if (builder->IsDragging())
            MoveBack(translation, rotation, true);
        journal->SetCopyTransform(builder, translation, rotation);
    } else {
        delete_preview();
        m_copyConnectedParts->set_sensitivity(false);
        UpdateExtensionSegmentOption();
        if (!IsIdentity(translation, rotation)) {
            if (!builder->IsDragging())
                journal->BeginDrag(builder);
            journal->Drag(builder, translation, rotation);
        }
    }
    if (xform != NULL_TAG)
        UPDATE_log_entity_to_delete(xform);
}

void TransformPathUI::OnSelectionChanged() {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    auto* journal = BuilderJournal();
    builder->ClearObjects();
    SelectionIntent* selection = m_pathSelection->GetRoutingObjects();
    int addedCount = 0, removedCount = 0;
    tag_t *added = nullptr, *removed = nullptr;
    selection->AskLastGestureEids(&addedCount, &added, &removedCount, &removed);
    struct Freed {
        tag_t* a;
        tag_t* b;
        ~Freed() {
            SM_free(a);
            SM_free(b);
        }
    } freed{added, removed};
    journal->SelectionChanged(builder, addedCount, added, removedCount, removed);

    for (tag_t object : builder->GetPathSelection()->GetObjects()) {
        // The part that holds the object: a stock's own; a segment occurrence's, the part of the
        // segment it shows (a segment in the work part needs none); another occurrence's, the part
        // its part occurrence shows, else the part of its prototype; none otherwise.
        tag_t part = NULL_TAG;
        const bool isSegment =
            SO_is_so(object) && dynamic_cast<const Routing::SegmentParms*>(SO_ask_parms(object)) != nullptr;
        if (Geom::Find<ROUTE_stock>(object)) {
            part = PART_ask_part_of_object(object);
        } else if (isSegment) {
            if (OCC_is_occurrence(object))
                part = PART_ask_part_of_object(OCC_ask_prototype_of_occ(object));
        } else if (OCC_is_occurrence(object)) {
            const tag_t partOccurrence = OCC_ask_part_occurrence(object);
            part = OCC_ask_part_of_part_occ(partOccurrence);
            if (part == NULL_TAG)
                part = PART_ask_part_of_object(OCC_ask_prototype_of_occ(object));
            if (partOccurrence == object) {
                const tag_t displayed = ROUTE_ask_part_occ_in_displayed_part(object);
                if (displayed != NULL_TAG && OCC_ask_override(displayed, OCC_OVERRIDE_POSITION))
                    ask_framework()->DisplayMessage(UString(
                        nat110("Selected Objects have Position Overrides. The transformation may happen "
                               "at the parent assembly level of the selected components.")));
            }
        }
        if (part != NULL_TAG && !PART_is_part_fully_loaded(part)) {
            PART_load_status_s status;
            PART_ensure_parts_fully_loaded(1, &part, &status);
            PART_free_load_status(&status);
        }
    }
    journal->Refresh(builder);
    if (builder->IsDragging()) {
        const StepTimer timer(kResetTiming);
        journal->EndDrag(builder);
        SetUndoMarkAndUpdate("Move Path");
        journal->ResetDragForSelection(builder);
    }
    if (IsCopy()) {
        if (m_copyConnectedParts->ask_value())
            journal->CopyConnectedPartsOn(builder);
        else
            journal->CopyConnectedPartsOff(builder);
    } else {
        if (m_moveWithExtensionSegments->ask_sensitivity() && m_moveWithExtensionSegments->ask_value() &&
            addedCount > 0) {
            const std::vector<tag_t> again(added, added + addedCount);
            for (tag_t object : again)
                m_pathSelection->Remove(object);
            RevertCurrentMove();
            for (tag_t object : again)
                m_pathSelection->Insert(object);
        }
        UpdateExtensionSegmentOption();
    }
    SetDefaultOrientation();
    delete_preview();
}

void TransformPathUI::DefaultUpdate() {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    UpdateSensitivities();
    builder->SetPreview(static_cast<UICOMP_preview*>(ask_preview_block())->ask_option(1));
    preview();
    if (builder->GetState() == 0 && !builder->GetObjectList().empty() && !CLASH_is_active()) {
        const HeldTagSet collected;
        builder->CollectCollisionCandidates(collected.set);
        for (tag_t object : builder->GetObjectList()) {
            if (builder->GetCandidates().empty())
                break;
            builder->GetCandidates().erase(object);
        }
    }
    builder->RefreshCandidates();
    FillAttributeLists();
    m_cycleAttributeList->set_visibility(builder->GetCandidates().size() > 1);
    if (const tag_t collision = builder->GetCollisionObject();
        collision != NULL_TAG && !UIFW_ask_uifw()->FindInFocus(m_pathSelection))
        UI_ROUTE_highlight_tag(collision);
}

OM::UpdateResult TransformPathUI::update() {
    const OM::UpdateResult result(0);
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    if (!builder)
        return result;
    auto* journal = BuilderJournal();
    if (const tag_t collision = builder->GetCollisionObject(); collision != NULL_TAG)
        UI_ROUTE_unhighlight_tag(collision);
    if (ask_event(m_pathSelection) || ask_event(m_pathSelection->GetRoutingObjects())) {
        if (!m_pathSelection->GetRoutingObjects())
            return result;
        OnSelectionChanged();
    }
    if (ask_event(m_transform))
        OnMotionChanged();
    if (ask_event(m_moveOrCopyOption))
        OnMoveOrCopyChanged();
    if (ask_event(m_moveWithExtensionSegments)) {
        RevertCurrentMove();
        if (m_moveWithExtensionSegments->ask_value())
            journal->ExtensionSegmentsOn(builder);
        else
            journal->ExtensionSegmentsOff(builder);
        OnMotionChanged();
        journal->Refresh(builder);
    }
    if (ask_event(m_copyConnectedParts)) {
        delete_preview();
        if (m_copyConnectedParts->ask_value())
            journal->CopyConnectedPartsOn(builder);
        else
            journal->CopyConnectedPartsOff(builder);
    }
    if (ask_event(m_clashBlock) && builder->IsDragging())
        if (COMPOS_network* network = builder->GetNetwork(); network && network->AskHandler())
            network->Notify();
    if (ask_event(m_cycleAttributeList)) {
        CycleAttributeList();
        return result;
    }
    if (ask_event(m_addToCopiedList)) {
        AddToCopiedList();
        return result;
    }
    if (ask_event(m_delFromCopiedList)) {
        DeleteFromCopiedList();
        return result;
    }
    if (ask_event(m_acrossAssemblies))
        return result;
    if (ask_event(m_copyAttr)) {
        ShowCopyAttributeGroups();
        return result;
    }
    DefaultUpdate();
    return result;
}

void TransformPathUI::preview_body(int* count, tag_t** bodies) {
    *count = 0;
    *bodies = nullptr;
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    if (!m_doneProcessing && builder)
        builder->PreviewBody(count, bodies);
}

void TransformPathUI::deactivate() {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    if (!builder || builder->GetPositioningNetwork() == NULL_TAG)
        return;
    // Only a command kept in state 1 keeps the network; no command keeps nothing.
    const UIFW_command* command = UIFW_ask_command(this);
    if (!command || command->AskState() != 1)
        builder->ReleasePositioningNetwork();
}

void TransformPathUI::reactivate() {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    if (builder && builder->GetPositioningNetwork() == NULL_TAG)
        builder->AskPositioningNetwork();
}

void TransformPathUI::ResetTransformState() {
    ResetRowCounters();
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    if (!builder)
        return;
    int state = 0, count = 0;
    BuilderJournal()->AskState(builder, &state);
    BuilderJournal()->AskObjectCount(builder, &count);
    if (builder->GetPathSelection() && builder->GetPathSelection()->GetObjectCount() > 0)
        m_pathSelection->changed(m_pathSelection, UIEvent::Changed);
}

// --- Apply and cancel ---------------------------------------------------------------------------

int TransformPathUI::on_apply() {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    Routing::PreviewSolidManagerModuleRoot* previews = Routing::GetPreviewSolidManagerModuleRoot();
    const bool previewFlag = previews && previews->GetPreviewFlag();
    if (previews)
        previews->SetPreviewFlag(true);
    SetDoneProcessing(true);
    if (const tag_t collision = builder->GetCollisionObject(); collision != NULL_TAG)
        UI_ROUTE_unhighlight_tag(collision);
    // The commit is timed from here, the extension toggle's settling included.
    std::optional<StepTimer> timer(std::in_place, kCommitTiming);
    const bool extension = m_moveWithExtensionSegments->ask_value();
    if (!m_moveWithExtensionSegments->ask_sensitivity())
        m_moveWithExtensionSegments->set_value(false);
    // A commit that fails leaves the dialog up as it was: its preview and the user's choice of
    // extension segments.
    const auto putBack = [&] {
        SetDoneProcessing(false);
        if (previews)
            previews->SetPreviewFlag(previewFlag);
        m_moveWithExtensionSegments->set_value(extension);
    };
    {
        tag_t committed = NULL_TAG;
        int status = 0;
        try {
            status = JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(builder, &committed);
        } catch (...) {
            putBack();
            throw;
        }
        if (status) {
            putBack();
            ERROR_raise(kStem, __LINE__, status, "Commit failed");
        }
    }
    timer.reset();
    if (!m_checkForDuplicates->ask_value())
        return 0;

    TagLists lists;
    lists.count = IsCopy() ? m_numberOfCopies->ask_value() + 1 : 1;
    RaiseIfFailed(ROUTE_alloc_array_of_tag_lists(lists.count, &lists.lists), kStem, __LINE__,
                  "Allocating the result lists");
    auto* journal = BuilderJournal();
    for (int i = 0; i < lists.count; ++i) {
        int count = 0;
        tag_t* objects = nullptr;
        // A result set the builder does not give leaves the search without the objects it is
        // to look through: the host's status, and nothing deleted or marked.
        if (const int status = journal->GetResultSet(builder, i, &count, &objects)) {
            SM_free(objects);
            RaiseIfFailed(status, kStem, __LINE__, "Routing::TransformPathBuilder::GetResultSet");
        }
        if (const int status = ROUTE_alloc_tag_list(count, &lists.lists[i])) {
            SM_free(objects);
            RaiseIfFailed(status, kStem, __LINE__, "Allocating a result list");
        }
        for (int k = 0; k < count; ++k)
            lists.lists[i].tags[k] = objects[k];
        SM_free(objects);
    }
    set_cue(UString("Checking for duplicate segments and control points..."));
    TagLists duplicates, pointSets, segmentSets;
    duplicates.count = lists.count;
    const double tolerance = ROUTE_ask_length_tolerance();
    const int found = ROUTE_find_part_duplicate_sets(NULL_TAG, lists.count, lists.lists, tolerance,
                                                     &duplicates.lists, &pointSets.count, &pointSets.lists,
                                                     &segmentSets.count, &segmentSets.lists);
    if (found == 0)
        return 0;
    // Duplicates among the transformed objects themselves are left alone.
    if (duplicates.lists)
        duplicates.lists[0].count = 0;
    const HeldTagSet held;
    const tag_t deleteSet = held.set;
    // Duplicates the host does not resolve stay, and the apply says so with the host's status.
    RaiseIfFailed(UI_ROUTE_resolve_duplicates(lists.count, lists.lists, duplicates.lists, deleteSet), kStem,
                  __LINE__, "UI_ROUTE_resolve_duplicates");
    if (ROUTE_ask_app_view_merge_dup_rcps(ROUTE_ask_current_app_view())) {
        set_cue(UString("Merging duplicate control points..."));
        MergeDuplicateControlPoints(deleteSet, pointSets.count, pointSets.lists);
    }
    if (OM_sizeof_set(deleteSet) > 0) {
        int count = 0;
        tag_t* members = nullptr;
        OM_flatten_tag_set(deleteSet, &count, &members);
        const int status =
            JAM::GetInterface<Routing::UpdateInterface>("Update")->DeleteObjects(count, members);
        SM_free(members);
        // Duplicates the host does not delete stay, and the apply says so: no "Copy Path" is marked.
        RaiseIfFailed(status, kStem, __LINE__, "Routing::UpdateInterface::DeleteObjects");
    }
    SetUndoMarkAndUpdate("Copy Path");
    return 0;
}

void TransformPathUI::MergeDuplicateControlPoints(tag_t deleteSet, int count, const ROUTE_tag_list_s* sets) {
    for (int i = 0; sets && i < count; ++i) {
        std::vector<tag_t> kept;
        for (int k = 0; k < sets[i].count; ++k)
            if (!OM_is_member_of_tag_set(deleteSet, sets[i].tags[k]))
                kept.push_back(sets[i].tags[k]);
        if (kept.empty())
            continue;
        bool merged = false;
        // Points the host does not merge stay apart, and the apply says so before anything is
        // deleted or marked.
        RaiseIfFailed(
            RouteManagerJournal()->MergeControlPoints(CONTEXT_ask_work_part(), static_cast<int>(kept.size()),
                                                      ROUTE_ask_length_tolerance(), kept.data(), &merged),
            kStem, __LINE__, "Routing::RouteManager::MergeControlPoints");
    }
}

bool TransformPathUI::ConfirmDiscardChanges() {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    const tag_t network = builder ? builder->GetPositioningNetwork() : NULL_TAG;
    if (network == NULL_TAG || !ZKPOS_ask_is_changed(network))
        return true;
    const char* const lines[] = {"You have unapplied changes.", "Do you really want to cancel?",
                                 "(If you choose 'Yes', the unapplied changes will be lost.)"};
    const char* const buttons[] = {"&Yes", "&No", nullptr};
    return mtWarningDialog(kTitle, lines, 3, true, buttons) == UIFW_ACCEPTED;
}

int TransformPathUI::on_cancel() {
    if (Routing::TransformPathBuilder* builder = GetTransformPathBuilder())
        if (const tag_t collision = builder->GetCollisionObject(); collision != NULL_TAG)
            UI_ROUTE_unhighlight_tag(collision);
    if (ConfirmDiscardChanges()) {
        if (CLASH_is_active())
            CLASH_unprocess_violations();
        return 1;
    }
    // "No": the changes are applied instead.
    try {
        const FailureHandler handler(&TransformPathUI::ShowUpdateFailureList);
        on_apply();
    } catch (const std::exception& failure) {
        Error::Exception severe = Error::Severe::Convert(failure);
        severe.SetFileLine(kStem, kCancelLine);
        ERROR_acknowledge(severe);
    }
    return 0;
}

void TransformPathUI::ShowUpdateFailureList() {
    int count = 0;
    UPDATE_failure_s* failures = nullptr;
    UPDATE_ask_failure_list(&count, &failures);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const char* reason = nat110(failures[i].reason ? failures[i].reason : "");
        lines.push_back(std::string(failures[i].name ? failures[i].name : "") + " (" + reason + ")");
    }
    std::vector<const char*> texts;
    for (const std::string& line : lines)
        texts.push_back(line.c_str());
    MT_message_list_dialog("Update failure list", 2, texts.data(), static_cast<int>(texts.size()));
    SM_free(failures);
}

} // namespace Velt::RoutingUI
