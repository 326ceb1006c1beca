/*
 * Drives the split of a run from the run, the splitting objects and the new name, which okay and
 * apply read back from the builder. The filter admits picks by the run that owns them, update
 * turns a run pick into the run itself and trims the splitting objects, and okay tests what is
 * left. The preselection must be stored before init, because init takes the builder's starting
 * object from it. Apply prepares the new run's attributes before the framework's own apply goes
 * ahead.
 */
#include "RoutingUI_SplitRun.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Attributes.hpp"
#include "geom/EntityTypes.hpp"
#include "part/Assembly.hpp"
#include "prefs/CustomerDefaults.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSearch.hpp"
#include "routing/SplitRunBuilder.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_SplitRun";
constexpr const char* kSplitRunNameDefault = "RTE_SplitRunName";

// Both blocks take objects from anywhere: the filter decides by run.
constexpr int kAnyScope = 8;
// The splitting objects the collector's smart selection takes.
constexpr int kSplitRouteTypes = Routing::RouteTypeComponents | Routing::RouteTypeSegments |
                                 Routing::RouteTypeStock | Routing::RouteTypeControlPoints;
// The name field is twenty characters wide.
constexpr int kRunNameFieldSize = 20;

// The splitting objects that stand alone: the last of them replaces the others.
bool IsSingleSplitObject(int type) {
    switch (type) {
    case EntityType::Line:
    case EntityType::Spline:
    case EntityType::Component:
    case EntityType::Solid:
    case EntityType::Corner:
    case EntityType::Stock:
        return true;
    // Control points come here because they are used in pairs; ReduceSplitObjects treats them
    // separately.
    default:
        return false;
    }
}

// A missing builder or collector reads as an empty list, so callers need to test only for
// emptiness.
std::vector<tag_t> SplitObjectsOf(Routing::SplitRunBuilder* builder) {
    const Routing::RouteObjectCollectorBuilder* collector = builder ? builder->GetSplitObject() : nullptr;
    return collector ? collector->GetObjects() : std::vector<tag_t>{};
}

void SetUpAttributeButton(UIFW_dialog_layout* layout, UICOMP_button* button, const char* icon,
                          const char* tooltip, UICOMP* tree, UICOMP* above) {
    UI::FW::SetStringProperty(button, "Title", "");
    UI::FW::SetStringProperty(button, "Icon", icon);
    UI::FW::SetStringProperty(button, "Tooltip", tooltip);
    // The reset button has no block above it and is attached to the tree alone; the clear button
    // is also attached below the reset button.
    if (above)
        layout->attach(button, UIFW_dialog_layout::Top, above);
    layout->attach(button, UIFW_dialog_layout::Left, tree);
}

} // namespace

Routing::SplitRunBuilder* SplitRun::GetSplitRunBuilder() const {
    return dynamic_cast<Routing::SplitRunBuilder*>(GetBuilder());
}

// Read from the builder on each call, so the filter, okay and apply all work with the run that
// TakeRunPick wrote back.
tag_t SplitRun::CurrentRun() const {
    Routing::SplitRunBuilder* builder = GetSplitRunBuilder();
    SELECT_OBJECT* runObject = builder ? builder->GetRunObject() : nullptr;
    return runObject ? runObject->GetValue() : NULL_TAG;
}

void SplitRun::SetInitializationData(void* data) { SetPreselObjects(static_cast<std::set<tag_t>*>(data)); }

void SplitRun::UpdatedSplitRunName(tag_t run, UString& name) {
    if (run != NULL_TAG) {
        char* identifier = nullptr;
        int type = 0;
        const int status = ROUTE_run_ask_run_id_and_type_of_run(run, &identifier, &type);
        const HostText release(identifier);
        if (status == 0 && identifier)
            name = UString(identifier);
    }
    if (!PMAN_is_known_default(kSplitRunNameDefault))
        return;
    char* suffix = nullptr;
    const int status = PMAN_ask_string(kSplitRunNameDefault, &suffix);
    const HostText release(suffix);
    // Appended without a separator: the identifier "R10" and a default of "-B" propose "R10-B". If
    // no identifier was found and the name came in empty, the suffix alone is proposed.
    if (status == 0 && suffix)
        name += UString(suffix);
}

