/*
 * Edits a specification's connection or branch compatibility table in a grid, where a mark in a
 * cell says that the row's and the column's titles go together. The specification has to arrive
 * before implement_init, which takes the options that choose the mode and copies the matching
 * table. The grid is then filled from the specification, and from there each toggle in the cell
 * menu changes the grid and the working copy together. The option fields are read only in
 * on_apply, which writes the whole copy back; until then the specification keeps its old table.
 * The column map must stay in step with the grid, because it turns a clicked column into a title.
 */
#include "RoutingUI_CompatTable.hpp"
#include "RoutingUI_ConnectionPPOptions.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "library/ReuseLibrary.hpp"
#include "nav/Navigator.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_CompatTable";

// Row identifiers of the grid: one counter for every dialog of the class, reset when one opens.
int s_lastRowId = 0;
// Increments before returning, so after the reset in implement_init the first row gets 1 and 0 is
// never used as a row identifier.
int NextRowId() { return ++s_lastRowId; }

// Width of the columns present when the dialog opens; a column typed in later gets
// kAddedColumnWidth instead.
constexpr int kColumnWidth = 60;
constexpr int kAddedColumnWidth = 50;
// Used for both the height and the width of the grid.
constexpr int kTableSize = 400;
constexpr int kDialogWidth = 450;
// The host's settings of the new-attribute field's size and of the report group's layout.
constexpr int kNewAttributeFieldSize = 25;
constexpr int kReportGroupLayout = 4;
// The application in which the connection grid is shown without its post-placement options.
constexpr int kApplicationWithoutPostPlacement = 83;

// Shown as the heading of column 0 and stored under index 0 of the column map, which is why a new
// attribute of this name is refused as a duplicate.
constexpr const char* kConnectionTitle = "CONNECTION_TYPE/CONNECTION_TYPE";
constexpr const char* kBranchTitle = "NPS/NPS_BRANCH";
// The two size names are also the keys looked up in the reuse library's search database: run sizes
// become rows and branch sizes become columns.
constexpr const char* kRunSize = "NPS";
constexpr const char* kBranchSize = "NPS_BRANCH";

constexpr const char* kInvalidColumn = "Invalid column for menu action.";
constexpr const char* kInvalidRow = "Invalid row for menu action.";
constexpr const char* kDuplicateTitle = "An entry with this name already exists.";
constexpr const char* kBlankTitle = "Enter a name for the new attribute.";
constexpr const char* kChooseTable = "Select Post Placement Table from the dropdown.";
constexpr const char* kNoData = "CompatTable dialog launched without initialization data.";
constexpr const char* kNoOptions = "CompatTable dialog launched without table options.";

constexpr const char* kToggleCompatible = "Toggle Compatible";
constexpr const char* kPlaceForConnection = "Place For Connection";

// What the dialog ties to each component kind, in kind order (0 gasket to 7 weld gap).
struct KindRow {
    // The number the connection table knows the kind by; the submenu adds it to kFirstKindAction
    // to form the action number.
    int kind;
    // A pointer to member, so one static table serves every dialog: the toggle is reached with
    // this->*report.
    UICOMP_toggle* CompatTable::*report;
    const char* submenuLabel;
};
// The position of a row must equal its kind, because on_apply indexes this array with the kind
// itself. Reordering the rows would write one kind's flag from another kind's toggle.
const KindRow kKinds[] = {
    {0, &CompatTable::m_reportGasket, "Gasket"},
    {1, &CompatTable::m_reportBolt, "Bolt"},
    {2, &CompatTable::m_reportStud, "Stud"},
    {3, &CompatTable::m_reportNuts, "Nuts"},
    {4, &CompatTable::m_reportWashers, "Washers"},
    {5, &CompatTable::m_reportWeldRings, "Weld Ring"},
    {6, &CompatTable::m_reportRingJoint, "Ring Joints"},
    {7, &CompatTable::m_reportWeldGap, "Weld Gap"},
};
// The options of "Search Criteria": option n (from 1) edits the criteria of kind n - 1.
constexpr const char* kSearchCriteriaOptions[] = {"Choose Table", "Gasket",  "Bolt",       "Stud",
                                                  "Nuts",         "Washers", "Weld Rings", "Ring Joints"};
