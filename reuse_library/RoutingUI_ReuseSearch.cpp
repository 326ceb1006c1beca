/*
 * Runs the search dialog of the part library: a tree lists a library node's characteristics, the
 * values set there become criteria, and the matching part rows are shown for placement. Typed
 * values, edited cells, a picked destination and remembered properties pass through
 * HandleNewSearchElement, which updates the tree and the criteria; PerformQuery then fills the
 * results. Later queries narrow the rows already held, so m_searchResults must be emptied whenever
 * a criterion is replaced or dropped. Tree rows are known by 1-based position in m_nodeSearchData,
 * which therefore must not change once the tree is built. In navigator mode the results go to the
 * member view, otherwise to the dialog's own parts list.
 */
#include "RoutingUI_ReuseSearch.hpp"

#include "RoutingUI_ReuseMemberViewItem.hpp"
#include "RoutingUI_ReuseNode.hpp"
#include "RoutingUI_ReuseRules.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "expr/Expression.hpp"
#include "library/Characteristics.hpp"
#include "nav/MemberView.hpp"
#include "nav/Navigator.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/Route.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_ReuseSearch";
constexpr const char* kNeedsReuseNode = "Input must be a ReuseNode!";
constexpr const char* kUpdateCriteria = "Update Search Criteria";
constexpr const char* kSelectCharacteristic = "Select Characteristic";
constexpr const char* kNotAnInteger = "Search Characteristic is not a valid integer!";
constexpr const char* kNotAReal = "Search Characteristic is not a valid real!";
constexpr int kValueColumnWidth = 60;
constexpr int kSelectionScope = 3;
// Event codes of the tree as OnNodeEvent reads them; other codes are ignored there.
constexpr int kNodeSelected = 0;
constexpr int kNodeDeselected = 1;
// The value kinds of a criterion: a typed text for an integer, real or string characteristic.
constexpr int kIntegerText = 3;
// Kinds 3 to 5 mark a criterion that Matches compares by text. They are also what destination
// types 12 to 14 become once 9 is subtracted.
constexpr int kRealText = 4;
constexpr int kStringText = 5;
// Upper bound for the kind read back from a remembered property; implement_set_property drops an
// entry outside 0 to 6.
constexpr int kHighestKind = 6;
// The host's property type of two strings, and the mask the remembered criteria go with.
constexpr unsigned kCriteriaPropertyMask = 4;

// The host's tree options, passed as they stand, with one node selected at a time.
const ROUTE_EASYTL_options_s kTreeOptions = [] {
    ROUTE_EASYTL_options_s options;
    options.first = 63;
    options.second = 257 | UI_ROUTE_EASYTL_SINGLE_SELECTION;
    options.third = 1;
    options.reserved[0] = 90;
    return options;
}();
// The host's settings of the value field and of its suggestions, passed as they stand.
constexpr int kValueEntryStyle = 3;
constexpr int kSuggestionListSetting = 0;

bool SameNoCase(const UString& a, const UString& b) { return a.CompareNoCase(b) == 0; }

// Whether a row's value meets a criterion: a value given as text (typed, or taken from a
// destination) by its text, without regard to case, as the node search compares; any other by
// type and value.
bool Matches(const Routing::RouteCharacteristicValue& held,
             const Routing::RouteCharacteristicValue& criterion) {
    // The range test relies on the three text kinds being consecutive. A typed "abc" of kind 5
    // meets a held "ABC", while a criterion of another kind goes through operator== below.
    if (criterion.GetType() >= kIntegerText && criterion.GetType() <= kStringText)
        return SameNoCase(held.GetUStringValue(), criterion.GetUStringValue());
    return held == criterion;
}

std::string Lower(const UString& text) {
    std::string lower = text.str();
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold for non-ASCII bytes.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Reads a row's texts, name first and value second. An empty result is how ClearTreeList and
// RestoreTree recognise a row that FilterTree has removed, so callers must test for it before
// indexing.
std::vector<UString> NodeColumns(ROUTE_EASYTL_app* app, int id) {
    HostTextArray texts;
    UI_ROUTE_get_node_column_values_easytl(app, static_cast<tag_t>(id), &texts.count, &texts.items);
    std::vector<UString> columns;
    for (int i = 0; i < texts.count; ++i)
        columns.emplace_back(texts.items[i]);
    return columns;
}

} // namespace

// --- Start and end ------------------------------------------------------------------------------

void ReuseSearch::SetInitializationData(void* data) {
    // Has to run before implement_init, which raises an error without the drop handler. The cast
    // from void* is unchecked, so the caller must pass exactly a Routing::ReuseDragDrop pointer.
    SetDragDrop(static_cast<Routing::ReuseDragDrop*>(data));
}

