/*
 * Runs the dialog that edits one routing specification: its name, its description and the
 * attribute relationships made on nodes of the part library. Selecting a library row gathers that
 * node's attributes and lists its relationships; loading a relationship fills the attribute tree,
 * and an edited value goes straight into the specification object. m_nametoIdMap leads from a
 * row's name to the library identifier, and m_attribRelIndexes from a relationship row to its
 * place in the specification, so the latter must change together with the list. implement_init has
 * to run before dialog_post_constructor, which fills containers made there. on_apply stores name
 * and description, saves, and then refreshes the navigator.
 */
#include "RoutingUI_Specification.hpp"

#include "RoutingUI_CompatTableOptions.hpp"
#include "RoutingUI_ReuseSpecificationRules.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "library/Specification.hpp"
#include "library/XMLSpecificationsManager.hpp"
#include "nav/Navigator.hpp"
#include "ui/GlobalDialog.hpp"
#include "ui/UIFW.hpp"

namespace Velt::RoutingUI {

// The top row is recognised by this text, not by its number: the same constant labels the row,
// keys the name map and is compared when a row is selected.
const char* const Specification::kLibraryRootName = "Routing Part Library";
// Relationships made on the top row carry this identifier, since no library node supplies one for
// it. If the text changed, relationships that carry the old one would no longer be listed under
// the top row.
const char* const Specification::kLibraryRootId = "ROUTING_PART_LIBRARY_ROOT_ID";

namespace {

constexpr const char* kStem = "RoutingUI_Specification";
// Must equal the number of blocks that ask_dialog_items hands over.
constexpr int kDialogItemCount = 2;
constexpr int kDialogWidth = 615;
// The host application in which a specification has no branch table nor generic rules.
constexpr int kApplicationWithoutBranches = 83;
// The launch finds the dialog class by this text, so the compiler does not notice when the class
// is renamed and the text is not.
constexpr const char* kCompatTableClass = "Velt::RoutingUI::CompatTable";
constexpr const char* kGenericPostPlacementClass = "Velt::RoutingUI::GenericPostPlacement";
constexpr const char* kSelectAttribute = "Select Attribute";
constexpr int kValueColumnWidth = 60;
constexpr int kLibraryTreeWidth = 270;
constexpr int kAttributeTreeWidth = 110;
// Text columns of the trees: the row's name, then its value.
constexpr int kNameColumn = 0;
constexpr int kValueColumn = 1;

constexpr const char* kNoSpecification = "The Specification dialog needs the specification it edits.";
constexpr const char* kNoName = "A specification must have a name.";
constexpr const char* kNameUsed =
    "The specification name must be unique. A specification with this name already exists.";
constexpr const char* kSaveFailed = "An error occurred saving the Specification to the XML file.";
constexpr const char* kWriteProtected =
    "The specification XML file is write protected. Write access must be granted to save specifications.";
constexpr const char* kFileMissing =
    "The specification XML file cannot be found. Ensure the appview configuration is correct.";
constexpr const char* kIndexMismatch = "Unable to load the attribute relationship data, index mismatch.";
constexpr const char* kNoLibraryNodeId = "Unable to determine library node id.";
constexpr const char* kNoLibraryNodeIdFromName = "Unable to determine library node id from library name.";

// The rows of the part-library tree are numbered from 0 (the top row) in the order they are
// added, as the dialog counts them.
int s_nextLibraryNodeId = 0;
// The counter is file-wide, not a member of the dialog, so implement_init sets it back to 0 for
// the top row to be row 0 again.
int NextLibraryNodeId() { return s_nextLibraryNodeId++; }

// The tree list names a row by a key that is never 0 (0 stands for no parent): a library row's
// key is its number plus one. Attribute rows are numbered from 1 and are their own keys.
tag_t LibraryRowKey(int rowId) { return static_cast<tag_t>(rowId + 1); }
// The inverse of LibraryRowKey: key 1 is row 0 (the top row), key 5 is row 4. Keys that come from
// the tree list must pass through here before they are used as row numbers.
int LibraryRowId(tag_t key) { return static_cast<int>(key) - 1; }
tag_t AttributeRowKey(int rowId) { return static_cast<tag_t>(rowId); }

void SetTitle(UICOMP* block, const char* title) { UI::FW::SetStringProperty(block, "Title", UString(title)); }
void SetTitle(UICOMP* block, const UString& title) { UI::FW::SetStringProperty(block, "Title", title); }

// Ends the host's special UI state however the launch inside it ends.
struct SpecialUiState {
    SpecialUiState() { qvUIbeginSpecial(); }
    ~SpecialUiState() { qvUIendSpecial(); }
    // A copy would end the special state a second time when it is destroyed.
    SpecialUiState(const SpecialUiState&) = delete;
    SpecialUiState& operator=(const SpecialUiState&) = delete;
};

// A row's texts, one per column, from the locale's encoding; empty for a row the list does not
// have.
std::vector<UString> RowTexts(ROUTE_EASYTL_app* list, tag_t row) {
    HostTextArray texts;
    std::vector<UString> result;
    // A non-zero answer leaves the result empty, and that is how callers recognise a missing row:
    // they must test for it before they index the name column.
    if (UI_ROUTE_get_node_column_values_easytl(list, row, &texts.count, &texts.items) == 0) {
        // A null text becomes an empty string instead of being skipped; otherwise the texts after
        // it would move to a lower column.
        for (int i = 0; i < texts.count; ++i)
            result.emplace_back(texts.items[i] ? texts.items[i] : "");
    }
    return result;
}

// Writes both columns at once, so a caller that changes only the value must hand in the row's name
// again.
void SetRowTexts(ROUTE_EASYTL_app* list, tag_t row, const UString& name, const UString& value) {
    const char* const texts[] = {name.c_str(), value.c_str()};
    UI_ROUTE_set_node_column_values_easytl(list, row, 2, texts);
}

// A text in the locale's encoding as the tree list shows it; freed here.
struct LocaleText {
    explicit LocaleText(const UString& text) : m_text(text.to_locale()) {}
    ~LocaleText() { SM_free(m_text); }
    // A copy would free the same text twice.
    LocaleText(const LocaleText&) = delete;
    LocaleText& operator=(const LocaleText&) = delete;
    // The pointer is good only as long as this object lives, so the object has to be a named local
    // that outlasts the call using the text.
    const char* get() const { return m_text ? m_text : ""; }

private:
    char* m_text;
};

// Numbers shown to the user start at 1: list row 0 reads "Relationship 1".
UString RelationshipRowText(int number) { return UString::format("Relationship %d", number); }

} // namespace

// The data must point to a Routing::Specification, because the cast from void* cannot verify it.
// At checking level 0 a null is stored without a word, and implement_init is what refuses it.
void Specification::SetInitializationData(void* data) {
    if (!data && ERROR_ask_checking_level() > 0)
        ERROR_assertion_failed(kStem, __LINE__, "%s\n%s", "data != NULL",
                               "Specification dialog initialization data is null.");
    SetSpecification(static_cast<Routing::Specification*>(data));
}

void Specification::implement_init(void*) {
    // Without the specification there is nothing to edit or save: the dialog does not open,
    // whatever the host's checking level.
    if (!m_specification)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_SPEC_DIALOG_WITHOUT_DATA, "%s", kNoSpecification);
    // Has to come before BuildLibraryTree, which expects its first number to be 0.
    s_nextLibraryNodeId = 0;
    SetBuilder(nullptr);
    // An empty name marks a new specification. This is decided once, here: for an existing one the
    // name field is locked and on_apply skips the name checks, and a name typed later does not
    // change the answer.
    SetEditingExisting(!m_specification->GetName().empty());
    create_tree(false);
    set_reset_visibility(false);
    // The dialog owns these three containers and deletes them in implement_destroy. They must
    // exist before the trees are built, since BuildLibraryTree writes into the name map.
    SetActiveNodeSearchData(new SpecificationSearchData);
    SetNametoIdMap(new SpecificationNodeIdentifiers);
    SetAttribRelIndexes(new std::vector<int>);
}