// The order in which OK writes the Report-in-BOM flags.
constexpr int kReportWriteOrder[] = {1, 0, 3, 6, 2, 4, 7, 5};

// Titles that differ only in letter case count as one throughout the grid: in the search for rows
// and columns, in the duplicate check and in the test for a diagonal cell.
bool SameTitle(const UString& a, const UString& b) { return a.CompareNoCase(b) == 0; }

// The text without the blanks around it.
UString WithoutSurroundingBlanks(const UString& text) {
    // For "  AB " the first kept character is at 2 and the last at 3, so substr takes 3 - 2 + 1 =
    // 2 characters and gives "AB".
    const std::string& raw = text.str();
    constexpr const char* kBlanks = " \t\r\n";
    const std::size_t first = raw.find_first_not_of(kBlanks);
    // Text of blanks alone has no first character to keep; the empty result is what
    // AddNewAttribute tests for.
    if (first == std::string::npos)
        return UString();
    return UString(raw.substr(first, raw.find_last_not_of(kBlanks) - first + 1));
}

std::vector<UString> UniqueSortedNoCase(const std::vector<UString>& titles) {
    // The set drops a title equal to one it already holds, so of several spellings in different
    // case the first in the input is the one shown.
    std::set<UString, UString::BytewiseComparatorNoCase> unique(titles.begin(), titles.end());
    return {unique.begin(), unique.end()};
}

void SetTitle(UICOMP* block, const char* title) { block->set_title(UString(title)); }

} // namespace

const UString& CompatTable::CompatibleMark() {
    // Built on the first call and shared afterwards. The code takes a cell as marked when its text
    // is not empty, so the mark may look different but must never be an empty text.
    static const UString mark("     X     ");
    return mark;
}

// --- Lifecycle -------------------------------------------------------------------------------

void CompatTable::SetInitializationData(void* data) {
    // This has to run before implement_init, which refuses to open the dialog without a
    // specification. The pointer arrives untyped, so the caller must pass a
    // Routing::Specification.
    if (!data)
        ERROR_assertion_failed(kStem, __LINE__, "%s\n%s", "data != NULL", kNoData);
    SetSpecification(static_cast<Routing::Specification*>(data));
}

void CompatTable::implement_init(void* initObject) {
    // The cast from void* relies on the host passing an OM::Object pointer; the dynamic_cast then
    // yields null for null or for an object of another class, and both end in the kNoOptions error
    // below.
    auto* options = dynamic_cast<CompatTableOptions*>(static_cast<OM::Object*>(initObject));
    // Without the table's specification or the options that choose the table there is nothing
    // to edit: the dialog does not open.
    if (!m_specification)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_COMPAT_TABLE_INIT, "%s", kNoData);
    if (!options)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_COMPAT_TABLE_INIT, "%s", kNoOptions);
    // Must come before the choice of table further down, since IsConnectionMode reads the options.
    SetOptions(options);
    SetBuilder(nullptr);
    create_tree(false);
    set_reset_visibility(false);
    // The counter is shared by all dialogs of the class, so opening one restarts the numbering at
    // 1.
    s_lastRowId = 0;
    SetColumnMap(new CompatColumnMap);
    // Only the table of the current mode is copied; the other pointer is not set here. The dialog
    // owns the copy, edits it, and deletes it in implement_destroy.
    if (IsConnectionMode())
        SetConnCompatTable(
            new Routing::ConnectionCompatibilityTable(m_specification->GetConnectionCompatibilityTable()));
    else
        SetBranchCompatTable(
            new Routing::BranchCompatibilityTable(m_specification->GetBranchCompatibilityTable()));
}

void CompatTable::implement_destroy() {
    // From here on IsConnectionMode answers false whatever the mode was, so the clean-up below
    // does not ask for it. It deletes both tables instead, and deleting the null one does nothing.
    SetOptions(nullptr);
    SetSpecification(nullptr);
    delete m_columnMap;
    SetColumnMap(nullptr);
    delete m_connCompatTable;
    SetConnCompatTable(nullptr);
    delete m_branchCompatTable;
    SetBranchCompatTable(nullptr);
}

