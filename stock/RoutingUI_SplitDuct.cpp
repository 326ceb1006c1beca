/*
 * Runs a list in which a row stands for one split of a duct's division tree and the "New Division"
 * row waits for the next port. A pick reaches HandleDivisionsListChanges, which first loads splits
 * the tree already has, then either refreshes the row owning the port or has AddDivisions split it
 * and append a fresh empty row. m_lastCreated marks that empty row and must move with it. The rows
 * share one set of selectable ports, which the dialog owns and frees at the end. Flow and
 * direction changes reach other rows through UpdateChildrenListItemInfo.
 */
#include "RoutingUI_SplitDuct.hpp"

#include "RoutingUI_DivisionsFactory.hpp"
#include "RoutingUI_Utilities.hpp"
#include "geom/Display.hpp"
#include "part/Assembly.hpp"
#include "prefs/PathAppView.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SplitDuct.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_SplitDuct";
constexpr const char* kNewDivision = "New Division";
// Both the number of texts HostTexts makes and the number of list columns. The two column titles
// and the text indexes 0 and 1 used below depend on it.
constexpr int kTextCount = 2;
// Host list settings without values: the divisions list's set-up, and its end.
constexpr int kListSetUpSetting = 6;
constexpr int kListEndSetting = 7;

// Gives null when the object behind the tag is not a division, so callers test the result before
// using it.
Routing::Division* DivisionOf(tag_t tag) {
    return dynamic_cast<Routing::Division*>(TAG_ask_pointer_of_tag(tag));
}

// A host array of the two texts for the list to take over.
char** HostTexts(const std::string& first, const std::string& second) {
    auto** texts = static_cast<char**>(SM_alloc(kTextCount * sizeof(char*)));
    texts[0] = SM_string_copy(first.c_str());
    texts[1] = SM_string_copy(second.c_str());
    return texts;
}

} // namespace

Routing::SplitDuctBuilderInterface* SplitDuct::SplitDuctJournal() {
    return JAM::GetInterface<Routing::SplitDuctBuilderInterface>("Routing.SplitDuctBuilder");
}

// Null when the attached builder is of another class.
Routing::SplitDuctBuilder* SplitDuct::GetSplitDuctBuilder() {
    return dynamic_cast<Routing::SplitDuctBuilder*>(GetBuilder());
}

// Collects the rows in list order into a vector of its own, so a caller can delete list items
// while walking it. Items of another class are left out, and a missing list gives an empty result.
std::vector<Divisions*> SplitDuct::Rows() const {
    std::vector<Divisions*> rows;
    UICOMP_list* list = m_divisionsList;
    for (int i = 0; list && i < list->GetSize(); ++i) {
        if (auto* row = dynamic_cast<Divisions*>(list->GetItem(i)))
            rows.push_back(row);
    }
    return rows;
}

// Matches by the division each row's builder holds. A division that has no row of its own gives
// null, so callers have to allow for it. A row that is found is certain to have a builder and a
// division.
Divisions* SplitDuct::RowOfDivision(tag_t division) const {
    for (Divisions* row : Rows()) {
        Routing::DivisionsBuilder* builder = row->GetDivisionsBuilder();
        const Routing::Division* held = builder ? builder->GetDivision() : nullptr;
        if (held && held->Tag() == division)
            return row;
    }
    return nullptr;
}

// Writes the two column texts of a split. Children A and B with flows 60 and 40 give "A/B" and
// "60.00/40.00". Unless there are exactly two children, both names are empty and the first text is
// just "/". The names are cut to fit the buffer, at 132 characters in all.
void SplitDuct::SplitTexts(Routing::DivisionsBuilder* builder, Routing::Division* division,
                           std::string* names, std::string* flows) {
    const std::vector<tag_t>& children = division->GetChildDivisions();
    const Routing::Division* first = children.size() == 2 ? DivisionOf(children[0]) : nullptr;
    const Routing::Division* second = children.size() == 2 ? DivisionOf(children[1]) : nullptr;
    char text[133];
    std::snprintf(text, sizeof text, "%s/%s", first ? first->GetDivisionName().c_str() : "",
                  second ? second->GetDivisionName().c_str() : "");
    *names = text;
    double a = 0, b = 0;
    // The row's builder decides whether the flows are asked for as absolute or relative, so it
    // must have the current flow type before the texts are made.
    division->AskChildFlows(builder->IsAbsoluteFlow(), &a, &b);
    std::snprintf(text, sizeof text, "%.2f/%.2f", a, b);
    *flows = text;
}