// Frees only what implement_init made with new. The specification is not deleted: it was handed in
// from outside and the dialog merely refers to it.
void Specification::implement_destroy() {
    delete m_activeNodeSearchData;
    SetActiveNodeSearchData(nullptr);
    delete m_nametoIdMap;
    SetNametoIdMap(nullptr);
    delete m_attribRelIndexes;
    SetAttribRelIndexes(nullptr);
}

// Nests the blocks and sets their fixed properties; nothing here depends on the specification or
// the library. Only m_specDetails and m_specDefGroup are top blocks, the others being reached
// through the groups they are added to.
void Specification::set_default_configuration() {
    set_title("Routing Specification");
    ask_ui_options()->SetDockPolicy(false);
    ask_ui_options()->SetHideApply(true);

    m_specDetails->AddMember(m_specName);
    m_specDetails->AddMember(m_description);
    SetTitle(m_specDetails, "Specification Details");
    SetTitle(m_specName, "Specification Name");
    m_specName->SetFieldSize(25);
    SetTitle(m_description, "Description");

    m_specDefGroup->AddMember(m_partLibraryGroup);
    m_specDefGroup->AddMember(m_attributesGroup);
    SetTitle(m_specDefGroup, "Part Library Attribute Filter");
    m_specDefGroup->SetLayoutStyle(2);

    m_partLibrary->SetWidth(300);
    m_partLibrary->SetHeight(480);
    m_partLibrary->SetMinimumWidth(300);
    m_partLibrary->SetMinimumHeight(480);
    m_partLibrary->SetMaximumHeight(750);
    m_attributes->SetWidth(250);
    m_attributes->SetHeight(400);
    m_attributes->SetMinimumWidth(250);
    m_attributes->SetMinimumHeight(400);

    // The table buttons show pictures only; their tooltips say which table they open.
    SetTitle(m_compatTableGroup, "Compatibility Tables");
    m_compatTableGroup->SetLayoutStyle(2);
    m_compatTableGroup->AddMember(m_connCompatTable);
    m_compatTableGroup->AddMember(m_branchCompatTable);
    SetTitle(m_connCompatTable, "");
    m_connCompatTable->set_tooltip("Connection Compatibility Table");
    UI::FW::SetStringProperty(m_connCompatTable, "Bitmap", UString("table"));
    SetTitle(m_branchCompatTable, "");
    m_branchCompatTable->set_tooltip("Branch Compatibility Table");
    UI::FW::SetStringProperty(m_branchCompatTable, "Bitmap", UString("table_new"));

    m_partLibraryGroup->AddMember(m_partLibrary);
    m_partLibraryGroup->AddMember(m_compatTableGroup);
    m_partLibraryGroup->AddMember(m_postPlacement);
    SetTitle(m_partLibraryGroup, "Part Library Items");
    SetTitle(m_postPlacement, "Configure Generic Post Placement");

    m_attributesGroup->AddMember(m_attributes);
    m_attributesGroup->AddMember(m_charxCombo);
    m_attributesGroup->AddMember(m_addNewRel);
    m_attributesGroup->AddMember(m_relationshipsList);
    SetTitle(m_attributesGroup, "Filter Attributes");

    // The value field offers the values the library knows for the selected attribute.
    SetTitle(m_charxCombo, kSelectAttribute);
    // Stays off until AttributeNodeSelected turns it on: without a selected attribute a chosen
    // value would have no row to go to.
    m_charxCombo->set_sensitivity(false);
    m_charxCombo->SetEntryStyle(3);
    m_charxCombo->ask_entries()->set_enabled(true);
    m_charxCombo->ask_entries()->set_setting(0);
    SetTitle(m_addNewRel, "Add Relationship");
    UI::FW::SetStringProperty(m_addNewRel, "Bitmap", UString("add_new"));

    SetTitle(m_relationshipsList, "Relationships");
    m_relationshipsList->SetSelectionMode(UICOMP_LIST_BOX_SINGLE_SELECTION);
    m_relationshipsList->SetVisibleLines(5);
    m_relationshipsList->SetStretch(true);
    m_relationshipsList->ShowDeleteButton(this);
    // Row n of this list stands for entry n of m_attribRelIndexes. Moving rows by hand would
    // change the one order without the other, and a row would then name the wrong relationship.
    m_relationshipsList->ShowMoveUpDownButtons(false);
}

