/*
 * Drives a dialog that integrates two routing runs: the user picks both, sorts their items into
 * from, to and member items, and names the result. The runs are not cached; FirstRun and SecondRun
 * read them from the attached builder's selections at each call. A changed pick goes through
 * TakeRunPick, which refreshes the name choices and rebuilds the tree. The tree's status column
 * then holds the working state, from which UpdateSelectionToBuilder fills the builder's three item
 * sets. The tree methods do nothing until dialog_post_constructor has stored the tree.
 */
#include "RoutingUI_IntegrateRuns.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/EntityTypes.hpp"
#include "part/Assembly.hpp"
#include "routing/IntegrateRunsBuilder.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/SplitDuct.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/UIFW.hpp"

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_IntegrateRuns";
constexpr int kCreateBuilderLine = 135;

constexpr const char* kHealPath = "Velt::RoutingUI::HealPathUI";
constexpr const char* kFrom = "From";
constexpr const char* kTo = "To";
constexpr const char* kMember = "Member";
constexpr const char* kReferenceId = "REFERENCE_ID";
// The text the host reads an item's REFERENCE_ID into: 257 characters and the end.
constexpr int kReferenceIdSize = 258;
constexpr const char* kReferenceIdTooLong =
    "A REFERENCE_ID longer than 257 characters cannot be shown: its item is listed without it.";
constexpr const char* kDisjoint =
    "Selected Runs are Disjoint. Use Create Path if needed to create Continuous Run";

// The scope of the run selections: the work part.
constexpr int kWorkPartScope = 1;

// The tree list's set-up values and its columns.
constexpr ROUTE_EASYTL_options_s kTreeOptions{63, 257, 1};
constexpr int kColumnWidth = 140;
constexpr int kTreeInitialHeight = 175;
// The name field lists its choices in a drop-down.
constexpr int kChoiceListStyle = 3;

// Ties a root row of the tree to the list that fills it: firstRun chooses between the two runs,
// and itemKind is the kind passed to the run's AskItems.
struct RootRow {
    tag_t row;
    const char* text;
    bool firstRun;
    int itemKind;          // ROUTE_run::FromItems or ToItems
    const char* ownStatus; // the status of an item that does not lie in its run
};
// The order counts beyond display: an item found in two lists is placed under the root that comes
// first here, so one in both Run1_To and Run2_From is listed under Run1_To.
constexpr RootRow kRootRows[] = {
    {IntegrateRuns::Run1FromRow, "Run1_From", true, ROUTE_run::FromItems, kFrom},
    {IntegrateRuns::Run1ToRow, "Run1_To", true, ROUTE_run::ToItems, kTo},
    {IntegrateRuns::Run2FromRow, "Run2_From", false, ROUTE_run::FromItems, kFrom},
    {IntegrateRuns::Run2ToRow, "Run2_To", false, ROUTE_run::ToItems, kTo},
};

Routing::IntegrateRunsBuilderInterface* Journal() {
    return JAM::GetInterface<Routing::IntegrateRunsBuilderInterface>("Routing.IntegrateRunsBuilder");
}

// A null object pointer answers false as well, because dynamic_cast of a null pointer yields null.
bool IsRun(tag_t object) { return dynamic_cast<ROUTE_run*>(TAG_ask_pointer_of_tag(object)) != nullptr; }

// What a selection's value stands for: a run is itself, a routing object its run.
tag_t RunOfValue(tag_t value) { return IsRun(value) ? value : RunOfRoutingObject(value); }

// Whether one of the item's ports is an occurrence whose extracted port the run owns.
bool LiesInRun(tag_t item, tag_t run) {
    // One matching port is enough; null entries in the list are passed over.
    for (tag_t port : ExtractedPortsOf(item))
        if (port != NULL_TAG && ROUTE_run_return_owning_run(port) == run)
            return true;
    return false;
}

