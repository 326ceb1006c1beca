/*
 * Drives a dialog that edits the length of one line segment, with two separate implementations
 * chosen by VOXA_REDUCED_BUILD. In the reduced one the dialog holds the line and the flipped state
 * itself, and on_apply runs EditLength under an undo mark. In the other one a builder attached in
 * implement_init holds the line: update forwards picks and length events to it and then reads back
 * its state to place the fields. That variant also steers a preview switch shared with the host,
 * saved at init and restored on cancel. Both share the pick setup and ShowCue.
 */
#include "RoutingUI_EditLineUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "expr/Expression.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "part/Undo.hpp"
#include "routing/EditLineSegmentBuilder.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PortConnections.hpp"
#include "routing/PreviewSolid.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SegmentLengthLock.hpp"
#include "routing/SegmentRoles.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"

#include <cmath>
#include <initializer_list>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kSelectCue = "Select line segment.";
constexpr const char* kDefineCue = "Define new parameters for line segment.";
constexpr const char* kSelectLabel = "Select Line Segment";
// The framework's pick mask of the line pick.
constexpr int kSelectionMask = 4;

// The pick of one line of the work part, titled so.
void ConfigureLinePick(UICOMP_selection* pick, const char* title) {
    SEL_filter_s* filter = pick->ask_filter();
    // Clears every type first, so that lines are the only type left enabled rather than an
    // addition to those already on.
    SEL_disable_all_types(filter);
    const int lineType = EntityType::Line;
    SEL_enable_rm_types(filter, 1, &lineType);
    pick->set_scope(SelectionScope::WorkPart);
    pick->set_mask(kSelectionMask);
    UI::FW::SetStringProperty(pick, "Title", title);
    UI::FW::SetIntegerProperty(pick, "Many", 0);
    UI::FW::SetStringProperty(pick, "LabelString", kSelectLabel);
    UI::FW::SetIntegerProperty(pick, "EntityType", EntityType::Line);
}

} // namespace

#ifdef VOXA_REDUCED_BUILD

namespace {

// The length dimension's flip of the end that stays.
constexpr int kFlipEvent = 3;
// How the lengths on either side of the length tolerance are told apart.
constexpr double kLengthMargin = 1e-10;

// Answers a null tag before the lookup, so the getters below can pass an empty m_line straight in.
const Geom::Line* LineOf(tag_t line) { return line != NULL_TAG ? Geom::Find<Geom::Line>(line) : nullptr; }

// The line an object given or picked stands for: itself, or an occurrence's prototype; null for
// anything but a line.
tag_t LineToEdit(tag_t object) {
    const tag_t line =
        object != NULL_TAG && OCC_is_occurrence(object) ? OCC_ask_prototype_of_occ(object) : object;
    return LineOf(line) ? line : NULL_TAG;
}

} // namespace

// For a line from (0, 0, 0) to (10, 0, 0) the dimension starts at (0, 0, 0) and points along (1,
// 0, 0); once flipped it starts at (10, 0, 0) and points along (-1, 0, 0). This and
// GetLineOrientation must flip together, or the dimension would point away from the line.
Math::Point3 EditLineUI::GetLineOrigin() {
    const Geom::Line* line = LineOf(m_line);
    if (!line)
        return {};
    return m_flipped ? line->EndPoint() : line->StartPoint();
}

Math::Vector3 EditLineUI::GetLineOrientation() {
    double direction[3] = {1.0, 0.0, 0.0};
    // A failed direction query gets the same X axis as a missing line, so the dimension never
    // receives an unset direction.
    if (!LineOf(m_line) || LINE_ask_direction(m_line, direction) != 0)
        return {1.0, 0.0, 0.0};
    const Math::Vector3 along{direction[0], direction[1], direction[2]};
    return m_flipped ? along * -1.0 : along;
}

double EditLineUI::GetLineLength() {
    const Geom::Line* line = LineOf(m_line);
    return line ? Math::Distance(line->StartPoint(), line->EndPoint()) : 0.0;
}

bool EditLineUI::IsLineLocked() { return m_line != NULL_TAG && ROUTE_qtr3_is_length_locked(m_line); }