void Specification::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    // The two blocks are hidden, not removed, and update goes on asking them for events in every
    // application.
    if (APP_is_current_application(kApplicationWithoutBranches)) {
        m_branchCompatTable->set_visibility(false);
        m_postPlacement->set_visibility(false);
    }
    mtSetDialogWidth(this, kDialogWidth);
    MT_update_dialog_data(this);

    BuildLibraryTree();
    BuildAttributeTree();

    // No relationship is loaded yet, so an attribute value would have nowhere to be stored.
    // LoadRelationship turns the tree on.
    m_attributes->set_sensitivity(false);
    m_charxCombo->set_sensitivity(false);
    UI_ROUTE_ensure_node_is_visible(m_libraryTreeApp, LibraryRowKey(0));

    LoadSpecificationDetails();
    CheckSpecificationFile();
}

// Makes the tree list and fills it with the whole library at once, below one top row. The list is
// kept in m_libraryTreeApp for the later row lookups.
void Specification::BuildLibraryTree() {
    ROUTE_EASYTL_options_s options;
    options.first = 63;
    options.second = UI_ROUTE_EASYTL_SINGLE_SELECTION;
    ROUTE_EASYTL_fns_s fns{};
    fns.nodeEvent = &Specification::OnLibraryNodeSelected;
    fns.options = &options;
    fns.firstColumnWidth = kLibraryTreeWidth;
    // The dialog goes along as client data; the static callback casts it back to Specification to
    // reach the instance.
    ROUTE_EASYTL_app* list = UI_ROUTE_init_easytl(m_partLibrary->ask_tree_list(), nat110(" "), &fns, this);
    UI_ROUTE_add_column_to_easytl(list, nat110(" "), kValueColumnWidth);

    // Taken before any library node, so the top row is number 0 with key 1, the key that
    // dialog_post_constructor makes visible.
    const int rootId = NextLibraryNodeId();
    UI_ROUTE_add_row_to_easytl(list, NULL_TAG, LibraryRowKey(rootId), kLibraryRootName,
                               UI_ROUTE_EASYTL_ROW_EXPANDED);
    UI_ROUTE_set_row_settings_easytl(list, LibraryRowKey(rootId), true, false);
    // Entered first, and emplace never replaces an entry, so a library node that happened to have
    // the same name could not take the top row's identifier.
    m_nametoIdMap->emplace(UString(kLibraryRootName), UString(kLibraryRootId));
    // Without a library database the tree consists of the top row alone.
    if (Routing::ReuseLibraryDatabase* library = Routing::ReuseLibraryDatabase::Get()) {
        for (const Routing::ReuseNode* start : library->GetDisciplineStartNodes())
            AddLibraryNodeToTree(list, start, rootId);
    }
    SetLibraryTreeApp(list);
}