// Decides the mode anew on each call from the drop handler. Without a handler the answer is false,
// so code that then uses m_dragDrop depends on the check in implement_init.
bool ReuseSearch::NavigatorMode() const { return m_dragDrop && m_dragDrop->GetSimpleSearch(); }

void ReuseSearch::implement_init(void* initObject) {
    // The lines below dereference m_dragDrop, so they count on ERROR_raise not returning.
    if (!m_dragDrop)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_SEARCH_NEEDS_REUSE_NODE, kNeedsReuseNode);
    if (NavigatorMode()) {
        // The node is read at configuration: one that is no navigator node of a library node is
        // refused now, before anything is made.
        auto* node = dynamic_cast<ReuseNode*>(static_cast<OM::Object*>(initObject));
        // The library node is reached in two steps, from the navigator node to its member-view
        // item and from there to the database node. A failed cast at either step gives null and
        // ends in the same error.
        auto* item = node ? dynamic_cast<ReuseMemberViewItem*>(node->AskObject()) : nullptr;
        if (!item || !item->GetRouteDBNode())
            ERROR_raise(kStem, __LINE__, ROUTE_ERR_SEARCH_NEEDS_REUSE_NODE, kNeedsReuseNode);
        SetReuseNode(node);
    } else {
        // Outside navigator mode the library node comes from the drop handler, so initObject is
        // not used and m_reuseNode stays null.
        if (!m_dragDrop->GetRouteNode())
            ERROR_raise(kStem, __LINE__, ROUTE_ERR_SEARCH_NEEDS_REUSE_NODE, kNeedsReuseNode);
        SetReuseNode(nullptr);
    }
    // These four objects belong to the dialog and are deleted in implement_destroy. They must
    // exist before the tree and the query code run, since most of that code dereferences them
    // unchecked.
    SetNodeSearchData(new Routing::ReuseSearchDatabase);
    SetSearchResults(new Routing::CharxMapList);
    SetSearchCriteria(new ReuseSearchCriteria);
    SetPreviousSearchCriteria(new ReuseSearchCriteria);
    SetBuilder(nullptr);
    create_tree(false);
}

void ReuseSearch::implement_destroy() {
    // Each pointer is set to null after its delete, so that later checks, such as the one in
    // implement_ask_properties, see that the object is gone. The drop handler and the navigator
    // node are not deleted here.
    delete m_nodeSearchData;
    SetNodeSearchData(nullptr);
    delete m_searchResults;
    SetSearchResults(nullptr);
    delete m_nodeSearchCriteria;
    SetSearchCriteria(nullptr);
    delete m_previousNodeSearchCriteria;
    SetPreviousSearchCriteria(nullptr);
    SetReuseNode(nullptr);
}

// Single place that hides where the library node comes from: the drop handler, or the item behind
// the navigator node. It can return null, so callers check the result.
const Routing::ReuseNode* ReuseSearch::GetRouteNode() const {
    if (!NavigatorMode())
        return m_dragDrop ? m_dragDrop->GetRouteNode() : nullptr;
    auto* item = m_reuseNode ? dynamic_cast<ReuseMemberViewItem*>(m_reuseNode->AskObject()) : nullptr;
    return item ? item->GetRouteDBNode() : nullptr;
}

void ReuseSearch::set_default_configuration() {
    const Routing::ReuseNode* node = GetRouteNode();
    // A node with neither children nor rows gives nothing to search; this is only noted at a
    // raised checking level, and the dialog still opens.
    if (ERROR_ask_checking_level() > 0 && node && node->GetChildren().empty() && node->GetNumRows() == 0)
        ERROR_note(
            kStem, __LINE__,
            "Assertion failed (!GetRouteNode()->GetChildren().empty() || GetRouteNode()->GetNumRows() > "
            "0): The node does not have any children or data!");
    set_title("Routing Reuse Search");
    UI::FW::SetStringProperty(m_countLabel, "Title", kUpdateCriteria);
    m_destinationObj->set_with_group(true);
    UI::FW::SetStringProperty(m_valueString, "Title", kSelectCharacteristic);
    // The field stays disabled until OnNodeEvent selects a row, because its title then carries the
    // characteristic's name that update() reads back.
    m_valueString->set_sensitivity(false);
    m_valueString->SetEntryStyle(kValueEntryStyle);
    m_valueString->ask_entries()->set_setting(kSuggestionListSetting);
    UI::FW::SetStringProperty(m_clearButton, "Title", "Clear All");

    m_searchGroup->AddMember(m_countLabel);
    m_searchGroup->AddMember(m_charxTree);
    m_searchGroup->AddMember(m_valueString);
    m_searchGroup->AddMember(m_clearButton);
    UI::FW::SetStringProperty(m_searchGroup, "Title", "Search Database");

    m_destinationObj->set_many(false);
    m_destinationObj->set_scope(kSelectionScope);
    SEL_filter_s* filter = m_destinationObj->ask_filter();
    // Order matters: everything is switched off first and the standard types are then switched on.
    // The other way round nothing could be picked.
    SEL_disable_all_types(filter);
    SEL_enable_all_std_types(filter);

    m_detailedGroup->AddMember(m_partsList);
    m_detailedGroup->AddMember(m_partCharx);
    UI::FW::SetStringProperty(m_detailedGroup, "Title", "Select Part For Placement");
    UI::FW::SetStringProperty(m_partsList, "Title", "Parts");
    UI::FW::SetStringProperty(m_partCharx, "Title", "Part Attributes");
    m_partsList->SetSelectionMode(UICOMP_LIST_BOX_SINGLE_SELECTION);
    m_partCharx->SetSelectionMode(UICOMP_LIST_BOX_SINGLE_SELECTION);
    ask_ui_options()->SetHideApply(true);
}