void EditLineUI::implement_init(void* initObject) {
    auto* object = static_cast<OM::Object*>(initObject);
    // Anything but a line leaves the dialog to pick one.
    SetLine(LineToEdit(object ? object->Tag() : NULL_TAG));
    SetFlipped(s_flipped);
    // The pick exists only when the dialog opens without a line, so m_lineSelection can be null
    // and is tested wherever it is used.
    if (m_line == NULL_TAG)
        SetLineSelection(UICOMP_selectionFactory::Create(false, nullptr, kSelectLabel));
    SetLength(
        UICOMP_linear_dimFactory::Create("Length", GetLineLength(), GetLineOrigin(), GetLineOrientation()));
    SetLockLength(UICOMP_toggleFactory::Create("Lock Length", IsLineLocked()));
    UICOMP* settings[] = {m_length, m_lockLength};
    SetLengthGroup(UICOMP_groupFactory::Create("Settings", 2, settings));
}

// A segment the dialog could not edit as a line is not offered: no pick is taken and then
// dropped.
void EditLineUI::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    // The flag is only ever cleared, so a candidate already turned down elsewhere stays turned
    // down.
    if (!ROUTE_is_segment(candidate) || LineToEdit(candidate) == NULL_TAG)
        *accept = false;
}

void EditLineUI::set_default_configuration() {
    set_title("Edit Line Segment");
    if (m_lineSelection)
        ConfigureLinePick(m_lineSelection, "Line To Edit");
    ShowLine();
    set_cue(m_line != NULL_TAG ? kDefineCue : kSelectCue);
}

void EditLineUI::set_data_from_customer_default() {
    UI::FW::SetLogicalProperty(m_length, "WithScale", false);
}

bool EditLineUI::value_changed(UIFW_double_observer* observer, const double* values, int count, int event) {
    // Other observers, other events and empty input pass unchecked; the tests on values and count
    // also protect the read of values[0] below.
    if (observer != m_length->ask_observer() || (event != UIEvent::Dragged && event != UIEvent::Changed) ||
        !values || count < 1)
        return true;
    // With a tolerance of 0.001, a length of 0.0015 is refused and 0.002 is accepted.
    if (values[0] < 2.0 * ROUTE_ask_length_tolerance()) {
        UIFW::error(m_length, "The length must be greater than 0.");
        return false;
    }
    return true;
}

OM::UpdateResult EditLineUI::update() {
    if (ask_event(m_length) == kFlipEvent) {
        // The other end stays from now on, also in the next dialog.
        SetFlipped(!m_flipped);
        s_flipped = m_flipped;
        // Only the placement changes here: the length is the same from either end.
        m_length->set_origin(GetLineOrigin());
        m_length->set_orientation(GetLineOrientation());
    }
    if (m_lineSelection && ask_event(m_lineSelection) != 0) {
        tag_t picked = NULL_TAG;
        int gesture = UIFW_GESTURE_RESET;
        m_lineSelection->ask_last(&picked, &gesture);
        // Other gestures, including the initial reset value, leave the current line alone.
        if (gesture == UIFW_GESTURE_DESELECT || gesture == UIFW_GESTURE_OBJECT) {
            const bool cleared = gesture == UIFW_GESTURE_DESELECT;
            // LineToEdit can still answer null for a picked object, so the cue below follows
            // m_line and not the gesture.
            SetLine(cleared ? NULL_TAG : LineToEdit(picked));
            ShowLine();
            ShowCue(m_line != NULL_TAG ? kDefineCue : kSelectCue);
        }
    }
    return OM::UpdateResult(1);
}

void EditLineUI::ShowLine() {
    const bool hasLine = m_line != NULL_TAG;
    m_length->create_handle(GetLineOrigin(), GetLineOrientation());
    m_length->set_value(GetLineLength(), UIEvent::Quiet);
    // Reloads the toggle from the model, so a choice not yet applied is dropped whenever the line
    // is shown again.
    m_lockLength->set_value(IsLineLocked());
    for (UICOMP* field : std::initializer_list<UICOMP*>{m_length, m_lockLength})
        field->set_sensitivity(hasLine);
}

bool EditLineUI::okay() { return m_length->ask_value() > ROUTE_ask_length_tolerance() + kLengthMargin; }