// --- Set-up ---------------------------------------------------------------------------------------

void SplitDuct::implement_init(void*) {
    tag_t builderTag = NULL_TAG;
    const int status = RouteManagerJournal()->CreateSplitDuctBuilder(CONTEXT_ask_work_part(), &builderTag);
    AttachCreatedBuilder<Routing::SplitDuctBuilder>(this, status, builderTag, "SplitDuctBuilder", kStem, 99);
    create_tree(false);
    // Has to exist before the first row is appended, since CreateListitemStatic hands the row this
    // pointer.
    SetSelectablePortsTagSetValue(new PortTagSet);
    // The list starts with one row, the empty "New Division" row. HandleDivisionsListChanges takes
    // a list of size 1 to mean that nothing has been loaded or split yet.
    AppendDefaultListEntry();
    HandleFlowTypeChange();
}

void SplitDuct::set_default_configuration() {
    set_title(UString("Split Duct"));
    UICOMP_list* list = m_divisionsList;
    m_divisionsGroup->set_title(UString("Divisions"));
    m_divisionsGroup->AddMember(list);
    list->SetListName(UString("SplitDuctBuilder::divisionsList"));
    list->SetSetting(kListSetUpSetting);
    // With null for the count and the texts, CreateListitemStatic returns before it would record
    // the row in m_lastCreated.
    list->SetSeedItem(CreateListitemStatic(this, nullptr, nullptr, nullptr));
    // The callbacks are static, so the dialog is passed along as client data and cast back to
    // SplitDuct when a row is made or deleted.
    list->SetCreationCallback(&OnCreateRow, this);
    list->SetDeleteCallback(&OnDeleteRow, this);
    list->set_with_group(true);
    list->SetSeedInsensitiveWhenListEmpty(false);
    list->SetDeleteJaItemDuringDeleteItem(true);
    list->SetDialogMemoryEnabled(false);
    list->set_title(UString(""));
    list->set_visibility(true);
    list->SetAddButtonVisible(false);
    UI::FW::SetLogicalProperty(list, "Show column headings", true);
    UI::FW::SetIntegerProperty(list, "Number of columns", kTextCount);
    UI::FW::SetIntegerProperty(list, "Default column width", 100);
    UI::FW::SetIntegerProperty(list, "Minimum List Height", 4);
    list->SetColumnTitles({UString(nat110("Division Name")), UString(nat110("% Flow"))});
    UI::FW::SetLogicalProperty(list, "Multiple Edit", false);
    UI::FW::SetLogicalProperty(list, "Allow Only One Item", false);
    UI::FW::SetIntegerProperty(list, "Layout", 0);

    m_settingsGroup->set_title(UString("Settings"));
    m_settingsGroup->AddMember(m_flowType);
    m_settingsGroup->SetExpanded(false);
    UICOMP_enum* flowType = m_flowType;
    flowType->set_title(UString("% Flow Column Display"));
    flowType->set_visibility(true);
    flowType->set_sensitivity(true);
    UI::FW::SetIntegerProperty(flowType, "RadioOrientation", 0);
    flowType->SetPresentationStyle(1);
    UI::FW::SetIntegerProperty(flowType, "Width", 0);
    UI::FW::SetLogicalProperty(flowType, "PackedColumns", false);
    // The chosen index is compared directly with the Routing flow type constants, so the order of
    // these options must agree with them.
    flowType->set_options(std::vector<UString>{UString("Absolute Flow"), UString("Relative Flow")});
    flowType->set_value(0);
}

void SplitDuct::set_data_from_customer_default() {
    UI::FW::SetLogicalProperty(m_divisionsList, "ListExpanded", true);
    const Routing::ApplicationView* view = ROUTE_ask_current_app_view();
    if (!view)
        return;
    // Reduces the preference to the two options of the column display: 0 stays 0, and another
    // value, such as 2, becomes 1.
    const int type = ROUTE_ask_app_view_division_flow_type(view) == 0 ? 0 : 1;
    RaiseIfFailed(SplitDuctJournal()->SetDivisionFlowType(GetSplitDuctBuilder(), type), kStem, __LINE__,
                  "Set division flow type");
    // The column display and the rows made so far follow the builder's new flow type; otherwise
    // they would show absolute flows under a relative setting.
    m_flowType->set_value(type);
    HandleFlowTypeChange();
}