// The item's REFERENCE_ID: of the part occurrence of its port occurrence when it has both, else
// of the item itself, each seen from the work occurrence when there is one. Empty when none;
// *tooLong is set when one is there that does not fit the text.
UString ReferenceIdOf(tag_t item, bool* tooLong) {
    tag_t holder = item;
    const tag_t portOccurrence = ROUTE_get_port_occ_from_port(item);
    const tag_t partOccurrence =
        portOccurrence == NULL_TAG ? NULL_TAG : OCC_ask_part_occurrence(portOccurrence);
    // The part occurrence is used only when both lookups succeed; otherwise the item itself stays
    // the holder.
    if (portOccurrence != NULL_TAG && partOccurrence != NULL_TAG)
        holder = partOccurrence;
    if (CONTEXT_ask_work_occ() != NULL_TAG)
        holder = ASSY_get_occ_in_work_occ(holder);
    char text[kReferenceIdSize] = "";
    const int status = ROUTE_ask_charx_str_value(holder, kReferenceId, text, kReferenceIdSize);
    // The flag is raised but not lowered here, so a caller can hand the same variable to many
    // items and give one warning at the end. The too long status also fails the test below, so the
    // text comes back empty and not cut off.
    if (status == ROUTE_ERR_CHARX_VALUE_TOO_LONG)
        *tooLong = true;
    return status == 0 ? UString(text) : UString();
}

// The items of a run of a kind; none for a run not picked or a query the host refuses.
std::vector<tag_t> ItemsOf(tag_t run, int kind) {
    const auto* object = dynamic_cast<ROUTE_run*>(TAG_ask_pointer_of_tag(run));
    if (!object)
        return {};
    int count = 0;
    tag_t* items = nullptr;
    const int status = object->AskItems(kind, &count, &items);
    // Stands before the checks so that the early return is covered too. The caller gets its own
    // copy of the tags in the vector.
    const HostTags release(items);
    if (status != 0 || !items)
        return {};
    return std::vector<tag_t>(items, items + count);
}

// The run's identifier ("%s"); empty for no run or one whose identifier the host cannot tell.
UString RunLabel(tag_t run) {
    if (run == NULL_TAG)
        return UString();
    char* id = nullptr;
    int type = 0;
    const int status = ROUTE_run_ask_run_id_and_type_of_run(run, &id, &type);
    const HostText release(id);
    if (status != 0 || !id)
        return UString();
    return UString::format("%s", id);
}

// The status column (column 1) of a row; empty for a row without one.
UString StatusOf(ROUTE_EASYTL_app* app, tag_t node, std::vector<UString>* columns = nullptr) {
    HostTextArray texts;
    const int status = UI_ROUTE_get_node_column_values_easytl(app, node, &texts.count, &texts.items);
    if (status != 0 || !texts.items)
        return UString();
    if (columns)
        for (int i = 0; i < texts.count; ++i)
            columns->emplace_back(texts.items[i]);
    // A row with fewer than two columns gives an empty status. So when a status does come back,
    // the caller's columns hold at least two entries, which UpdateTreeItem relies on when it reads
    // columns[0].
    return texts.count > 1 ? UString(texts.items[1]) : UString();
}

// Tells item rows from the four root rows, which are added with a label alone and get no status.
bool IsItemStatus(const UString& status) {
    return status == UString(kFrom) || status == UString(kTo) || status == UString(kMember);
}

// Each button is attached to the tree and, when one is given, to the button above it, so
// successive calls build a column beside the tree.
void SetUpItemButton(UIFW_dialog_layout* layout, UICOMP_button* button, const char* icon, const char* tooltip,
                     UICOMP* tree, UICOMP* above) {
    UI::FW::SetStringProperty(button, "Title", "");
    button->set_icon(icon);
    button->set_tooltip(tooltip);
    layout->attach(button, UIFW_dialog_layout::Left, tree);
    if (above)
        layout->attach(button, UIFW_dialog_layout::Top, above);
}

} // namespace

// Null for a builder of another class as well as for none, which is why the run getters test the
// result.
Routing::IntegrateRunsBuilder* IntegrateRuns::GetRunsBuilder() const {
    return dynamic_cast<Routing::IntegrateRunsBuilder*>(GetBuilder());
}

// Returns the owning run even when the selection holds some routing object of it, so callers can
// compare runs by tag.
tag_t IntegrateRuns::FirstRun() const {
    Routing::IntegrateRunsBuilder* builder = GetRunsBuilder();
    Routing::IntegrateRunsBuilder::RunSelection* selection = builder ? builder->GetFirstRun() : nullptr;
    return selection ? RunOfValue(selection->GetValue()) : NULL_TAG;
}

tag_t IntegrateRuns::SecondRun() const {
    Routing::IntegrateRunsBuilder* builder = GetRunsBuilder();
    Routing::IntegrateRunsBuilder::RunSelection* selection = builder ? builder->GetSecondRun() : nullptr;
    return selection ? RunOfValue(selection->GetValue()) : NULL_TAG;
}

