/*
 * Lets the user pick routing objects through a selection component and takes out of the pick list
 * what the collector builder refuses. Init finds or makes the builder, the default configuration
 * attaches the smart-selector handler to the component, and from then on update() reacts to the
 * component's last gesture. A standard pick is checked on its own, while a pick under another
 * method is replaced by the objects the handler expanded it to. Owner calls for scope, route types
 * and allowed methods are passed to the handler, so they take effect there only once it exists.
 */
#include "RoutingUI_RouteObjectCollector.hpp"

#include "part/Assembly.hpp"

#include <algorithm>
#include <typeinfo>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kSelectionLabel = "Selection Label";
constexpr const char* kSelectionTooltip = "Selection Tooltip";
constexpr const char* kSelectionCue = "Selection Cue";
constexpr const char* kDefaultSelectionMethod = "Default Selection Method";

bool Listed(const UICOMP_selection& component, tag_t object) { return component.ask_is_listed(object); }

} // namespace

UString CleanSelectionLabel(const UString& label) {
    std::string text = label.str();
    // Example: "Pipe (A) (2)" is cut at the last parenthesis to "Pipe (A) " and then trimmed to
    // "Pipe (A)".
    if (const auto open = text.rfind('('); open != std::string::npos)
        text.erase(open);
    // A lone character is kept even if it is a blank: " (3)" gives " ", while "(3)" gives an empty
    // label. The length is tested once, so two blanks are both removed.
    if (text.size() > 1) {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
    }
    return UString(text);
}

Routing::RouteObjectCollectorBuilder* RouteObjectCollector::Builder() const {
    // Null both when the block has no builder and when its builder is of another class. Classes
    // derived from the collector builder pass here, unlike in GetRoutingBuilder.
    return dynamic_cast<Routing::RouteObjectCollectorBuilder*>(GetBuilder());
}

bool RouteObjectCollector::Refuses(tag_t object) const {
    Routing::RouteObjectCollectorBuilder* builder = Builder();
    // Without a collector builder nothing is refused, so the block can still collect.
    return builder && !builder->IsObjectValid(object);
}

// --- Framework operations --------------------------------------------------------------------

void RouteObjectCollector::implement_init(void* initObject) {
    // The init object arrives untyped, so this cast holds only if the framework passes a
    // JAX_BUILDER pointer. The dynamic_cast then checks the class and gives false for null too.
    JAX_BUILDER* given = static_cast<JAX_BUILDER*>(initObject);
    const bool editing = dynamic_cast<Routing::RouteObjectCollectorBuilder*>(given) != nullptr;
    if (!initObject) {
        // No init object: the block makes a builder of its own in the work part. The tree is still
        // created as not editing, since that flag was taken from the given object.
        Routing::RouteObjectCollectorBuilder* own =
            Routing::RouteObjectCollectorBuilderFactory::Create(CONTEXT_ask_work_part());
        OM::OM__log(this);
        SetBuilder(own);
    } else if (!editing) {
        // Another kind of init object: the tree is built without a builder.
        SetBuilder(nullptr);
    }
    create_tree(editing);
}

void RouteObjectCollector::set_default_configuration() {
    set_title("Routing Object");
    set_with_group(false);
    if (SelectionIntent* component = m_routingObjects) {
        component->set_scope(SelectionScope::Anywhere);
        component->set_title("Routing Object");
        component->set_tooltip_string("Routing Object");
        component->set_label_string("Select Routing Object");
        component->AllowClassSelection(false);
    }
    if (Routing::RouteObjectCollectorBuilder* builder = Builder())
        builder->SetScope(1);
    // The handler gets no filter callback, so FilterSelectionAppl accepts what the other tests let
    // through. An owner configures scope, route types and methods after this line has run, because
    // those setters skip a missing handler.
    if (m_routingObjects)
        m_routingObjects->SetHandler(new RouteSSHandler(nullptr, nullptr));
}