// --- Rows -----------------------------------------------------------------------------------------

UICOMP* SplitDuct::CreateListitemStatic(void* dialog, OM::Object* initObject, int* textCount, char*** texts) {
    auto* self = static_cast<SplitDuct*>(dialog);
    if (!self)
        return nullptr;
    Routing::SplitDuctBuilder* splitDuct = self->GetSplitDuctBuilder();
    // The selected port is passed on only while there is no last created row. Later rows start
    // without a port, so the next "New Division" row does not take over the port just split.
    const tag_t port = self->m_lastCreated ? NULL_TAG : self->m_selectedPort;
    int type = Routing::AbsoluteFlowType;
    RaiseIfFailed(SplitDuctJournal()->AskDivisionFlowType(splitDuct, &type), kStem, __LINE__,
                  "Ask division flow type");
    // Anything but the relative type counts as absolute, the same reading SetListItemsFlowType
    // uses.
    const bool absolute = type != Routing::RelativeFlowType;
    Routing::DivisionsBuilder* builder = nullptr;
    if (initObject) {
        builder = dynamic_cast<Routing::DivisionsBuilder*>(initObject);
    } else {
        const int status = SplitDuctJournal()->CreateDivisionsBuilder(splitDuct, port, absolute, &builder);
        CheckCreated(status, builder != nullptr, "DivisionsBuilder", kStem, __LINE__);
    }
    // The row gets the dialog's own set and no copy, so ports added later are seen by the rows
    // already made. implement_destroy has to take the pointer back before the set is deleted.
    Divisions* row = DivisionsFactory::Create(builder, self->m_selectablePortsTagSet);
    if (textCount)
        *textCount = kTextCount;
    // The seed is asked for no texts: it is the list's template, never a row, so it is never the
    // "New Division" row either.
    if (!texts)
        return row;
    // A row starts as "New Division" with an empty flow text. Only a row made around an existing
    // builder whose division is split gets names and flows at once.
    std::string names = kNewDivision, flows;
    Routing::Division* division = builder ? builder->GetDivision() : nullptr;
    if (initObject && division && division->IsSplit())
        SplitTexts(builder, division, &names, &flows);
    *texts = HostTexts(names, flows);
    if (!initObject)
        self->SetLastCreated(row);
    return row;
}

UICOMP* SplitDuct::OnCreateRow(UICOMP_list*, int* columnCount, char*** texts, void* clientData) {
    return CreateListitemStatic(clientData, nullptr, columnCount, texts);
}

int SplitDuct::OnDeleteRow(UICOMP_list*, UICOMP* item, int row, void* clientData) {
    return DeleteListitemStatic(clientData, item, row);
}

int SplitDuct::DeleteListitemStatic(void* dialog, UICOMP* row, int index) {
    auto* self = static_cast<SplitDuct*>(dialog);
    if (!self || !row)
        return 0;
    return self->DeleteListItem(row, index);
}

Divisions* SplitDuct::AppendDefaultListEntry() {
    int count = 0;
    char** texts = nullptr;
    // When this returns, m_lastCreated already points to the new row although the list does not
    // hold it yet. If AppendItem then fails, the caller has to set m_lastCreated back, as
    // ClearNewDivisionRow does.
    UICOMP* row = CreateListitemStatic(this, nullptr, &count, &texts);
    // Frees the texts when the function is left, by return or by an exception from AppendItem.
    struct Free {
        int count;
        char** texts;
        ~Free() { FreeTexts(count, texts); }
    } release{count, texts};
    m_divisionsList->AppendItem(row, count, texts);
    return dynamic_cast<Divisions*>(row);
}