// The caller has to pass a pointer to a std::set of tags, since the cast from void cannot check
// it.
void IntegrateRuns::SetInitializationData(void* data) {
    SetPreselObjects(static_cast<std::set<tag_t>*>(data));
}

void IntegrateRuns::implement_init(void*) {
    // The caller's set stays as it is: the dialog only reads it.
    std::array<tag_t, 2> picks{NULL_TAG, NULL_TAG};
    // A std::set iterates in ascending order, so the lower tag becomes the first run whatever the
    // order of picking: a set of 42 and 17 gives 17, then 42. With one tag the second pick stays
    // null, and tags after the second are ignored.
    if (const std::set<tag_t>* preselected = GetPreselObjects(); preselected && !preselected->empty()) {
        auto at = preselected->begin();
        picks[0] = *at++;
        if (at != preselected->end())
            picks[1] = *at;
    }
    tag_t made = NULL_TAG;
    const int status =
        RouteManagerJournal()->CreateIntegrateRunsBuilder(CONTEXT_ask_work_part(), picks[0], picks[1], &made);
    AttachCreatedBuilder<Routing::IntegrateRunsBuilder>(this, status, made, "IntegrateRunsBuilder", kStem,
                                                        kCreateBuilderLine);
    create_tree(false);
    // The name starts empty; okay refuses until the builder holds one.
    m_runName->set_value(UString());
}

void IntegrateRuns::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    // For another requester the flag is left as it came. For the two run selections it is lowered
    // next, so each later return that does not raise it is a refusal.
    if (!accept || (requester != m_firstRun && requester != m_secondRun))
        return;
    *accept = false;
    // A run is accepted without comparing it with the other selection. Choosing the same run twice
    // therefore passes the filter and is dropped afterwards in TakeRunPick.
    if (IsRun(candidate)) {
        *accept = true;
        return;
    }
    const tag_t otherRun = requester == m_firstRun ? SecondRun() : FirstRun();
    const tag_t object = ROUTE_ask_object_in_work(candidate);
    if (object == NULL_TAG)
        return;
    const int type = HostEntityType(object);
    // A first cut by range only: a type inside the range that has no case below is still refused
    // by the default branch.
    if (type < EntityType::Line || type > EntityType::Stock)
        return;
    tag_t examined = NULL_TAG;
    switch (type) {
    case EntityType::Line:
    case EntityType::ControlPoint:
    case EntityType::Corner:
    // The selections offer ports: a port stands for the run that owns it.
    case EntityType::Port:
        examined = object;
        break;
    case EntityType::Component:
        // A component can have ports on several runs, and one port on a run other than the
        // opposite pick is enough. With ports on runs A and B, and A already picked on the other
        // side, B makes the component acceptable.
        for (tag_t port : ExtractedPortsOf(object)) {
            const tag_t run = port == NULL_TAG ? NULL_TAG : ROUTE_run_return_owning_run(port);
            if (run != NULL_TAG && run != otherRun) {
                *accept = true;
                return;
            }
        }
        return;
    case EntityType::Solid:
    case EntityType::Stock:
        // A solid or stock is judged by the run that owns its stock; a null answer here leaves the
        // candidate refused.
        examined = ROUTE_ask_object_stock(object);
        break;
    default:
        return;
    }
    if (examined == NULL_TAG)
        return;
    // A candidate without an owning run is refused, and so is one on the run the other selection
    // already holds.
    const tag_t run = ROUTE_run_return_owning_run(examined);
    *accept = run != NULL_TAG && run != otherRun;
}