// Walks the library depth first. A row is numbered and added before its children, because they are
// added under its key. For example, a start node A with the childless children B and C below the
// top row gets A = 1, B = 2 and C = 3, with the keys 2, 3 and 4.
void Specification::AddLibraryNodeToTree(ROUTE_EASYTL_app* list, const Routing::ReuseNode* node,
                                         int parentId) {
    if (!node)
        return;
    const int rowId = NextLibraryNodeId();
    const LocaleText name(node->GetName());
    UI_ROUTE_add_row_to_easytl(list, LibraryRowKey(parentId), LibraryRowKey(rowId), name.get(),
                               UI_ROUTE_EASYTL_ROW_COLLAPSED);
    UI_ROUTE_set_row_settings_easytl(list, LibraryRowKey(rowId), true, false);
    // The first node of a name keeps it: a relationship made on a row of that name is made on it.
    m_nametoIdMap->emplace(node->GetName(), node->GetIdentifier());
    for (const Routing::ReuseNode* child : node->GetChildren())
        AddLibraryNodeToTree(list, child, rowId);
}

// Sets up the columns and callbacks only. The rows depend on the selected library node and are
// added by LoadRelationship.
void Specification::BuildAttributeTree() {
    ROUTE_EASYTL_options_s options;
    options.first = 63;
    options.second = UI_ROUTE_EASYTL_SINGLE_SELECTION;
    ROUTE_EASYTL_fns_s fns{};
    fns.nodeEvent = &Specification::OnAttributeNodeSelected;
    // Only the value column is edited in place.
    fns.labelEditAllowed = [](ROUTE_EASYTL_app*, tag_t, int column, void*) { return column == kValueColumn; };
    fns.cellEdited = &Specification::OnAttributeValueEdited;
    fns.options = &options;
    fns.firstColumnWidth = kAttributeTreeWidth;
    ROUTE_EASYTL_app* list = UI_ROUTE_init_easytl(m_attributes->ask_tree_list(), nat110("Name"), &fns, this);
    UI_ROUTE_add_column_to_easytl(list, nat110("Value"), kValueColumnWidth);
    SetAttribTreeApp(list);
}

void Specification::LoadSpecificationDetails() {
    if (!m_editingExisting) {
        m_specName->set_value(UString());
        return;
    }
    // An existing specification keeps its name: it is shown, not edited.
    m_specName->set_value(m_specification->GetName());
    m_specName->set_sensitivity(false);
    const std::string& description = m_specification->GetDescription().str();
    if (description.empty())
        return;
    // Every line but the last is kept as typed; the text after the last line break is trimmed.
    // A description that ends with its break (as the dialog saves every line) has nothing after
    // it, and that nothing is no line of its own: otherwise each save would add an empty line.
    std::vector<UString> lines;
    std::size_t start = 0;
    // For example "a\nb\n" has its breaks at 1 and 3 and gives the lines "a" and "b"; start ends
    // at 4, which is the size, so no further line is added. "a\n b " gives "a" and then the
    // trimmed "b".
    for (std::size_t lineBreak = description.find('\n'); lineBreak != std::string::npos;
         lineBreak = description.find('\n', start)) {
        lines.emplace_back(description.substr(start, lineBreak - start));
        start = lineBreak + 1;
    }
    if (start < description.size() || lines.empty())
        lines.push_back(UString(description.substr(start)).trim());
    m_description->SetValue(lines);
}

void Specification::CheckSpecificationFile() {
    int status = 0;
    // A status other than the two tested below brings no message here; on_apply reports the
    // outcome of the save itself.
    if (Routing::XMLSpecificationsManager::CanWriteToSpecificationFile(status))
        return;
    // The dialog stays up: the user may still look, and learns now that OK cannot save.
    if (status == ROUTE_ERR_SPEC_FILE_WRITE_PROTECTED)
        ask_framework()->Error(UString(kWriteProtected), true);
    else if (status == ROUTE_ERR_SPEC_FILE_NOT_FOUND)
        ask_framework()->Error(UString(kFileMissing), true);
}

