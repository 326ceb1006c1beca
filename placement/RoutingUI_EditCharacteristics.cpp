/*
 * Runs the dialog that edits the characteristics of collected routing parts or, in stock mode, of
 * stock. The command type chosen in implement_init decides the titles, the pick filters and how a
 * collection is expanded. A change of the collection goes through update: the collection is
 * expanded, the builder refreshed, the rows matched to its characteristic maps, the values reset
 * and the cells refilled. Rows hold an identifier, a name and a kind but no value: values are read
 * again from the two edit lists and the routing level whenever the cells are filled. Cell edits
 * come back through static callbacks, are checked against the declared type and written to the
 * builder's data.
 */
#include "RoutingUI_EditCharacteristics.hpp"

#include "RoutingUI_StockBrowserUI.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "expr/Expression.hpp"
#include "geom/EntityTypes.hpp"
#include "library/CharacteristicListMap.hpp"
#include "part/Assembly.hpp"
#include "routing/EditCharacteristicsBuilder.hpp"
#include "routing/Overstock.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RouteSearch.hpp"
#include "routing/StockData.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_EditCharacteristics";
// The lines the host's errors name for this dialog.
constexpr int kCreateBuilderLine = 515;
constexpr int kUnknownTypeLine = 166;

// The command types GetCommandType is compared with. A dialog opened without an initialisation
// record is in part mode.
constexpr int kPartMode = 0;
constexpr int kStockMode = 1;
// Column indexes count from 0 in the order dialog_post_constructor makes the columns: Name 0, Type
// 1, Value 2. The third text SyncTreeListWithBuilderData passes is the value for the same reason,
// so a new column before Value has to change all three places.
constexpr int kValueColumn = 2;

// The name identifies the routing level's row and is compared when rows are matched to a new
// selection; the label below is only the text of its type column.
constexpr const char* kRoutingLevelName = "Route Level";
constexpr const char* kRoutingLevelLabel = "##66Normal";
constexpr const char* kNotValid = "The value entered is not valid.";
constexpr const char* kSelectReference = "Select Reference Object";
constexpr const char* kReferenceWithout = "The reference object has not been assigned any required "
                                          "characteristics defined in the current application view.";

// The tree-list options the dialog hands the host: 63 in the first word, its bytes 4 and 5 set to
// 1, byte 9 clear; the host's defaults elsewhere.
constexpr ROUTE_EASYTL_options_s kTreeOptions{63, 0x0101, 0};
constexpr int kNameColumnWidth = 90;
constexpr int kTypeColumnWidth = 70;
constexpr int kValueColumnWidth = 60;
constexpr int kTreeHeight = 150;

// Row identifiers: counted for every dialog alike, started again when a dialog's data are set up.
tag_t g_nodeCounter = 0;

Routing::EditCharacteristicsBuilderInterface* Journal() {
    return JAM::GetInterface<Routing::EditCharacteristicsBuilderInterface>(
        "Routing.EditCharacteristicsBuilder");
}

// A failed query gives 0, which callers take as neither a solid nor a component: in part mode
// ExpandCollection then removes the object.
int EntityTypeOf(tag_t object) {
    int type = 0;
    return RM_ask_entity_type(object, &type) == 0 ? type : 0;
}

// Whether a component carries stock: a fitting overstock over it, or a stock it stands for.
bool ComponentHasStock(tag_t component) {
    return Routing::FittingOverstockUtils::AskComponentFittingOverstock(component) != NULL_TAG ||
           ROUTE_stock_component_ask_stock(component) != NULL_TAG;
}

// The pointer is the one dialog_post_constructor hands the tree as an EditCharacteristics, so the
// cast from void has to name exactly that class.
EditCharacteristics* Self(void* dialog) { return static_cast<EditCharacteristics*>(dialog); }

// What the type column shows for a row kind; only shown, never read back.
const char* LabelOf(int type) {
    switch (type) {
    case EditCharacteristics::RoutingLevel:
        return nat110(kRoutingLevelLabel);
    case EditCharacteristics::Required:
        return nat110("Required");
    default:
        return nat110("Optional");
    }
}

} // namespace