// False also when no options are set, so a dialog without options behaves as the branch one.
bool CompatTable::IsConnectionMode() const { return m_options && m_options->GetIsConnTable(); }

// --- Layout ----------------------------------------------------------------------------------

void CompatTable::set_default_configuration() {
    set_title(UString("Compatibility Table"));
    ask_ui_options()->SetDockPolicy(false);
    ask_ui_options()->SetHideApply(true);

    m_treeGroup->AddMember(m_table);
    m_treeGroup->AddMember(m_tableString);
    // The mode decides the layout, so the options must already be set. The field for a new
    // attribute stays visible for connections only: branch rows and columns come from the
    // library's sizes.
    if (IsConnectionMode()) {
        SetTitle(m_treeGroup, "Connection Compatibility Table");
        SetTitle(m_tableString, "Add New Attribute");
        m_tableString->SetFieldSize(kNewAttributeFieldSize);
    } else {
        SetTitle(m_treeGroup, "Branch Compatibility Table");
        m_tableString->set_visibility(false);
    }
    m_table->SetHeight(kTableSize);
    m_table->SetWidth(kTableSize);

    SetTitle(m_postPlacementGroup, "Post Placement Options");
    m_postPlacementGroup->AddMember(m_tablesGroup);
    m_postPlacementGroup->AddMember(m_reportGroup);
    m_postPlacementGroup->AddMember(m_additionalOptionsGroup);

    SetTitle(m_reportGroup, "Report in BOM");
    m_reportGroup->SetLayoutStyle(kReportGroupLayout);
    // Added in kind order, 0 to 7, the same order as the rows of kKinds.
    for (UICOMP* toggle : {m_reportGasket, m_reportBolt, m_reportStud, m_reportNuts, m_reportWashers,
                           m_reportWeldRings, m_reportRingJoint, m_reportWeldGap})
        m_reportGroup->AddMember(toggle);

    SetTitle(m_tablesGroup, "Post Placement Search Criteria");
    m_tablesGroup->AddMember(m_tablesEnum);
    m_tablesGroup->AddMember(m_tableButton);
    SetTitle(m_tablesEnum, "Search Criteria");
    // The count is taken from the array, so a new option needs no second change here.
    // ModifySearchCriteria uses the same count as its upper limit.
    m_tablesEnum->set_options(kSearchCriteriaOptions, static_cast<int>(std::size(kSearchCriteriaOptions)));
    m_tablesEnum->SetPresentationStyle(0);
    // Starts on "Choose Table", which stands for no kind, so the button asks for a choice until
    // the user makes one.
    m_tablesEnum->set_value(0);
    SetTitle(m_tableButton, "Modify Search Criteria");

    SetTitle(m_additionalOptionsGroup, "Additional Options");
    // The blocks are of different classes, and a braced list in a range-for needs one element
    // type; hence the casts to UICOMP*.
    for (UICOMP* block : {static_cast<UICOMP*>(m_modelGasket), static_cast<UICOMP*>(m_modelWeldGap),
                          static_cast<UICOMP*>(m_additionalBoltLength),
                          static_cast<UICOMP*>(m_additionalStudLength), static_cast<UICOMP*>(m_weldGapValue)})
        m_additionalOptionsGroup->AddMember(block);

    const std::pair<UICOMP*, const char*> titles[] = {
        {m_modelGasket, "Model Gasket"},
        {m_reportGasket, "Gaskets"},
        {m_reportBolt, "Bolts"},
        {m_additionalBoltLength, "Additional Bolt Length"},
        {m_reportStud, "Studs"},
        {m_additionalStudLength, "Additional Stud Length"},
        {m_reportNuts, "Nuts"},
        {m_reportWashers, "Washers"},
        {m_modelWeldGap, "Model Weld Gap"},
        {m_reportWeldGap, "Weld Gaps"},
        {m_weldGapValue, "Weld Gap Value"},
        {m_reportWeldRings, "Weld Rings"},
        {m_reportRingJoint, "Ring Joints"},
    };
    for (const auto& [block, title] : titles)
        SetTitle(block, title);
}