int EditLineUI::on_apply() {
    // Without a line there is nothing to edit, and 0 reports success.
    if (m_line == NULL_TAG)
        return 0;
    // Both fields are read before the edit, since ShowLine overwrites them with the state of the
    // model.
    const double length = m_length->ask_value();
    const bool lock = m_lockLength->ask_value();
    // Every step must hold or none: a refusal takes back what the steps before it did.
    // So the temporary fix of the end never outlives a refused edit either.
    const int mark = UNDO_set_mark(UNDO_invisible, nullptr);
    tag_t temporary = NULL_TAG;
    const int status = EditLength(length, lock, &temporary);
    if (status != 0)
        UNDO_undo_to_mark(mark);
    UNDO_delete_mark(mark);
    // Runs after success and refusal alike: if an edit from 30 to 50 is refused and undone, the
    // field goes back to 30.
    ShowLine();
    // Nothing is told as done that was not: the refusal is shown and the dialog stays open.
    return TellIfRefused(this, status) ? 1 : 0;
}

// A length change fixes one end, drives the length through the lock's expression, updates, and
// then removes what was only a means. For an unlocked line of 30 with 50 typed and the lock off,
// the steps are: fix, lock, formula 50, update, delete the fix, update, unlock, update. Each step
// returns at its first nonzero status and leaves the clean-up to the caller's undo mark.
int EditLineUI::EditLength(double length, bool lock, tag_t* temporaryConstraint) {
    const double tolerance = ROUTE_ask_length_tolerance();
    // A difference within tolerance counts as no change, so applying the length as shown does not
    // touch the constraint or the expression.
    const bool changes = std::fabs(GetLineLength() - length) > tolerance;
    const bool lockedBefore = IsLineLocked();
    if (changes) {
        tag_t ends[2] = {NULL_TAG, NULL_TAG};
        tag_t positioner = NULL_TAG;
        if (const int status = ES_ROUTE_ask_segment_end_objs(m_line, ends))
            return status;
        if (const int status =
                POSITIONER_ask_assembly_positioner(PART_ask_part_of_object(m_line), &positioner))
            return status;
        if (const int status = POSITIONER_create_constraint(positioner, Routing::POSITIONER_CONSTRAINT_FIX,
                                                            temporaryConstraint))
            return status;
        const Math::Point3 origin = GetLineOrigin();
        const double helpPoint[3] = {origin.x, origin.y, origin.z};
        // The index has to name the same end as GetLineOrigin, whose position is the help point:
        // the second end when flipped, otherwise the first.
        if (const int status =
                POSITIONER_add_constraint_reference(*temporaryConstraint, ends[m_flipped ? 1 : 0], helpPoint))
            return status;
        tag_t lockExpression = NULL_TAG;
        // Needed even with the toggle off, because the lock supplies the expression that carries
        // the new length; the unlock at the end removes it again.
        if (const int status = JA_ROUTE_LSEG_lock_length(m_line, &lockExpression))
            return status;
        char* text = EXP_format_value(length);
        const int edited = EXP_set_formula(lockExpression, text);
        // Freed before the status is looked at, so an early return does not leak the text.
        SM_free(text);
        if (edited != 0)
            return edited;
    }
    // Serves a request for the lock without a new length. The state is asked afresh, since the
    // length step above may have just locked the line.
    if (lock && !IsLineLocked()) {
        if (const int status = JA_ROUTE_LSEG_lock_length(m_line, nullptr))
            return status;
    }
    // With neither the length nor the lock state changed, the update is skipped and the apply
    // succeeds.
    if (!changes && lock == lockedBefore)
        return 0;
    int mark = 0;
    if (const int status = JA_SESSION_get_newest_visible_undo_mark(&mark))
        return status;
    int updated = 0;
    // Runs while the temporary constraint is still in place, so the fixed end holds its position
    // as the new length takes effect. Deleting the constraint first would leave nothing to say
    // which end moves.
    if (const int status = JA_UPDATE_do_update(mark, &updated))
        return status;
    if (*temporaryConstraint != NULL_TAG) {
        UPDATE_log_entity_to_delete(*temporaryConstraint);
        if (const int status = JA_UPDATE_do_update(mark, &updated))
            return status;
        *temporaryConstraint = NULL_TAG;
    }
    // Comes last because the lock's expression drives the length during the update. It also serves
    // a plain unlock, where the length is unchanged.
    if (!lock) {
        if (const int status = JA_ROUTE_LSEG_unlock_length(m_line))
            return status;
        if (const int status = JA_UPDATE_do_update(mark, &updated))
            return status;
    }
    return 0;
}