// Null when no builder is attached or it is of another class. CollectedCount allows for that; the
// methods that use the result directly need the builder attached first.
Routing::EditCharacteristicsBuilder* EditCharacteristics::GetRoutingBuilder() {
    return dynamic_cast<Routing::EditCharacteristicsBuilder*>(GetBuilder());
}

// The routing level has no list, so it gives null here and is written through SetRoutingLevel
// instead.
Routing::CharacteristicList* EditCharacteristics::GetCharxListToEdit(int type) {
    if (type == Required)
        return GetEditReqCharx();
    if (type == Optional)
        return GetEditOptCharx();
    return nullptr;
}

// These maps say which characteristics are declared and of what type; the values being edited are
// in the lists of GetCharxListToEdit. The routing level belongs to neither map and ends in the
// error, so callers have to deal with it beforehand. The error call must not come back, as no map
// is left to return a reference to.
const Routing::CharxMap& EditCharacteristics::CharxMapOf(int type) {
    Routing::EditCharacteristicsBuilder* builder = GetRoutingBuilder();
    if (type == Required)
        return builder->GetRequiredCharacteristics();
    if (type == Optional)
        return builder->GetOptionalCharacteristics();
    ERROR_raise(kStem, kUnknownTypeLine, ROUTE_ERR_UNKNOWN_CHARX_TYPE, "Unknown charx type : %d", type);
}

// The routing level is tested first because CharxMapOf raises for it. A name the map does not
// declare gives NoValue, a type EditCharxJAList writes nothing for.
int EditCharacteristics::ValueTypeOf(const Row& row) {
    if (row.type == RoutingLevel)
        return Routing::RouteCharacteristicValue::String;
    Routing::RouteCharacteristicValue declared;
    return ROUTE_FindByTitleInCharx(&CharxMapOf(row.type), &row.name, &declared)
               ? declared.GetType()
               : Routing::RouteCharacteristicValue::NoValue;
}

int EditCharacteristics::CollectedCount() {
    Routing::EditCharacteristicsBuilder* builder = GetRoutingBuilder();
    return builder ? builder->GetRouteObjectCollector()->GetObjectCount() : 0;
}

// --- Start and layout -------------------------------------------------------------------------

void EditCharacteristics::implement_init(void* initObject) {
    // The record is optional: without one the builder is made from no objects, in part mode, and
    // create_tree is told so.
    const auto* record = static_cast<const CommandInitRecord*>(initObject);
    HostTagArray objects;
    if (record)
        CopyTagSetToArray(record->objects, &objects.count, &objects.items);
    // Set before the tree is made, because set_default_configuration, the pick filter and
    // ExpandCollection all branch on it.
    SetCommandType(record ? record->commandType : kPartMode);
    tag_t made = NULL_TAG;
    const int status = RouteManagerJournal()->CreateEditCharacteristicsBuilder(
        CONTEXT_ask_work_part(), objects.count, objects.items, &made);
    AttachCreatedBuilder<Routing::EditCharacteristicsBuilder>(
        this, status, made, "EditCharacteristicsBuilder", kStem, kCreateBuilderLine);
    create_tree(record != nullptr);
}

