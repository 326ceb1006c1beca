/*
 * Lays overstock on routing components as a whole, on whole faces, or on parts of faces bounded by
 * one or two trim planes. implement_init attaches the builder, builds the block tree and then
 * either prepares the edited overstock or takes the preselection; type_changed, the filter and
 * update keep the visible blocks, the picks and the stock settings in step. The type, trim method
 * and parts are read from the builder, while the planes are read from their blocks and handed over
 * on each preview or count. An edited overstock stays blanked from PrepareEdit until
 * implement_destroy.
 */
#include "RoutingUI_FittingOverstock.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "geom/EntityTypes.hpp"
#include "part/Assembly.hpp"
#include "routing/FittingOverstockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockData.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_FittingOverstock";
// The lines the host's errors name for this dialog: a failed builder creation, and an apply
// that would lay self-intersecting overstock.
constexpr int kCreateBuilderLine = 172;
constexpr int kApplyErrorLine = 741;
constexpr int kInterpartMode = 1;
constexpr int kScopeAndUpdate = 1;
// The host's plane setting that an edited overstock's trim planes get.
constexpr int kEditedPlaneSetting = 22;

constexpr const char* kTitle = "Overstock on Fittings";
constexpr const char* kPartNotQualified = "Part not qualified for overstock application.";
constexpr const char* kSomeNotQualified =
    "Some of the selected parts are not qualified for overstock application.";
constexpr const char* kOnlyDefaultOverstock =
    "Overstock will be applied only to those parts which have default overstock specified in the part table.";
constexpr const char* kCannotApply =
    "Cannot apply overstock.\n The overstock faces might be self-intersecting or "
    "the thickness\n might be greater than the curvature of one or more faces.";

// The edited overstock: the init object when it is a fitting overstock.
tag_t EditedOverstock(void* initObject) {
    // The init object must be an OM::Object, as the cast from void is unchecked. Null, or an
    // object of another class, gives NULL_TAG.
    auto* object = static_cast<OM::Object*>(initObject);
    return dynamic_cast<Routing::FittingOverstock*>(object) ? object->Tag() : NULL_TAG;
}

// A failed query gives 0 instead of an error, so callers simply compare the result with the type
// they want.
int EntityTypeOf(tag_t object) {
    int type = 0;
    return RM_ask_entity_type(object, &type) == 0 ? type : 0;
}

bool IsQualified(tag_t part) {
    return Routing::FittingOverstockUtils::IsPartQualifiedForOverstockApplication(part);
}

// Whether the component's instance belongs to the work part.
bool IsComponentInWorkPart(tag_t component) {
    // The instance belongs to the part that directly holds the component. A component nested in a
    // subassembly therefore fails the test while the top assembly is the work part.
    const tag_t instance = OCC_ask_instance_of_part_occ(component);
    return instance != NULL_TAG && PART_ask_part_of_object(instance) == CONTEXT_ask_work_part();
}

bool HasOverstockOrStock(tag_t component) {
    return Routing::FittingOverstockUtils::AskComponentFittingOverstock(component) != NULL_TAG ||
           ROUTE_stock_component_ask_stock(component) != NULL_TAG;
}

bool IsFreeComponentOfWorkPart(tag_t component) {
    return IsComponentInWorkPart(component) && !HasOverstockOrStock(component);
}

void Show(UICOMP* block, bool shown) { block->set_visibility(shown); }

} // namespace

Routing::FittingOverstockBuilder* FittingOverstock::GetRoutingBuilder() {
    return dynamic_cast<Routing::FittingOverstockBuilder*>(GetBuilder());
}

bool FittingOverstock::IsEditMode() { return ask_ui_options()->IsEditMode(); }

// --- Start ----------------------------------------------------------------------------------