#else

namespace {

constexpr const char* kStem = "RoutingUI_EditLineUI";
constexpr int kPreviewOption = 1;
constexpr int kSecondPreviewOption = 2;

// Changes to the line, the length, the control point and the suspend state go to the builder
// through this interface; queries go to the builder directly.
Routing::EditLineSegmentBuilderInterface* Journal() {
    return JAM::GetInterface<Routing::EditLineSegmentBuilderInterface>("Routing.EditLineSegmentBuilder");
}

bool CarriesStock(tag_t segment) {
    int count = 0;
    tag_t* stocks = nullptr;
    // A failed query counts as no stock, so the only effect is that the warning in update is not
    // shown.
    if (ROUTE_ask_segment_all_stocks(segment, &count, &stocks) != 0)
        return false;
    SM_free(stocks);
    return count > 0;
}

bool CanBeEccentric(tag_t segment) {
    return !Routing::IsSegmentPartOfCorner(segment) && !Routing::IsSegmentPartOfPart(segment);
}

} // namespace

Routing::EditLineSegmentBuilder* EditLineUI::GetRoutingBuilder() {
    return dynamic_cast<Routing::EditLineSegmentBuilder*>(GetBuilder());
}

void EditLineUI::implement_init(void* initObject) {
    auto* object = static_cast<OM::Object*>(initObject);
    // An occurrence is exchanged for its object in the work part before the cast, as the builder
    // is created on the work part.
    if (object && OCC_is_occurrence_p(object))
        object = TAG_ask_pointer_of_tag(ROUTE_ask_object_in_work(object->Tag()));
    // The cast gives null for a null object or anything but a line, and the builder is then
    // created without a line for the user to pick one.
    const tag_t line = dynamic_cast<Geom::Line*>(object) ? object->Tag() : NULL_TAG;

    tag_t builderTag = NULL_TAG;
    const int status = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                           ->CreateEditLineSegmentBuilder(CONTEXT_ask_work_part(), line, &builderTag);
    // Every later step reads the builder: going on without one would crash.
    AttachCreatedBuilder<Routing::EditLineSegmentBuilder>(this, status, builderTag, "EditLineSegmentBuilder",
                                                          kStem, __LINE__);
    create_tree(line != NULL_TAG);
    if (const Routing::PreviewSolidManagerModuleRoot* root = Routing::GetPreviewSolidManagerModuleRoot()) {
        // Must be read before FollowPreviewOption overwrites the switch, or on_cancel would
        // restore this dialog's own setting.
        m_previewSolidsBefore = root->GetPreviewFlag();
        m_previewSolidsTaken = true;
    }
    FollowPreviewOption();
}

void EditLineUI::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    const tag_t inWork = ROUTE_ask_object_in_work(candidate);
    // Turns down a candidate with no object in the work part, one that still resolves to an
    // occurrence, one that is no segment, and a segment built in a path. It never sets the flag to
    // true.
    if (inWork == NULL_TAG || OCC_is_occurrence(inWork) || !ROUTE_is_segment(candidate) ||
        ES_ROUTE_is_segment_built_in_path(candidate))
        *accept = false;
}

void EditLineUI::set_default_configuration() {
    set_title("Edit Line Segment");
    m_group0->AddMember(m_lineSelection);
    for (UICOMP* member :
         std::initializer_list<UICOMP*>{m_length, m_reverseDirection, m_lockLength, m_convertEccentricSegment,
                                        m_detachActivePointButton})
        m_lengthGroup->AddMember(member);

    ConfigureLinePick(m_lineSelection, kSelectLabel);
    UI::FW::SetStringProperty(m_group0, "Title", "Line To Edit");

    m_lengthGroup->set_title("Settings");
    m_length->set_title("Length");
    m_lockLength->set_title("Lock Length");
    m_convertEccentricSegment->set_title("Eccentric Branch Segment");
    m_detachActivePointButton->set_title("Detach Active Control Point");
    m_length->SetReverseDirectionButton(m_reverseDirection);

    Routing::EditLineSegmentBuilder* builder = GetRoutingBuilder();
    const bool hasLine = PlaceOnLine();
    const tag_t line = builder ? builder->GetSelectedLine() : NULL_TAG;
    // PlaceOnLine handles only the length, reverse and lock fields, so this toggle needs its own
    // test: a line must be selected, and it must not belong to a corner or a part.
    m_convertEccentricSegment->set_sensitivity(line != NULL_TAG && CanBeEccentric(line));
    set_cue(hasLine ? kDefineCue : kSelectCue);

    auto* preview = dynamic_cast<UICOMP_preview*>(ask_preview_block());
    // The cast fails when there is no preview block or it is of another type; the dialog then goes
    // without these settings.
    if (preview) {
        preview->set_option(kSecondPreviewOption, false);
        preview->set_visibility(true);
    }
    if (UIFW_dl_expression* expression = m_length->ask_expression_observer())
        expression->SetJournalEachExpEdit(true);
    m_detachActivePointButton->set_sensitivity(builder && !builder->IsDetachImpossible());
}