OM::UpdateResult Specification::update() {
    // Each change the framework reports in this update is handled, in this order.
    if (ask_event(m_charxCombo) != 0 && !m_charxCombo->ask_value().empty()) {
        const UString value = m_charxCombo->ask_value();
        UString title;
        // The field's title is the name of the selected attribute, put there by
        // AttributeNodeSelected. It therefore serves both as the row's name text and as the key
        // under which the filter is stored.
        UI::FW::AskStringProperty(m_charxCombo, "Title", &title);
        SetRowTexts(m_attribTreeApp, AttributeRowKey(m_selectedAttribNodeId), title, value);
        m_charxCombo->set_value(value);
        UpdateRelationshipFilter(title, value);
    }
    if (ask_event(m_addNewRel) != 0)
        AddRelationship();
    if (ask_event(m_relationshipsList) != 0) {
        // The event can come with nothing selected, and LoadRelationship needs a row. The list
        // allows a single selection, so the first index is the only one that matters.
        const std::vector<int> selected = m_relationshipsList->GetSelectedIndices();
        if (!selected.empty())
            LoadRelationship(selected.front());
    }
    if (ask_event(m_connCompatTable) != 0)
        EditCompatibilityTable(true);
    if (ask_event(m_branchCompatTable) != 0)
        EditCompatibilityTable(false);
    if (ask_event(m_postPlacement) != 0)
        LaunchOnSpecification(kGenericPostPlacementClass, nullptr);
    return OM::UpdateResult(0);
}

// --- The part-library tree ---------------------------------------------------------------------

void Specification::OnLibraryNodeSelected(ROUTE_EASYTL_app*, tag_t node, int event, void* dialog) {
    // Other events, deselection among them, are ignored: the relationships and attributes on show
    // stay until another row is selected.
    if (event == UI_ROUTE_EASYTL_SELECTED)
        static_cast<Specification*>(dialog)->LibraryNodeSelected(LibraryRowId(node));
}

// The order matters: the node's attributes are gathered first, then the relationships carrying its
// identifier are listed, then the first of them is loaded. LoadRelationship makes its rows from
// the search data, so loading before gathering would show the previous node's attributes.
void Specification::LibraryNodeSelected(int rowId) {
    m_attribTreeApp->RemoveAllNodes();
    const std::vector<UString> texts = RowTexts(m_libraryTreeApp, LibraryRowKey(rowId));
    if (texts.empty())
        return;
    const UString& name = texts[kNameColumn];

    SpecificationSearchData& searchData = *m_activeNodeSearchData;
    searchData.clear();
    std::vector<Routing::ReuseNode*> starts;
    if (Routing::ReuseLibraryDatabase* library = Routing::ReuseLibraryDatabase::Get())
        starts = library->GetDisciplineStartNodes();
    if (name == UString(kLibraryRootName)) {
        for (const Routing::ReuseNode* start : starts)
            start->GetSearchDatabase(searchData);
    } else {
        // Rows are matched by name, so the search ends at the first discipline that knows the
        // name. Going on would mix the attributes of a namesake in another discipline into the
        // same search data.
        for (const Routing::ReuseNode* start : starts) {
            if (const Routing::ReuseNode* child = start->FindChildName(name)) {
                child->GetSearchDatabase(searchData);
                break;
            }
        }
    }

    std::vector<int>& indexes = *m_attribRelIndexes;
    indexes.clear();
    // Emptied here because a node without relationships does not reach the refill below, and the
    // previous node's rows would stay.
    m_relationshipsList->SetListItems({});
    if (auto identifier = m_nametoIdMap->find(name); identifier != m_nametoIdMap->end()) {
        const std::vector<Routing::AttributeRelationship>& relationships =
            m_specification->GetAttributeRelationships();
        // Collects places in the specification, not copies. With relationships on the nodes P, Q
        // and P, selecting P gives {0, 2}: list row 0 is relationship 0 and list row 1 is
        // relationship 2.
        for (std::size_t i = 0; i < relationships.size(); ++i) {
            if (relationships[i].GetLibraryNodeId().CompareNoCase(identifier->second) == 0)
                indexes.push_back(static_cast<int>(i));
        }
    }
    if (!indexes.empty()) {
        NumberRelationshipRows();
        // Both calls are needed: LoadRelationship fills the tree but does not select, and
        // UpdateRelationshipFilter takes its target from the list's selection.
        m_relationshipsList->SetSelectedItems({0});
        LoadRelationship(0);
    }
    // AddRelationship reads the row's name again through this number.
    SetSelectedLibraryNodeId(rowId);
    // The values on offer belonged to an attribute row that has just been removed.
    ResetAttributeValueChoices();
}

// The numbers count within the selected node and say nothing about places in the specification:
// the entries {0, 2} are shown as "Relationship 1" and "Relationship 2".
void Specification::NumberRelationshipRows() {
    std::vector<UString> rows;
    for (std::size_t i = 0; i < m_attribRelIndexes->size(); ++i)
        rows.push_back(RelationshipRowText(static_cast<int>(i) + 1));
    m_relationshipsList->SetListItems(rows);
}

// --- Relationships -------------------------------------------------------------------------------