int SplitDuct::DeleteListItem(UICOMP* item, int) {
    // Rows taken out again after a failed load were only shown: they go as they are.
    if (m_unloading)
        return 0;
    auto* row = dynamic_cast<Divisions*>(item);
    // The "New Division" row is answered with 1 and left untouched, so the dialog keeps a row to
    // pick the next port in. The normal way out, after the split has been undone, answers 0.
    if (!row || row == m_lastCreated)
        return 1;
    Routing::DivisionsBuilder* builder = row->GetDivisionsBuilder();
    Routing::Division* division = builder ? builder->GetDivision() : nullptr;
    if (division) {
        // The splits below go with it, each through its own delete and deepest first: the host
        // unsplits a division only once nothing below it is split.
        const std::vector<tag_t> below = division->GetDivisionsUnder();
        for (auto at = below.rbegin(); at != below.rend(); ++at) {
            // Looked up afresh on each turn, because deleting one row can take others with it. A
            // division that is not split, or whose row has gone already, has no row and is passed
            // over.
            Divisions* under = RowOfDivision(*at);
            if (under && under != row && under != m_lastCreated)
                m_divisionsList->DeleteItem(m_divisionsList->GetItemPosition(under));
        }
    }
    // Undoing the root split leaves nothing of the tree to choose from, so its ports are dropped.
    if (division && division->IsRoot())
        DeleteSelectablePortsSet();
    row->GetSelectedPort()->remove_all();
    if (division)
        RaiseIfFailed(Divisions::DivisionJournal()->UnsplitDivision(division), kStem, __LINE__,
                      "Unsplit division");
    return 0;
}

// --- Changes --------------------------------------------------------------------------------------

OM::UpdateResult SplitDuct::update() {
    UICOMP_list* list = m_divisionsList;
    // Answers 0 while there is no list or it is empty; otherwise the answer is 1, whether or not
    // an event was handled.
    if (!list || list->GetSize() == 0)
        return OM::UpdateResult(0);
    if (ask_event(m_flowType)) {
        // The builder makes the rows that follow: it must know the flow type the user chose.
        const int type = m_flowType->ask_value() == Routing::RelativeFlowType ? Routing::RelativeFlowType
                                                                              : Routing::AbsoluteFlowType;
        RaiseIfFailed(SplitDuctJournal()->SetDivisionFlowType(GetSplitDuctBuilder(), type), kStem, __LINE__,
                      "Set division flow type");
        HandleFlowTypeChange();
    } else if (ask_event(list)) {
        if (auto* row = dynamic_cast<Divisions*>(list->AskChangedItem()))
            HandleDivisionsListChanges(row);
    }
    return OM::UpdateResult(1);
}

void SplitDuct::SetListItemsFlowType() {
    const bool absolute = m_flowType->ask_value() != Routing::RelativeFlowType;
    std::vector<Divisions*> rows = Rows();
    // The seed is not among the list's items, so Rows does not return it; it is added here so that
    // the template follows the flow type too.
    if (auto* seed = dynamic_cast<Divisions*>(m_divisionsList->GetSeedItem()))
        rows.push_back(seed);
    for (Divisions* row : rows) {
        // A row without a builder still gets its group title refreshed.
        if (Routing::DivisionsBuilder* builder = row->GetDivisionsBuilder())
            builder->SetIsAbsoluteFlow(absolute);
        row->SetFlowGroupTitle();
    }
}

void SplitDuct::HandleFlowTypeChange() {
    SetListItemsFlowType();
    const std::vector<Divisions*> rows = Rows();
    if (rows.empty())
        return;
    // One row is enough to reach the whole tree, since its division leads to the root. If the
    // first row holds no division, there are no flows to rewrite.
    Routing::DivisionsBuilder* builder = rows.front()->GetDivisionsBuilder();
    Routing::Division* division = builder ? builder->GetDivision() : nullptr;
    if (!division)
        return;
    // Every row's flows, the root split's included.
    Routing::Division* root = DivisionOf(division->GetRootDivision());
    UpdateChildrenListItemInfo(root ? root->GetAllDivisions() : std::vector<tag_t>{}, true, false);
    // Clears the handles of all rows first, so that only the current row shows its own, drawn for
    // the new flow type.
    HideAllFlowHandles();
    if (auto* current = dynamic_cast<Divisions*>(m_divisionsList->GetCurrentItem()))
        current->CreateFlowHandles();
}

