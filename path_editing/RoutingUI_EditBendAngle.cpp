/*
 * Runs a dialog that changes the angle of a routing bend corner through an EditBendAngleBuilder.
 * Initialization makes the builder and may preselect a corner; after that, update routes each
 * changed block to the builder through its journal interface. A corner pick goes to
 * ProcessCornerSelection, which sets the corner on the builder and then has UpdateAngleHandle read
 * the geometry back into the angle dimension. The builder holds the working state and the blocks
 * mirror it, so a refused change has to be undone in the block as well. Applying commits the
 * builder.
 */
#include "RoutingUI_EditBendAngle.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "journal/Builder.hpp"
#include "part/Assembly.hpp"
#include "routing/Corners.hpp"
#include "routing/EditBendAngleBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RouteManager.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/Widget.hpp"

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_EditBendAngle";
constexpr const char* kTitle = "Edit Bend Angle";

// The texts of the dialog's blocks.
enum Text { MoveAttachedGeometry, SwapAnchorSegment, BendAngle, Options, SelectCornerRcp };
// Indexed by Text, so both lists must keep the same order: SelectCornerRcp is 4 and picks the
// fifth string, "Select Corner RCP".
constexpr const char* kTexts[] = {"Move Attached Geometry", "Swap Anchor Segment", "Bend Angle", "Options",
                                  "Select Corner RCP"};

constexpr const char* kApproximated = "Unable to determine where moving side segment intersects with "
                                      "translation axis. Using approximation. Actual angle may not match "
                                      "UI reported angle.";
constexpr const char* kConstrained =
    "The bend angle cannot be changed given the current system of constraints.";
constexpr const char* kDragBegun = "Unable to add geometry after a drag has begun!";

constexpr const char* kIcon = "rt_path_corner";
// Handle length as a share of the free segment's length: a segment of 30 gives a handle of 10.
constexpr double kHandleShare = 0.3333333333333333;
// How the framework redraws the dimension's handle after the geometry under it changed.
constexpr int kDynamicFeedback = 3;

Routing::EditBendAngleBuilderInterface* EditBendAngleJournal() {
    return JAM::GetInterface<Routing::EditBendAngleBuilderInterface>("Routing.EditBendAngleBuilder");
}

// The object an occurrence shows; any other object is itself.
tag_t Resolved(tag_t object) { return OCC_is_occurrence(object) ? OCC_ask_prototype_of_occ(object) : object; }

// A failed type query counts as "not a control point", so callers need not check the status
// themselves.
bool IsControlPoint(tag_t object) {
    int type = 0;
    return RM_ask_entity_type(object, &type) == 0 && type == EntityType::ControlPoint;
}

} // namespace

// Null when the dialog holds no builder or one of another type.
Routing::EditBendAngleBuilder* EditBendAngle::GetEditBendAngleBuilder() {
    return dynamic_cast<Routing::EditBendAngleBuilder*>(GetBuilder());
}

void EditBendAngle::implement_init(void* initObject) {
    auto* object = static_cast<OM::Object*>(initObject);
    // The start object is taken only if its tag leads back to the same pointer; otherwise the tag
    // stays null and the builder is created without one. An occurrence is replaced by its
    // prototype first.
    tag_t start = NULL_TAG;
    if (object && TAG_ask_pointer_of_tag(object->Tag()) == object)
        start = Resolved(object->Tag());

    tag_t made = NULL_TAG;
    const int status =
        RouteManagerJournal()->CreateEditBendAngleBuilder(CONTEXT_ask_work_part(), start, &made);
    // Every step of the dialog drives this builder: without one it would drive nothing.
    Routing::EditBendAngleBuilder* builder = AttachCreatedBuilder<Routing::EditBendAngleBuilder>(
        this, status, made, "EditBendAngleBuilder", kStem, __LINE__);
    create_tree(false);

    // The factory gets whatever start object there is, but only a control point that is a bend
    // corner is preselected. Inserting it in the selector does not set it on the builder, so
    // ProcessCornerSelection is called directly.
    if (start != NULL_TAG && IsControlPoint(start) && ROUTE_is_rcp_bend_corner(start)) {
        const auto* point = dynamic_cast<const ROUTE_position*>(OM::ObjectOfTag(start));
        const Math::Point3 at = point ? point->GetPosition() : Math::Point3{};
        m_cornerSelector->insert_full_data(start, &at);
        ProcessCornerSelection();
    }
    // update sends this option only when the toggle changes, so its starting value has to be
    // handed over here for builder and block to agree.
    TellIfRefused(this, EditBendAngleJournal()->SetMoveAttachedGeometry(builder, m_moveOption->ask_value()));
}