void EditLineUI::set_data_from_customer_default() {
    UI::FW::SetLogicalProperty(m_length, "WithScale", false);
}

void EditLineUI::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    Routing::EditLineSegmentBuilder* builder = GetRoutingBuilder();
    const tag_t line = builder ? builder->GetSelectedLine() : NULL_TAG;
    // Starts from what the segment is now, because update takes a toggle that is on over a segment
    // that is not eccentric as a request to convert.
    if (line != NULL_TAG)
        m_convertEccentricSegment->set_value(ROUTE_IsEccentricLineSegment(line));
}

bool EditLineUI::value_changed(UIFW_double_observer* observer, const double* values, int count, int event) {
    // The first sample is used only for a drag or change of this length field, and only when at
    // least one value was passed.
    if (observer != m_length->ask_observer() || (event != UIEvent::Dragged && event != UIEvent::Changed) ||
        !values || count < 1)
        return true;
    if (values[0] < 2.0 * ROUTE_ask_length_tolerance()) {
        UIFW::error(m_length, "The length must be greater than 0.");
        return false;
    }
    return true;
}

OM::UpdateResult EditLineUI::update() {
    FollowPreviewOption();
    Routing::EditLineSegmentBuilder* builder = GetRoutingBuilder();
    tag_t line = builder ? builder->GetSelectedLine() : NULL_TAG;
    // Uses the line held before any new pick is handled below. The warning appears only when the
    // conversion is asked for, not yet done, and there is stock to lose.
    if (line != NULL_TAG && m_convertEccentricSegment->ask_value() && !ROUTE_IsEccentricLineSegment(line) &&
        CarriesStock(line))
        ask_framework()->DisplayMessage("All stocks will be deleted.");

    const bool lineEvent = ask_event(m_lineSelection) != 0;
    if (lineEvent && builder) {
        tag_t picked = NULL_TAG;
        int gesture = UIFW_GESTURE_RESET;
        m_lineSelection->ask_last(&picked, &gesture);
        if (gesture == UIFW_GESTURE_DESELECT || gesture == UIFW_GESTURE_OBJECT) {
            const bool cleared = gesture == UIFW_GESTURE_DESELECT;
            // A pick the builder refused ends the command with the host's error: the selection
            // would list the new line while the builder still holds the one before, and Apply
            // would edit that one.
            RaiseIfFailed(
                Journal()->SetLineSegment(builder, cleared ? NULL_TAG : ROUTE_ask_object_in_work(picked)),
                kStem, __LINE__, "Set line segment");
            ShowCue(cleared ? kSelectCue : kDefineCue);
        }
        // Follows the hand-over to the builder, since it reads the line and length back from
        // there. Focus moves to the length only if there is a line to measure.
        if (RefreshLengthDimension())
            ask_framework()->set_focus(m_length);
        line = builder->GetSelectedLine();
        if (line != NULL_TAG) {
            // The toggle takes the new line's own state, so a choice made for the previous line
            // does not carry over.
            m_convertEccentricSegment->set_value(ROUTE_IsEccentricLineSegment(line));
            m_convertEccentricSegment->set_sensitivity(true);
            if (!CanBeEccentric(line))
                m_convertEccentricSegment->set_sensitivity(false);
        }
    }
    // A new line or a reversal changes where the dimension belongs, so the dimension and the arrow
    // are given one origin and direction from the builder and stay together.
    if ((lineEvent || ask_event(m_reverseDirection) != 0) && builder) {
        Math::Point3 origin;
        Math::Vector3 direction;
        builder->HasLine(&origin, &direction);
        m_length->set_origin(origin);
        m_length->set_orientation(direction);
        m_reverseDirection->set_origin_and_direction(origin, direction);
    }
    if (ask_event(m_detachActivePointButton) != 0 && builder) {
        // Apply must not go on as if the control point had been let go when it was not.
        RaiseIfFailed(Journal()->DetachActiveControlPoint(builder), kStem, __LINE__,
                      "Detach active control point");
    }
    // Asked again on every update, after the pick and the detach, because either may change the
    // answer.
    m_detachActivePointButton->set_sensitivity(builder && !builder->IsDetachImpossible());
    // Handled after the pick, so the builder already holds the new line when it learns of a length
    // event. Drags are reported separately from all other length events.
    if (const int lengthEvent = ask_event(m_length); lengthEvent != 0 && builder) {
        if (lengthEvent == UIEvent::Dragged)
            Journal()->LengthChangedEvent1(builder);
        else
            Journal()->LengthChangedOtherEvent(builder);
    }
    return OM::UpdateResult(1);
}