// Decides what a change in a row means. On the first pick it loads the splits the tree already
// has. A port that is split already leads to its own row being refreshed; an unsplit one is split
// through AddDivisions. Flow handles are redrawn at the end for the row concerned.
void SplitDuct::HandleDivisionsListChanges(Divisions* row) {
    Routing::DivisionsBuilder* builder = row->GetDivisionsBuilder();
    tag_t port = NULL_TAG;
    RaiseIfFailed(Divisions::DivisionsJournal()->AskDivisionsPortObject(builder, &port), kStem, __LINE__,
                  "Ask divisions port");
    SetSelectedPort(port);
    // A split the host fails part-way leaves the dialog as before the pick, in its mode too;
    // unless the pick loaded a tree's existing splits: their rows stay, and so does edit mode.
    const bool editMode = m_editMode;
    bool loaded = false;
    // Size 1 means only the "New Division" row is there. Loading a tree with two splits brings the
    // list to 3 rows, so loaded becomes true; a tree with none leaves it at 1.
    if (m_divisionsList->GetSize() == 1) {
        AddDivisionsInfoInList(row);
        InsertInSelectablePortsSet(port);
        loaded = m_divisionsList->GetSize() > 1;
    }
    Divisions* refresh = nullptr;
    if (!IsNewSplitToBeCreated(port)) {
        // A split made already is shown, and edited, in its own row: the one loaded or made for
        // it. The "New Division" row picking its port hands it to that row, which takes the focus;
        // otherwise the list would show the split's flows in the "New Division" row.
        Divisions* owner = RowOfDivision(ROUTE_ask_port_division(port));
        if (row == m_lastCreated && owner && owner != row) {
            if (builder)
                builder->SetSelectedPort(NULL_TAG);
            row->GetSelectedPort()->remove_all();
            row->SetDivisionsInputSensitivity();
            GiveFocusToItem(owner);
        } else if (row->GetHasSplitDirectionChanged()) {
            // The splits below this one are turned along with it. The flag is cleared afterwards
            // so that the next change of the row does not turn them again.
            Routing::Division* division = builder ? builder->GetDivision() : nullptr;
            UpdateChildrenListItemInfo(division ? division->GetDivisionsUnder() : std::vector<tag_t>{}, false,
                                       true);
            row->SetHasSplitDirectionChanged(false);
        } else if (row->GetHasFlowChanged()) {
            UpdateListItemFlow(row);
            row->SetHasFlowChanged(false);
        }
        // A port whose division has no row, or no port at all, falls back to the row that changed.
        refresh = owner ? owner : row;
    } else {
        // The split is made by the builder of the "New Division" row, which need not be the row
        // the change came from. It receives the picked port unless it already holds one.
        Divisions* newRow = m_lastCreated;
        if (newRow && newRow->GetDivisionsBuilder() && newRow->GetCurrentSelectedPort() == NULL_TAG)
            newRow->GetDivisionsBuilder()->SetSelectedPort(port);
        try {
            refresh = AddDivisions();
        } catch (...) {
            if (!loaded && m_editMode != editMode)
                SetIsEditMode(editMode);
            throw;
        }
    }
    // No row comes back when the split was refused or there was nothing to split. The row that
    // changed gives up its port, so the same port can be picked again.
    if (!refresh) {
        if (builder)
            builder->SetSelectedPort(NULL_TAG);
        row->GetSelectedPort()->remove_all();
        return;
    }
    HideAllFlowHandles();
    refresh->CreateFlowHandles();
    refresh->SetDivisionsInputSensitivity();
}

// True for a port whose division is not split or that has no division yet. A null port gives
// false, so clearing a selection never starts a split.
bool SplitDuct::IsNewSplitToBeCreated(tag_t port) {
    if (port == NULL_TAG)
        return false;
    const Routing::Division* division = DivisionOf(ROUTE_ask_port_division(port));
    return !(division && division->IsSplit());
}

void SplitDuct::ClearNewDivisionRow(Divisions* row) {
    if (Routing::DivisionsBuilder* builder = row->GetDivisionsBuilder())
        builder->SetSelectedPort(NULL_TAG);
    row->GetSelectedPort()->remove_all();
    row->SetDivisionsInputSensitivity();
    // Sets the mark back to this row. After a failed append it may already point to a row that
    // never reached the list.
    SetLastCreated(row);
    m_divisionsList->SetCurrentItem(row);
}

void SplitDuct::RefuseSplit(Divisions* row, const char* message) {
    ClearNewDivisionRow(row);
    if (UIFW_uifw* framework = ask_framework())
        framework->DisplayMessage(UString(message));
}