void IntegrateRuns::set_default_configuration() {
    set_title("Integrate Runs");

    m_selectRuns->AddMember(m_firstRun);
    m_selectRuns->AddMember(m_secondRun);
    UI::FW::SetStringProperty(m_selectRuns, "Title", "Runs");
    SetUpRunSelection(m_firstRun, RunSelectionOrder::FilterFirst, kWorkPartScope, "Select Run1",
                      "Select a Routing object from Run 1 to select the Run", "Routing Object");
    SetUpRunSelection(m_secondRun, RunSelectionOrder::FilterFirst, kWorkPartScope, "Select Run2",
                      "Select a Routing object from Run 2 to select the Run", "Routing Object");

    // The order of adding is not the order on screen: the attachments below put From on top, then
    // To, then Member.
    m_runItemsGroup->AddMember(m_fromItemsTreecontrol);
    m_runItemsGroup->AddMember(m_toItemsButton);
    m_runItemsGroup->AddMember(m_fromItemsButton);
    m_runItemsGroup->AddMember(m_memberItemsButton);
    UI::FW::SetStringProperty(m_runItemsGroup, "Title", "Specify From/To Items");
    UI::FW::SetLogicalProperty(m_fromItemsTreecontrol, "Group", false);
    UIFW_dialog_layout* layout = ask_dialog_layout();
    SetUpItemButton(layout, m_fromItemsButton, "run_from_items_lc", "From Items", m_fromItemsTreecontrol,
                    nullptr);
    // Hangs below the From button, as the Member button hangs below this one, so moving one of
    // these calls to another place in the column means changing its last argument and its
    // neighbour's.
    SetUpItemButton(layout, m_toItemsButton, "run_to_items_lc", "To Items", m_fromItemsTreecontrol,
                    m_fromItemsButton);
    SetUpItemButton(layout, m_memberItemsButton, "run_members_lc", "Member Items", m_fromItemsTreecontrol,
                    m_toItemsButton);

    m_pathGroup->AddMember(m_createPathButton);
    UI::FW::SetStringProperty(m_pathGroup, "Title", "Path");
    UI::FW::SetStringProperty(m_createPathButton, "Title", "Heal Path");
    m_createPathButton->set_icon("rt_path_heal");

    m_runNameGroup->AddMember(m_runName);
    UI::FW::SetStringProperty(m_runNameGroup, "Title", "Run Name");
    UI::FW::SetStringProperty(m_runName, "Title", "Specify Name");
    UI::FW::SetIntegerProperty(m_runName, "PresentationStyle", kChoiceListStyle);
    // The entries are run identifiers, which are data and not message texts, so they are shown
    // untranslated.
    m_runName->SetTranslated(false);

    m_runAttributesGroup->AddMember(m_runAttributes);
    m_runAttributes->SetTranslated(false);
    UI::FW::SetStringProperty(m_runAttributesGroup, "Title", "Run Attributes");
    UI::FW::SetStringProperty(m_runAttributes, "Title", "Runs");

    // Gives the name and attribute blocks their entries from the start; for a run that is not
    // picked the entry is empty.
    UpdateComboBox();
}

void IntegrateRuns::set_data_from_customer_default() {
    UI::FW::SetIntegerProperty(m_fromItemsTreecontrol, "InitialHeight", kTreeInitialHeight);
    UI::FW::SetIntegerProperty(m_fromItemsTreecontrol, "MinimumHeight", 0);
    UI::FW::SetIntegerProperty(m_fromItemsTreecontrol, "MaximumHeight", 0);
    UI::FW::SetLogicalProperty(m_fromItemsTreecontrol, "CanStretchHeight", true);
}

void IntegrateRuns::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    ROUTE_EASYTL_fns_s fns;
    fns.options = &kTreeOptions;
    fns.firstColumnWidth = kColumnWidth;
    ROUTE_EASYTL_app* tree =
        UI_ROUTE_init_easytl(m_fromItemsTreecontrol->ask_tree_list(), nat110("Previous Status"), &fns, this);
    // The column order is relied on elsewhere: column 0 holds the root label or the item's
    // REFERENCE_ID, and column 1 the status that StatusOf reads.
    UI_ROUTE_add_column_to_easytl(tree, nat110("New Status"), kColumnWidth);
    // The tree has to be stored before the rebuild that follows, which returns at once when
    // GetTreeApp gives null.
    SetTreeApp(tree);
    UpdateTreeListNodesForSelectionChange();
}

void IntegrateRuns::SetTreeApp(ROUTE_EASYTL_app* app) { SetTreeAppAttribute(app); }

void IntegrateRuns::UpdateComboBox() {
    // Both positions are kept even when a run is missing: entry 0 belongs to the first run and
    // entry 1 to the second, so with only the second picked the list is an empty text and its
    // identifier.
    const std::vector<UString> labels{RunLabel(FirstRun()), RunLabel(SecondRun())};
    UICOMP_string_entries* entries = m_runName->ask_entries();
    entries->set_enabled(true);
    entries->set_entries(labels);
    m_runAttributes->set_options(labels);
}