void SplitRun::implement_init(void*) {
    // Freed on every way out, a refused creation included.
    HostTagArray preselected;
    tag_t start = NULL_TAG;
    if (std::set<tag_t>* objects = GetPreselObjects(); objects && !objects->empty()) {
        CopyTagSetToArray(*objects, &preselected.count, &preselected.items);
        objects->clear();
        // The set is in ascending tag order, so the lowest tag starts the builder: of 40, 12 and
        // 31 it is 12, and the others are not used.
        start = preselected.items[0];
    }
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateSplitRunBuilder(CONTEXT_ask_work_part(), start, &made);
    AttachCreatedBuilder<Routing::SplitRunBuilder>(this, status, made, "SplitRunBuilder", kStem, __LINE__);
    // The blocks have to be there before the proposed name can be put into m_runName below.
    create_tree(GetBuilder() != nullptr);
    UString name;
    UpdatedSplitRunName(start, name);
    m_runName->set_value(name);
    ask_ui_options()->SetLaunchDialogFromOkay(true);
}

void SplitRun::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept || !*accept)
        return;
    *accept = false;
    const bool runBlock = requester == m_runObject;
    // The collector's picks are requested by its inner selection block, so that block is compared
    // and not the collector itself.
    const bool splitBlock = m_splitObject && requester == m_splitObject->GetRoutingObjects();
    if (!runBlock && !splitBlock)
        return;
    const tag_t object = ROUTE_ask_object_in_work(candidate);
    if (object == NULL_TAG)
        return;
    // Null while no run is picked. Objects without a run are refused below, so the splitting block
    // then accepts nothing.
    const tag_t current = CurrentRun();
    tag_t examined = NULL_TAG;
    switch (HostEntityType(object)) {
    case EntityType::Line:
    case EntityType::Spline:
    case EntityType::ControlPoint:
    case EntityType::Corner:
        examined = object;
        break;
    case EntityType::Solid:
    case EntityType::Stock:
        // A solid or stock is judged by the stock found for it; when none is found, the pick is
        // refused.
        examined = ROUTE_ask_object_stock(object);
        break;
    case EntityType::Component:
        // A part by its ports; in the splitting block only by one that the current run owns and
        // does not run from or to.
        for (tag_t port : ExtractedPortsOf(object)) {
            // One suitable port is enough. In the splitting block, a part whose first port is the
            // current run's from-item and whose second is an inner port of that run is accepted at
            // the second; if no port qualifies, the part is refused.
            const tag_t run = port == NULL_TAG ? NULL_TAG : ROUTE_run_return_owning_run(port);
            if (run == NULL_TAG)
                continue;
            if (runBlock || (run == current && !ROUTE_RUN_IsFromToItemOfRun(current, port))) {
                *accept = true;
                return;
            }
        }
        return;
    default:
        return;
    }
    if (examined == NULL_TAG)
        return;
    // With run A current, a segment of run B is accepted by the run block, which may change the
    // run, but refused by the splitting block.
    const tag_t run = ROUTE_run_return_owning_run(examined);
    *accept = run != NULL_TAG && (runBlock || run == current);
}

void SplitRun::set_default_configuration() {
    set_title("Split Run");

    m_group->AddMember(m_runObject);
    UI::FW::SetStringProperty(m_group, "Title", "Run");
    m_selectionGroup->AddMember(m_splitObject);
    UI::FW::SetStringProperty(m_selectionGroup, "Title", "Splitting Object");
    m_runNameGroup->AddMember(m_runName);
    m_runNameGroup->AddMember(m_nameToFrom);
    UI::FW::SetStringProperty(m_runNameGroup, "Title", "Run Name");
    m_runAttrsGroup->AddMember(m_attrsTree);
    m_runAttrsGroup->AddMember(m_resetButton);
    m_runAttrsGroup->AddMember(m_clearButton);
    UI::FW::SetStringProperty(m_runAttrsGroup, "Title", "Run Attributes");
    // Hidden in this dialog; the attributes are offered at apply, through EditUserAttributes.
    m_runAttrsGroup->set_visibility(false);

    SetUpRunSelection(m_runObject, RunSelectionOrder::ScopeFirst, kAnyScope, "Select Run",
                      "Select Routing Object from a Run", "Run");
    m_runObject->set_many(false);

    m_splitObject->SetRouteTypes(kSplitRouteTypes);
    m_splitObject->SetSelectionScope(kAnyScope);
    UI::FW::SetStringProperty(m_splitObject, "Title", "splitObject");
    UI::FW::SetStringProperty(m_splitObject, "Selection Label", "Select Routing Object (0)");
    // Needed for a pair of control points; ReduceSplitObjects cuts down the other combinations
    // after each pick.
    m_splitObject->SetMultipleSelection(true);

    UI::FW::SetStringProperty(m_runName, "Title", "Specify Name");
    m_runName->SetFieldSize(kRunNameFieldSize);
    UI::FW::SetStringProperty(m_nameToFrom, "Title", "Apply to From Section");

    UIFW_dialog_layout* layout = ask_dialog_layout();
    SetUpAttributeButton(layout, m_resetButton, "reset", "Reset values", m_attrsTree, nullptr);
    SetUpAttributeButton(layout, m_clearButton, "deselect_all", "Clear values", m_attrsTree, m_resetButton);
}