void ReuseSearch::dialog_post_constructor() {
    // The base class goes first; the tree list of m_charxTree is asked for only after that.
    UICOMP::dialog_post_constructor();
    ROUTE_EASYTL_fns_s fns;
    fns.nodeEvent = &OnCharxTreeNodeEvent;
    fns.labelEditAllowed = &AllowValueColumnEdit;
    fns.cellEdited = &OnValueCellEdited;
    // kTreeOptions lives at namespace scope, so this pointer stays valid after the function
    // returns, unlike the address of a local.
    fns.options = &kTreeOptions;
    // Passing this as client data is what lets the static callbacks cast their dialog argument
    // back to ReuseSearch.
    SetTreeApp(UI_ROUTE_init_easytl(m_charxTree->ask_tree_list(), nat110("Name"), &fns, this));
    UI_ROUTE_add_column_to_easytl(m_treeApp, nat110("Value"), kValueColumnWidth);

    // Fills the characteristics before the rows are made from them. Without a library node the map
    // stays empty and the tree has no rows.
    if (const Routing::ReuseNode* node = GetRouteNode())
        node->GetSearchDatabase(*m_nodeSearchData);
    // Ids start at 1, because 0 stands for "no row" in m_selectedNodeId and in the result of
    // FindNodeIDForTitle. Three characteristics get ids 1, 2 and 3, and m_maxNodeId becomes 3.
    int id = 0;
    for (const auto& [name, values] : *m_nodeSearchData) {
        const char* texts[] = {name.utf8_str(), ""};
        UI_ROUTE_add_node_to_easytl(m_treeApp, texts, 2, static_cast<tag_t>(++id), 0);
    }
    SetMaxNodeId(id);

    // Cleared before the remembered criteria are loaded, since their query fills the same lists.
    ClearMemberView();
    LoadPreviousSearchData();
    // Comes after the remembered criteria, so a value from the drop target replaces a remembered
    // one of the same name.
    if (!NavigatorMode() && m_dragDrop->GetDropObject() != NULL_TAG) {
        const tag_t inWork = ROUTE_ask_object_in_work(m_dragDrop->GetDropObject());
        ProcessDestination(inWork);
        if (inWork != NULL_TAG)
            m_destinationObj->insert(inWork);
    }
}

// Must agree with ask_dialog_items, which fills a third entry under the same condition; a larger
// count there would write past the items announced here.
int ReuseSearch::ask_num_dialog_items() { return NavigatorMode() ? 2 : 3; }

void ReuseSearch::ask_dialog_items(UIFW_dialog_item_s* items) {
    items[0] = RoutingDialogItem(m_destinationObj);
    items[1] = RoutingDialogItem(m_searchGroup);
    if (!NavigatorMode())
        items[2] = RoutingDialogItem(m_detailedGroup);
}

bool ReuseSearch::okay() {
    // Navigator mode needs at least one result row; otherwise a line of the parts list must be
    // selected.
    if (NavigatorMode())
        return m_searchResults && !m_searchResults->empty();
    return !m_partsList->GetSelectedIndices().empty();
}

int ReuseSearch::on_apply() {
    if (NavigatorMode())
        return 0;
    // The chosen row leaves the dialog through the drop handler. With no selection, or a line
    // without a row, nothing is handed over and 0 is still returned.
    const std::vector<int> selected = m_partsList->GetSelectedIndices();
    if (selected.empty())
        return 0;
    // The row the selected line shows: rows may lack or share part numbers.
    if (const Routing::CharxMap* row = RowOfPartsLine(selected.front()))
        m_dragDrop->SetPartCharacteristics(*row);
    return 0;
}