void EditCharacteristics::set_default_configuration() {
    m_selectObjectGroup->AddMember(m_routeObjectCollector);
    for (UICOMP* member :
         std::initializer_list<UICOMP*>{m_charxList, m_resetButton, m_clearButton, m_referenceObject})
        m_charxGroup->AddMember(member);

    // The filter starts with every type off and each mode then turns on only its own, so the
    // filter's defaults cannot let other objects through as references.
    SEL_filter_s* filter = m_referenceObject->ask_filter();
    SEL_disable_all_types(filter);
    if (GetCommandType() == kStockMode) {
        set_title("Edit Stock Characteristics");
        UI::FW::SetStringProperty(m_selectObjectGroup, "Title", "Stocks");
        UI::FW::SetStringProperty(m_routeObjectCollector, "Selection Label", "Select Stocks");
        // Bodies pass the types; which of them are stock is the dialog's filter's to tell.
        const int types[] = {EntityType::Solid, EntityType::Component};
        SEL_enable_rm_types(filter, 2, types);
        // Turning on solids alone would admit any body; the subtype narrows them to stock bodies.
        // Components have no such restriction here.
        const int stockBodies[] = {EntitySubtype::StockBody};
        SEL_enable_rm_subtypes(filter, EntityType::Solid, 1, stockBodies);
    } else {
        set_title("Edit Part Characteristics");
        UI::FW::SetStringProperty(m_selectObjectGroup, "Title", "Parts");
        UI::FW::SetStringProperty(m_routeObjectCollector, "Selection Label", "Select Routing Parts");
        const int components[] = {EntityType::Component};
        SEL_enable_rm_types(filter, 1, components);
    }
    // Both modes collect with the same mask, so segments and control points can arrive in either.
    // The titles name only parts or stocks because ExpandCollection replaces or removes the rest
    // after each change.
    m_routeObjectCollector->SetRouteTypes(Routing::RouteTypeSegments | Routing::RouteTypeStock |
                                          Routing::RouteTypeControlPoints);
    m_routeObjectCollector->SetSelectionScope(SelectionScope::WorkPartAndComponents);
    m_referenceObject->set_scope(SelectionScope::WorkPartAndComponents);

    UI::FW::SetStringProperty(m_charxGroup, "Title", "Characteristics");
    UI::FW::SetStringProperty(m_charxList, "Title", "Characteristics List");
    UI::FW::SetLogicalProperty(m_charxList, "Group", false);
    UI::FW::SetIntegerProperty(m_charxList, "InitialHeight", kTreeHeight);
    m_charxList->SetHeight(kTreeHeight);

    UIFW_dialog_layout* layout = ask_dialog_layout();
    UI::FW::SetStringProperty(m_resetButton, "Title", "");
    UI::FW::SetLogicalProperty(m_resetButton, "HQBitmap", true);
    m_resetButton->set_icon(UString("reset"));
    m_resetButton->set_tooltip(UString("Reset values"));
    layout->attach(m_resetButton, UIFW_dialog_layout::Left, m_charxList);
    UI::FW::SetStringProperty(m_clearButton, "Title", "");
    m_clearButton->set_icon(UString("deselect_all"));
    m_clearButton->set_tooltip(UString("Clear values"));
    layout->attach(m_clearButton, UIFW_dialog_layout::Left, m_charxList);

    UI::FW::SetIntegerProperty(m_referenceObject, "StepStatus", UIFW_STEP_STATUS_OPTIONAL);
    UI::FW::SetStringProperty(m_referenceObject, "Cue", "Select object to inherit characteristics.");
    m_referenceObject->set_icon(UString("rt_stock"));
    UI::FW::SetStringProperty(m_referenceObject, "Label", kSelectReference);
    UI::FW::SetStringProperty(m_referenceObject, "ToolTip", "Routing Object");
    m_referenceObject->SetShowCount(false);
    m_referenceObject->set_many(false);
    layout->attach(m_referenceObject, UIFW_dialog_layout::Top, m_charxList);

    SetButtonSensitivity();
}

void EditCharacteristics::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    // The options have static storage and the callbacks are static functions; the dialog itself
    // travels as the last argument of the tree's creation and comes back to CellEdited as its void
    // pointer.
    ROUTE_EASYTL_fns_s fns;
    fns.options = &kTreeOptions;
    fns.labelEditAllowed = &MayEditCell;
    fns.cellEdited = &CellEdited;
    fns.firstColumnWidth = kNameColumnWidth;
    ROUTE_EASYTL_app* tree = UI_ROUTE_init_easytl(m_charxList->ask_tree_list(), nat110("Name"), &fns, this);
    UI_ROUTE_add_column_to_easytl(tree, nat110("##330Type"), kTypeColumnWidth);
    UI_ROUTE_add_column_to_easytl(tree, nat110("Value"), kValueColumnWidth);
    // The tree has to be stored before InitDialogData, since the row calls made from there on take
    // it from GetTreeApp.
    SetTreeApp(tree);
    InitDialogData();
}