void FittingOverstock::implement_init(void* initObject) {
    // Outside edit mode the init object is ignored and the builder is created with a null tag,
    // that is, for new overstock.
    const bool editing = IsEditMode();
    const tag_t edited = editing ? EditedOverstock(initObject) : NULL_TAG;
    tag_t builderTag = NULL_TAG;
    const int status = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                           ->CreateFittingOverstockBuilder(CONTEXT_ask_work_part(), edited, &builderTag);
    auto* builder = AttachCreatedBuilder<Routing::FittingOverstockBuilder>(
        this, status, builderTag, "FittingOverstockBuilder", kStem, kCreateBuilderLine);
    // The edit flag is taken from the overstock the builder really holds, not from the dialog's
    // mode. The builder has to be attached before this point.
    create_tree(builder->GetEditedOverstock() != NULL_TAG);

    UIFW_state_mgr* states = GetStateMgr();
    states->AddState("faceTrimOption", m_faceTrimMethod, kTrimPlaneState, "Trim Plane");
    states->AddState("faceTrimOption", m_faceTrimMethod, kBetweenPlanesState, "Between Planes");
    // One trim plane needs no second one, so the second plane block is tied to the Trim Plane
    // state. AskTrimPlanes and okay ignore that plane in the same case.
    states->AddRule(m_secondPlane, kTrimPlaneState, 1);

    if (editing)
        PrepareEdit();
    else
        TakePreselection();
}

void FittingOverstock::TakePreselection() {
    auto* preselected = static_cast<std::set<tag_t>*>(GetPreselObjects());
    if (!preselected)
        return;
    int count = 0;
    tag_t* tags = nullptr;
    CopyTagSetToArray(*preselected, &count, &tags);
    preselected->clear();
    // Takes over the copied array, so it is released with SM_free even if listing the parts
    // throws. The preselected set stays with its owner and is merely emptied.
    const std::unique_ptr<tag_t, void (*)(void*)> owned(tags, &SM_free);
    SetPreselectedParts(count, tags);
}

void FittingOverstock::SetInitializationData(void* data) { SetPreselObjects(data); }

void FittingOverstock::SetPreselectedParts(int count, const tag_t* tags) {
    if (count < 1 || !tags)
        return;
    // The first object decides for the whole set. If it is a component, the qualified objects are
    // listed and the dialog opens on Entire Part; otherwise nothing is listed and it opens on
    // Entire Face.
    const bool components = EntityTypeOf(tags[0]) == EntityType::Component;
    if (components) {
        bool refused = false;
        for (int i = 0; i < count; ++i) {
            if (IsQualified(tags[i]))
                m_routingParts->insert(tags[i]);
            else
                refused = true;
        }
        // Reported once after the loop, however many were refused: of three components with two
        // unqualified, one is listed and one message appears.
        if (refused)
            UIFW::error(this, ROUTE_ERR_PART_NOT_QUALIFIED, kSomeNotQualified, true);
        // As after a pick: "Default Overstock" counts the parts' defaults among these.
        PassPartsToOverstockSettings();
    }
    // The types block may be absent or of another kind, in which case the type is left as it is.
    if (auto* types = dynamic_cast<UICOMP_enum*>(ask_types_block()))
        types->set_value(components ? EntirePart : EntireFace);
}

void FittingOverstock::PrepareEdit() {
    Routing::FittingOverstockBuilder* builder = GetRoutingBuilder();
    const tag_t edited = builder->GetEditedOverstock();
    if (edited == NULL_TAG)
        return;
    // implement_destroy reverses this, so the two calls must stay paired on the same condition, an
    // edited overstock in the builder.
    Routing::FittingOverstockUtils::BlankFittingOverstock(edited, true);
    // The part the edited overstock lies on is listed from the start; the stock block hears it as
    // it would a pick.
    PassPartsToOverstockSettings();
    const auto* overstock = dynamic_cast<Routing::FittingOverstock*>(TAG_ask_pointer_of_tag(edited));
    // The stored partial-face data is loaded only for that type; the other two types have no use
    // for it.
    if (builder->GetType() == PartialFace && overstock)
        JAM::GetInterface<Routing::FittingOverstockBuilderInterface>("Routing.FittingOverstockBuilder")
            ->LoadPartialFaceData(builder, overstock->PartialFaceData());
}