void EditBendAngle::set_default_configuration() {
    set_title(kTitle);
    m_cornerSelector->set_label_string(kTexts[SelectCornerRcp]);
    m_cornerSelector->set_with_group(true);
    m_cornerSelector->set_cue(kTexts[SelectCornerRcp]);
    m_cornerSelector->set_many(false);
    m_cornerSelector->set_icon(kIcon);
    m_cornerSelector->AllowClassSelection(false);
    const int pointTypes[] = {EntityType::ControlPoint};
    // Everything is disabled first so that control points are the one entity type left enabled; in
    // the reverse order the disabling would wipe out that choice.
    SEL_disable_all_types(m_cornerSelector->ask_filter());
    SEL_enable_rm_types(m_cornerSelector->ask_filter(), 1, pointTypes);

    m_optionsGroup->set_title(kTexts[Options]);
    m_optionsGroup->AddMember(m_bendAngle);
    m_optionsGroup->AddMember(m_swapButton);
    m_optionsGroup->AddMember(m_moveOption);
    m_bendAngle->set_title(kTexts[BendAngle]);
    m_swapButton->set_title(kTexts[SwapAnchorSegment]);
    m_moveOption->set_title(kTexts[MoveAttachedGeometry]);
    // Insensitive until a corner is chosen; the one init preselected is chosen already (a pick the
    // builder refuses does not stay).
    m_optionsGroup->set_sensitivity(m_cornerSelector->ask_count() == 1);
}

// Narrows the selector's type filter to control points that at least one ConstrainedBendCorner
// references. A candidate already refused stays refused. If the type query fails, the reference
// count alone decides.
void EditBendAngle::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    if (!accept || !*accept)
        return;
    const tag_t object = Resolved(candidate);
    int type = 0;
    if (RM_ask_entity_type(object, &type) == 0 && type != EntityType::ControlPoint) {
        *accept = false;
        return;
    }
    *accept = OM_count_referencing_top_objects(object, Routing::ConstrainedBendCorner::ClassId()) > 0;
}

void EditBendAngle::ProcessCornerSelection() {
    Routing::EditBendAngleBuilder* builder = GetEditBendAngleBuilder();
    const std::vector<tag_t> picked = m_cornerSelector->ask_selected();
    // The old corner is cleared before the count is checked, so an emptied selection also leaves
    // the builder without a corner. A refusal here is reported but does not stop the new pick from
    // being tried.
    TellIfRefused(this, EditBendAngleJournal()->ClearCorner(builder));
    if (picked.size() != 1) {
        m_optionsGroup->set_sensitivity(false);
        return;
    }
    // A corner the builder refuses is not chosen: the pick goes, so that OK stays unavailable.
    if (TellIfRefused(this, EditBendAngleJournal()->SetCorner(builder, picked.front()))) {
        m_cornerSelector->remove(picked.front());
        m_optionsGroup->set_sensitivity(false);
        return;
    }
    m_optionsGroup->set_sensitivity(true);
    UpdateAngleHandle();
}

void EditBendAngle::HideHandle() { m_bendAngle->set_handle_visibility(false); }

