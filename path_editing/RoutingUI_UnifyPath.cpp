/*
 * Runs the dialog that collects routing objects and unifies their characteristics path by path.
 * Creating the dialog attaches a builder, and the containers the steps share are made once its
 * blocks exist. A change in the collector swaps segments for their stock carriers, classifies the
 * collection and refreshes the characteristics list. The process button then cuts the collection
 * into paths and puts them back into the collector one at a time, so the builder works on the path
 * on show. Apply commits that path. When a plug-in was found at the start, stepping and list are
 * skipped, and Apply calls the plug-in before it commits the builder.
 */
#include "RoutingUI_UnifyPath.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Env.hpp"
#include "base/ErrorText.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "routing/Plugins.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockData.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/UIFW.hpp"

#include <set>
#include <string>

namespace Velt::RoutingUI {

namespace {

// The lines the host's errors and notes name for this dialog.
constexpr int kCreateBuilderLine = 287;
constexpr int kPluginFailedLine = 1093;

// The host's constants, passed as they stand: the collector's route types and scope, the
// reference pick's entity type, subtype and scope, the environment the plug-in runs in.
constexpr int kCollectorRouteTypes = 78;
constexpr int kCollectorScope = 1;
constexpr int kReferenceType = 63;
constexpr int kReferenceSubtype = 71;
constexpr int kPluginEnvironment = 2;

constexpr const char* kStartUnifying = "Start Unifying";
// Title of the process button while a run still has paths to show; kStartUnifying returns once the
// last one is on show.
constexpr const char* kUnify = "Unify";
constexpr const char* kNoChange = "No change in values for object";
constexpr const char* kNoPart = "No part exists for specified values";
// Second line of the question when no further path follows; kProceed takes its place while one
// does.
constexpr const char* kAccept = "Accept the changes?";
constexpr const char* kProceed = "Proceed to next path?";
constexpr const char* kSomeNotChanged =
    "Some of the selected objects are not changed\nbecause no part exists for "
    "specified values or\nno change in values for objects.";
// What the user is told when the collected reducers cut no path out of the collection.
constexpr const char* kNoPaths = "The collected objects make no path to unify.";
constexpr const char* kOnlyHighlighted = "Only the highlited objects will be unified";
constexpr const char* kContinue = "Do you want to continue?";
// Filled with the error code and then its decoded text, so the arguments must keep that order.
constexpr const char* kPluginFailed = "Call to UNIFY_PATH plug-in failed with error code %d.\n    %s\n";
// What the user is told when the plug-in the dialog was started for cannot be called.
constexpr const char* kPluginGone = "The UNIFY_PATH plug-in is no longer available: nothing was unified.";
constexpr const char* kPluginRefused = "The UNIFY_PATH plug-in failed: nothing was unified.";

// While a plug-in runs outside the host's environment, the environment it needs; the one read
// before comes back on every way out, an exception of any kind included.
class PluginEnvironment {
public:
    // A plug-in that already runs in the host's environment needs no switch, so nothing is read
    // here and nothing is set back later.
    explicit PluginEnvironment(bool inEnvironment) : m_switch(!inEnvironment) {
        if (!m_switch)
            return;
        m_before = RTENV_ask_env();
        if (m_before != kPluginEnvironment)
            RTENV_set_env(kPluginEnvironment);
    }
    // A copy would set the old environment back a second time, possibly in the middle of another
    // call, so copying is ruled out.
    PluginEnvironment(const PluginEnvironment&) = delete;
    PluginEnvironment& operator=(const PluginEnvironment&) = delete;
    ~PluginEnvironment() {
        if (m_switch)
            RTENV_set_env(m_before);
    }

private:
    bool m_switch;
    // Holds a value read from the host only when m_switch is true; the destructor checks that flag
    // before using it.
    int m_before = 0;
};

} // namespace

// Gives null when no builder is attached or when it is of another class, so callers that cannot go
// on without one use RoutingBuilder instead.
Routing::UnifyPathBuilder* UnifyPath::GetRoutingBuilder() {
    return dynamic_cast<Routing::UnifyPathBuilder*>(GetBuilder());
}

// Raises where GetRoutingBuilder would give null. The line is the caller's own, so the error
// points at the place that needed the builder.
Routing::UnifyPathBuilder* UnifyPath::RoutingBuilder(int line) {
    Routing::UnifyPathBuilder* builder = GetRoutingBuilder();
    if (!builder)
        ERROR_raise(kStem, line, Geom::BadObjectCode, "%s failed", "UnifyPathBuilder");
    return builder;
}

Routing::RouteObjectCollectorBuilder* UnifyPath::CollectorBuilder(int line) {
    Routing::RouteObjectCollectorBuilder* collector = RoutingBuilder(line)->GetRouteObjectCollector();
    if (!collector)
        ERROR_raise(kStem, line, Geom::BadObjectCode, "%s failed",
                    "Routing::UnifyPathBuilder::GetRouteObjectCollector");
    return collector;
}

// Without a builder the answer is false, which selects the ordinary stepping mode.
bool UnifyPath::InPluginMode() {
    Routing::UnifyPathBuilder* builder = GetRoutingBuilder();
    return builder && builder->GetUsePlugin();
}

// --- Start and layout -------------------------------------------------------------------------

void UnifyPath::implement_init(void* initObject) {
    HostTagArray objects;
    // The caller's set is copied and then emptied, so its tags now travel only in the local array
    // handed to the builder's creation.
    if (auto* preselected = static_cast<std::set<tag_t>*>(initObject)) {
        CopyTagSetToArray(*preselected, &objects.count, &objects.items);
        preselected->clear();
    }
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateUnifyPathBuilder(CONTEXT_ask_work_part(), objects.count,
                                                                     objects.items, &made);
    Routing::UnifyPathBuilder* builder = AttachCreatedBuilder<Routing::UnifyPathBuilder>(
        this, status, made, "UnifyPathBuilder", kStem, kCreateBuilderLine);
    bool inEnvironment = false;
    // Only whether the plug-in resolves matters here; the environment flag is asked for again when
    // Apply calls it. The mode is kept in the builder, where layout, collector changes and Apply
    // read it through InPluginMode.
    if (ROUTE_resolve_plugin(kPluginName, &inEnvironment) != nullptr)
        builder->SetUsePlugin(true);
    // A set that was passed but is empty still counts as an init object here, because the pointer
    // is tested and not the contents.
    create_tree(initObject != nullptr);
    SetIsPathProcessed(false);
}

// Can only narrow an earlier decision: a candidate already refused stays refused. Objects that are
// not solids, or whose type cannot be read, keep the acceptance they came with. A solid passes
// only as a stock body, and only while the work part is not in component mode.
void UnifyPath::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    if (!accept || !*accept)
        return;
    int type = 0;
    if (RM_ask_entity_type(candidate, &type) != 0 || type != EntityType::Solid)
        return;
    *accept = ROUTE_is_body_stock(candidate) && !ROUTE_stock_in_component_mode(CONTEXT_ask_work_part());
}

