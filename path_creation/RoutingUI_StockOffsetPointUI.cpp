/*
 * Connects a selection block and a point component to a stock offset point builder. At start the
 * builder is created for a new point or for the point given. A pick is read back through the
 * builder into the component, and a later event of the component sends its point tag to the
 * builder. The builder thus holds no point between the pick and that event. Whether the component
 * can be used, and where focus goes, follows from the number of selected objects.
 */
#include "RoutingUI_StockOffsetPointUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "geom/EntityTypes.hpp"
#include "part/Assembly.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_StockOffsetPointUI";
constexpr int kSelectionMask = 4;
constexpr int kSelectableTypes[] = {EntityType::Point, EntityType::ControlPoint};

// The builder is reached through this interface for reading the definition and for setting the
// point, while okay() calls the builder object directly.
auto* BuilderJournal() {
    return JAM::GetInterface<Routing::StockOffsetPointBuilderInterface>("Routing.StockOffsetPointBuilder");
}

// The point or control point the dialog edits; null for anything else.
tag_t EditedObject(void* initObject) {
    // The cast is unchecked, so the caller has to pass an OM::Object or null.
    auto* object = static_cast<OM::Object*>(initObject);
    if (!object)
        return NULL_TAG;
    const tag_t tag = object->Tag();
    int type = 0;
    // A failed type query counts as "not a point": the dialog then starts as for a new point
    // instead of raising an error.
    if (RM_ask_entity_type(tag, &type) != 0)
        return NULL_TAG;
    return type == EntityType::Point || type == EntityType::ControlPoint ? tag : NULL_TAG;
}

} // namespace

void StockOffsetPointUI::implement_init(void* initObject) {
    // NULL_TAG here asks for a new point. A valid tag makes the builder edit that point, and the
    // same value decides below whether a definition is loaded.
    const tag_t edited = EditedObject(initObject);
    tag_t builderTag = NULL_TAG;
    const int status = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                           ->CreateStockOffsetPointBuilder(CONTEXT_ask_work_part(), edited, &builderTag);
    // Every later step tells the builder which point the component defines: without one the
    // dialog would hand its points to nothing.
    AttachCreatedBuilder<Routing::StockOffsetPointBuilder>(this, status, builderTag,
                                                           "StockOffsetPointBuilder", kStem, __LINE__);
    create_tree(true);
    if (edited != NULL_TAG) {
        // Loading needs the attached builder and the point component, so it follows both the
        // attach step and create_tree.
        LoadDefinition();
        clear_init_object();
    }
    ValidateSensitivity();
}

Routing::StockOffsetPointBuilder* StockOffsetPointUI::GetRoutingBuilder() {
    // Gives null when no builder is set or it has another type; okay() relies on this to refuse.
    return dynamic_cast<Routing::StockOffsetPointBuilder*>(GetBuilder());
}

void StockOffsetPointUI::LoadDefinition() {
    int method = 0;
    tag_t point = NULL_TAG, direction = NULL_TAG;
    char* expression = nullptr;
    const int status =
        BuilderJournal()->ReadDefinition(GetRoutingBuilder(), &method, &point, &direction, &expression);
    // The status is checked inside the try block because RaiseIfFailed can throw, and the
    // expression string handed out by ReadDefinition must be freed on that path too.
    try {
        RaiseIfFailed(status, kStem, __LINE__, "Read stock offset point definition");
        m_pointTool->LoadPoint(method, point, direction, expression);
    } catch (...) {
        SM_free(expression);
        throw;
    }
    SM_free(expression);
}

int StockOffsetPointUI::SelectedCount() const {
    if (!m_pointSelection)
        return 0;
    // flatten hands over an array that is freed here at once, since just the count is wanted.
    tag_t* objects = nullptr;
    const int count = m_pointSelection->flatten(&objects);
    SM_free(objects);
    return count;
}

void StockOffsetPointUI::ValidateSensitivity() {
    if (m_pointTool)
        m_pointTool->set_sensitivity(SelectedCount() == 1);
}

UICOMP* StockOffsetPointUI::ask_default_focus() {
    if (SelectedCount() == 1)
        return m_pointTool;
    return m_pointSelection;
}