void EditCharacteristics::SetTreeApp(ROUTE_EASYTL_app* app) { SetTreeAppAttribute(app); }

void EditCharacteristics::InitDialogData() {
    // The counter starts again, so rows of an earlier set-up go with it: none keeps an identifier
    // a new row could be given.
    for (const Row& row : m_rows)
        RaiseIfFailed(UI_ROUTE_remove_node_from_easytl(GetTreeApp(), row.node), kStem, __LINE__,
                      "UI_ROUTE_remove_node_from_easytl");
    m_rows.clear();
    g_nodeCounter = 0;
    // The two lists are asked once per set-up and kept as attributes. SyncTreeListWithBuilderData
    // reads them and EditCharxJAList writes them, so both work on the same lists.
    Routing::EditCharacteristicsBuilder* builder = GetRoutingBuilder();
    Routing::CharacteristicList* list = nullptr;
    RaiseIfFailed(Journal()->AskRequiredList(builder, &list), kStem, __LINE__, "AskRequiredList");
    SetEditReqCharx(list);
    list = nullptr;
    RaiseIfFailed(Journal()->AskOptionalList(builder, &list), kStem, __LINE__, "AskOptionalList");
    SetEditOptCharx(list);
    // A dialog opened with objects already collected has had no pick to start the row building, so
    // the collector is reported as changed here.
    if (CollectedCount() > 0)
        changed(m_routeObjectCollector, 2);
}

void EditCharacteristics::SetButtonSensitivity() {
    const bool any = CollectedCount() > 0;
    m_resetButton->set_sensitivity(any);
    m_clearButton->set_sensitivity(any);
}

// --- Picks ------------------------------------------------------------------------------------

void EditCharacteristics::implement_filter(UIFW_git_client*, tag_t candidate, bool* accept) {
    // The filter only narrows: a candidate refused before it is called stays refused, and without
    // an answer to write to there is nothing to do.
    if (!accept || !*accept)
        return;
    const int type = EntityTypeOf(candidate);
    const bool stockBody = ROUTE_is_body_stock(candidate);
    const bool fittingBody = ROUTE_IsBodyFittingOverstock(candidate);
    // In stock mode a solid has to be a stock or fitting overstock body, and even such a body is
    // refused while stock is in component mode. In part mode solids are refused, but a component
    // that carries stock passes here and is taken out later by ExpandCollection.
    if (GetCommandType() == kStockMode) {
        // A component is stock here only when it carries some: its fitting overstock, or the
        // stock it stands for as a slave component (what a segment of such stock is replaced by).
        if (type == EntityType::Solid && !stockBody && !fittingBody)
            *accept = false;
        else if (type == EntityType::Component && !ComponentHasStock(candidate))
            *accept = false;
        else if (type == EntityType::Solid && ROUTE_stock_in_component_mode(NULL_TAG))
            *accept = false;
    } else if (type == EntityType::Solid || stockBody || fittingBody) {
        *accept = false;
    }
}