// --- The tree ----------------------------------------------------------------------------------

std::vector<UString> ReuseSearch::Names() const {
    // Keeps the order of m_nodeSearchData, so counting along the returned names from 1 gives the
    // tree ids.
    std::vector<UString> names;
    if (m_nodeSearchData)
        for (const auto& entry : *m_nodeSearchData)
            names.push_back(entry.first);
    return names;
}

// Walks the map to the id-th entry. Id 0 or an id beyond the last entry gives an empty name.
UString ReuseSearch::NameOfNode(int id) const {
    int n = 0;
    for (const auto& entry : *m_nodeSearchData)
        if (++n == id)
            return entry.first;
    return UString();
}

// Picks the name a criterion is stored under. If title and row name differ only in case, the title
// is kept: row "SIZE" with title "Size" gives "Size". If they matched as synonyms, the row's own
// name is used, since the library rows are looked up by it.
UString ReuseSearch::CriterionName(int id, const UString& title) const {
    const UString name = NameOfNode(id);
    return SameNoCase(name, title) ? title : name;
}

void ReuseSearch::ResetValueString() {
    m_valueString->ask_entries()->set_entries({UString()});
    UI::FW::SetStringProperty(m_valueString, "Title", kSelectCharacteristic);
    m_valueString->set_sensitivity(false);
}

void ReuseSearch::OnCharxTreeNodeEvent(ROUTE_EASYTL_app*, tag_t node, int event, void* dialog) {
    static_cast<ReuseSearch*>(dialog)->OnNodeEvent(static_cast<int>(node), event);
}

// Column 0 holds the name that identifies the characteristic and stays read-only; column 1, the
// value, can be edited.
bool ReuseSearch::AllowValueColumnEdit(ROUTE_EASYTL_app*, tag_t, int column, void*) { return column == 1; }

bool ReuseSearch::OnValueCellEdited(ROUTE_EASYTL_app* app, tag_t node, int, char* text, void* dialog) {
    auto* self = static_cast<ReuseSearch*>(dialog);
    const std::vector<UString> columns = NodeColumns(app, static_cast<int>(node));
    // A row without columns has no name to search by, so the edit is accepted without touching the
    // criteria. Otherwise the text counts as typed and the query runs at once.
    if (columns.empty())
        return true;
    self->HandleNewSearchElement(columns[0], UString(text ? text : ""), true, false);
    return true;
}

void ReuseSearch::OnNodeEvent(int id, int event) {
    // A deselect event sets m_selectedNodeId to 0; ReselectNode therefore copies the id before it
    // deselects.
    if (event == kNodeDeselected) {
        if (m_valueString->ask_sensitivity())
            ResetValueString();
        SetSelectedNodeId(0);
        return;
    }
    if (event != kNodeSelected)
        return;
    if (m_valueString->ask_sensitivity())
        ResetValueString();
    m_valueString->set_sensitivity(true);
    if (id >= 1 && id <= m_maxNodeId) {
        const std::vector<UString> columns = NodeColumns(m_treeApp, id);
        if (columns.size() != 2 && ERROR_ask_checking_level() > 0)
            ERROR_note(kStem, __LINE__, "Assertion failed (nCols == 2): Unexpected number of columns.");
        const UString name = NameOfNode(id);
        std::vector<UString> suggestions;
        // The first suggestion becomes the field's value below. A row that has a value offers it
        // first and then an empty entry, which lets the user drop the criterion; a row without one
        // starts with the empty entry.
        if (columns.size() > 1 && !columns[1].empty()) {
            suggestions.push_back(columns[1]);
            suggestions.emplace_back();
        } else {
            suggestions.emplace_back();
        }
        // The values the results still hold for the name, looked up once each.
        std::set<std::string> held;
        for (const Routing::CharxMap& row : *m_searchResults) {
            auto found = row.find(name);
            if (found != row.end())
                held.insert(Lower(found->second.GetUStringValue()));
        }
        auto known = m_nodeSearchData->find(name);
        if (known != m_nodeSearchData->end()) {
            for (const Routing::RouteCharacteristicValue& value : known->second) {
                // With results at hand, only values that still occur in them are offered. If the
                // node knows 10, 20 and 30, the rows hold 10 and 30, and the row shows 10, the
                // list is 10, empty, 10, 30.
                if (m_searchResults->empty() || held.count(Lower(value.GetUStringValue())))
                    suggestions.push_back(value.GetUStringValue());
            }
        }
        m_valueString->ask_entries()->set_entries(suggestions);
        m_valueString->ask_entries()->set_enabled(true);
        UI::FW::SetStringProperty(m_valueString, "Title", name);
        m_valueString->set_value(suggestions.front());
    }
    SetSelectedNodeId(id);
}