// Tests the builder first, because there may be none of the expected type when the dialog goes
// away.
void FittingOverstock::implement_destroy() {
    // Nothing else shows the edited overstock again when the dialog ends without laying it anew.
    Routing::FittingOverstockBuilder* builder = GetRoutingBuilder();
    if (builder && builder->GetEditedOverstock() != NULL_TAG)
        Routing::FittingOverstockUtils::BlankFittingOverstock(builder->GetEditedOverstock(), false);
}

// --- Set-up ---------------------------------------------------------------------------------

void FittingOverstock::set_default_configuration() {
    set_title(kTitle);

    m_selectPartGroup->AddMember(m_routingParts);
    UI::FW::SetStringProperty(m_selectPartGroup, "Title", "Routing Parts");
    m_selectFacesGroup->AddMember(m_faces);
    UI::FW::SetStringProperty(m_selectFacesGroup, "Title", "Faces");
    // The list type is spelled out because an enum block and plane blocks have no common type the
    // compiler could deduce.
    for (UICOMP* member : std::initializer_list<UICOMP*>{m_faceTrimMethod, m_firstPlane, m_secondPlane})
        m_trimOptionsGroup->AddMember(member);
    UI::FW::SetStringProperty(m_trimOptionsGroup, "Title", "Trim Options");

    SEL_filter_s* parts = m_routingParts->ask_filter();
    // Clearing comes before enabling; the other way round it would wipe out the one subtype that
    // is wanted.
    SEL_disable_all_types(parts);
    const int partSubtype = EntitySubtype::PartComponent;
    SEL_enable_rm_subtypes(parts, EntityType::Component, 1, &partSubtype);
    m_routingParts->set_cue("Select routing part to apply overstock");
    // The scope lets picks come from anywhere in the assembly; implement_filter then narrows them
    // to free components of the work part. The faces below work the same way.
    m_routingParts->set_scope(SelectionScope::Anywhere);
    m_routingParts->set_secondary_visibility(true);
    UI::FW::SetIntegerProperty(m_routingParts, "Many", 1);
    UI::FW::SetStringProperty(m_routingParts, "Icon", "rt_select_routing_component");
    UI::FW::SetStringProperty(m_routingParts, "Label", "Select Routing Part");
    UI::FW::SetStringProperty(m_routingParts, "ToolTip", "Routing Part");

    // A fresh filter admits everything: only once it is cleared does the triple narrow the pick
    // to faces of solid bodies.
    SEL_filter_s* faces = m_faces->ask_filter();
    SEL_disable_all_types(faces);
    const SEL_filter_triple_s solidFaces{EntityType::Solid, EntitySubtype::Face, EntityDetail::SolidFace};
    SEL_enable_filter_triples(faces, 1, &solidFaces);
    m_faces->set_cue("Select face of routing part to apply overstock");
    m_faces->set_scope(SelectionScope::Anywhere);
    m_faces->set_secondary_visibility(true);
    UI::FW::SetStringProperty(m_faces, "Label", "Select Face");
    UI::FW::SetStringProperty(m_faces, "Icon", "rt_select_face_component");
    UI::FW::SetStringProperty(m_faces, "ToolTip", "Face");
    UI::FW::SetIntegerProperty(m_faces, "Many", 1);

    m_overstockSettings->SetRequireStockSelection(true);
    // Default Stock is not among the hidden methods, since type_changed switches its sensitivity
    // with the type.
    for (int hidden : {PathStockPreference::StartObject, PathStockPreference::Circular,
                       PathStockPreference::Rectangular, PathStockPreference::FlatOval})
        m_overstockSettings->HideAssignStockMethod(hidden);
    m_overstockSettings->ValidateSensitivity();
    m_overstockSettings->SetSpecifyItemMode(kOverstockItemMode);

    UI::FW::SetStringProperty(m_faceTrimMethod, "Title", "Method");
    m_faceTrimMethod->set_options(std::vector<UString>{"Trim Plane", "Between Planes"});
    // Labels and icons are matched by position, so both lists need the same order and length. The
    // order must also fit the trim method values that the builder is compared with.
    m_faceTrimMethod->set_option_icons(std::vector<UString>{"datumplane", "planes_parallel"});

    for (UICOMP_plane* plane : {m_firstPlane, m_secondPlane}) {
        UI::FW::SetStringProperty(plane, "Title", "Specify Plane");
        plane->SetShowFlipButton(true);
        plane->SetScopeAndUpdateOption(kScopeAndUpdate);
        plane->SetInterpartSelection(kInterpartMode);
    }

    // A dialog without a preview block, or with one of another kind, skips these options.
    if (auto* preview = dynamic_cast<UICOMP_preview*>(ask_preview_block())) {
        preview->set_visibility(true);
        preview->set_option(3, true);
        preview->set_option(1, true);
        preview->set_option(2, true);
    }
}