// Splits the division at the selected port with the "New Division" row's builder, checks the
// flows, and turns that row into the row of the split. Returns the row, or null when nothing was
// split; an error in making the next row is passed on after the split is undone.
Divisions* SplitDuct::AddDivisions() {
    Divisions* row = m_lastCreated;
    if (!row || m_selectedPort == NULL_TAG)
        return nullptr;
    Routing::DivisionsBuilder* builder = row->GetDivisionsBuilder();
    Routing::Division* division = nullptr;
    // A refused split answers no division; the user is told what the host could not do.
    if (Divisions::DivisionsJournal()->SplitDivision(builder, &division) != 0 || !division ||
        !division->IsSplit()) {
        RefuseSplit(row, "The Division or stock cross-section could not be split.");
        return nullptr;
    }
    double first = 0, second = 0;
    // The split already exists at this point, so an invalid flow in either child means it must be
    // undone before the row is emptied.
    builder->GetFlows(&first, &second);
    if (!builder->ValidateFlow(first, nullptr) || !builder->ValidateFlow(second, nullptr)) {
        RaiseIfFailed(Divisions::DivisionJournal()->UnsplitDivision(division), kStem, __LINE__,
                      "Unsplit division");
        RefuseSplit(
            row,
            "Cannot split this Division because the flow in children Divisions after the split is invalid.");
        return nullptr;
    }
    // The next "New Division" row is made before the split is written into the list: a host
    // that cannot make it gets its error out, and the split is taken back, so the row picked is
    // the empty "New Division" row again rather than a split row nothing follows.
    Divisions* next = nullptr;
    try {
        next = AppendDefaultListEntry();
    } catch (...) {
        Divisions::DivisionJournal()->UnsplitDivision(division);
        ClearNewDivisionRow(row);
        throw;
    }
    const tag_t port = division->GetDivisionPort();
    builder->SetSelectedPort(port);
    std::string names, flows;
    SplitTexts(builder, division, &names, &flows);
    // m_lastCreated is the next row by now, so the texts are written through the row pointer kept
    // from the start.
    const int position = m_divisionsList->GetItemPosition(row);
    m_divisionsList->SetItemText(position, 0, UString(names.c_str()));
    m_divisionsList->SetItemText(position, 1, UString(flows.c_str()));
    InsertInSelectablePortsSet(port);
    // The focus moves to the empty row, ready for another port, while the row returned is the
    // split one, whose flow handles the caller then draws.
    GiveFocusToItem(next);
    return row;
}

void SplitDuct::AddDivisionsInfoInList(UICOMP*) {
    Divisions* pickedRow = nullptr;
    if (const Routing::Division* picked = DivisionOf(ROUTE_ask_port_division(m_selectedPort))) {
        // Remembered before loading, because each loaded split moves m_lastCreated on to a newer
        // row.
        Divisions* first = m_lastCreated;
        // A host that cannot make the next row ends the loading with its error; the rows loaded so
        // far go again (no split is undone: they were only shown) and the first row is the empty
        // "New Division" row, as before the pick.
        try {
            LoadSplits(*picked, &pickedRow);
        } catch (...) {
            if (first)
                UnloadRows(first);
            throw;
        }
    }
    // The first port picked puts the dialog in edit mode, whatever its tree held to load.
    SetIsEditMode(true);
    // Stays null when the picked division is not split itself; the focus then stays where it is.
    if (pickedRow)
        GiveFocusToItem(pickedRow);
}

// Fills the "New Division" row with one existing split and appends a new one, again and again. A
// tree of five divisions of which two are split gives two filled rows and one empty row at the
// end. The row of the picked division, if it is split, is handed back through pickedRow.
void SplitDuct::LoadSplits(const Routing::Division& picked, Divisions** pickedRow) {
    for (tag_t tag : picked.GetAllDivisions()) {
        Routing::Division* division = DivisionOf(tag);
        Divisions* row = m_lastCreated;
        if (!division || !division->IsSplit() || !row || !row->GetDivisionsBuilder())
            continue;
        Routing::DivisionsBuilder* builder = row->GetDivisionsBuilder();
        builder->SetSelectedPort(division->GetDivisionPort());
        // The direction goes to the builder and to the row's own block, so that both say the same.
        // Setting only one would show a direction the builder does not have.
        builder->SetSplitDirection(division->GetSplitDirection());
        row->GetSplitDirection()->set_value(division->GetSplitDirection());
        std::string names, flows;
        SplitTexts(builder, division, &names, &flows);
        const int position = m_divisionsList->GetItemPosition(row);
        m_divisionsList->SetItemText(position, 0, UString(names.c_str()));
        m_divisionsList->SetItemText(position, 1, UString(flows.c_str()));
        row->SetDivisionsInputSensitivity();
        if (division->Tag() == picked.Tag())
            *pickedRow = row;
        // Makes the new row m_lastCreated, and the next turn of the loop fills that row.
        AppendDefaultListEntry();
    }
}