// The old row is deselected before the new one is selected, so that the deselect event cannot wipe
// the new id. Callers need this step because UpdateTreeList writes to the row in m_selectedNodeId.
void ReuseSearch::SelectNode(int id) {
    if (m_selectedNodeId != 0)
        UI_ROUTE_set_node_selected_easytl(m_treeApp, static_cast<tag_t>(m_selectedNodeId), false);
    UI_ROUTE_set_node_selected_easytl(m_treeApp, static_cast<tag_t>(id), true);
}

void ReuseSearch::ReselectNode() {
    const int id = m_selectedNodeId;
    if (id == 0)
        return;
    // Off and on again makes OnNodeEvent rebuild the suggestions, which is needed after a query
    // has changed the results.
    UI_ROUTE_set_node_selected_easytl(m_treeApp, static_cast<tag_t>(id), false);
    UI_ROUTE_set_node_selected_easytl(m_treeApp, static_cast<tag_t>(id), true);
}

void ReuseSearch::UpdateTreeList(const UString&, const UString& value) {
    if (m_selectedNodeId == 0)
        return;
    // The name comes from the selected id, not from the argument, so the right row must be
    // selected before the call.
    const UString name = NameOfNode(m_selectedNodeId);
    const char* texts[] = {name.utf8_str(), value.utf8_str()};
    UI_ROUTE_set_node_column_values_easytl(m_treeApp, static_cast<tag_t>(m_selectedNodeId), 2, texts);
}

// Returns the id of the first row still in the tree whose name matches the title as a synonym, or
// 0. The id is counted up before the skip, so removed rows do not shift the ids after them.
int ReuseSearch::FindNodeIDForTitle(const UString& title) const {
    int id = 0;
    for (const UString& name : Names()) {
        ++id;
        bool shown = false;
        if (UI_ROUTE_get_node_selected_easytl(m_treeApp, static_cast<tag_t>(id), &shown) != 0)
            continue; // no longer in the tree
        if (ROUTE_SynonymMatchCharxTitle(name.utf8_str(), title.utf8_str()))
            return id;
    }
    return 0;
}

void ReuseSearch::ClearTreeList() {
    for (int id = 1; id <= m_maxNodeId; ++id) {
        const std::vector<UString> columns = NodeColumns(m_treeApp, id);
        // Rows taken out by FilterTree are skipped here; RestoreTree adds them back with an empty
        // value.
        if (columns.empty())
            continue;
        if (columns.size() != 2 && ERROR_ask_checking_level() > 0)
            ERROR_note(kStem, __LINE__, "Assertion failed (numCols == 2): Unexpected Number Of Columns!");
        const char* texts[] = {columns[0].utf8_str(), ""};
        UI_ROUTE_set_node_column_values_easytl(m_treeApp, static_cast<tag_t>(id), 2, texts);
    }
}

// Removes the rows of characteristics that no result row has, as they could not narrow the search
// further. With no results it leaves the tree alone, since otherwise every row without a criterion
// would vanish.
void ReuseSearch::FilterTree() {
    if (m_searchResults->empty())
        return;
    int id = 0;
    for (const UString& name : Names()) {
        ++id;
        bool criterion = false;
        // A characteristic with a criterion keeps its row whatever the results hold, so its value
        // can still be changed or cleared.
        for (const auto& entry : *m_nodeSearchCriteria)
            criterion = criterion || SameNoCase(entry.first, name);
        if (criterion)
            continue;
        bool held = false;
        for (const Routing::CharxMap& row : *m_searchResults) {
            if (row.count(name)) {
                held = true;
                break;
            }
        }
        if (!held)
            UI_ROUTE_remove_node_from_easytl(m_treeApp, static_cast<tag_t>(id));
    }
}

void ReuseSearch::RestoreTree() {
    int id = 0;
    for (const UString& name : Names()) {
        ++id;
        // Rows still present are left as they are and keep their values; only missing ones are
        // added, under their former id.
        if (!NodeColumns(m_treeApp, id).empty())
            continue;
        const char* texts[] = {name.utf8_str(), ""};
        UI_ROUTE_add_node_to_easytl(m_treeApp, texts, 2, static_cast<tag_t>(id), 0);
    }
}

// --- Criteria and queries -------------------------------------------------------------------------