// Reads origin, the two directions and the angle from the builder and puts them into the
// dimension. Called after a corner is set and after an anchor swap, since both can change which
// segment is free. If the geometry cannot be had, the handle is hidden and the old value stays.
void EditBendAngle::UpdateAngleHandle() {
    Routing::EditBendAngleBuilder* builder = GetEditBendAngleBuilder();
    const tag_t free = builder ? builder->GetFreeSegment() : NULL_TAG;
    Math::Point3 p;
    Math::Vector3 u;
    Math::Vector3 v;
    double angle = 0.0;
    if (TellIfRefused(this, EditBendAngleJournal()->AskAngleGeometry(builder, &p, &u, &v, &angle))) {
        HideHandle();
        return;
    }
    // Without a free segment the handle has no length to take: the angle is still the corner's.
    if (free != NULL_TAG) {
        const double length = Routing::GetSegmentLength(free) * kHandleShare;
        // The handle is created once and moved afterwards. The two calls take the same values in a
        // different order, so arguments cannot be copied from one to the other.
        if (!m_bendAngle->ask_has_handle())
            m_bendAngle->create_handle(length, u, v, p, true);
        else
            m_bendAngle->update_handle(u, p, v, length);
    }
    m_bendAngle->set_value(angle, UIEvent::Quiet);
    m_bendAngle->set_handle_visibility(free != NULL_TAG);
}

void EditBendAngle::RefreshAngle() {
    if (UIFW_git* git = m_bendAngle->ask_git())
        git->refresh(kDynamicFeedback);
}

OM::UpdateResult EditBendAngle::update() {
    Routing::EditBendAngleBuilder* builder = GetEditBendAngleBuilder();
    // The framework may report several blocks in one update: each is handled, in this order.
    if (ask_event(m_cornerSelector))
        ProcessCornerSelection();
    if (ask_event(m_bendAngle)) {
        // Outside a drag the field is then reset to the builder's current angle, so when the
        // requested angle was only approximated or was refused, the user sees the angle the
        // builder holds and not the one typed.
        const int status = EditBendAngleJournal()->SetAngle(builder, m_bendAngle->ask_value());
        if (status == ROUTE_ERR_BEND_ANGLE_APPROXIMATED)
            ask_framework()->Warning(UString(kApproximated), false);
        else if (status == ROUTE_ERR_BEND_ANGLE_CONSTRAINED)
            ask_framework()->Warning(UString(kConstrained), true);
        // While the user still drags the handle the dimension follows the cursor.
        UIFW_git* interaction = ask_git();
        if (!(interaction && interaction->ask_drag_state()))
            m_bendAngle->set_value(builder->GetCurrentAngle(), UIEvent::Quiet);
    }
    if (ask_event(m_swapButton)) {
        if (!TellIfRefused(this, EditBendAngleJournal()->SwapAnchorSegment(builder)))
            UpdateAngleHandle();
        // Redrawn even when the swap was refused; only the reading back of the geometry depends on
        // success.
        RefreshAngle();
    }
    if (ask_event(m_moveOption)) {
        if (EditBendAngleJournal()->SetMoveAttachedGeometry(builder, m_moveOption->ask_value()) != 0) {
            // The builder did not take the new setting, so the toggle is flipped back to match it:
            // a refused switch to on shows off again.
            m_moveOption->set_value(!m_moveOption->ask_value());
            ask_framework()->Warning(UString(kDragBegun), false);
        }
        RefreshAngle();
    }
    return OM::UpdateResult{1};
}

// Counting picks is enough because ProcessCornerSelection removes a corner the builder refuses.
bool EditBendAngle::okay() { return m_cornerSelector->ask_count() > 0; }

int EditBendAngle::on_apply() {
    CommitBuilder(GetEditBendAngleBuilder(), kStem, __LINE__);
    return 0;
}

// Must equal the number of items ask_dialog_items fills in. The angle, swap and move blocks are
// not counted, being members of the options group.
int EditBendAngle::ask_num_dialog_items() { return 2; }

void EditBendAngle::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_cornerSelector, m_optionsGroup});
}

} // namespace Velt::RoutingUI