void UnifyPath::set_default_configuration() {
    set_title(kTitle);
    m_selectionGroup->AddMember(m_routeObjectCollector);
    m_charxGroup->AddMember(m_charxList);
    m_charxGroup->AddMember(m_referenceObject);
    m_processGroup->AddMember(m_processButton);

    m_routeObjectCollector->SetRouteTypes(kCollectorRouteTypes);
    m_routeObjectCollector->SetSelectionScope(kCollectorScope);

    SEL_filter_s* filter = m_referenceObject->ask_filter();
    // Everything is switched off first so that the one subtype enabled next is the whole choice;
    // in the opposite order it would be switched off again.
    SEL_disable_all_types(filter);
    const int subtypes[] = {kReferenceSubtype};
    SEL_enable_rm_subtypes(filter, kReferenceType, 1, subtypes);
    m_referenceObject->set_scope(kReferenceScope);

    UI::FW::SetStringProperty(m_selectionGroup, "Title", "Routing Objects");
    UI::FW::SetStringProperty(m_routeObjectCollector, "Title", "Routing Stock or Component");
    UI::FW::SetStringProperty(m_routeObjectCollector, "Selection Label", "Select Routing Object");
    UI::FW::SetStringProperty(m_routeObjectCollector, "Selection Tooltip", "Routing Stock or Component");
    UI::FW::SetLogicalProperty(m_routeObjectCollector, "Group", false);
    UI::FW::SetStringProperty(m_charxGroup, "Title", "Unify Characteristics");
    UI::FW::SetStringProperty(m_referenceObject, "Label", "Select Reference Object");
    UI::FW::SetStringProperty(m_referenceObject, "ToolTip", "Routing Object");
    UI::FW::SetIntegerProperty(m_referenceObject, "StepStatus", UIFW_STEP_STATUS_OPTIONAL);
    m_referenceObject->SetShowCount(false);
    UI::FW::SetStringProperty(m_processGroup, "Title", "Process Paths");
    UI::FW::SetStringProperty(m_processButton, "Title", kStartUnifying);
    // Stays insensitive until OnCollectorChanged finds enough objects to form a path.
    m_processButton->set_sensitivity(false);

    const bool plugin = InPluginMode();
    if (auto* preview = dynamic_cast<UICOMP_preview*>(ask_preview_block())) {
        preview->set_visibility(!plugin);
        preview->set_option(1, false);
        preview->set_option(2, true);
        preview->set_group_expanded_state(false);
    }
    // With a plug-in, OnCollectorChanged returns before it refreshes the characteristics, so their
    // group would have nothing current to show.
    if (plugin)
        m_charxGroup->set_visibility(false);
}