void SplitDuct::UnloadRows(Divisions* first) {
    UICOMP_list* list = m_divisionsList;
    std::vector<Divisions*> rows = Rows();
    std::erase(rows, first);
    {
        // Each DeleteItem comes back through the delete callback, and DeleteListItem would undo
        // the split in the model. While this flag is set it answers 0 at once. The guard below
        // clears the flag even if a deletion throws.
        m_unloading = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_unloading};
        for (Divisions* row : rows)
            list->DeleteItem(list->GetItemPosition(row));
    }
    // Asked for only after the deletions, which can shift the positions.
    const int position = list->GetItemPosition(first);
    list->SetItemText(position, 0, UString(kNewDivision));
    list->SetItemText(position, 1, UString(""));
    if (Routing::DivisionsBuilder* builder = first->GetDivisionsBuilder())
        builder->SetSplitDirection(Routing::SplitVertically);
    first->GetSplitDirection()->set_value(Routing::SplitVertically);
    ClearNewDivisionRow(first);
}

void SplitDuct::UpdateListItemFlow(Divisions* row) {
    Routing::DivisionsBuilder* builder = row->GetDivisionsBuilder();
    Routing::Division* division = builder ? builder->GetDivision() : nullptr;
    if (!division)
        return;
    std::string names, flows;
    SplitTexts(builder, division, &names, &flows);
    // Only the flow column is rewritten, since a change of flow leaves the names as they were.
    m_divisionsList->SetItemText(m_divisionsList->GetItemPosition(row), 1, UString(flows.c_str()));
    // Absolute flows further down depend on the flow that reaches them, so their rows are
    // rewritten as well. In the relative display the rows below are left alone.
    if (m_flowType->ask_value() == Routing::AbsoluteFlowType)
        UpdateChildrenListItemInfo(division->GetDivisionsUnder(), true, false);
}

// Refreshes the rows of the given divisions, flows and directions each on request. Divisions
// without a row, such as unsplit ones, are passed over.
void SplitDuct::UpdateChildrenListItemInfo(const std::vector<tag_t>& divisions, bool updateFlow,
                                           bool updateDirection) {
    for (tag_t tag : divisions) {
        Divisions* row = RowOfDivision(tag);
        Routing::Division* division = DivisionOf(tag);
        if (!row || !division)
            continue;
        Routing::DivisionsBuilder* builder = row->GetDivisionsBuilder();
        if (updateFlow) {
            std::string names, flows;
            SplitTexts(builder, division, &names, &flows);
            m_divisionsList->SetItemText(m_divisionsList->GetItemPosition(row), 1, UString(flows.c_str()));
            double first = 0, second = 0;
            division->AskChildFlows(builder->IsAbsoluteFlow(), &first, &second);
            // The two flow blocks get the same numbers as the list text, so the row's fields and
            // its column agree.
            row->GetLeftChildFlow()->set_offset(first);
            row->GetRightChildFlow()->set_offset(second);
        }
        if (updateDirection) {
            int direction = 0;
            // The direction is turned from what the builder holds now: 0 becomes 1, and anything
            // else becomes 0. Calling this twice for the same split therefore brings the old
            // direction back.
            RaiseIfFailed(Divisions::DivisionsJournal()->AskDivisionsSplitDirection(builder, &direction),
                          kStem, __LINE__, "Ask split direction");
            RaiseIfFailed(
                Divisions::DivisionsJournal()->SetDivisionsSplitDirection(builder, direction == 0 ? 1 : 0),
                kStem, __LINE__, "Set split direction");
        }
    }
}

void SplitDuct::InsertInSelectablePortsSet(tag_t port) {
    if (!m_selectablePortsTagSet)
        SetSelectablePortsTagSetValue(new PortTagSet);
    const Routing::Division* division = DivisionOf(ROUTE_ask_port_division(port));
    if (!division)
        return;
    // Takes the ports of the whole tree and not just the given one, so the children made by a new
    // split can be picked next. A port without a division adds nothing.
    for (tag_t tag : division->GetAllDivisions()) {
        if (const Routing::Division* member = DivisionOf(tag))
            m_selectablePortsTagSet->insert(member->GetDivisionPort());
    }
}