bool ReuseSearch::AddValueToSearchCriteria(ReuseSearchCriteria& criteria, const UString& name,
                                           const UString& text, int type, bool textual) {
    Routing::RouteCharacteristicValue value;
    if (type == Routing::RouteCharacteristicValue::Integer) {
        // A text that is no integer is kept as text when textual is set, and otherwise reported
        // and refused. So "10" becomes the number 10 either way, while "1x" is stored as kind 3 or
        // gives the error.
        const bool integer = EXP_is_an_integer(text.utf8_str());
        if (!integer && textual) {
            value = Routing::RouteCharacteristicValue(text, kIntegerText);
        } else if (!integer) {
            ask_framework()->Error(UString(kNotAnInteger), false);
            return false;
        } else {
            value = Routing::RouteCharacteristicValue(std::atoi(text.utf8_str()));
        }
    } else if (type == Routing::RouteCharacteristicValue::Real) {
        // Same rule as for integers: a readable number is stored as a real, other text as kind 4
        // or refused with the message.
        const bool number = EXP_is_a_number(text.utf8_str());
        if (!number && textual) {
            value = Routing::RouteCharacteristicValue(text, kRealText);
        } else if (!number) {
            ask_framework()->Error(UString(kNotAReal), false);
            return false;
        } else {
            value = Routing::RouteCharacteristicValue(std::atof(text.utf8_str()));
        }
    } else {
        value = Routing::RouteCharacteristicValue(text, textual ? kStringText
                                                                : Routing::RouteCharacteristicValue::String);
    }
    // Appends without looking for an earlier entry of the same name; HandleNewSearchElement
    // removes that one beforehand.
    criteria.emplace_back(name, value);
    return true;
}

void ReuseSearch::HandleNewSearchElement(const UString& name, const UString& text, bool textual,
                                         bool fromMemory) {
    // At most one entry is erased, and the loop is left at once because the erase makes the
    // iterator invalid.
    for (auto it = m_nodeSearchCriteria->begin(); it != m_nodeSearchCriteria->end(); ++it) {
        if (SameNoCase(it->first, name)) {
            // A replaced criterion: the search starts over from the whole node.
            m_nodeSearchCriteria->erase(it);
            // The held rows were already narrowed by the old value. Going from SIZE 10 to SIZE 20
            // on them would find nothing, so the list is emptied and the next query asks the
            // library node again.
            m_searchResults->clear();
            RestoreTree();
            break;
        }
    }
    UpdateTreeList(name, text);
    m_valueString->set_value(text);
    if (text.empty()) {
        // An empty text drops the criterion. If none is left, the dialog returns to its starting
        // state; otherwise the remaining criteria are queried again.
        if (m_nodeSearchCriteria->empty()) {
            UI::FW::SetStringProperty(m_countLabel, "Title", kUpdateCriteria);
            ClearMemberView();
            RestoreTree();
        } else if (!fromMemory) {
            PerformQuery();
        }
    } else {
        auto known = m_nodeSearchData->find(name);
        // The type is taken from the first known value of the characteristic; an unknown name, or
        // one without values, is treated as a string.
        const int type = known != m_nodeSearchData->end() && !known->second.empty()
                             ? known->second.begin()->GetType()
                             : Routing::RouteCharacteristicValue::String;
        // A refused value adds no criterion and triggers no query. With fromMemory set the query
        // is left to the caller, which runs it once after adding all its values.
        if (AddValueToSearchCriteria(*m_nodeSearchCriteria, name, text, type, textual) && !fromMemory)
            PerformQuery();
    }
    if (!fromMemory)
        ReselectNode();
}

void ReuseSearch::PerformQuery() {
    Routing::CharxMap criteria;
    for (const auto& [name, value] : *m_nodeSearchCriteria)
        criteria.emplace(name, value); // a name given twice: the first value counts
    // The attributes shown belong to a line of the old parts list, so they are cleared before that
    // list is replaced.
    if (!NavigatorMode())
        m_partCharx->SetListItems({});
    // An empty list means there is nothing to narrow, either before the first search or after one
    // without hits, so the whole node is searched with all criteria.
    if (m_searchResults->empty()) {
        if (const Routing::ReuseNode* node = GetRouteNode())
            node->SearchChildren(criteria, *m_searchResults, true);
    } else {
        Routing::CharxMapList kept;
        // Narrowing is enough here because criteria are only added while rows are held. Each row
        // must have every criterion's name and meet its value; rows that pass are moved out, and
        // the old list is then replaced.
        for (Routing::CharxMap& row : *m_searchResults) {
            bool holds = true;
            for (const auto& [name, value] : criteria) {
                auto found = row.find(name);
                if (found == row.end() || !Matches(found->second, value)) {
                    holds = false;
                    break;
                }
            }
            if (holds)
                kept.push_back(std::move(row));
        }
        *m_searchResults = std::move(kept);
    }
    char count[64];
    // The number takes at most 11 characters and the text 32, so the line with its end mark fits
    // into 64.
    std::snprintf(count, sizeof count, "%d parts found matching this query",
                  static_cast<int>(m_searchResults->size()));
    UI::FW::SetStringProperty(m_countLabel, "Title", count);
    if (!m_searchResults->empty()) {
        if (!NavigatorMode()) {
            std::vector<UString> lines;
            // Rows without a part number get no line although they are counted above.
            // RowOfPartsLine must skip the same rows, or a selected line would lead to the wrong
            // part.
            for (const Routing::CharxMap& row : *m_searchResults) {
                const UString number = Routing::ReuseNode::GetPartNumber(row);
                if (!number.empty())
                    lines.push_back(number);
            }
            m_partsList->SetListItems(lines);
        } else if (ToolingUI::KRUNAVNavBase* navigator = m_reuseNode->AskNavigator()) {
            // The results are shown in the member view only if this navigator has the part-library
            // rules.
            ToolingUI::KRUNAVRuleList* rules = navigator->AskRuleList();
            if (rules && rules->HasRuleOfType(ReuseRules::RuleType))
                ReuseRules::SetMemberViewResults(m_reuseNode, m_searchResults);
        }
    }
    FilterTree();
}