// Must agree with the number of entries ask_dialog_items fills: the tree group, and for
// connections the post placement group as well.
int CompatTable::ask_num_dialog_items() { return IsConnectionMode() ? 2 : 1; }

void CompatTable::ask_dialog_items(UIFW_dialog_item_s* items) {
    if (!items)
        return;
    items[0] = RoutingDialogItem(m_treeGroup);
    if (IsConnectionMode())
        items[1] = RoutingDialogItem(m_postPlacementGroup);
}

bool CompatTable::okay() { return true; }

// --- The grid --------------------------------------------------------------------------------

namespace {

// Actions of the cell menu: one number per entry across the menu and its submenu.
constexpr int kToggleAction = 1;
// The entry that opens the submenu; OnCellMenuAction does nothing for this number itself.
constexpr int kPlaceForConnectionAction = 2;
// Kind k has the action 10 + k, so "Stud" (kind 2) is 12 and "Weld Gap" (kind 7) is 17. The
// numbers below 10 are left to the main menu.
constexpr int kFirstKindAction = 10;

// The grid addresses rows by tag; here the tag is just the row's counter value, with no object
// behind it.
tag_t RowNode(int rowId) { return static_cast<tag_t>(rowId); }

// The row's texts, one per column; empty for a row the list does not have.
std::vector<UString> RowTexts(ROUTE_EASYTL_app* app, tag_t row) {
    // A failed call leaves the result empty, which callers read as an unknown row. A null text
    // becomes an empty string, so that a position in the result still equals the column number.
    HostTextArray texts;
    std::vector<UString> result;
    if (UI_ROUTE_get_node_column_values_easytl(app, row, &texts.count, &texts.items) == 0) {
        for (int i = 0; i < texts.count; ++i)
            result.emplace_back(texts.items[i] ? texts.items[i] : "");
    }
    return result;
}

UString CellText(ROUTE_EASYTL_app* app, tag_t row, int column) {
    // A row without an item reads as an empty text, the same as an unmarked cell.
    const TL_item item = app->ItemOfNode(row);
    return item == TL_NULL_ITEM ? UString() : app->TreeList()->AskItemText(item, column);
}

// The rows whose title (first column) equals the title, letter case ignored, in list order.
std::vector<tag_t> RowsTitled(ROUTE_EASYTL_app* app, const UString& title) {
    std::vector<tag_t> rows;
    const TL_tree_list* list = app->TreeList();
    for (TL_item item = list->AskFirstItem(); item != TL_NULL_ITEM; item = list->AskNextItem(item)) {
        if (SameTitle(list->AskItemText(item, 0), title))
            rows.push_back(app->ObjectOfItem(item));
    }
    return rows;
}

// The first column from `from` on of that title (letter case ignored); -1 when none has it. The
// cells of column 0 are the row titles: a mark goes into a column of a connection type or size,
// even one whose title happens to equal the first column's.
int ColumnTitled(const CompatColumnMap& columns, const UString& title, int from = 1) {
    // The default start of 1 passes over the heading in column 0; AddNewAttribute starts at 0 so
    // that the heading counts as taken too.
    for (const auto& [index, text] : columns) {
        if (index >= from && SameTitle(text, title))
            return index;
    }
    return -1;
}

void AddColumn(ROUTE_EASYTL_app* app, CompatColumnMap& columns, const UString& title, int width) {
    // The index is read before the column is added, so it is the one the new column gets: with
    // only the title column present, the first added column is entered as 1. Swapping the two
    // lines would shift every later look-up by one.
    columns[static_cast<int>(app->Columns().size())] = title;
    UI_ROUTE_add_column_to_easytl(app, title.c_str(), width);
}

tag_t AddRow(ROUTE_EASYTL_app* app, const UString& title) {
    // The row's title lands in column 0, where RowsTitled and RowTexts look for it.
    const tag_t row = RowNode(NextRowId());
    UI_ROUTE_add_row_to_easytl(app, NULL_TAG, row, title.c_str(), UI_ROUTE_EASYTL_ROW_COLLAPSED);
    return row;
}

void Mark(ROUTE_EASYTL_app* app, const std::vector<tag_t>& rows, int column) {
    // ColumnTitled gives -1 for a title the grid lacks, and column 0 holds the row titles, so
    // neither is written to. With no matching rows the loop does nothing, so a pair missing on
    // either side is passed over.
    if (column <= 0)
        return;
    for (tag_t row : rows)
        app->SetCellText(row, column, CompatTable::CompatibleMark());
}

std::vector<UString> SearchValues(const Routing::ReuseSearchDatabase& database, const char* name) {
    std::vector<UString> values;
    // A characteristic the library does not have gives an empty list, and the grid then gets no
    // rows or columns for it.
    if (auto found = database.find(UString(name)); found != database.end()) {
        for (const Routing::RouteCharacteristicValue& value : found->second)
            values.push_back(value.GetUStringValue());
    }
    return UniqueSortedNoCase(values);
}

} // namespace