void IntegrateRuns::UpdateTreeListNodesForSelectionChange() {
    ROUTE_EASYTL_app* app = GetTreeApp();
    if (!app)
        return;
    // Statuses set with the item buttons are lost here, because each row is made anew from the
    // runs' own item lists.
    app->RemoveAllNodes();
    const tag_t runs[2] = {FirstRun(), SecondRun()};
    // The four root rows first; a row the tree refuses is raised, as the tree would hide it.
    for (const RootRow& root : kRootRows) {
        const char* rootText[] = {root.text};
        RaiseIfFailed(UI_ROUTE_add_node_to_easytl(app, rootText, 1, root.row, UI_ROUTE_EASYTL_STATE_NONE),
                      kStem, __LINE__, "UI_ROUTE_add_node_to_easytl");
    }
    bool tooLong = false;
    std::set<tag_t> listed;
    for (const RootRow& root : kRootRows) {
        const tag_t run = runs[root.firstRun ? 0 : 1];
        for (tag_t item : ItemsOf(run, root.itemKind)) {
            // A row stands for its item: an item in two lists (the component that joins the runs,
            // a to-item of one and a from-item of the other) keeps its first row and status.
            if (!listed.insert(item).second)
                continue;
            const UString referenceId = ReferenceIdOf(item, &tooLong);
            // An item with a port on the run itself starts as a member, although it stays under
            // the From or To root whose list it came from. An item in Run1_To with a port owned by
            // run 1 is thus listed under Run1_To with the status Member.
            const char* status = LiesInRun(item, run) ? kMember : root.ownStatus;
            // The item's tag is the key of its row, so UpdateSelectionToBuilder gets items
            // straight from the nodes without a separate table.
            RaiseIfFailed(UI_ROUTE_add_row_to_easytl(app, root.row, item, referenceId.utf8_str(),
                                                     UI_ROUTE_EASYTL_ROW_COLLAPSED),
                          kStem, __LINE__, "UI_ROUTE_add_row_to_easytl");
            const char* texts[] = {referenceId.utf8_str(), status};
            RaiseIfFailed(UI_ROUTE_set_node_column_values_easytl(app, item, 2, texts), kStem, __LINE__,
                          "UI_ROUTE_set_node_column_values_easytl");
        }
    }
    if (tooLong)
        ask_framework()->Warning(UString(nat110(kReferenceIdTooLong)), false);
    // The builder's sets are taken from the tree, so they have to be sent again after each
    // rebuild, also when the tree now holds root rows alone.
    UpdateSelectionToBuilder();
}

void IntegrateRuns::UpdateSelectionToBuilder() {
    ROUTE_EASYTL_app* app = GetTreeApp();
    Routing::IntegrateRunsBuilder* builder = GetRunsBuilder();
    if (!app || !builder)
        return;
    std::array<std::set<tag_t>, 3> sets;
    const TL_tree_list* list = app->TreeList();
    for (TL_item item = list->AskFirstItem(); item != TL_NULL_ITEM; item = list->AskNextItem(item)) {
        const tag_t node = UI_ROUTE_get_tag_from_item_easytl(app, item);
        if (node == NULL_TAG)
            continue;
        const UString status = StatusOf(app, node);
        // The status alone decides the set, not the root above the row: an item under Run1_From
        // that was changed to To goes to the to-items. Root rows have no status and match none of
        // the three.
        if (status == UString(kFrom))
            sets[Routing::IntegrateRunsBuilder::FromItems].insert(node);
        else if (status == UString(kTo))
            sets[Routing::IntegrateRunsBuilder::ToItems].insert(node);
        else if (status == UString(kMember))
            sets[Routing::IntegrateRunsBuilder::MemberItems].insert(node);
    }
    // The kinds serve as loop bounds and as indices into sets, so they have to stay consecutive
    // and within 0 to 2. Empty sets are sent too: when the only from-item becomes a to-item, the
    // builder gets a from list of count 0 and a to list with that item added.
    for (int kind = Routing::IntegrateRunsBuilder::FromItems;
         kind <= Routing::IntegrateRunsBuilder::MemberItems; ++kind) {
        int count = 0;
        tag_t* items = nullptr;
        CopyTagSetToArray(sets[static_cast<std::size_t>(kind)], &count, &items);
        const HostTags release(items);
        Journal()->SetItems(builder, count, items, kind);
    }
}

