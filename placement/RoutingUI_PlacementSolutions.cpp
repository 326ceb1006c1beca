/*
 * Drives a placement builder through its candidate solutions and mirrors the current one in a
 * small panel of buttons, a label and a rotation field. implement_init must attach the builder
 * before create_tree; the panel then stays hidden until LoadPlacementSolutions hands the builder a
 * part and shows it. From there a button, a click or a new angle reaches update, which steps or
 * turns through the journal, relabels and tells the parent. ApplyConstraintsAndClear ends the
 * cycle and hides the panel, with the builder still attached for the next load. The solution state
 * lives in the builder; the block keeps no index or count.
 */
#include "RoutingUI_PlacementSolutions.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/SMFormat.hpp"
#include "part/Assembly.hpp"
#include "routing/PlacementSolutionsBuilder.hpp"
#include "routing/RouteManager.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/UIFW.hpp"

#include <exception>
#include <memory>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_PlacementSolutions";
constexpr const char* kNoSolutions = "No Solutions";
constexpr const char* kRotationTitle = "Port Rotation";
// The label's look while the block listens for clicks, and its plain look.
constexpr int kFocusedStyle = 2002;
constexpr int kPlainStyle = 0;
// The click selection's settings.
constexpr int kPointSnapMethod = 2;
constexpr unsigned kClickMasks = 4;

// Looked up by name at each call rather than kept. The block's own builder goes along as the first
// argument of the calls made on it.
Routing::PlacementSolutionsBuilderInterface* SolutionsJournal() {
    return JAM::GetInterface<Routing::PlacementSolutionsBuilderInterface>(
        "Routing.PlacementSolutionsBuilder");
}

// While a solution step runs the parent component is the work part; the work part and work
// occurrence it replaced come back on every way out. Restore reports a failed restore; when an
// error is already on its way out the destructor restores without raising another, which the
// unwinding could not carry.
class WorkPartSwitch {
public:
    // The old part and occurrence are read before the switch, since afterwards the host would
    // answer with the new ones. With a null component nothing is read or set, m_switched stays
    // false and Restore does nothing.
    explicit WorkPartSwitch(tag_t component) {
        if (component == NULL_TAG)
            return;
        m_part = CONTEXT_ask_work_part();
        m_occurrence = CONTEXT_ask_work_occ();
        CONTEXT_set_work_occ(component);
        m_switched = true;
    }
    // A copy would carry the same saved part and occurrence and restore them a second time,
    // perhaps after the work part has moved on.
    WorkPartSwitch(const WorkPartSwitch&) = delete;
    WorkPartSwitch& operator=(const WorkPartSwitch&) = delete;
    ~WorkPartSwitch() {
        try {
            Restore();
        } catch (...) {
        }
    }
    // Both halves are tried even when the first raises: the work occurrence left on the parent
    // component would be the worse half-restore. The first error is the one reported.
    void Restore() {
        if (!m_switched)
            return;
        // Cleared before the restores run, so the destructor does not try again after an explicit
        // Restore, even one that raised.
        m_switched = false;
        std::exception_ptr failed;
        const auto attempt = [&failed](auto&& restore) {
            try {
                restore();
            } catch (...) {
                if (!failed)
                    failed = std::current_exception();
            }
        };
        attempt([this] { CONTEXT_set_work_part(m_part); });
        attempt([this] { CONTEXT_set_work_occ(m_occurrence); });
        if (failed)
            std::rethrow_exception(failed);
    }

private:
    bool m_switched = false;
    tag_t m_part = NULL_TAG;
    tag_t m_occurrence = NULL_TAG;
};

} // namespace

// Null both when no builder is attached and when the attached one is of another type, so the
// methods that call the builder directly test the result first.
Routing::PlacementSolutionsBuilder* PlacementSolutions::GetSolutionsBuilder() const {
    return dynamic_cast<Routing::PlacementSolutionsBuilder*>(GetBuilder());
}

// The builder is made for the work part that is current at this moment; SetParentComponent later
// stores a tag and makes no new builder.
void PlacementSolutions::implement_init(void*) {
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreatePlacementSolutionsBuilder(CONTEXT_ask_work_part(), &made);
    // Every operation of the block works on this builder: none means "Create ... failed".
    AttachCreatedBuilder<Routing::PlacementSolutionsBuilder>(this, status, made, "PlacementSolutionsBuilder",
                                                             kStem, __LINE__);
    create_tree(false);
}