// The grid calls back through plain functions; the last argument is the dialog pointer handed to
// UI_ROUTE_init_easytl, which leads back to the member function.
TL_menu* CompatTable::BuildCellMenuCallback(ROUTE_EASYTL_app*, tag_t row, int column, void* dialog) {
    return static_cast<CompatTable*>(dialog)->BuildCellMenu(row, column);
}

void CompatTable::OnCellMenuActionCallback(ROUTE_EASYTL_app*, int action, tag_t row, int column,
                                           void* dialog) {
    static_cast<CompatTable*>(dialog)->OnCellMenuAction(action, row, column);
}

void CompatTable::dialog_post_constructor() {
    mtSetDialogWidth(this, kDialogWidth);
    MT_update_dialog_data(this);
    const bool connection = IsConnectionMode();
    // Hiding the group affects only the display: its fields are still filled below, and on_apply
    // still writes them back.
    if (connection && APP_is_current_application(kApplicationWithoutPostPlacement))
        m_postPlacementGroup->set_visibility(false);

    const char* firstTitle = connection ? kConnectionTitle : kBranchTitle;
    ROUTE_EASYTL_options_s settings;
    settings.first = 47;
    settings.second = 257;
    settings.third = 1;
    ROUTE_EASYTL_fns_s fns{};
    fns.cellMenu = &CompatTable::BuildCellMenuCallback;
    fns.cellAction = &CompatTable::OnCellMenuActionCallback;
    // Refuses in-place editing for every cell, so a mark changes only through the menu and the
    // working copy follows it.
    fns.labelEditAllowed = [](ROUTE_EASYTL_app*, tag_t, int, void*) { return false; };
    fns.firstColumnWidth = 110;
    fns.options = &settings;
    ROUTE_EASYTL_app* app = UI_ROUTE_init_easytl(m_table->ask_tree_list(), firstTitle, &fns, this);
    // Leaves m_treeApp unset, and both BuildCellMenu and AddNewAttribute check for that before
    // touching the grid.
    if (!app)
        return;
    CompatColumnMap& columns = *m_columnMap;
    columns[0] = UString(firstTitle);

    if (!connection) {
        Routing::ReuseSearchDatabase database;
        // Without a library or a part root the database stays empty, so the grid has no sizes to
        // show while the copied table keeps its pairs.
        if (Routing::ReuseLibraryDatabase* library = Routing::ReuseLibraryDatabase::Get()) {
            if (Routing::ReuseNode* root = library->GetPartRoot())
                root->GetSearchDatabase(database);
        }
        for (const UString& title : SearchValues(database, kBranchSize))
            AddColumn(app, columns, title, kColumnWidth);
        for (const UString& title : SearchValues(database, kRunSize))
            HideRowSettings(app, AddRow(app, title));
        // The specification's own pairs: a pair whose sizes the library no longer has shows
        // nowhere and stays in the table as it was.
        for (const auto& [run, branch] : m_specification->GetBranchCompatibilityTable().GetTableDefinition())
            Mark(app, RowsTitled(app, run), ColumnTitled(columns, branch));
    } else {
        const Routing::ConnectionCompatibilityTable& table =
            m_specification->GetConnectionCompatibilityTable();
        // Connection types come from the table's own pairs, so a type appears here only if at
        // least one pair names it.
        std::vector<UString> titles;
        for (const auto& [a, b] : table.GetTableDefinition()) {
            titles.push_back(a);
            titles.push_back(b);
        }
        // Each title becomes both a column and a row, which makes the grid square. With A, B and C
        // in columns 1 to 3, the pair (A, C) is marked in row A, column 3 and in row C, column 1.
        for (const UString& title : UniqueSortedNoCase(titles)) {
            const tag_t row = RowNode(NextRowId());
            AddColumn(app, columns, title, kColumnWidth);
            UI_ROUTE_add_row_to_easytl(app, NULL_TAG, row, title.c_str(), UI_ROUTE_EASYTL_ROW_COLLAPSED);
            HideRowSettings(app, row);
        }
        // A pair shows in both of its mirror cells.
        for (const auto& [a, b] : table.GetTableDefinition()) {
            Mark(app, RowsTitled(app, a), ColumnTitled(columns, b));
            Mark(app, RowsTitled(app, b), ColumnTitled(columns, a));
        }
        m_modelGasket->set_value(table.GetModelGaskets());
        m_modelWeldGap->set_value(table.GetModelWeldGap());
        m_additionalBoltLength->set_value(table.GetAdditionalBoltLength(), 0);
        m_additionalStudLength->set_value(table.GetAdditionalStudLength(), 0);
        m_weldGapValue->set_value(table.GetWeldGapValue(), 0);
        for (const KindRow& kind : kKinds)
            (this->*kind.report)->set_value(table.GetReportInBOM(kind.kind));
    }
    // Stored only once the grid is filled; the menu and the new attribute field work through this
    // pointer.
    SetTreeApp(app);
}