void SplitRun::set_data_from_customer_default() {
    UString name;
    UpdatedSplitRunName(CurrentRun(), name);
    m_runName->set_value(name);
}

// The builder's run object first holds whatever was picked, such as a segment. Its owning run is
// looked up and written back, so that CurrentRun gives a run afterwards.
void SplitRun::TakeRunPick() {
    Routing::SplitRunBuilder* builder = GetSplitRunBuilder();
    SELECT_OBJECT* runObject = builder ? builder->GetRunObject() : nullptr;
    const tag_t picked = runObject ? runObject->GetValue() : NULL_TAG;
    const tag_t object = picked == NULL_TAG ? NULL_TAG : ROUTE_ask_object_in_work(picked);
    const tag_t run = RunOfRoutingObject(object);
    // A pick that leads to no run clears the run selection only; the name and the splitting
    // objects stay as they were.
    if (run == NULL_TAG) {
        m_runObject->remove_all();
        return;
    }
    runObject->SetValue(run);
    UString name;
    UpdatedSplitRunName(run, name);
    m_runName->set_value(name);
    // These objects were admitted against the earlier run, and okay does not check their run
    // again, so they must not outlive it.
    m_splitObject->RemoveAll();
}

void SplitRun::ReduceSplitObjects() {
    // The list is a copy, so emptying the collector below does not disturb the tags still to be
    // inserted again. The last entry is treated as the newest pick.
    const std::vector<tag_t> objects = SplitObjectsOf(GetSplitRunBuilder());
    if (objects.empty())
        return;
    const tag_t last = objects.back();
    const int type = HostEntityType(last);
    // A control point that follows another kind of object replaces it: a segment then a control
    // point leaves just the control point.
    if (IsSingleSplitObject(type) ||
        (type == EntityType::ControlPoint && HostEntityType(objects.front()) != EntityType::ControlPoint)) {
        m_splitObject->RemoveAll();
        m_splitObject->Insert(last);
    } else if (type == EntityType::ControlPoint && objects.size() > 2) {
        // Control points A, B and C become B and C. They are inserted in their old order, so the
        // newest stays last for the next reduction.
        const tag_t secondToLast = objects[objects.size() - 2];
        m_splitObject->RemoveAll();
        m_splitObject->Insert(secondToLast);
        m_splitObject->Insert(last);
    }
}

OM::UpdateResult SplitRun::update() {
    // The run comes first because taking it can empty the splitting objects, which the second step
    // reads.
    if (ask_event(m_runObject) != 0)
        TakeRunPick();
    if (ask_event(m_splitObject) != 0)
        ReduceSplitObjects();
    return OM::UpdateResult(1);
}

bool SplitRun::okay() {
    Routing::SplitRunBuilder* builder = GetSplitRunBuilder();
    if (!builder || CurrentRun() == NULL_TAG)
        return false;
    const std::vector<tag_t> objects = SplitObjectsOf(builder);
    if (objects.empty() || builder->GetRunName().empty())
        return false;
    // The last object decides: any other kind is enough by itself, while a control point needs
    // exactly one more control point before it.
    if (HostEntityType(objects.back()) != EntityType::ControlPoint)
        return true;
    return objects.size() == 2 && HostEntityType(objects.front()) == EntityType::ControlPoint;
}

int SplitRun::on_apply() {
    Routing::SplitRunBuilder* builder = GetSplitRunBuilder();
    if (!builder)
        return 1;
    // Tested before the attributes are touched, so a name already in use leaves the holder
    // unchanged.
    if (ROUTE_run_does_run_exist(builder->GetRunName().utf8_str(), NULL_TAG, nullptr)) {
        UIFW_ask_uifw()->Error(UString(kRunIdentifierNotUnique), true);
        return 1;
    }
    // The new run takes the run's user attributes and nothing else; a copy the host refuses
    // would give it others, so the apply stops there.
    const tag_t holder = builder->GetAttributeHolder();
    // The removal must come before the copy, or it would wipe the copied attributes too. A refused
    // removal ends the test at once, so nothing is copied after it.
    if (TellIfRefused(this, Attr::RemoveUserAttributes(holder)) ||
        TellIfRefused(this, Attr::CopyUserAttributes(CurrentRun(), holder, true)))
        return 1;
    if (!EditUserAttributes(this, holder, AttributeRecordAs::InitData))
        return 1;
    // Comes last because it commits the builder, whose attribute holder must be complete by then.
    return UICOMP::on_apply();
}

} // namespace Velt::RoutingUI