void UnifyPath::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    ROUTE_EASYTL_app* list = CreateCharxList();
    SetTreeApp(list);
    // The containers have to exist before a collector change is handled, since OnCollectorChanged
    // reads the reducers and RefreshFromBuilder fills the name map.
    InitializeWorkData();
    // Objects preselected at the start are already in the collector, so they are announced as a
    // change to get the same treatment as objects the user picks.
    if (CollectorBuilder(__LINE__)->GetObjectCount() > 0)
        changed(m_routeObjectCollector, 2);
}

void UnifyPath::SetTreeApp(ROUTE_EASYTL_app* app) { SetTreeAppAttribute(app); }

void UnifyPath::InitializeWorkData() {
    // A second set-up replaces the containers of the first.
    implement_destroy();
    // The dialog owns these containers through plain pointers; implement_destroy deletes them. The
    // reference object's characteristics are not created here and stay null after the reset above.
    SetCharxNameToTypeMap(new UnifyPathData::NameToTypeMap());
    SetSelObjValues(new UnifyPathData::ValueSet());
    SetWorkPartValues(new UnifyPathData::ValueSet());
    SetPartTableValues(new UnifyPathData::ValueSet());
    SetProcessedPaths(new UnifyPathData::PathList());
    SetMemberObjects(new std::set<tag_t>());
    SetReducerVector(new std::vector<tag_t>());
    ResetNodeCounter();
    m_processGroup->set_visibility(false);
}