// Handles one event per call, the collection first, and answers 1 when it did something and 0 when
// no known block had an event.
OM::UpdateResult EditCharacteristics::update() {
    if (ask_event(m_routeObjectCollector) != 0) {
        // The order matters. The builder has to refresh from the expanded collection, the rows are
        // then matched to the refreshed maps, and the values are reset before they are shown.
        // Filling the cells comes last because AddRow gives a new row only its name and type,
        // leaving the value to the sync.
        ExpandCollection();
        GetRoutingBuilder()->Refresh();
        UpdateTreeListNodesForSelectionChange();
        RaiseIfFailed(Journal()->ResetValues(GetRoutingBuilder()->Tag()), kStem, __LINE__, "ResetValues");
        SyncTreeListWithBuilderData();
        SetButtonSensitivity();
        return OM::UpdateResult(1);
    }
    if (ask_event(m_referenceObject) != 0) {
        TakeReferenceObject();
        return OM::UpdateResult(1);
    }
    // A button's action is its builder operation; the values then show what it left.
    if (ask_event(m_resetButton) != 0 || ask_event(m_clearButton) != 0) {
        const bool reset = ask_event(m_resetButton) != 0;
        const tag_t builder = GetRoutingBuilder()->Tag();
        RaiseIfFailed(reset ? Journal()->ResetValues(builder) : Journal()->ClearValues(builder), kStem,
                      __LINE__, reset ? "ResetValues" : "ClearValues");
        SyncTreeListWithBuilderData();
        return OM::UpdateResult(1);
    }
    return OM::UpdateResult(0);
}

void EditCharacteristics::ExpandCollection() {
    const std::vector<tag_t> collected = GetRoutingBuilder()->GetRouteObjectCollector()->GetObjects();
    // What replaces each object is asked before the collection changes, so that a failed query
    // leaves it as it was.
    struct Replaced {
        tag_t segment;
        std::vector<tag_t> by;
    };
    std::vector<Replaced> segments;
    std::vector<tag_t> removed;
    for (tag_t object : collected) {
        const int type = EntityTypeOf(object);
        if (GetCommandType() == kStockMode) {
            if (!ROUTE_is_segment(object))
                continue; // a component with stock stays: a stock-as-component segment stands for it
            Replaced replaced{object, {}};
            // Two stocks of one segment may lead to the same body or component; keeping each once
            // spares a second insertion.
            const auto add = [&replaced](tag_t by) {
                if (std::find(replaced.by.begin(), replaced.by.end(), by) == replaced.by.end())
                    replaced.by.push_back(by);
            };
            HostTagArray stocks;
            RaiseIfFailed(ROUTE_ask_segment_all_stocks(object, &stocks.count, &stocks.items), kStem, __LINE__,
                          "ROUTE_ask_segment_all_stocks");
            for (tag_t stock : stocks.ToVector()) {
                // Bodies and slave components are looked up from the prototype, so a stock without
                // one adds nothing.
                const tag_t prototype = ROUTE_ask_proto_object(stock);
                if (prototype == NULL_TAG)
                    continue;
                if (!ROUTE_stock_is_SAC(prototype)) {
                    HostTagArray bodies;
                    RaiseIfFailed(ROUTE_stock_ask_bodies(prototype, &bodies.count, &bodies.items), kStem,
                                  __LINE__, "ROUTE_stock_ask_bodies");
                    for (tag_t body : bodies.ToVector())
                        add(body);
                } else if (const tag_t slave = Routing::GetSlaveComponent(prototype); slave != NULL_TAG) {
                    add(slave);
                }
            }
            // A segment for which nothing was found is kept here too, with an empty list. Nothing
            // can then be refused for it, so it counts as whole below and leaves the collection.
            segments.push_back(std::move(replaced));
        } else if (type != EntityType::Component || ComponentHasStock(object)) {
            // In part mode only components that carry no stock stay.
            removed.push_back(object);
        }
    }
    // A segment goes only when everything standing for it is collected: one the collector refuses
    // stays with the segment in its place (and what it alone brought in goes again), so that no
    // stock drops out of the edit unseen. Segments of one stock bring its bodies in once.
    std::vector<tag_t> present = collected;
    // Say a segment stands for bodies A, B and C, and A is already collected. If B goes in and C
    // is refused, only B is taken out again: A was not inserted for this segment, so it stays, and
    // so does the segment. In part mode the list is empty and the loop does nothing.
    for (const Replaced& replaced : segments) {
        std::vector<tag_t> inserted;
        bool whole = true;
        for (tag_t by : replaced.by) {
            if (std::find(present.begin(), present.end(), by) != present.end())
                continue;
            if (!m_routeObjectCollector->Insert(by)) {
                whole = false;
                break;
            }
            inserted.push_back(by);
            present.push_back(by);
        }
        if (whole) {
            removed.push_back(replaced.segment);
            continue;
        }
        for (tag_t by : inserted) {
            m_routeObjectCollector->Remove(by);
            // The search cannot fail: each inserted object was added to both lists in the same
            // step, and only when it was not yet present.
            present.erase(std::find(present.begin(), present.end(), by));
        }
    }
    // The segments and unwanted objects go only after all insertions have been tried, so no
    // segment leaves before its replacements are in.
    for (tag_t object : removed)
        m_routeObjectCollector->Remove(object);
}