const Routing::CharxMap* ReuseSearch::RowOfPartsLine(int line) const {
    int shown = 0;
    for (const Routing::CharxMap& row : *m_searchResults) {
        if (Routing::ReuseNode::GetPartNumber(row).empty())
            continue;
        if (shown++ == line)
            return &row;
    }
    return nullptr;
}

void ReuseSearch::ShowPartAttributes() {
    const std::vector<int> selected = m_partsList->GetSelectedIndices();
    if (selected.empty()) {
        m_partCharx->SetListItems({});
        return;
    }
    const Routing::CharxMap* row = RowOfPartsLine(selected.front());
    if (!row || row->empty())
        return;
    std::vector<UString> lines;
    for (const auto& [name, value] : *row)
        lines.push_back(name + UString(":   ") + value.GetUStringValue());
    m_partCharx->SetListItems(lines);
}

// Empties what the current mode shows, but leaves m_searchResults and the criteria alone; callers
// reset those themselves.
void ReuseSearch::ClearMemberView() {
    if (!NavigatorMode()) {
        m_partsList->SetListItems({});
        m_partCharx->SetListItems({});
        return;
    }
    ToolingUI::KRUNAVNavBase* navigator = m_reuseNode ? m_reuseNode->AskNavigator() : nullptr;
    ToolingUI::UICompBrowseView* view = navigator ? navigator->GetBrowseView() : nullptr;
    if (view)
        view->GetMemberViewApp()->Clear();
}

OM::UpdateResult ReuseSearch::update() {
    // The field's title names the characteristic, as OnNodeEvent set it. An entry index of -1
    // makes the value count as text, so Matches ignores case for strings and a non-number is not
    // refused.
    if (ask_event(m_valueString) != 0) {
        const UString name = [&] {
            UString title;
            UI::FW::AskStringProperty(m_valueString, "Title", &title);
            return title;
        }();
        HandleNewSearchElement(name, m_valueString->ask_value(), m_valueString->ask_entry_index() == -1,
                               false);
    }
    if (ask_event(m_destinationObj) != 0) {
        const std::vector<tag_t> picked = m_destinationObj->ask_selected();
        // Acts on exactly one picked object. Its characteristics become criteria, and the object
        // is stored as the new drop target at the origin.
        if (picked.size() == 1) {
            const tag_t inWork = ROUTE_ask_object_in_work(picked.front());
            ProcessDestination(inWork);
            m_dragDrop->SetDropData(Math::Point3{0, 0, 0}, inWork);
        }
    }
    if (ask_event(m_partsList) != 0)
        ShowPartAttributes();
    if (ask_event(m_clearButton) != 0) {
        UI::FW::SetStringProperty(m_countLabel, "Title", kUpdateCriteria);
        // Criteria and results are emptied together; rows left in the list would make the next
        // query narrow an outdated selection.
        m_nodeSearchCriteria->clear();
        m_searchResults->clear();
        ClearTreeList();
        if (m_selectedNodeId != 0)
            UI_ROUTE_set_node_selected_easytl(m_treeApp, static_cast<tag_t>(m_selectedNodeId), false);
        ClearMemberView();
        RestoreTree();
    }
    return OM::UpdateResult{};
}

// --- Destination and remembered criteria --------------------------------------------------------------