bool StockOffsetPointUI::okay() {
    Routing::StockOffsetPointBuilder* builder = GetRoutingBuilder();
    // Validate returns a status code, where 0 means the builder is ready.
    return builder && builder->Validate() == 0;
}

void StockOffsetPointUI::set_default_configuration() {
    UICOMP::set_default_configuration();
    set_title("Stock Offset Point");
    SEL_filter_s* filter = m_pointSelection->ask_filter();
    // The filter is emptied first, so that the two types enabled next are the whole of what it
    // lets through.
    SEL_disable_all_types(filter);
    SEL_enable_rm_types(filter, static_cast<int>(std::size(kSelectableTypes)), kSelectableTypes);
    m_pointSelection->set_scope(SelectionScope::WorkPart);
    m_pointSelection->set_mask(kSelectionMask);
    m_pointSelection->set_with_group(true);
    m_pointSelection->SetSelectionProgression(true);
    UI::FW::SetStringProperty(m_pointSelection, "Title", "Select Point or RCP");
    UI::FW::SetIntegerProperty(m_pointSelection, "Many", 0);
    UI::FW::SetStringProperty(m_pointSelection, "LabelString", "Select Point or RCP");
    m_pointTool->set_with_group(true);
    m_pointTool->set_title("Point Settings");
    m_pointTool->SetSelectionProgression(true);
    m_pointTool->SetEnableDragHandles(false);
}

void StockOffsetPointUI::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    ReleaseUnusedLinks();
    // A preselected object is loaded as if the user had just selected it.
    if (SelectedCount() > 0)
        changed(m_pointSelection, 2);
}

void StockOffsetPointUI::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept || requester != m_pointSelection)
        return;
    // The candidate is first mapped to its object in the work part. One without such an object, or
    // whose object is still an occurrence, is refused. For other requesters *accept keeps the
    // value it came with.
    const tag_t inWork = ROUTE_ask_object_in_work(candidate);
    *accept = inWork != NULL_TAG && !OCC_is_occurrence(inWork);
}

OM::UpdateResult StockOffsetPointUI::update() {
    OM::UpdateResult result(1);
    Routing::StockOffsetPointBuilder* builder = GetRoutingBuilder();
    if (ask_event(m_pointSelection)) {
        tag_t* objects = nullptr;
        const int count = m_pointSelection->flatten(&objects);
        // The tag is copied out before the array is freed; an empty selection gives NULL_TAG and
        // skips the fold check.
        const tag_t selected = count > 0 ? objects[0] : NULL_TAG;
        SM_free(objects);
        if (selected != NULL_TAG && ROUTE_IsFoldConnectedControlPoint(selected)) {
            if (UIFW_uifw* framework = ask_framework())
                framework->DisplayMessage(
                    nat110("Control point connected with fold segment is not supported for "
                           "stock point offset "));
        }
        // The former point is dropped from the builder before anything new is loaded, so a
        // deselection also leaves the builder without a point.
        BuilderJournal()->SetPoint(builder, NULL_TAG);
        tag_t last = NULL_TAG;
        int gesture = -1;
        // The gesture tells a pick from other changes of the selection. A pick loads the
        // definition and moves focus on to the component; anything else returns focus to the
        // selection.
        m_pointSelection->ask_last(&last, &gesture);
        // The loaded definition is the component's to show: the builder hears of a point only
        // once the component has made one.
        if (gesture == UIFW_GESTURE_OBJECT)
            LoadDefinition();
        ValidateSensitivity();
        if (UIFW_uifw* framework = ask_framework())
            framework->set_focus(gesture == UIFW_GESTURE_OBJECT ? static_cast<UICOMP*>(m_pointTool)
                                                                : static_cast<UICOMP*>(m_pointSelection));
        refresh_dialog();
    }
    // This is no else branch: when both blocks report an event in one update, the component's
    // point is set last and replaces the NULL_TAG set above.
    if (ask_event(m_pointTool))
        BuilderJournal()->SetPoint(builder, m_pointTool->AskPointTag());
    return result;
}

} // namespace Velt::RoutingUI