void EditCharacteristics::TakeReferenceObject() {
    Routing::EditCharacteristicsBuilder* builder = GetRoutingBuilder();
    const tag_t reference =
        ROUTE_scope_object(builder->GetReferenceObject(), SelectionScope::WorkPartAndComponents);
    // What the values come from and the name the label shows for it. The name is asked before
    // anything is inherited: a reference that cannot be named is refused with the values as they
    // were, never half taken up behind the refusal's message.
    tag_t source = NULL_TAG;
    UString name;
    // A stock body stands for its stock: the stock mode's reference selection offers only bodies
    // of stock and components.
    const tag_t stock = reference != NULL_TAG ? ROUTE_ask_object_stock(reference) : NULL_TAG;
    if (stock != NULL_TAG) {
        name = Routing::CommonStockUtils::AskStockName(stock);
        source = stock;
    } else if (reference != NULL_TAG && ROUTE_is_route_object(reference) &&
               EntityTypeOf(reference) == EntityType::Component) {
        const tag_t occurrence = OCC_ask_part_occurrence(reference);
        if (ASSY_ask_component_data(OCC_ask_instance_of_part_occ(occurrence), nullptr, &name) == 0)
            source = occurrence;
    }
    // The conditions run from left to right, so the builder is asked to inherit only when there is
    // a source with a name that is not empty. A failure of the inheritance itself is treated like
    // a reference without characteristics.
    const bool inherited =
        source != NULL_TAG && !name.empty() && Journal()->InheritFromReferenceObject(builder, source) == 0;
    if (inherited) {
        UI::FW::SetStringProperty(m_referenceObject, "Label",
                                  UString::format(nat110("Reference Object: %s"), name.utf8_str()));
        m_referenceObject->SetSelectionOptionsStepStatus(UIFW_STEP_STATUS_SATISFIED);
        SyncTreeListWithBuilderData();
    } else {
        // A failed attempt also puts the default label back, even when an earlier reference had
        // been taken and was still named there.
        m_referenceObject->SetSelectionOptionsStepStatus(UIFW_STEP_STATUS_OPTIONAL);
        UI::FW::SetStringProperty(m_referenceObject, "Label", kSelectReference);
        ask_framework()->Error(UString(nat110(kReferenceWithout)), true);
    }
    // The pick is cleared in both outcomes, as the reference is used once and not held; after
    // success only the label still tells which object it was.
    m_referenceObject->remove_all();
}

// --- Rows and values ---------------------------------------------------------------------------

const EditCharacteristics::Row* EditCharacteristics::FindRow(tag_t node) const {
    // The pointer is into m_rows and holds only until that vector changes. Null means this dialog
    // has no such row.
    auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [node](const Row& row) { return row.node == node; });
    return found == m_rows.end() ? nullptr : &*found;
}

void EditCharacteristics::AddRow(const UString& name, int type) {
    // Another open dialog may have started the shared counter again: pass over this list's own.
    tag_t node = ++g_nodeCounter;
    // For example, if this list owns rows 1 to 3 and another dialog has set the counter back to 0,
    // the loop passes over 1, 2 and 3 and the new row gets 4.
    while (FindRow(node))
        node = ++g_nodeCounter;
    const Row row{node, name, type};
    const char* texts[] = {name.utf8_str(), LabelOf(type)};
    RaiseIfFailed(UI_ROUTE_add_node_to_easytl(GetTreeApp(), texts, 2, row.node, UI_ROUTE_EASYTL_STATE_NONE),
                  kStem, __LINE__, "UI_ROUTE_add_node_to_easytl");
    m_rows.push_back(row);
}