void RouteObjectCollector::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    // This filter only narrows: a candidate already turned down stays so, and requests of other
    // components are left alone.
    if (!accept || !*accept || requester != m_routingObjects)
        return;
    RouteSSHandler* handler = Handler();
    if (!handler || handler->GetCurrentMethodIndex() != RouteMethodStandard)
        return;
    SEL_selection_p_t selection = m_routingObjects->Selection();
    // Only a gesture that selects several objects at once is tested here, and only under the
    // Standard method; other gestures pass unchanged.
    if (SEL_ask_gesture(selection) != UIFW_GESTURE_SEVERAL)
        return;
    SEL_selected_object_s record;
    SEL_initialize_selected_object_full(candidate, selection, &record);
    if (!handler->FilterSelection(nullptr, &record, selection))
        *accept = false;
}

void RouteObjectCollector::TakeExpandedObjects(tag_t picked) {
    RouteSSHandler* handler = Handler();
    SelectionIntent& component = *m_routingObjects;
    // This copies only the count and the pointer, not the array, which is freed below. The caller
    // has made sure that both the component and the handler exist.
    const ROUTE_SS_HANDLER_sel_tool_data_t expanded = handler->GetComplexSelObjects();
    // Read before the list is emptied: the picked record goes with it. The handler listed the
    // chosen candidate's record for its seed, which may stand in for the pick.
    const SEL_selected_object_s* pickedRecord = SEL_find_in_list(component.SelectionList(), picked);
    if (!pickedRecord)
        pickedRecord = SEL_find_in_list(component.SelectionList(), handler->GetSeedObject());
    const bool pickedListed = pickedRecord != nullptr;
    const unsigned short attribute = pickedListed ? pickedRecord->attribute : 0;
    // With multiple selection on, the expansion is added to the earlier picks; with it off, it
    // replaces them.
    if (!handler->GetMultipleSelection())
        component.remove_all();
    const tag_t seed = handler->GetSeedObject();
    bool seedExpanded = false;
    // Example: seed S1 expands to S1, S2 and S3, and the builder refuses S2. S1 and S3 end up
    // listed, each once, and S1 becomes the block's seed object.
    for (int i = 0; i < expanded.count; ++i) {
        const tag_t object = expanded.objects[i];
        if (object == seed) {
            SetSeedObject(object);
            seedExpanded = true;
        }
        if (Refuses(object)) {
            component.remove(object);
        } else if (!Listed(component, object)) {
            component.insert(object);
            // The new record carries the picked record's selection attribute.
            if (SEL_selected_object_s* added = pickedListed && Listed(component, object)
                                                   ? SEL_find_in_list(component.SelectionList(), object)
                                                   : nullptr)
                added->attribute = attribute;
        }
    }
    // The seed was listed only to stand for its expansion. If the search did not return it, it
    // must not stay among the picks.
    if (!seedExpanded && seed != NULL_TAG && Listed(component, seed))
        component.remove(seed);
    // The block took the objects over; the handler holds none from now on.
    SM_free(expanded.objects);
    handler->SetComplexSelObjects(0, nullptr);
    handler->SetSeedObject(NULL_TAG);
}

OM::UpdateResult RouteObjectCollector::update() {
    if (!Builder() || !m_routingObjects || ask_event(m_routingObjects) == 0)
        return OM::UpdateResult(0);
    const OM::UpdateResult result = UpdateFromPickList();
    // A block reports its own change to its owner: the framework tells the owner of the pick
    // list's change only to this block, and the owner's update (the overstock warning of
    // Delete Routing Objects) asks for this block's event.
    if (result == OM::UpdateResult(1))
        changed(this, 2);
    return result;
}