void Specification::LoadRelationship(int row) {
    // From here on there is a relationship that can take the edited values.
    m_attributes->set_sensitivity(true);
    ROUTE_EASYTL_app* list = m_attribTreeApp;
    list->RemoveAllNodes();
    // Rows are numbered from 1 in the order of the search data. AttributeNodeSelected depends on
    // this when it leads row n back to entry n - 1, so rows must not be sorted or left out here.
    int id = 0;
    for (const auto& attribute : *m_activeNodeSearchData) {
        const LocaleText title(attribute.first);
        const char* const texts[] = {title.get()};
        UI_ROUTE_add_node_to_easytl(list, texts, 1, AttributeRowKey(++id), UI_ROUTE_EASYTL_STATE_NONE);
    }
    // The upper limit of the search in FindAttributeNodeId, so it has to be set before the filters
    // are entered below.
    SetMaxAttribNodeId(id);

    const std::vector<int>& indexes = *m_attribRelIndexes;
    const std::vector<Routing::AttributeRelationship>& relationships =
        m_specification->GetAttributeRelationships();
    // Two steps are checked: the row against the index list, then the entry found there against
    // the specification's relationships. On a mismatch the attribute names stay in the tree
    // without values.
    if (row < 0 || static_cast<std::size_t>(row) >= indexes.size() ||
        indexes[static_cast<std::size_t>(row)] < 0 ||
        static_cast<std::size_t>(indexes[static_cast<std::size_t>(row)]) >= relationships.size()) {
        ask_framework()->Error(UString(kIndexMismatch), false);
        return;
    }
    const Routing::AttributeRelationship& relationship =
        relationships[static_cast<std::size_t>(indexes[static_cast<std::size_t>(row)])];
    const Routing::AttributeFilterData& filters = relationship.GetFilterData();
    for (std::size_t i = 0; i < filters.size(); ++i) {
        // A filter on an attribute that the selected node does not have finds no row and is not
        // shown, but it remains in the relationship.
        if (const int node = FindAttributeNodeId(filters[i].first); node != 0)
            SetRowTexts(list, AttributeRowKey(node), filters[i].first,
                        relationship.GetFilterDataAsCommaString(static_cast<int>(i)));
    }
}

// Compares the name column of each row without regard to case. Row numbers start at 1, which
// leaves 0 free to mean that no row has the title.
int Specification::FindAttributeNodeId(const UString& title) {
    for (int id = 1; id <= m_maxAttribNodeId; ++id) {
        const std::vector<UString> texts = RowTexts(m_attribTreeApp, AttributeRowKey(id));
        if (!texts.empty() && texts[kNameColumn].CompareNoCase(title) == 0)
            return id;
    }
    return 0;
}

// Goes from the selected row's number to its name and from the name to the library identifier, and
// only then changes anything; either failed lookup leaves specification and list as they were.
void Specification::AddRelationship() {
    const std::vector<UString> texts = RowTexts(m_libraryTreeApp, LibraryRowKey(m_selectedLibraryNodeId));
    if (texts.empty()) {
        ask_framework()->Error(UString(kNoLibraryNodeId), false);
        return;
    }
    const auto identifier = m_nametoIdMap->find(texts[kNameColumn]);
    if (identifier == m_nametoIdMap->end()) {
        ask_framework()->Error(UString(kNoLibraryNodeIdFromName), false);
        return;
    }
    Routing::AttributeRelationship relationship;
    relationship.SetLibraryNodeId(identifier->second);
    // Read before the add, when the size is still the place the new relationship takes at the end:
    // with three present, 3 is stored. After the add the value would be one too high.
    m_attribRelIndexes->push_back(static_cast<int>(m_specification->GetAttributeRelationships().size()));
    m_specification->AddAttributeRelationship(relationship);

    // The count before the insertion is also the index of the new row: with two rows present, the
    // row is inserted at 2, labelled "Relationship 3", selected and loaded.
    const int rows = static_cast<int>(m_relationshipsList->GetListItems().size());
    m_relationshipsList->InsertListItems(rows, {RelationshipRowText(rows + 1)});
    m_relationshipsList->SetSelectedItems({rows});
    LoadRelationship(rows);
}

// Keeps three things in step: the specification's relationships, the index list and the row
// labels. Without exactly one valid selected row nothing is changed.
bool Specification::OnRelationshipDelete(UICOMP_list_box* list) {
    const std::vector<int> selected = list ? list->GetSelectedIndices() : std::vector<int>{};
    std::vector<int>& indexes = *m_attribRelIndexes;
    if (selected.size() != 1 || selected.front() < 0 ||
        static_cast<std::size_t>(selected.front()) >= indexes.size())
        return true;
    const std::size_t row = static_cast<std::size_t>(selected.front());
    const int removed = indexes[row];
    // Asked first: if the specification does not remove the relationship, the index list is left
    // alone and still fits it.
    if (!m_specification->RemoveRelationship(removed))
        return true;
    // For example, with the entries {0, 2, 5} and row 1 deleted, removed is 2; the erase leaves
    // {0, 5} and the loop below makes it {0, 4}. Entries below the removed place keep their value.
    indexes.erase(indexes.begin() + static_cast<std::ptrdiff_t>(row));
    // The specification's list closed up: the relationships after the removed one moved down one
    // place, and so do the entries naming them.
    for (int& index : indexes) {
        if (index > removed)
            --index;
    }
    // The rows on show belonged to the removed relationship.
    ClearAttributeTree();
    const std::size_t items = list->GetListItems().size();
    if (items >= 2) {
        // Makes one label fewer than the list held, so that the numbers have no gap: three items
        // give "Relationship 1" and "Relationship 2".
        std::vector<UString> renumbered;
        for (std::size_t i = 0; i + 1 < items; ++i)
            renumbered.push_back(RelationshipRowText(static_cast<int>(i) + 1));
        list->SetListItems(renumbered);
    }
    return true;
}

