/*
 * Drives one linear path builder from four blocks and keeps those blocks consistent with each
 * other. Initialisation attaches the builder, creates the blocks and then brings the point
 * selector into a mode that can start a path. Each update passes the start object on to the stock
 * builder when the path is at the right stage, and refreshes which settings are available. Cancel
 * and panic also cancel the builder, and the accelerator removes the last placed point from it.
 * The reduced build reaches the same builder through other calls and leaves out several steps.
 */
#include "RoutingUI_CreatePathUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "nav/Navigator.hpp"
#include "part/Assembly.hpp"
#include "routing/LinearPathBuilder.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/RouteManager.hpp"

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_CreatePathUI";
// The application in which the route manager is told about the new path.
constexpr int kApplicationNeedingPathContext = 84;
constexpr int kPathContextCode = 6;
// The framework's panic reason that leaves the builder alone.
constexpr int kPanicReasonKeepBuilder = 24;
// Type and name form a pair: ask_accelerator announces them and on_accelerator tests for the same
// two, so they must change together.
constexpr int kTakeBackAcceleratorType = 1;
constexpr const char* kTakeBackAccelerator = "Z";

} // namespace

// Null also when the attached builder is of another class; callers test for it.
Routing::LinearPathBuilder* CreatePathUI::GetPathBuilder() {
    return dynamic_cast<Routing::LinearPathBuilder*>(GetBuilder());
}

void CreatePathUI::implement_init(void*) {
    const tag_t workPart = CONTEXT_ask_work_part();
    tag_t builderTag = NULL_TAG;
#ifdef VOXA_REDUCED_BUILD
    const int status = JA_ROUTE_PART_TYPE_create_linear_path_builder(workPart, &builderTag);
#else
    auto* routeManager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
    const int status = routeManager->CreateLinearPathBuilder(workPart, &builderTag);
#endif
    // Every block writes into this builder from its own init on: going on without one would
    // hand them nothing to write into.
    AttachCreatedBuilder<Routing::LinearPathBuilder>(this, status, builderTag, "LinearPathBuilder", kStem,
                                                     __LINE__);
    create_tree(false);

    PathPointSelector* selector = GetPointSelector();
#ifdef VOXA_REDUCED_BUILD
    // The reduced dialog always starts in "Specify Points" and leaves the selector's update to
    // the framework.
    selector->SetMode(PathPointSelectorSpecifyPoints);
#else
    // In the full build the two stock-offset modes are kept as well. Any other mode, such as the
    // dynamic axis, falls back to specifying points.
    const PathPointSelectorMode mode = selector->GetMode();
    // A path never starts in a mode that needs a previous point.
    if (mode == PathPointSelectorSpecifyPoints VOXA_FULL_ONLY(|| mode == PathPointSelectorStockOffsetPoints ||
                                                              mode == PathPointSelectorStockOffsetSurface))
        selector->SetMode(mode);
    else
        selector->SetMode(PathPointSelectorSpecifyPoints);
    // Called by hand so that the selector follows the mode just set without waiting for an event.
    selector->update();

    if (APP_is_current_application(kApplicationNeedingPathContext))
        routeManager->SetPathContext(workPart, kPathContextCode);
#endif
}

void CreatePathUI::set_default_configuration() {
    set_title("Create Linear Path");
    set_cue("Define start point.");
    GetSnapPreference()->ValidateSensitivity();
#ifndef VOXA_REDUCED_BUILD
    PathStockPreference* stock = GetStockPreference();
    stock->HideAssignStockMethod(PathStockPreference::DefaultStock);
    stock->SetSpecifyItemMode(kStockItemMode);
#endif
}

void CreatePathUI::set_data_from_customer_default() {
    // Only the expansion of the groups is set here, with the point selector open because the first
    // point is defined there; no value is changed.
    GetPointSelector()->set_group_expanded_state(true);
    GetSnapPreference()->set_group_expanded_state(false);
    GetStockPreference()->set_group_expanded_state(false);
    GetPathPreference()->set_group_expanded_state(false);
}