void CompatTable::HideRowSettings(ROUTE_EASYTL_app* app, tag_t row) {
    // A cell of the grid is acted on through its menu alone: a row is neither selected by a click
    // nor edited in place.
    UI_ROUTE_set_row_settings_easytl(app, row, false, false);
}

TL_menu* CompatTable::BuildCellMenu(tag_t row, int column) {
    // Column 0 holds the titles, which cannot be toggled, so it has no menu.
    if (column == 0 || !m_treeApp)
        return nullptr;
    const bool connection = IsConnectionMode();
    // Decides which way the toggle will go and whether the pair's kinds are worth looking up.
    const bool marked = !CellText(m_treeApp, row, column).empty();
    std::vector<TL_menu_entry_s> entries{{TL_MENU_COMMAND, kToggleAction, kToggleCompatible}};
    if (connection) {
        entries.push_back({TL_MENU_SEPARATOR, 0, ""});
        entries.push_back({TL_MENU_CASCADE, kPlaceForConnectionAction, kPlaceForConnection, marked});
    }
    // The empty entry ends the list: the call receives a bare pointer and no count. The submenu's
    // list below is closed in the same way.
    entries.push_back({});
    TL_menu* menu = NAV_create_translated_menu(entries.data());
    if (!connection || !menu)
        return menu;

    // Stays empty for an unmarked cell, so its submenu shows no kind as chosen. For a marked cell
    // the kinds come from the working copy and include changes made since the dialog opened.
    std::set<int> chosen;
    if (marked) {
        const auto title = m_columnMap->find(column);
        const std::vector<UString> texts = RowTexts(m_treeApp, row);
        if (title != m_columnMap->end() && !texts.empty())
            chosen = m_connCompatTable->GetPostPlacementOptions(texts.front(), title->second);
    }
    std::vector<TL_menu_entry_s> kinds;
    for (const KindRow& kind : kKinds)
        kinds.push_back({TL_MENU_COMMAND, kFirstKindAction + kind.kind, kind.submenuLabel, marked,
                         chosen.contains(kind.kind)});
    kinds.push_back({});
    TL_menu* submenu = NAV_create_translated_menu(kinds.data());
    // When the submenu cannot be attached, the menu does not take it over and it has to be freed
    // here; the main menu is returned all the same.
    if (TL_menu_load(menu, kPlaceForConnectionAction, submenu) != 0)
        TL_menu_free(submenu);
    return menu;
}