// Resets the row numbers along with the rows, so that nothing refers to a removed one: with a
// maximum of 0, FindAttributeNodeId finds nothing. The tree stays off until a relationship is
// loaded again.
void Specification::ClearAttributeTree() {
    m_attribTreeApp->RemoveAllNodes();
    SetMaxAttribNodeId(0);
    SetSelectedAttribNodeId(0);
    m_attributes->set_sensitivity(false);
    ResetAttributeValueChoices();
}

// --- Attribute values ---------------------------------------------------------------------------

void Specification::OnAttributeNodeSelected(ROUTE_EASYTL_app*, tag_t node, int event, void* dialog) {
    // Attribute keys are the row numbers themselves, so nothing is subtracted here as it is for
    // library rows.
    static_cast<Specification*>(dialog)->AttributeNodeSelected(static_cast<int>(node), event);
}

// Offers the library's values for the selected attribute in the value field. The field's
// sensitivity doubles as the sign that it holds an attribute's choices, which are then cleared
// before new ones are set.
void Specification::AttributeNodeSelected(int rowId, int event) {
    if (event == UI_ROUTE_EASYTL_DESELECTED) {
        if (m_charxCombo->ask_sensitivity())
            ResetAttributeValueChoices();
        SetSelectedAttribNodeId(0);
        return;
    }
    if (event != UI_ROUTE_EASYTL_SELECTED)
        return;
    if (m_charxCombo->ask_sensitivity())
        ResetAttributeValueChoices();
    m_charxCombo->set_sensitivity(true);
    const SpecificationSearchData& searchData = *m_activeNodeSearchData;
    if (rowId >= 1 && static_cast<std::size_t>(rowId) <= searchData.size()) {
        // Row 1 is the first entry of the search data, in the order in which LoadRelationship
        // numbered the rows.
        const auto& attribute = *std::next(searchData.begin(), rowId - 1);
        const std::vector<UString> texts = RowTexts(m_attribTreeApp, AttributeRowKey(rowId));
        // LoadRelationship adds rows with a name text only, so a row without a filter may have no
        // value column; it then counts as empty.
        const UString current = texts.size() > kValueColumn ? texts[kValueColumn] : UString();
        // The present value comes first, then a blank, then the library's values: a row with "A"
        // offers "A", "" and the values. If the present value is already blank, no second blank is
        // added.
        std::vector<UString> choices{current};
        if (!current.empty())
            choices.emplace_back();
        for (const Routing::RouteCharacteristicValue& value : attribute.second)
            choices.push_back(value.GetUStringValue());
        m_charxCombo->ask_entries()->set_entries(choices);
        SetTitle(m_charxCombo, texts.empty() ? attribute.first : texts[kNameColumn]);
        m_charxCombo->set_value(current);
    }
    // update needs this number to know which row a chosen value is written to.
    SetSelectedAttribNodeId(rowId);
}

// The way in for values typed in the tree itself; values chosen in the field come through update,
// and both end in UpdateRelationshipFilter. The column can go unused because only the value column
// may be edited.
bool Specification::OnAttributeValueEdited(ROUTE_EASYTL_app* list, tag_t node, int, char* text,
                                           void* dialog) {
    const std::vector<UString> texts = RowTexts(list, node);
    static_cast<Specification*>(dialog)->UpdateRelationshipFilter(
        texts.empty() ? UString() : texts[kNameColumn], UString(text ? text : ""));
    return true;
}

// Puts the field back to a single blank entry and its neutral title. The selected attribute's
// number is not touched here.
void Specification::ResetAttributeValueChoices() {
    m_charxCombo->ask_entries()->set_entries({UString()});
    SetTitle(m_charxCombo, kSelectAttribute);
    m_charxCombo->set_sensitivity(false);
}