OM::UpdateResult RouteObjectCollector::UpdateFromPickList() {
    SelectionIntent& component = *m_routingObjects;
    tag_t picked = NULL_TAG;
    int code = UIFW_GESTURE_RESET;
    component.ask_last(&picked, &code);
    switch (code) {
    case UIFW_GESTURE_RESET:
    case UIFW_GESTURE_DESELECT:
    case UIFW_GESTURE_DESELECT_SEVERAL:
        // Objects leaving the list need no check by the builder. The seed is cleared because it
        // may be one of those that left.
        UpdateSelectionCue();
        SetSeedObject(NULL_TAG);
        return OM::UpdateResult(1);
    case UIFW_GESTURE_SEVERAL: {
        std::vector<tag_t> selected;
        component.ask_last_selected(&selected, nullptr);
        for (tag_t object : selected) {
            if (Refuses(object))
                component.remove(object);
        }
        UpdateSelectionCue();
        return OM::UpdateResult(1);
    }
    case UIFW_GESTURE_OBJECT: {
        RouteSSHandler* handler = Handler();
        const int method = handler ? handler->GetCurrentMethodIndex() : RouteMethodStandard;
        if (method == RouteMethodStandard || !handler) {
            if (!GetMultipleSelection()) {
                // In single selection the new pick replaces the list; remove_all takes the pick
                // out as well, so it is inserted again.
                component.remove_all();
                component.insert(picked);
            }
            if (picked != NULL_TAG && Refuses(picked) && Listed(component, picked))
                component.remove(picked);
        } else {
            TakeExpandedObjects(picked);
        }
        UpdateSelectionCue();
        return OM::UpdateResult(1);
    }
    default:
        return OM::UpdateResult(0);
    }
}

void RouteObjectCollector::UpdateSelectionCue() {
    RouteSSHandler* handler = Handler();
    if (!handler || !m_routingObjects)
        return;
    switch (handler->GetCurrentMethodIndex()) {
    case RouteMethodStandard:
        m_routingObjects->set_cue("Select routing objects");
        break;
    case RouteMethodPath:
        // A path needs two picks, so the cue depends on whether the handler holds a pending start.
        m_routingObjects->set_cue(handler->GetStartObject() == NULL_TAG ? "Select start of path"
                                                                        : "Select end of path");
        break;
    case RouteMethodBranch:
        m_routingObjects->set_cue("Select root segment for branch");
        break;
    case RouteMethodRouting:
        m_routingObjects->set_cue("Select object in routing");
        break;
    default:
        break;
    }
}

int RouteObjectCollector::step_status(UICOMP* child) {
    Routing::RouteObjectCollectorBuilder* builder = Builder();
    // An empty collector keeps the step marked as required, whatever UICOMP would answer. With
    // objects, or without a builder, the base class decides.
    if (builder && builder->GetObjectCount() <= 0)
        return UIFW_STEP_STATUS_REQUIRED;
    return UICOMP::step_status(child);
}

bool RouteObjectCollector::okay() {
    Routing::RouteObjectCollectorBuilder* builder = Builder();
    return builder && builder->Validate() == 0;
}

const char* RouteObjectCollector::AskBlockName() const {
    return ClassId() == RouteObjectCollectorClassId ? "RouteObjectCollector" : UICOMP::AskBlockName();
}

// --- Properties ------------------------------------------------------------------------------

void RouteObjectCollector::implement_ask_properties(UI::FW::PropertyList& properties) {
    if (!m_routingObjects)
        return;
    // Entries with these names that the list already has are dropped first, so that appending the
    // block's own values below does not duplicate them.
    std::erase_if(properties, [](const UI::FW::Property& p) {
        for (const char* own : {kSelectionLabel, kSelectionTooltip, kSelectionCue, kDefaultSelectionMethod}) {
            if (p.privateName == UString(own))
                return true;
        }
        return false;
    });
    properties.push_back({kSelectionLabel, m_routingObjects->ask_label_string()});
    properties.push_back({kSelectionTooltip, m_routingObjects->ask_title()});
    properties.push_back({kSelectionCue, m_routingObjects->ask_cue()});
    // The enumeration offers Standard 0, Path 1, Branch 2 and Routing 3: the flag's bit index.
    properties.push_back({kDefaultSelectionMethod, RouteMethodBitIndex(m_routingObjects->GetMethod())});
}