// Empties the set but keeps the object, because the rows still hold its pointer; only
// implement_destroy frees it.
void SplitDuct::DeleteSelectablePortsSet() {
    if (m_selectablePortsTagSet)
        m_selectablePortsTagSet->clear();
}

// Does nothing for the row that is current already, which avoids sending the focus round again.
void SplitDuct::GiveFocusToItem(UICOMP* row) {
    if (!row || m_divisionsList->GetCurrentItem() == row)
        return;
    m_divisionsList->SetCurrentItem(row);
    if (UIFW_uifw* framework = ask_framework())
        framework->set_focus(row);
}

void SplitDuct::HideAllFlowHandles() {
    for (Divisions* row : Rows())
        row->HideFlowHandles();
}

// Two rows mean at least one split besides the "New Division" row. In edit mode one row is enough,
// so a user who has undone the last split can still finish.
bool SplitDuct::okay() { return m_divisionsList->GetSize() >= 2 || m_editMode; }

void SplitDuct::implement_focus_notify(OM::Object* object, bool gained) {
    if (!object || !gained)
        return;
    // Only a row itself gaining the focus counts, not a block of a row: the row hands the focus
    // on to its port selection and then to its first flow, and both moves are heard here.
    auto* row = dynamic_cast<Divisions*>(object);
    // Leaves out rows the list does not hold, such as the seed.
    if (!row || row->ask_parent() != m_divisionsList || m_divisionsList->GetItemPosition(row) < 0)
        return;
    HideAllFlowHandles();
    row->CreateFlowHandles();
    if (UIFW_uifw* framework = row->ask_framework())
        framework->set_focus(row->GetSelectedPort());
    Routing::DivisionsBuilder* builder = row->GetDivisionsBuilder();
    if (Routing::Division* division = builder ? builder->GetDivision() : nullptr) {
        // Within the row's tree only its own division keeps its normal look; the others are drawn
        // deemphasized.
        for (tag_t tag : division->GetAllDivisions()) {
            if (Routing::Division* member = DivisionOf(tag))
                member->SetDeemphasized(tag != division->Tag());
        }
    } else if (row == m_lastCreated) {
        // The "New Division" row has no division of its own, so the tree is found through the
        // first row that has one. If there is none, nothing is split yet and the display stays as
        // it is.
        Routing::Division* any = nullptr;
        for (Divisions* other : Rows()) {
            Routing::DivisionsBuilder* b = other->GetDivisionsBuilder();
            if ((any = b ? b->GetDivision() : nullptr))
                break;
        }
        if (!any)
            return;
        // Divisions already split are deemphasized, which leaves those that can still be split
        // standing out.
        for (tag_t tag : any->GetAllDivisions()) {
            if (Routing::Division* member = DivisionOf(tag))
                member->SetDeemphasized(member->IsSplit());
        }
    } else {
        return;
    }
    // Reached only when the emphasis has been set above, so other focus moves do not regenerate
    // the display.
    DSS_REGEN_regenerate_display(1);
}

void SplitDuct::implement_destroy() {
    // The rows share the set: none may hold it once it is gone.
    std::vector<Divisions*> rows = Rows();
    UICOMP* seed = m_divisionsList ? m_divisionsList->GetSeedItem() : nullptr;
    if (auto* seedRow = dynamic_cast<Divisions*>(seed))
        rows.push_back(seedRow);
    for (Divisions* row : rows)
        row->SetSelectablePortsTagSet(nullptr);
    // The pointer is cleared right after the deletion, so the dialog holds no stale set either.
    delete m_selectablePortsTagSet;
    SetSelectablePortsTagSetValue(nullptr);
    if (!m_divisionsList)
        return;
    m_divisionsList->SetSetting(kListEndSetting);
    // The seed is the list's template and no row: its builder is the dialog's to end. The rows'
    // builders go with their rows.
    if (seed && seed->GetBuilder()) {
        auto* builderInterface = JAM::GetInterface<JAM::BuilderInterface>("Builder");
        // The seed lets go of its builder only when it was really destroyed; after a failure it
        // keeps it.
        if (builderInterface->Destroy(seed->GetBuilder()) == 0)
            seed->SetBuilder(nullptr);
    }
}

// Must equal the number of groups that ask_dialog_items fills in.
int SplitDuct::ask_num_dialog_items() { return 2; }

void SplitDuct::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_divisionsGroup, m_settingsGroup});
}

} // namespace Velt::RoutingUI