// Sets each pointer to null after deleting it, so a repeated call, such as the one that opens
// InitializeWorkData, finds nothing left to delete. The reference characteristics are released
// first, while their holder still exists.
void UnifyPath::implement_destroy() {
    ReleaseReferenceCharx();
    delete GetReferenceObjectCharx();
    SetReferenceObjectCharx(nullptr);
    delete GetCharxNameToTypeMap();
    SetCharxNameToTypeMap(nullptr);
    delete GetSelObjValues();
    SetSelObjValues(nullptr);
    delete GetWorkPartValues();
    SetWorkPartValues(nullptr);
    delete GetPartTableValues();
    SetPartTableValues(nullptr);
    delete GetProcessedPaths();
    SetProcessedPaths(nullptr);
    delete GetMemberObjects();
    SetMemberObjects(nullptr);
    delete GetReducerVector();
    SetReducerVector(nullptr);
}

// --- Changes ---------------------------------------------------------------------------------

OM::UpdateResult UnifyPath::update() {
    if (ask_event(m_referenceObject) != 0) {
        TakeReferenceObject();
        return OM::UpdateResult(1);
    }
    if (ask_event(m_routeObjectCollector) != 0) {
        OnCollectorChanged();
        return OM::UpdateResult(1);
    }
    if (ask_event(m_processButton) != 0) {
        OnProcessButton();
        return OM::UpdateResult(1);
    }
    return OM::UpdateResult(0);
}

void UnifyPath::ReplaceSegmentsByStockCarriers() {
    // A copy of the collection, because the loop inserts into and removes from the collector while
    // it walks the tags.
    const std::vector<tag_t> collected = CollectorBuilder(__LINE__)->GetObjects();
    for (tag_t object : collected) {
        if (!ROUTE_is_segment(object))
            continue;
        HostTagArray stocks;
        RaiseIfFailed(ROUTE_ask_segment_all_stocks(object, &stocks.count, &stocks.items), kStem, __LINE__,
                      "ROUTE_ask_segment_all_stocks");
        for (tag_t stock : stocks) {
            // Such a stock is represented by its slave component instead of its bodies; when it
            // has none, nothing is inserted for it.
            if (ROUTE_stock_is_SAC(stock)) {
                if (const tag_t slave = Routing::GetSlaveComponent(stock); slave != NULL_TAG)
                    m_routeObjectCollector->Insert(slave);
                continue;
            }
            HostTagArray bodies;
            RaiseIfFailed(ROUTE_stock_ask_bodies(stock, &bodies.count, &bodies.items), kStem, __LINE__,
                          "ROUTE_stock_ask_bodies");
            for (tag_t body : bodies)
                m_routeObjectCollector->Insert(body);
        }
        // Removed after its carriers are in, so a query that raises leaves this segment collected.
        // A segment without stocks is removed too, with nothing in its place.
        m_routeObjectCollector->Remove(object);
    }
}

void UnifyPath::OnCollectorChanged() {
    // Comes before the classification so that stock bodies and components are classified, not the
    // segments they replace.
    ReplaceSegmentsByStockCarriers();
    ClassifyCollectedObjects();
    if (InPluginMode())
        return;
    RefreshFromBuilder();
    const std::size_t reducers = GetReducerVector()->size();
    // One reducer alone makes no path: it needs a member object beside it, while two reducers
    // suffice by themselves. No reducers and five members give false, one reducer and one member
    // give true.
    const bool paths = reducers >= 2 || (reducers == 1 && !GetMemberObjects()->empty());
    m_processGroup->set_visibility(paths);
    m_processButton->set_sensitivity(paths);
}

void UnifyPath::RefreshFromBuilder() {
    UnifyPathData::NameToTypeMap* names = GetCharxNameToTypeMap();
    // Emptied before the builder fills it, so names from the previous collection or path do not
    // linger in the list.
    names->clear();
    RoutingBuilder(__LINE__)->GetCharxNameToTypeMap(names);
    RefreshCharxList();
    LoadCharxValueSets();
}

// --- Path stepping ---------------------------------------------------------------------------