void ReuseSearch::ProcessDestination(tag_t object) {
    if (object == NULL_TAG)
        return;
    int count = 0;
    PLIB_charx_s* charx = nullptr;
    ROUTE_ask_destination_charx_from_object(object, &count, &charx);
    // Frees the array on every way out of the function, exceptions included. The contents go
    // first, as ROUTE_free_charx_array still reads the array that SM_free then releases.
    struct Release {
        int count;
        PLIB_charx_s* charx;
        ~Release() {
            ROUTE_free_charx_array(count, charx);
            SM_free(charx);
        }
    } release{count, charx};
    bool used = false;
    for (int i = 0; i < count; ++i) {
        const UString title(charx[i].title ? charx[i].title : "");
        const int id = FindNodeIDForTitle(title);
        if (id == 0)
            continue;
        // The row must be selected before HandleNewSearchElement, which writes the value into the
        // selected row.
        SelectNode(id);
        Routing::RouteCharacteristicValue value;
        switch (charx[i].type) {
        case 0:
            value = Routing::RouteCharacteristicValue(charx[i].int_value);
            break;
        case 1:
            value = Routing::RouteCharacteristicValue(charx[i].real_value);
            break;
        case 12:
        case 13:
        case 14:
            // Types 12, 13 and 14 become the text kinds 3, 4 and 5. Those are greater than 2, so
            // the value is passed on as textual and a non-number is kept rather than refused.
            value = Routing::RouteCharacteristicValue(UString(charx[i].str_value ? charx[i].str_value : ""),
                                                      charx[i].type - 9);
            break;
        default:
            value = Routing::RouteCharacteristicValue(UString(charx[i].str_value ? charx[i].str_value : ""));
            break;
        }
        HandleNewSearchElement(CriterionName(id, title), value.GetUStringValue(), value.GetType() > 2, true);
        used = true;
    }
    // One query for all values taken over; the loop passes fromMemory, so none has run yet. If no
    // title matched, the current results stay as they are.
    if (used) {
        PerformQuery();
        ReselectNode();
        UI_ROUTE_ensure_node_is_visible(m_treeApp, static_cast<tag_t>(m_selectedNodeId));
    }
}

void ReuseSearch::implement_ask_properties(UI::FW::PropertyList& properties) {
    if (!m_nodeSearchCriteria)
        return;
    // Each criterion is saved as two strings, its text and its kind, the layout
    // implement_set_property expects. Text "abc" of kind 5 is saved as "abc" and "5".
    for (const auto& [name, value] : *m_nodeSearchCriteria) {
        char kind[16];
        std::snprintf(kind, sizeof kind, "%d", value.GetType());
        UI::FW::Property property;
        property.privateName = name;
        property.value = UI::FW::StringsValue{value.GetUStringValue(), UString(kind)};
        property.classId = ReuseSearchClassId;
        property.mask = kCriteriaPropertyMask;
        properties.push_back(property);
    }
}

void ReuseSearch::implement_set_property(const UI::FW::Property& property) {
    const auto* strings = std::get_if<UI::FW::StringsValue>(&property.value);
    // Anything but two strings with a name and a non-empty value is ignored, as is a call while
    // the list of previous criteria does not exist.
    if (!strings || strings->size() != 2 || property.privateName.empty() || (*strings)[0].empty() ||
        !m_previousNodeSearchCriteria)
        return;
    const int kind = std::atoi((*strings)[1].utf8_str());
    if (kind < 0 || kind > kHighestKind)
        return;
    // Goes into the previous criteria, not the live ones: LoadPreviousSearchData takes them over
    // once the tree exists and their values can be checked against the node.
    AddValueToSearchCriteria(*m_previousNodeSearchCriteria, property.privateName, (*strings)[0], kind,
                             kind > 2);
}

void ReuseSearch::LoadPreviousSearchData() {
    bool applied = false;
    for (const auto& [name, value] : *m_previousNodeSearchCriteria) {
        const int id = FindNodeIDForTitle(name);
        if (id == 0)
            continue;
        // Looked up by the row's own name, because the remembered name may be just a synonym of
        // it.
        auto known = m_nodeSearchData->find(NameOfNode(id));
        if (known == m_nodeSearchData->end() ||
            std::none_of(known->second.begin(), known->second.end(),
                         [&](const Routing::RouteCharacteristicValue& held) { return held == value; }))
            continue; // a value the node no longer holds
        SelectNode(id);
        HandleNewSearchElement(CriterionName(id, name), value.GetUStringValue(), value.GetType() > 2, true);
        applied = true;
    }
    if (applied) {
        // Cleared only after the loop, whose name and value refer into this list. If nothing could
        // be applied, the remembered criteria are kept.
        m_previousNodeSearchCriteria->clear();
        PerformQuery();
        ReselectNode();
        UI_ROUTE_ensure_node_is_visible(m_treeApp, static_cast<tag_t>(m_selectedNodeId));
    }
}

} // namespace Velt::RoutingUI