// Sets the panel up hidden, because there are no solutions to show until LoadPlacementSolutions
// runs. The child blocks are used without a test, so create_tree must have made them.
void PlacementSolutions::set_default_configuration() {
    m_mainGroup->set_visibility(false);
    for (UICOMP* member : {static_cast<UICOMP*>(m_solNumber), static_cast<UICOMP*>(m_firstSolution),
                           static_cast<UICOMP*>(m_prevSolution), static_cast<UICOMP*>(m_nextSolution),
                           static_cast<UICOMP*>(m_rotGroup)})
        m_mainGroup->AddMember(member);
    UI::FW::SetStringProperty(m_mainGroup, "Title", "Placement Solutions");

    // update treats an event from this selection like the next button.
    m_hiddenSelection->set_scope(SelectionScope::Anywhere);
    m_hiddenSelection->SetCreateDumbSnapPoints(false);
    m_hiddenSelection->SetDisplayTemporaryPoint(false);
    m_hiddenSelection->allow_point_snaping(true, kPointSnapMethod);
    m_hiddenSelection->set_snap_mask(kClickMasks);
    m_hiddenSelection->set_toggle_mask(kClickMasks);
    // Nothing may ever be selected: the block only hears the click.
    SEL_disable_all_types(m_hiddenSelection->ask_filter());
    m_hiddenSelection->set_many(false);

    const std::pair<UICOMP_button*, const char*> buttons[] = {{m_prevSolution, "vcr_play_backwards"},
                                                              {m_nextSolution, "vcr_play"},
                                                              {m_firstSolution, "vcr_previous"}};
    for (const auto& [button, icon] : buttons) {
        UI::FW::SetStringProperty(button, "Title", "");
        button->set_icon(icon);
    }
    // The buttons form one row below the label: first, previous, next from left to right, with
    // previous centred and the other two tied to its sides.
    UIFW_dialog_layout* layout = ask_dialog_layout();
    for (UICOMP* button : {static_cast<UICOMP*>(m_firstSolution), static_cast<UICOMP*>(m_prevSolution),
                           static_cast<UICOMP*>(m_nextSolution)})
        layout->attach(button, UIFW_dialog_layout::Top, m_solNumber);
    layout->attach(m_firstSolution, UIFW_dialog_layout::Right, m_prevSolution);
    layout->attach(m_prevSolution, UIFW_dialog_layout::Left, m_firstSolution);
    layout->attach(m_prevSolution, UIFW_dialog_layout::Right, m_nextSolution);
    layout->center(m_prevSolution);
    layout->attach(m_nextSolution, UIFW_dialog_layout::Left, m_prevSolution);

    UI::FW::SetStringProperty(m_solNumber, "Title", kNoSolutions);
    UI::FW::SetStringProperty(m_rotGroup, "Title", kRotationTitle);
    UI::FW::SetStringProperty(m_portRotation, "Title", kRotationTitle);
    m_rotGroup->AddMember(m_portRotation);
    m_rotGroup->set_group_expanded_state(false);
}

int PlacementSolutions::ask_num_dialog_items() { return 1; }

// Fills exactly one slot, which must agree with the count from ask_num_dialog_items.
void PlacementSolutions::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_mainGroup});
}

bool PlacementSolutions::can_focus() { return true; }

// The journal loads first, because ShowSolutionNumber reads the index and the count from the
// builder. The rotation field goes back to 0, since an angle entered for an earlier placement does
// not apply to this one.
void PlacementSolutions::LoadPlacementSolutions(const tag_t& object, const Math::Point3& point,
                                                const tag_t& instance) {
    SolutionsJournal()->LoadPlacementSolutions(GetSolutionsBuilder(), object, point, instance);
    m_mainGroup->set_visibility(true);
    ShowSolutionNumber();
    m_portRotation->set_value(0.0, UIEvent::Quiet);
}

// Either pointer may be null when the caller wants just one answer. The builder writes to locals
// that start as false, so without a builder both answers are false.
void PlacementSolutions::CanLockEngageRotation(bool* engagementLockable, bool* rotationLockable) const {
    bool engagement = false, rotation = false;
    if (const Routing::PlacementSolutionsBuilder* builder = GetSolutionsBuilder())
        builder->CanLockEngageRotation(&engagement, &rotation);
    if (engagementLockable)
        *engagementLockable = engagement;
    if (rotationLockable)
        *rotationLockable = rotation;
}