void EditCharacteristics::UpdateTreeListNodesForSelectionChange() {
    Routing::EditCharacteristicsBuilder* builder = GetRoutingBuilder();
    const int count = builder->GetRouteObjectCollector()->GetObjectCount();
    const Routing::CharxMap& required = builder->GetRequiredCharacteristics();
    const Routing::CharxMap& optional = builder->GetOptionalCharacteristics();

    // Rows still declared keep their identifiers and their nodes in the tree; only the others are
    // removed. Removal works on a separate list so that m_rows is not changed while it is walked.
    std::vector<Row> kept, gone;
    for (const Row& row : m_rows) {
        bool stays = false;
        if (row.type == RoutingLevel && count > 0)
            stays = true;
        else if (row.type == Required)
            stays = required.count(row.name) != 0;
        else
            stays = optional.count(row.name) != 0;
        (stays ? kept : gone).push_back(row);
    }
    for (const Row& row : gone)
        RaiseIfFailed(UI_ROUTE_remove_node_from_easytl(GetTreeApp(), row.node), kStem, __LINE__,
                      "UI_ROUTE_remove_node_from_easytl");
    m_rows = kept;
    // With nothing collected no rows are added, whatever the maps hold.
    if (count == 0)
        return;
    // The kind is compared along with the name, so a characteristic that is both required and
    // optional gets a row for each. Names match without regard to case. New rows are appended, so
    // after a change of selection they follow the kept ones in m_rows.
    const auto remembered = [&](const UString& name, int type) {
        return std::any_of(kept.begin(), kept.end(), [&](const Row& row) {
            return row.type == type && row.name.CompareNoCase(name) == 0;
        });
    };
    if (!remembered(UString(kRoutingLevelName), RoutingLevel))
        AddRow(UString(kRoutingLevelName), RoutingLevel);
    for (const auto& [name, value] : required)
        if (!remembered(name, Required))
            AddRow(name, Required);
    for (const auto& [name, value] : optional)
        if (!remembered(name, Optional))
            AddRow(name, Optional);
}

void EditCharacteristics::SyncTreeListWithBuilderData() {
    Routing::EditCharacteristicsBuilder* builder = GetRoutingBuilder();
    // Each list is read once for all rows. A row whose name is not in its list shows an empty
    // value, which also wipes what the cell showed before.
    const Routing::CharxMap required = Routing::ReadCharacteristicList(GetEditReqCharx());
    const Routing::CharxMap optional = Routing::ReadCharacteristicList(GetEditOptCharx());
    for (const Row& row : m_rows) {
        UString shown;
        if (row.type == RoutingLevel) {
            shown = builder->GetRoutingLevel();
        } else {
            Routing::RouteCharacteristicValue value;
            if (ROUTE_FindByTitleInCharx(row.type == Required ? &required : &optional, &row.name, &value))
                shown = value.GetUStringValue();
        }
        // The converted text is held in a local because the array below keeps only a pointer to
        // it, which must stay good until the host call returns.
        const HostText text(shown.to_locale());
        const char* const columns[] = {row.name.utf8_str(), LabelOf(row.type), text.get()};
        RaiseIfFailed(UI_ROUTE_set_node_column_values_easytl(GetTreeApp(), row.node, 3, columns), kStem,
                      __LINE__, "UI_ROUTE_set_node_column_values_easytl");
    }
}

// --- Cell edits ------------------------------------------------------------------------------

bool EditCharacteristics::MayEditCell(ROUTE_EASYTL_app*, tag_t, int column, void*) {
    return column == kValueColumn;
}