bool EditLineUI::PlaceOnLine() {
    Routing::EditLineSegmentBuilder* builder = GetRoutingBuilder();
    Math::Point3 origin;
    Math::Vector3 direction;
    // Without a builder the handle is still created, from the untouched local origin and
    // direction, and the three fields below become insensitive.
    const bool hasLine = builder && builder->HasLine(&origin, &direction);
    m_length->create_handle(origin, direction);
    for (UICOMP* field : std::initializer_list<UICOMP*>{m_length, m_reverseDirection, m_lockLength})
        field->set_sensitivity(hasLine);
    m_reverseDirection->set_origin_and_direction(origin, direction);
    return hasLine;
}

bool EditLineUI::RefreshLengthDimension() {
    const bool hasLine = PlaceOnLine();
    if (Routing::EditLineSegmentBuilder* builder = GetRoutingBuilder()) {
        // The name belongs to this method, which frees it after the observer has used it, or at
        // once if there is no observer.
        char* name = TemporaryNameString(builder->GetLength());
        if (UIFW_dl_expression* expression = m_length->ask_expression_observer())
            expression->SetExpressionByName(name);
        SM_free(name);
    }
    refresh_dialog();
    return hasLine;
}

int EditLineUI::on_apply() {
    // The switch is set before the base class commits and is not put back here; the saved value is
    // read only in on_cancel.
    if (Routing::PreviewSolidManagerModuleRoot* root = Routing::GetPreviewSolidManagerModuleRoot())
        root->SetPreviewFlag(true);
    return UICOMP::on_apply();
}

int EditLineUI::on_cancel() {
    // Restores only a value that init really read; otherwise the member's initial false would
    // overwrite the host's setting.
    if (Routing::PreviewSolidManagerModuleRoot* root = Routing::GetPreviewSolidManagerModuleRoot();
        root && m_previewSolidsTaken)
        root->SetPreviewFlag(m_previewSolidsBefore);
    return UICOMP::on_cancel();
}

void EditLineUI::reactivate() {
    UICOMP::reactivate();
    // Pairs with the SuspendEdit in deactivate; in both, the framework's own step comes first.
    if (Routing::EditLineSegmentBuilder* builder = GetRoutingBuilder())
        Journal()->ResumeEdit(builder);
}

void EditLineUI::deactivate() {
    UICOMP::deactivate();
    if (Routing::EditLineSegmentBuilder* builder = GetRoutingBuilder())
        Journal()->SuspendEdit(builder);
}

void EditLineUI::FollowPreviewOption() {
    const auto* preview = dynamic_cast<const UICOMP_preview*>(ask_preview_block());
    // A missing preview block counts as the option being off. Called from init and from every
    // update, so the switch keeps up with the user's choice.
    if (Routing::PreviewSolidManagerModuleRoot* root = Routing::GetPreviewSolidManagerModuleRoot())
        root->SetPreviewFlag(preview && preview->ask_option(kPreviewOption));
}
#endif

void EditLineUI::ShowCue(const char* cue) {
    set_cue(cue);
    if (!ask_focus())
        mtPromptArea(cue);
}

} // namespace Velt::RoutingUI