void CompatTable::OnCellMenuAction(int action, tag_t row, int column) {
    ROUTE_EASYTL_app* app = m_treeApp;
    // Both titles are needed to name the pair, so an unknown column or row is reported and nothing
    // changes.
    const auto columnTitle = m_columnMap->find(column);
    if (columnTitle == m_columnMap->end()) {
        ask_framework()->Error(UString(kInvalidColumn), false);
        return;
    }
    const std::vector<UString> texts = app ? RowTexts(app, row) : std::vector<UString>{};
    if (texts.empty()) {
        ask_framework()->Error(UString(kInvalidRow), false);
        return;
    }
    // Every table call names a pair as (row title, column title); the connection table holds a
    // pair in either order, so the mirror cell names the same pair.
    const UString& rowTitle = texts.front();
    const UString& colTitle = columnTitle->second;
    // Subtracting the base gives back the kind: action 12 is kind 2, the studs. The menu is built
    // from kKinds but this range from kNumKinds, so the two must cover the same kinds.
    if (action >= kFirstKindAction &&
        action < kFirstKindAction + Routing::ConnectionCompatibilityTable::kNumKinds) {
        // Changes the working copy alone; the cell keeps its mark, and the choice shows the next
        // time the menu is built.
        if (IsConnectionMode())
            m_connCompatTable->TogglePostPlacmentOption(rowTitle, colTitle, action - kFirstKindAction);
        return;
    }
    if (action != kToggleAction)
        return;

    // Read before any cell is written, because it decides both the new text and whether the pair
    // is added or removed.
    const bool wasMarked = !CellText(app, row, column).empty();
    std::vector<std::pair<tag_t, int>> cells{{row, column}};
    // Toggling row A, column B also toggles row B, column A, since both cells stand for one pair.
    // On the diagonal both titles are the same and there is only one cell to change. Branch pairs
    // have no mirror, as run and branch sizes are different axes.
    if (IsConnectionMode() && !SameTitle(rowTitle, colTitle)) {
        const std::vector<tag_t> mirrorRows = RowsTitled(app, colTitle);
        const int mirrorColumn = ColumnTitled(*m_columnMap, rowTitle);
        if (!mirrorRows.empty() && mirrorColumn > 0)
            cells.emplace_back(mirrorRows.front(), mirrorColumn);
    }
    // The conditional yields a temporary, which the const reference keeps alive to the end of the
    // function. Both cells get the same text, so they agree afterwards even if they did not
    // before.
    const UString& text = wasMarked ? UString() : CompatibleMark();
    for (const auto& [cellRow, cellColumn] : cells)
        app->SetCellText(cellRow, cellColumn, text);
    // One call is enough for both mirror cells, because the connection table finds the pair in
    // either order.
    if (IsConnectionMode()) {
        if (wasMarked)
            m_connCompatTable->RemoveCompatibility(rowTitle, colTitle);
        else
            m_connCompatTable->SetCompatibility(rowTitle, colTitle);
    } else if (wasMarked) {
        m_branchCompatTable->RemoveCompatibility(rowTitle, colTitle);
    } else {
        m_branchCompatTable->SetCompatibility(rowTitle, colTitle);
    }
}

// --- Add New Attribute and Modify Search Criteria ---------------------------------------------

void CompatTable::AddNewAttribute(const UString& typed) {
    ROUTE_EASYTL_app* app = m_treeApp;
    if (!app)
        return;
    // Blanks around a title are a slip of typing: kept, " FLANGE" would pass for a type of its own
    // beside "FLANGE". A title of blanks alone names no connection type at all.
    const UString title = WithoutSurroundingBlanks(typed);
    if (title.empty()) {
        ask_framework()->Error(UString(kBlankTitle), false);
        return;
    }
    // Searches the columns alone, which suffices because every connection title is added as a
    // column and a row together.
    if (ColumnTitled(*m_columnMap, title, 0) >= 0) {
        ask_framework()->Error(UString(kDuplicateTitle), false);
        return;
    }
    // Extends the grid only. The working copy learns of the title when one of its cells is marked,
    // so a title left without marks is not saved and does not appear the next time the dialog
    // opens.
    AddColumn(app, *m_columnMap, title, kAddedColumnWidth);
    AddRow(app, title);
    m_tableString->set_value(UString());
}