void UnifyPath::OnProcessButton() {
    // A finished run's state stands until the button is pressed again (after a new collection
    // made it sensitive): that press starts a new run over what is collected now.
    if (GetIsPathProcessed() && GetProcessingIndex() >= GetNumPaths())
        SetPathProcessing(false);
    // The flag means that a run exists, not that a path is done: it is set when stepping starts
    // and stays set after the last path is shown.
    if (!GetIsPathProcessed()) {
        BuildPathList();
        // Nothing to step through: the collection stays as the user made it.
        if (GetProcessedPaths()->empty()) {
            // Pressing again over the same collection would end the same way, so the button waits
            // for the next collector change.
            m_processButton->set_sensitivity(false);
            const char* lines[] = {nat110(kNoPaths)};
            mtErrorDialog(kTitle, lines, 1, true, nullptr);
            return;
        }
        SetPathProcessing(true);
    }
    // The index counts the paths shown so far, so the path on show is index - 1. With three paths,
    // the first press shows path 0 and leaves 1; the second confirms path 0, shows path 1 and
    // leaves 2; the third confirms path 1, shows path 2 and leaves 3, which ends the run. Path 2
    // is then left to Apply.
    const int index = GetProcessingIndex();
    if (index == 0) {
        UI::FW::SetStringProperty(m_processButton, "Title", kUnify);
        m_routeObjectCollector->set_sensitivity(false);
        m_charxList->set_sensitivity(true);
        ProcessNextPath();
    } else if (index >= 1 && index < GetNumPaths() && ConfirmPathChanges() == 0) {
        ProcessNextPath();
    } else {
        // The current path was not confirmed, so it stays on show with the index unchanged and the
        // next press asks about it again.
        return;
    }
    // The press that showed the last path (the first one too, for a run of one path) ends the
    // run: the collector is free again.
    if (GetProcessingIndex() >= GetNumPaths()) {
        UI::FW::SetStringProperty(m_processButton, "Title", kStartUnifying);
        m_routeObjectCollector->set_sensitivity(true);
        m_processButton->set_sensitivity(false);
    }
}

void UnifyPath::ProcessNextPath() {
    {
        // The highlight is taken off before the collector is emptied, because afterwards the tags
        // of the path on show could no longer be read from it.
        const std::vector<tag_t> shown = CollectorBuilder(__LINE__)->GetObjects();
        UI_ROUTE_unhighlight_tags(static_cast<int>(shown.size()), shown.data());
    }
    m_routeObjectCollector->RemoveAll();
    const int index = GetProcessingIndex();
    // Checked after the emptying, so a call without a run or past its end leaves the collector
    // empty.
    if (!GetIsPathProcessed() || index >= GetNumPaths())
        return;
    const UnifyPathData::Path& path = GetProcessedPaths()->at(static_cast<std::size_t>(index));
    for (tag_t object : path)
        m_routeObjectCollector->Insert(object);
    UI_ROUTE_highlight_tags(static_cast<int>(path.size()), path.data());
    // Has to follow the inserts: the builder answers for what the collector holds, which is now
    // this path alone.
    RefreshFromBuilder();
    SetNpsFromReducer();
    // Advanced last, so an exception raised while the path is being loaded does not count it as
    // shown.
    SetProcessingIndex(index + 1);
}

// Starting a run takes its length from the path list, so BuildPathList must come first. Ending one
// empties that list, which therefore must still exist. The index restarts at 0 either way.
void UnifyPath::SetPathProcessing(bool on) {
    SetIsPathProcessed(on);
    SetNumPaths(on ? static_cast<int>(GetProcessedPaths()->size()) : 0);
    SetProcessingIndex(0);
    if (!on)
        GetProcessedPaths()->clear();
}

// Yes gives 0 and any other result gives 1, the convention of on_apply, so ConfirmPathChanges can
// return either one to its callers.
int UnifyPath::AskYesNo(const char* first, const char* second) {
    const char* lines[] = {first, second};
    const char* buttons[] = {"&Yes", "&No", nullptr};
    return mtWarningDialog(kTitle, lines, 2, true, buttons) == UIFW_ACCEPTED ? 0 : 1;
}