OM::UpdateResult CreatePathUI::update() {
    PathPointSelector* selector = GetPointSelector();
    Routing::LinearPathBuilder* builder = GetPathBuilder();
    // The selector's event is needed as well as the right stage, so changes in the other blocks do
    // not send the start object again.
    if (ask_event(selector) && builder && DoSetStartObject()) {
#ifdef VOXA_REDUCED_BUILD
        // The start object as the builder's own control-point list reports it.
        const Routing::PathControlPointList* points = builder->GetControlPointList();
        // A missing or empty list gives NULL_TAG as the start, and a missing stock builder is
        // passed on as NULL_TAG in the same way.
        const tag_t start = points && points->Count() > 0 ? points->At(0)->GetRCP() : NULL_TAG;
        const JAX_BUILDER* stockBuilder = builder->GetStockBuilder();
        RaiseIfFailed(JA_ROUTE_LPBSTK_set_StartObject(stockBuilder ? stockBuilder->Tag() : NULL_TAG, start),
                      kStem, __LINE__, "JA_ROUTE_LPBSTK_set_StartObject");
#else
        tag_t start = NULL_TAG;
        LinearPathBuilderJournal()->AskStartControlPoint(builder, &start);
        auto* stockBuilder = dynamic_cast<Routing::PathStockBuilder*>(builder->GetStockBuilder());
        PathStockBuilderJournal()->SetStartObject(stockBuilder, start);
#endif
    }
    // The snap settings are checked again when the stock or path settings change, since what they
    // allow can depend on both.
    if (ask_event(GetStockPreference()) || ask_event(GetPathPreference()))
        GetSnapPreference()->ValidateSensitivity();
#ifndef VOXA_REDUCED_BUILD
    // Runs on every update in this mode, whichever block had the event. Only the branch diameter
    // is fetched anew; the parent's diameter is handed back as the selector already holds it.
    if (selector->GetMode() == PathPointSelectorEccentricBranchPoint && builder) {
        if (auto* stockBuilder = dynamic_cast<Routing::PathStockBuilder*>(builder->GetStockBuilder())) {
            double branchDiameter = 0.0;
            PathStockBuilderJournal()->AskCircularDiameter(stockBuilder, &branchDiameter);
            selector->SetEccentricStockDiameters(branchDiameter, selector->GetParentSegmentStockDiameter());
        }
    }
    GetStockPreference()->ValidateSensitivity();
#endif
    return OM::UpdateResult(1);
}

// One point answers true, except in the full build's dynamic-axis mode. Two points answer true
// only if the first lies on an object. No builder, no list, an empty list or three points and more
// answer false.
bool CreatePathUI::DoSetStartObject() {
    Routing::LinearPathBuilder* builder = GetPathBuilder();
    const Routing::PathControlPointList* points = builder ? builder->GetControlPointList() : nullptr;
    if (!points)
        return false;
    // In the reduced dialog one entry is enough, whatever the mode.
    if (points->Count() == 1 VOXA_FULL_ONLY(&&GetPointSelector()->GetMode() != PathPointSelectorDynamicAxis))
        return true;
    return points->Count() == 2 && points->IsOnObject(0);
}

bool CreatePathUI::okay() {
    Routing::LinearPathBuilder* builder = GetPathBuilder();
    // Without a builder the answer is false, so nothing can be committed.
    return builder && builder->StatusCode() == 0;
}

int CreatePathUI::on_cancel() {
    // The builder is cancelled before the base class handles the cancel; without a builder the
    // base class still gets its turn.
    if (Routing::LinearPathBuilder* builder = GetPathBuilder())
        builder->Cancel();
    return UICOMP::on_cancel();
}

void CreatePathUI::on_panic(void* callbackData, const UIFW_notification* notification) {
    Routing::LinearPathBuilder* builder = GetPathBuilder();
    // A panic without a notification cancels the builder too; only the one reason spares it. The
    // base class is told in either case.
    if (builder && !(notification && notification->reason == kPanicReasonKeepBuilder))
        builder->Cancel();
    UICOMP::on_panic(callbackData, notification);
}

// Both arrays and the name are newly allocated through the host's SM functions and handed to the
// caller; nothing here keeps or frees them.
void CreatePathUI::ask_accelerator(int* count, char*** names, int** types) {
    *count = 1;
    *names = static_cast<char**>(SM_alloc(sizeof(char*)));
    (*names)[0] = SM_string_copy(kTakeBackAccelerator);
    *types = static_cast<int*>(SM_alloc(sizeof(int)));
    (*types)[0] = kTakeBackAcceleratorType;
}

void CreatePathUI::on_accelerator(const char* name, int type) {
    // Any other accelerator is ignored, and a null name is caught before it is compared.
    if (!name || STR_compare_i(name, kTakeBackAccelerator) != 0 || type != kTakeBackAcceleratorType)
        return;
    Routing::LinearPathBuilder* builder = GetPathBuilder();
    if (!builder)
        return;
    LinearPathBuilderJournal()->RemoveLastNonPreviewControlPoint(builder);
    PathPointSelector* selector = GetPointSelector();
    // Read after the removal, so the count is the one left over. If the only point was placed and
    // is taken back in dynamic-axis mode, the list is empty and the mode returns to specifying
    // points.
    const Routing::PathControlPointList* points = builder->GetControlPointList();
    if ((!points || points->Count() <= 0) && selector->GetMode() != PathPointSelectorSpecifyPoints)
        selector->SetMode(PathPointSelectorSpecifyPoints);
    // Runs whether or not the mode changed, so the selector's focus is set again after each point
    // taken back.
    selector->FocusForModeChange();
}

void CreatePathUI::reactivate() {
    // The reduced dialog does not hand the framework the reactivation first.
    VOXA_FULL_ONLY(UICOMP::reactivate();)
    if (Routing::LinearPathBuilder* builder = GetPathBuilder())
        LinearPathBuilderJournal()->SettingChanged(builder);
    // The snap block comes last, after the stock and path blocks whose changes also make update
    // check it again.
    GetStockPreference()->ValidateSensitivity();
    GetPathPreference()->ValidateSensitivity();
    GetSnapPreference()->ValidateSensitivity();
}

} // namespace Velt::RoutingUI