void FittingOverstock::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    Routing::FittingOverstockBuilder* builder = GetRoutingBuilder();
    // The plane setting concerns just an edited partial-face overstock, and its second plane only
    // when the trim method is Between Planes. New overstock keeps the blocks' own setting.
    if (!IsEditMode() || builder->GetType() != PartialFace)
        return;
    m_firstPlane->SetPlaneSetting(kEditedPlaneSetting, true);
    if (builder->GetTrimMethod() == BetweenPlanes)
        m_secondPlane->SetPlaneSetting(kEditedPlaneSetting, true);
}

void FittingOverstock::ask_types(UICOMP_type_s* types) {
    // The entries are placed by the type values themselves, so the caller's array must have room
    // for all three.
    if (!types)
        return;
    types[EntirePart] = {"Entire Part", "select_body"};
    types[EntireFace] = {"Entire Face", "select_face"};
    types[PartialFace] = {"Partial Face", "select_partial_face"};
}

// Shows the blocks that fit the type. Partial Face with Trim Plane, for example, shows the faces,
// the trim options and the first plane, but hides the part group and the second plane.
void FittingOverstock::type_changed(int type) {
    const bool partial = type == PartialFace;
    Show(m_selectPartGroup, type == EntirePart);
    Show(m_selectFacesGroup, type != EntirePart);
    Show(m_trimOptionsGroup, partial);
    Show(m_firstPlane, partial);
    Show(m_secondPlane, partial && GetRoutingBuilder()->GetTrimMethod() == BetweenPlanes);
    // "Default Overstock" comes from the part table: whole parts only.
    m_overstockSettings->SetAssignStockMethodSensitivity(PathStockPreference::DefaultStock,
                                                         type == EntirePart);
    // The method just made insensitive may still be the selected one. Without this switch,
    // changing from Entire Part to a face type would leave Default Overstock in force with no way
    // to apply it to faces.
    if (type != EntirePart &&
        m_overstockSettings->GetRoutingBuilder()->GetAssignMethod() == PathStockPreference::DefaultStock) {
        m_overstockSettings->SelectAssignStockMethod(PathStockPreference::SpecifiedStock, UIEvent::Changed);
        m_overstockSettings->ValidateSensitivity();
    }
    // The focus goes to the selection block that the type has just made visible.
    if (UIFW_uifw* framework = ask_framework())
        framework->set_focus(type == EntirePart ? static_cast<UICOMP*>(m_routingParts) : m_faces);
    preview();
}

// --- Picks ----------------------------------------------------------------------------------

void FittingOverstock::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    // A candidate refused earlier stays refused; this filter can only narrow the choice.
    // Requesters other than the parts and faces blocks keep their verdict too.
    if (!accept || !*accept)
        return;
    // Qualification is not tested here but in update, where an unqualified pick is answered with a
    // message instead of being silently unselectable.
    if (requester == m_routingParts) {
        *accept = IsFreeComponentOfWorkPart(candidate);
        return;
    }
    if (requester != m_faces)
        return;
    // A face of existing overstock is accepted only if it is a base face of the overstock being
    // edited. Outside edit mode the list stays empty, so such faces are all refused. Any other
    // face must be an occurrence whose component passes the same test as a whole part.
    if (Routing::FittingOverstockUtils::AskFittingOverstockFromBody(candidate) != NULL_TAG) {
        const tag_t edited = GetRoutingBuilder()->GetEditedOverstock();
        std::vector<tag_t> baseFaces;
        if (IsEditMode() && edited != NULL_TAG)
            Routing::FittingOverstockUtils::AskFittingOstockBaseFaces(edited, baseFaces);
        *accept = std::find(baseFaces.begin(), baseFaces.end(), candidate) != baseFaces.end();
        return;
    }
    *accept = OCC_is_occurrence(candidate) && IsFreeComponentOfWorkPart(OCC_ask_part_occurrence(candidate));
}