// Stores a value in the relationship selected in the list, or does nothing when no row is
// selected, the index does not fit, or the selected library node has no attribute of this title.
void Specification::UpdateRelationshipFilter(const UString& title, const UString& value) {
    const std::vector<int> selected = m_relationshipsList->GetSelectedIndices();
    if (selected.empty())
        return;
    const std::vector<int>& indexes = *m_attribRelIndexes;
    if (selected.front() < 0 || static_cast<std::size_t>(selected.front()) >= indexes.size())
        return;
    // The list row is not the place in the specification: with the entries {0, 2}, row 1 leads to
    // relationship 2.
    const int index = indexes[static_cast<std::size_t>(selected.front())];
    const std::vector<Routing::AttributeRelationship>& relationships =
        m_specification->GetAttributeRelationships();
    const auto attribute = m_activeNodeSearchData->find(title);
    if (attribute == m_activeNodeSearchData->end() || index < 0 ||
        static_cast<std::size_t>(index) >= relationships.size())
        return;
    // An attribute of which the library knows no value yet takes the value as text.
    const int type = attribute->second.empty() ? Routing::RouteCharacteristicValue::String
                                               : attribute->second.begin()->GetType();
    // The change is made on a copy that is put back whole at the same place, so the specification
    // learns of it through UpdateRelationship.
    Routing::AttributeRelationship changed = relationships[static_cast<std::size_t>(index)];
    // The type was taken from the attribute's first known value and stands for the attribute as a
    // whole.
    changed.AddFilter(title, type, value);
    m_specification->UpdateRelationship(index, changed);
}

// --- OK ----------------------------------------------------------------------------------------

bool Specification::okay() { return !m_specName->ask_value().empty(); }

// Hands the status back unchanged, so that a caller can show the message and return in one
// statement.
int Specification::Refuse(const char* message, int status) {
    ask_framework()->Error(UString(message), true);
    return status;
}

// Each line gets a break, the last one too: "a" and "b" become "a\nb\n", which
// LoadSpecificationDetails turns back into the same two lines.
UString Specification::GetDescriptionText() {
    UString text;
    for (const UString& line : m_description->GetValue())
        text += line + UString("\n");
    return text;
}

int Specification::on_apply() {
    const UString name = m_specName->ask_value();
    // Only a new specification is tested: the name of an existing one is already in use by itself
    // and would be refused.
    if (!m_editingExisting) {
        if (name.empty())
            return Refuse(kNoName, ROUTE_ERR_SPECIFICATION_NAME);
        if (Routing::ReuseLibraryDatabase::Get()->IsSpecNameUsed(name))
            return Refuse(kNameUsed, ROUTE_ERR_SPECIFICATION_NAME);
    }
    // Name and description go into the specification before the save, since the save takes them
    // from there. If it fails, they remain in the object. The relationships were already changed
    // while the user edited.
    m_specification->SetName(name);
    m_specification->SetDescription(GetDescriptionText());
    const int status = Routing::XMLSpecificationsManager::AddSpecificationAndSave(*m_specification);
    if (status != 0)
        return Refuse(kSaveFailed, status);
    // Reached only after a successful save, so a refused or failed one leaves the navigator as it
    // was.
    ReuseSpecificationRules::UpdateNavigator();
    return 0;
}

// --- The table buttons ---------------------------------------------------------------------------

void Specification::EditCompatibilityTable(bool connectionTable) {
    CompatTableOptions* options = CompatTableOptionsFactory::Create();
    if (!options)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_TABLE_OPTIONS_NOT_MADE, "%s",
                    "Create CompatTableOptions failed");
    // Read while the options surely exist; both releases below go by the tag and need no pointer.
    const tag_t optionsTag = options->Tag();
    try {
        // The user may name titles of their own only in the connection table.
        options->SetIsConnTable(connectionTable);
        options->SetAllowUserToAddTitles(connectionTable);
        LaunchOnSpecification(kCompatTableClass, options);
    } catch (...) {
        // What failed in the launch is what the user hears of; the options go with it.
        OM_delete_object(optionsTag);
        throw;
    }
    // The table dialog only referred to the options and let go of them when it closed, so they
    // are released here and nowhere else: a tag that names nothing any more is a second release.
    if (OM_delete_object(optionsTag) != 0 && ERROR_ask_checking_level() > 0)
        ERROR_assertion_failed(kStem, __LINE__, "%s\n%s", "OM_delete_object(options) == 0",
                               "The compatibility table options were released by someone else.");
}

// The common last step of the three buttons. The class name picks the dialog, initObject carries
// its options (null for the post placement), and the specification being edited goes along as its
// subject.
void Specification::LaunchOnSpecification(const char* className, void* initObject) {
    // Needs a name: an unnamed temporary would be destroyed at once and end the special state
    // before the launch.
    const SpecialUiState special;
    // The launched dialogs write into the specification at their own OK; what they answer
    // changes nothing here.
    ask_framework()->LaunchDialog(className, initObject, m_specification);
}

// ask_dialog_items fills this many entries, so the two must be changed together.
int Specification::ask_num_dialog_items() { return kDialogItemCount; }

void Specification::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_specDetails, m_specDefGroup});
}

} // namespace Velt::RoutingUI