bool EditCharacteristics::CellEdited(ROUTE_EASYTL_app*, tag_t node, int column, char* text, void* dialog) {
    return column == kValueColumn && Self(dialog)->OnCellEdited(node, text);
}

// Answers whether the edit is accepted: an unknown row or an invalid value gives false. An empty
// value skips the validity check, so a cell can be emptied whatever its type.
bool EditCharacteristics::OnCellEdited(tag_t node, char* text) {
    const Row* found = FindRow(node);
    if (!found)
        return false;
    // A copy, because the pointer from FindRow would not survive a change of m_rows during the
    // calls below.
    const Row row = *found;
    UString value(text ? text : "");
    // The length is taken before the validity check and later limits what is copied back.
    const std::size_t typed = value.str().size();
    if (!value.empty() && !IsValidCharxValue(value, ValueTypeOf(row))) {
        UIFW::error(this, UString(kNotValid));
        return false;
    }
    if (row.type == RoutingLevel)
        RaiseIfFailed(Journal()->SetRoutingLevel(GetRoutingBuilder(), value.utf8_str()), kStem, __LINE__,
                      "SetRoutingLevel");
    else
        EditCharxJAList(row.name, row.type, value);
    if (text) {
        // The host's buffer is only known to hold the typed text and its terminator. If 5 bytes
        // were typed and the value now has 8, 5 are copied and the terminator lands at index 5,
        // where it was before.
        const std::size_t kept = std::min(value.str().size(), typed);
        std::memcpy(text, value.str().data(), kept);
        text[kept] = '\0';
    }
    return true;
}

void EditCharacteristics::EditCharxJAList(const UString& name, int type, const UString& text) {
    Routing::CharacteristicList* list = GetCharxListToEdit(type);
    if (!list)
        return;
    Routing::RouteCharacteristicValue declared;
    // The type comes from the declared map and not from the edit list, so what is stored follows
    // the declaration and not the look of the text: 12 typed for a String characteristic stays
    // text.
    const int valueType = ROUTE_FindByTitleInCharx(&CharxMapOf(type), &name, &declared)
                              ? declared.GetType()
                              : Routing::RouteCharacteristicValue::NoValue;
    Routing::CharxMap entry;
    switch (valueType) {
    case Routing::RouteCharacteristicValue::Integer:
    case Routing::RouteCharacteristicValue::Real: {
        // Numbers lose their trailing blanks and are evaluated as an expression in the work part;
        // a String is stored exactly as it was passed. Text that does not evaluate leaves the list
        // untouched.
        const UString trimmed = WithoutTrailingBlanks(text);
        double value = 0.0;
        if (EXP_ask_value_of_exp_str_safe(CONTEXT_ask_work_part(), trimmed.utf8_str(), &value) != 0)
            return;
        if (valueType == Routing::RouteCharacteristicValue::Real) {
            entry.emplace(name, Routing::RouteCharacteristicValue(value));
            break;
        }
        // The fraction is dropped towards zero: 7.9 gives 7 and -7.9 gives -7. The range is tested
        // while the number is still a double, as converting one outside the range of int is
        // undefined. 2147483647.5 is cut to 2147483647 and passes, while 2147483648 is not
        // written.
        const double whole = std::trunc(value);
        if (whole < static_cast<double>(std::numeric_limits<int>::min()) ||
            whole > static_cast<double>(std::numeric_limits<int>::max()))
            return;
        entry.emplace(name, Routing::RouteCharacteristicValue(static_cast<int>(whole)));
        break;
    }
    case Routing::RouteCharacteristicValue::String:
        entry.emplace(name, Routing::RouteCharacteristicValue(text));
        break;
    default:
        return;
    }
    WriteCharacteristicList(entry, list);
}

// Has to equal the number of groups ask_dialog_items fills in; the other blocks are members of
// these two groups and are not counted.
int EditCharacteristics::ask_num_dialog_items() { return 2; }

void EditCharacteristics::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_selectObjectGroup, m_charxGroup});
}

} // namespace Velt::RoutingUI