void RouteObjectCollector::implement_set_property(const UI::FW::Property& property) {
    const UString& name = property.privateName;
    if (const auto* text = std::get_if<UString>(&property.value)) {
        if (name == UString(kSelectionLabel))
            SetSelectionLabel(CleanSelectionLabel(*text));
        else if (name == UString(kSelectionTooltip))
            SetSelectionTooltip(*text);
        else if (name == UString(kSelectionCue))
            SetSelectionCue(*text);
    } else if (const auto* index = std::get_if<int>(&property.value)) {
        // The range covers the four offered methods. Without the upper bound, 4 would map to the
        // formboard branch method, which the property does not offer.
        if (name == UString(kDefaultSelectionMethod) && *index >= 0 && *index <= 3)
            SetSelectionMethod(RouteMethodFromBitIndex(*index));
    }
}

// --- The owner's interface -------------------------------------------------------------------

void RouteObjectCollector::SetSelectionLabel(const UString& label) {
    if (m_routingObjects)
        m_routingObjects->set_label_string(label);
}

void RouteObjectCollector::SetSelectionTooltip(const UString& tooltip) {
    if (m_routingObjects)
        m_routingObjects->set_tooltip_string(tooltip);
}

void RouteObjectCollector::SetSelectionCue(const UString& cue) {
    if (m_routingObjects)
        m_routingObjects->set_cue(cue);
}

void RouteObjectCollector::SetSelectionMethod(int method) {
    if (m_routingObjects)
        m_routingObjects->SetMethod(method);
}

void RouteObjectCollector::SetSelectionScope(int scope) {
    if (Routing::RouteObjectCollectorBuilder* builder = Builder())
        builder->SetScope(scope);
    if (RouteSSHandler* handler = Handler())
        handler->SetScope(scope);
}

void RouteObjectCollector::SetRouteTypes(int routeTypes) {
    if (RouteSSHandler* handler = Handler())
        handler->SetRouteTypes(routeTypes);
}

void RouteObjectCollector::AllowClassSelection(bool allow) {
    if (m_routingObjects)
        m_routingObjects->AllowClassSelection(allow);
}

bool RouteObjectCollector::Insert(tag_t object) {
    if (!m_routingObjects || Refuses(object))
        return false;
    m_routingObjects->insert(object);
    // The answer is read back from the list rather than assumed, since the component may not take
    // the object.
    return Listed(*m_routingObjects, object);
}

void RouteObjectCollector::Remove(tag_t object) {
    if (m_routingObjects)
        m_routingObjects->remove(object);
}

void RouteObjectCollector::RemoveAll() {
    if (m_routingObjects)
        m_routingObjects->remove_all();
}

Routing::RouteObjectCollectorBuilder* RouteObjectCollector::GetRoutingBuilder() {
    JAX_BUILDER* builder = GetBuilder();
    // The exact type is compared, so a builder of a derived class gives null here though Builder()
    // would answer it. The null test comes first because typeid of a dereferenced null polymorphic
    // pointer throws.
    return builder && typeid(*builder) == typeid(Routing::RouteObjectCollectorBuilder)
               ? static_cast<Routing::RouteObjectCollectorBuilder*>(builder)
               : nullptr;
}

void RouteObjectCollector::SetMultipleSelection(bool multiple) {
    if (RouteSSHandler* handler = Handler())
        handler->SetMultipleSelection(multiple);
}

bool RouteObjectCollector::GetMultipleSelection() {
    RouteSSHandler* handler = Handler();
    return handler ? handler->GetMultipleSelection() : true;
}

void RouteObjectCollector::SetSelectionMethods(int methods) {
    if (RouteSSHandler* handler = Handler())
        handler->SetRouteMethods(methods);
}

} // namespace Velt::RoutingUI