// The label is set directly here: the builder stays attached, so ShowSolutionNumber would print a
// count instead of the no-solutions text.
void PlacementSolutions::ApplyConstraintsAndClear(bool lockEngagement, bool lockRotation, bool fixPart) {
    SolutionsJournal()->ApplyConstraints(GetSolutionsBuilder(), lockEngagement, lockRotation, fixPart);
    UI::FW::SetStringProperty(m_solNumber, "Title", kNoSolutions);
    m_mainGroup->set_visibility(false);
}

tag_t PlacementSolutions::GetUsedPort() {
    const Routing::PlacementSolutionsBuilder* builder = GetSolutionsBuilder();
    return builder ? builder->GetUsedPort() : NULL_TAG;
}

void PlacementSolutions::IsPlacedObjectGrounded(bool* grounded) const {
    bool answer = false;
    if (const Routing::PlacementSolutionsBuilder* builder = GetSolutionsBuilder())
        builder->IsPlacedObjectGrounded(&answer);
    if (grounded)
        *grounded = answer;
}

void PlacementSolutions::SetParentComponent(tag_t component) { SetParentComponentTag(component); }

OM::UpdateResult PlacementSolutions::update() {
    WorkPartSwitch workPart(GetParentComponentTag());
    Routing::PlacementSolutionsBuilder* builder = GetSolutionsBuilder();
    Routing::PlacementSolutionsBuilderInterface* journal = SolutionsJournal();
    // A step puts the field back to 0, and so does a rotation that RotatePort refuses with a
    // nonzero status, so the field does not keep an angle the port did not take. An accepted
    // angle, say 90, stays. An event from any other source leaves the field alone and just
    // relabels.
    bool resetRotation = true;
    if (ask_event(m_prevSolution)) {
        journal->PreviousSolution(builder);
    } else if (ask_event(m_nextSolution) || ask_event(m_hiddenSelection)) {
        journal->NextSolution(builder);
    } else if (ask_event(m_firstSolution)) {
        journal->FirstSolution(builder);
    } else if (ask_event(m_portRotation)) {
        if (journal->RotatePort(builder, m_portRotation->ask_value()) != 0)
            UIFW_ask_uifw()->Warning(UString("Unable to rotate port."), false);
        else
            resetRotation = false;
    } else {
        resetRotation = false;
    }
    if (resetRotation)
        m_portRotation->set_value(0.0, UIEvent::Quiet);
    ShowSolutionNumber();
    // Restored before the parent is told, so the parent reacts with the original work part in
    // place. A restore error raised here reaches the caller, whereas the destructor would swallow
    // it.
    workPart.Restore();
    // The owner hears of the change: what it offers with the placement follows the solution.
    if (ask_parent())
        changed(this, 2);
    return OM::UpdateResult(1);
}

// On a gain the label gets style 2002 and the click selection takes the focus. The loss this
// causes arrives as a nested call with gained false, meets m_handingFocus and returns, so the
// style stays. A later real loss finds the flag false, sets style 0 and notifies the click
// selection.
void PlacementSolutions::implement_focus(bool gained) {
    UIFW_uifw* framework = ask_framework();
    if (gained) {
        m_solNumber->ForceSetVisualStyle(kFocusedStyle, true);
        // The framework takes the focus from the block to give it to the click selection: the
        // block still listens, so that loss is not one.
        m_handingFocus = true;
        // Resets the flag after a raised error as well; if it stayed true, later real losses would
        // be ignored and the label would keep its listening look.
        struct Handed {
            bool& flag;
            ~Handed() { flag = false; }
        } handed{m_handingFocus};
        framework->set_focus(m_hiddenSelection);
    } else {
        if (m_handingFocus)
            return;
        m_solNumber->ForceSetVisualStyle(kPlainStyle, true);
    }
    m_hiddenSelection->focus_notify(m_hiddenSelection, gained);
}

void PlacementSolutions::ShowSolutionNumber() {
    const Routing::PlacementSolutionsBuilder* builder = GetSolutionsBuilder();
    if (!builder) {
        UI::FW::SetStringProperty(m_solNumber, "Title", kNoSolutions);
        return;
    }
    // The builder counts from 0 and the user from 1: index 0 with 4 solutions reads "Solution 1 of
    // 4". The unique_ptr hands the formatted text back through SM_free.
    const std::unique_ptr<char, void (*)(void*)> text(SM_sprintf(nat110("Solution %d of %d"),
                                                                 builder->GetCurrentSolutionIndex() + 1,
                                                                 builder->GetNumberOfSolutions()),
                                                      &SM_free);
    UI::FW::SetStringProperty(m_solNumber, "Title", UString(text.get()));
}

} // namespace Velt::RoutingUI