// Sorts the outcome by three counts. With 2 changed and 1 without a part, the total is 3, so the
// user is warned and the builder is committed. With 0 changed, 1 without a part and 2 unchanged,
// the question about the missing part is asked. Answering Yes to a question gives 0 without
// committing anything.
int UnifyPath::ConfirmPathChanges() {
    int changed = 0, noPart = 0, unchanged = 0;
    RoutingBuilder(__LINE__)->GetChangeCounts(&changed, &noPart, &unchanged);
    const int total = changed + noPart + unchanged;
    // Equal when the last path is on show, and also when no run was started, since both numbers
    // are then 0.
    const char* second = GetProcessingIndex() == GetNumPaths() ? kAccept : kProceed;
    // Also true when the three counts are all 0, so an empty result is reported as no change.
    if (unchanged == total)
        return AskYesNo(kNoChange, second);
    if (changed > 0) {
        if (changed < total)
            UIFW::warning(this, UString(nat110(kSomeNotChanged)));
        return UICOMP::on_apply();
    }
    return AskYesNo(kNoPart, second);
}

// --- Apply and cancel --------------------------------------------------------------------------

int UnifyPath::on_apply() {
    if (InPluginMode())
        return ApplyThroughPlugin();
    // During a run the collector holds just one path. After the first press over three paths the
    // index is 1, so the user must agree that the rest is left out; once the third is on show the
    // index is 3 and the question is skipped.
    if (GetIsPathProcessed() && GetProcessingIndex() < GetNumPaths()) {
        const char* lines[] = {kOnlyHighlighted, kContinue};
        const char* buttons[] = {"&Yes", "&No", nullptr};
        if (mtWarningDialog(kTitle, lines, 2, true, buttons) != UIFW_ACCEPTED)
            return 1;
    }
    return ConfirmPathChanges();
}

int UnifyPath::ApplyThroughPlugin() {
    bool inEnvironment = false;
    ROUTE_plugin_fn plugin = ROUTE_resolve_plugin(kPluginName, &inEnvironment);
    // Found at the start but not now: calling it would call nothing.
    if (!plugin) {
        const char* lines[] = {nat110(kPluginGone)};
        mtErrorDialog(kTitle, lines, 1, true, nullptr);
        return 1;
    }
    // The record passed to the plug-in points into this array, so the array has to outlive the
    // call.
    HostTagArray objects;
    CopyTagVectorToArray(RoutingBuilder(__LINE__)->GetPluginObjects(), &objects.count, &objects.items);
    ROUTE_unify_path_plugin_data_s record{objects.count, objects.items, 0};
    bool failed = false;
    {
        // The inner block ends the switch before the user is told of a failure, so the error
        // dialog runs in the environment that was there before.
        const PluginEnvironment environment(inEnvironment);
        try {
            plugin(&record);
        } catch (const std::exception& thrown) {
            Error::Exception failure = Error::Severe::Convert(thrown);
            failure.SetFileLine(kStem, kPluginFailedLine);
            char text[ERROR_MESSAGE_SIZE] = {};
            ERROR_decode(failure.Code(), text);
            ERROR_note(kStem, kPluginFailedLine, kPluginFailed, failure.Code(), text);
            failed = true;
        }
    }
    // The plug-in did the unifying: when it failed nothing was unified, and committing the
    // builder would report it done. The user is told and the dialog stays up.
    if (failed) {
        const char* lines[] = {nat110(kPluginRefused)};
        mtErrorDialog(kTitle, lines, 1, true, nullptr);
        return 1;
    }
    // Reached only when the plug-in returned without an exception; the commit follows its work and
    // does not replace it.
    return UICOMP::on_apply();
}

int UnifyPath::on_cancel() {
    // Drops the remaining paths of a run without committing the one on show.
    SetPathProcessing(false);
    return 1;
}

} // namespace Velt::RoutingUI