// Has to run after each change of the part list, as the preselection, the start of an edit and
// update do. Otherwise the settings would count defaults for an outdated set of parts, and okay
// and on_apply rely on that count.
void FittingOverstock::PassPartsToOverstockSettings() {
    const std::vector<tag_t> parts = GetRoutingBuilder()->GetRoutingParts();
    // The vector is kept in a local variable so that the pointer stays valid during the call. An
    // empty list is passed as count 0 with a null pointer.
    JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder")
        ->SetSourceParts(m_overstockSettings->GetRoutingBuilder(), static_cast<int>(parts.size()),
                         parts.empty() ? nullptr : parts.data());
    m_overstockSettings->UpdateBlockTitle();
}

OM::UpdateResult FittingOverstock::update() {
    if (ask_event(m_routingParts)) {
        tag_t object = NULL_TAG;
        int gesture = UIFW_GESTURE_RESET;
        // The last gesture tells a single pick from a pick of several objects. Other gestures need
        // no check, but the list is still passed on below.
        m_routingParts->ask_last(&object, &gesture);
        if (gesture == UIFW_GESTURE_OBJECT && object != NULL_TAG && !IsQualified(object)) {
            UIFW::error(this, ROUTE_ERR_PART_NOT_QUALIFIED, kPartNotQualified, true);
            m_routingParts->remove(object);
        } else if (gesture == UIFW_GESTURE_SEVERAL) {
            std::vector<tag_t> picked;
            m_routingParts->ask_last_selected(&picked, nullptr);
            bool refused = false;
            // Loops over a copy of the last picks, so removing a part from the block does not
            // disturb the iteration. As with the preselection, one message covers all refusals.
            for (tag_t part : picked) {
                if (!IsQualified(part)) {
                    m_routingParts->remove(part);
                    refused = true;
                }
            }
            if (refused)
                UIFW::error(this, ROUTE_ERR_PART_NOT_QUALIFIED, kSomeNotQualified, true);
        }
        // Comes after the removals, so the settings do not receive a part that was just refused.
        PassPartsToOverstockSettings();
    }
    // Runs for every event, not just part picks, because faces, planes and stock settings change
    // the result as well.
    preview();
    return OM::UpdateResult(1);
}

// --- Preview, OK and Apply ------------------------------------------------------------------

void FittingOverstock::AskTrimPlanes(tag_t* first, tag_t* second) {
    *first = NULL_TAG;
    *second = NULL_TAG;
    // Both outputs remain null for the whole-part and whole-face types. For partial faces, a null
    // tag means that the plane is incomplete or not in use.
    Routing::FittingOverstockBuilder* builder = GetRoutingBuilder();
    if (builder->GetType() != PartialFace)
        return;
    if (m_firstPlane->okay())
        *first = m_firstPlane->GetPlaneTag();
    // A second plane left from an earlier Between Planes choice is not passed on once the method
    // is Trim Plane.
    if (builder->GetTrimMethod() == BetweenPlanes && m_secondPlane->okay())
        *second = m_secondPlane->GetPlaneTag();
}

void FittingOverstock::preview_body(int* count, tag_t** bodies) {
    *count = 0;
    *bodies = nullptr;
    Routing::FittingOverstockBuilder* builder = GetRoutingBuilder();
    if (!builder)
        return;
    tag_t first = NULL_TAG, second = NULL_TAG;
    AskTrimPlanes(&first, &second);
    UString message;
    builder->CreatePreviewBodies(first, second, count, bodies, &message);
    // The message is independent of the count: it is shown even if some bodies could be made.
    if (!message.str().empty())
        UIFW::error(this, message);
    // With nothing new to show, bodies from the previous preview would otherwise remain on
    // display.
    if (*count < 1)
        delete_preview();
}