namespace {

// Lets a unique_ptr own a host object: it is deleted through its tag, not with the delete
// operator.
struct DeleteObject {
    void operator()(OM::Object* object) const {
        if (object)
            OM_delete_object(object->Tag());
    }
};

} // namespace

void CompatTable::ModifySearchCriteria() {
    auto criteria = std::make_unique<Routing::PostPlacementCriteria>();
    // Owned here, so the options object is deleted on every way out, including the early return
    // when no table is chosen.
    std::unique_ptr<ConnectionPPOptions, DeleteObject> options(ConnectionPPOptionsFactory::Create());
    const int option = m_tablesEnum->ask_value();
    // Option 0 is the "Choose Table" prompt. The upper limit keeps the kind within the options
    // listed, which end at "Ring Joints" (kind 6), so weld gaps have no search criteria to edit
    // here.
    if (option <= 0 || option >= static_cast<int>(std::size(kSearchCriteriaOptions))) {
        ask_framework()->Error(UString(kChooseTable), false);
        return;
    }
    // Option 3, "Stud", becomes kind 2, matching its row in kKinds.
    const int kind = option - 1;
    *criteria = m_connCompatTable->GetPPSearchCriteria(kind);
    options->SetPostPlacementTableType(kind);
    const int answer = ask_framework()->LaunchDialog("Velt::RoutingUI::ConnectionPostPlacement",
                                                     options.get(), criteria.get());
    // The dialog was given a copy of the criteria, so any other answer simply drops it. Even
    // accepted criteria reach only the working table, and the specification gets them at OK.
    if (answer == UIFW_ACCEPTED)
        m_connCompatTable->SetPPSearchCriteria(kind, *criteria);
}

OM::UpdateResult CompatTable::update() {
    // One event is handled per call, with the text field first. The mode is checked for the button
    // because only the connection mode has the table that ModifySearchCriteria reads.
    if (ask_event(m_tableString) != 0)
        AddNewAttribute(m_tableString->ask_value());
    else if (ask_event(m_tableButton) != 0 && IsConnectionMode())
        ModifySearchCriteria();
    return OM::UpdateResult(0);
}

// --- OK --------------------------------------------------------------------------------------

int CompatTable::on_apply() {
    if (!m_specification)
        return 0;
    // The branch table has no option fields: the menu has already made every change in the copy,
    // so it is written back as it stands.
    if (!IsConnectionMode()) {
        if (m_branchCompatTable)
            m_specification->SetBranchCompatibilityTable(*m_branchCompatTable);
        return 0;
    }
    // The pairs, their post placement kinds and the search criteria are already in this copy; only
    // the values held in the dialog's fields remain to be gathered.
    Routing::ConnectionCompatibilityTable& table = *m_connCompatTable;
    table.SetAdditionalBoltLength(m_additionalBoltLength->ask_value());
    table.SetAdditionalStudLength(m_additionalStudLength->ask_value());
    table.SetWeldGapValue(m_weldGapValue->ask_value());
    table.SetModelGaskets(m_modelGasket->ask_value());
    table.SetModelWeldGap(m_modelWeldGap->ask_value());
    // The list holds each kind from 0 to 7 once. Its first entry, 1, reads kKinds[1], the bolt
    // toggle, and sets the flag of kind 1.
    for (int kind : kReportWriteOrder)
        table.SetReportInBOM(kind, (this->*kKinds[kind].report)->ask_value());
    // Comes last, so that the specification receives the table with all the field values in it.
    m_specification->SetConnectionCompatibilityTable(table);
    return 0;
}

} // namespace Velt::RoutingUI