void IntegrateRuns::UpdateTreeItem(int kind) {
    // A kind other than these three gives a null status, and the method then changes nothing.
    const char* status = kind == FromKind     ? kFrom
                         : kind == ToKind     ? kTo
                         : kind == MemberKind ? kMember
                                              : nullptr;
    ROUTE_EASYTL_app* app = GetTreeApp();
    if (!status || !app)
        return;
    int count = 0;
    tag_t* selected = nullptr;
    const int asked = UI_ROUTE_get_selected_nodes_in_easytl(app, &count, &selected);
    const HostTags release(selected);
    if (asked != 0)
        return;
    for (int i = 0; i < count; ++i) {
        // Made anew for each row because StatusOf appends to it; with a vector shared by the loop,
        // columns[0] would stay the first row's text.
        std::vector<UString> columns;
        // Root rows can be part of the selection, and this test keeps them from getting a status
        // and being sent to the builder as items.
        if (!IsItemStatus(StatusOf(app, selected[i], &columns)))
            continue;
        // The call sets both columns, so the present label is passed back along with the new
        // status.
        const char* texts[] = {columns[0].utf8_str(), status};
        UI_ROUTE_set_node_column_values_easytl(app, selected[i], 2, texts);
    }
}

void IntegrateRuns::LaunchHealPath() { ask_framework()->LaunchDialog(kHealPath, nullptr, nullptr); }

void IntegrateRuns::TakeRunPick(UICOMP_selection* changed, tag_t otherRun) {
    Routing::IntegrateRunsBuilder* builder = GetRunsBuilder();
    Routing::IntegrateRunsBuilder::RunSelection* selection =
        builder ? (changed == m_firstRun ? builder->GetFirstRun() : builder->GetSecondRun()) : nullptr;
    // The run is worked out before remove_all, since clearing the selection could take away the
    // value it is derived from.
    const tag_t value = selection ? selection->GetValue() : NULL_TAG;
    const tag_t run = value == NULL_TAG ? NULL_TAG : RunOfValue(value);
    changed->remove_all();
    // Puts the whole run in place of the object that was picked. When that object belongs to the
    // other selection's run, or to none, this selection is left empty.
    if (run != NULL_TAG && run != otherRun)
        changed->insert(run);
    // Both refreshes read the runs back through FirstRun and SecondRun, so they have to follow the
    // insert.
    UpdateComboBox();
    UpdateTreeListNodesForSelectionChange();
}

OM::UpdateResult IntegrateRuns::update() {
    // The picks are settled one after the other. If both report in one update and name the same
    // run, the first is emptied, and the second is then compared with an empty first run and keeps
    // its pick.
    if (ask_event(m_firstRun) != 0)
        TakeRunPick(m_firstRun, SecondRun());
    if (ask_event(m_secondRun) != 0)
        TakeRunPick(m_secondRun, FirstRun());
    if (ask_event(m_createPathButton) != 0)
        LaunchHealPath();
    const std::pair<UICOMP_button*, int> itemButtons[] = {
        {m_toItemsButton, ToKind}, {m_fromItemsButton, FromKind}, {m_memberItemsButton, MemberKind}};
    for (const auto& [button, kind] : itemButtons) {
        if (ask_event(button) != 0) {
            // The tree is changed first and the builder's sets are then read from it; in the other
            // order the builder would get the statuses from before the click.
            UpdateTreeItem(kind);
            UpdateSelectionToBuilder();
        }
    }
    Routing::IntegrateRunsBuilder* builder = GetRunsBuilder();
    // Asked at each update whichever control reported, so the warning returns as long as both runs
    // are picked and the check fails. It comes last so that it sees the picks as TakeRunPick left
    // them.
    if (builder && FirstRun() != NULL_TAG && SecondRun() != NULL_TAG && !builder->CheckConnectivity(0))
        ask_framework()->Warning(UString(kDisjoint), false);
    return OM::UpdateResult(1);
}

bool IntegrateRuns::okay() {
    // The name is taken from the builder and not from the name block, as on_apply does, so both
    // judge the same value.
    const Routing::IntegrateRunsBuilder* builder = GetRunsBuilder();
    return builder && FirstRun() != NULL_TAG && SecondRun() != NULL_TAG && !builder->GetRunName().empty();
}

int IntegrateRuns::on_apply() {
    const UString name = GetRunsBuilder()->GetRunName();
    // Both refusals return 1 without reaching the base class, which is called only once the name
    // has passed.
    if (name.empty())
        return 1;
    tag_t named = NULL_TAG;
    // A name already in use is allowed when it belongs to one of the two picked runs, so the
    // result can keep either identifier. Integrating runs A and B under the name A passes, while
    // the name of a third run C raises the error.
    if (ROUTE_run_does_run_exist(name.utf8_str(), NULL_TAG, &named) && named != FirstRun() &&
        named != SecondRun()) {
        ask_framework()->Error(UString(kRunIdentifierNotUnique), true);
        return 1;
    }
    return UICOMP::on_apply();
}

} // namespace Velt::RoutingUI