// Decides whether the input is complete. The checks run from the cheap ones to the count, which
// needs the planes, and a missing builder or missing settings means no.
bool FittingOverstock::okay() {
    Routing::FittingOverstockBuilder* builder = GetRoutingBuilder();
    Routing::PathStockBuilder* settings = builder ? builder->GetOverstockSettings() : nullptr;
    if (!settings)
        return false;
    const int type = builder->GetType();
    // With default overstock the stock comes from the part table, so no chosen stock is required
    // and one part with a default is enough. With three parts of which one has a default, this
    // returns true and on_apply then announces that only such parts are treated.
    if (type == EntirePart && settings->GetAssignMethod() == PathStockPreference::DefaultStock)
        return settings->GetNumPartsWithDefaultStock() != 0;
    if (type == PartialFace) {
        // Stricter than AskTrimPlanes, which passes an incomplete plane on as null: here a missing
        // plane that the trim method needs blocks OK.
        const bool firstComplete = m_firstPlane->okay() && m_firstPlane->GetPlaneTag() != NULL_TAG;
        const bool secondComplete = m_secondPlane->okay() && m_secondPlane->GetPlaneTag() != NULL_TAG;
        if (!firstComplete || (builder->GetTrimMethod() == BetweenPlanes && !secondComplete))
            return false;
    }
    tag_t first = NULL_TAG, second = NULL_TAG;
    AskTrimPlanes(&first, &second);
    // Complete fields are not enough; the builder must also find at least one place to apply
    // overstock with these planes.
    if (builder->AskApplicationCount(first, second) <= 0)
        return false;
    return !settings->GetChosenStockCharacteristics().empty();
}

int FittingOverstock::on_apply() {
    Routing::FittingOverstockBuilder* builder = GetRoutingBuilder();
    Routing::PathStockBuilder* settings = builder ? builder->GetOverstockSettings() : nullptr;
    UIFW_uifw* framework = ask_framework();
    // Shown when the counts differ, so some parts will get nothing: three parts with two defaults
    // bring the message, three with three do not. It informs only, and the apply goes on.
    if (settings && framework && builder->GetType() == EntirePart &&
        settings->GetAssignMethod() == PathStockPreference::DefaultStock &&
        static_cast<int>(builder->GetRoutingParts().size()) != settings->GetNumPartsWithDefaultStock())
        framework->DisplayMessage(kOnlyDefaultOverstock, true);
    int applied = 0;
    // Handles just the self-intersection error, by showing the explanation and returning true. For
    // any other code it returns false and leaves the failure untouched for the caller to throw on.
    const auto refuse = [](Error::Exception& failure) {
        if (failure.Code() != ROUTE_ERR_OVERSTOCK_SELF_INTERSECTING)
            return false;
        failure.SetFileLine(kStem, kApplyErrorLine);
        const char* lines[] = {nat110(kCannotApply)};
        mtErrorDialog(nat110(kTitle), lines, 1, true, nullptr);
        return true;
    };
    try {
        applied = UICOMP::on_apply();
    } catch (Error::Exception& failure) {
        // A plain throw passes the original exception on, with its own file and line.
        if (!refuse(failure))
            throw;
        return 1;
    } catch (const std::exception& failure) {
        // Other standard exceptions are converted so that their code can be compared. If the code
        // is a different one, the converted exception is thrown, not the original.
        Error::Exception converted = Error::Severe::Convert(failure);
        if (!refuse(converted))
            throw converted;
        // Like the return in the handler above, reports that nothing was applied, in line with the
        // nonzero result of a refused base apply.
        return 1;
    }
    // A refusal of the base apply is no success: the dialog stays with nothing laid.
    return applied == 0 ? 0 : 1;
}

// Must equal the number of blocks listed in ask_dialog_items. The part and face selections, the
// trim method and the planes are not counted, as they are members of their groups.
int FittingOverstock::ask_num_dialog_items() { return 4; }

void FittingOverstock::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_selectPartGroup, m_selectFacesGroup, m_overstockSettings, m_trimOptionsGroup});
}

} // namespace Velt::RoutingUI
