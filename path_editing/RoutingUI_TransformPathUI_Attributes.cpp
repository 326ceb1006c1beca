// Transform Path's "Copy Attributes" group: which characteristics the transformed or copied
// objects take over from the object they land on (the builder's collision object). The
// application view names the destination attributes and those never taken over; the builder's
// two source maps give their values (the collision object's first), merged into one table that
// both trees show and the builder gets as its characteristic list. The user moves rows between
// "Destination Attributes" and "Copied Attributes" (the builder's copied map) and cycles the
// collision object through the builder's candidates.
#include "RoutingUI_TransformPathUI.hpp"

#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "prefs/AppViewSettings.hpp"
#include "prefs/LibraryAppView.hpp"
#include "routing/TransformPathBuilder.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/RoutingHighlight.hpp"

#include <iterator>
#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_TransformPathUI";

// Row numbers of the two trees, shared by every Transform Path dialog: the rows of a fill, and
// the rows added to the copied tree.
tag_t g_filledRows = 0;
tag_t g_copiedRows = 0;

ROUTE_EASYTL_app* TreeApp(void* app) { return static_cast<ROUTE_EASYTL_app*>(app); }

std::vector<tag_t> SelectedRows(ROUTE_EASYTL_app* app) {
    int count = 0;
    tag_t* rows = nullptr;
    UI_ROUTE_get_selected_nodes_in_easytl(app, &count, &rows);
    std::vector<tag_t> selected(rows, rows + count);
    SM_free(rows);
    return selected;
}

// A row's name and value text; false for a row without them.
bool RowTexts(ROUTE_EASYTL_app* app, tag_t row, UString* name, UString* value) {
    // Each text and then the array are the dialog's to free.
    HostTextArray texts;
    const int status = UI_ROUTE_get_node_column_values_easytl(app, row, &texts.count, &texts.items);
    if (status != 0 || texts.count < 2 || !texts.items)
        return false;
    *name = UString(texts.items[0] ? texts.items[0] : "");
    *value = UString(texts.items[1] ? texts.items[1] : "");
    return true;
}

void AddRow(ROUTE_EASYTL_app* app, tag_t row, const UString& name, const UString& value) {
    const char* texts[] = {name.utf8_str(), value.utf8_str()};
    RaiseIfFailed(UI_ROUTE_add_node_to_easytl(app, texts, 2, row, UI_ROUTE_EASYTL_STATE_NONE), kStem,
                  __LINE__, "UI_ROUTE_add_node_to_easytl");
}

// The next number of the copied tree's rows that no row of it holds: the rows a fill put there
// are numbered by the other counter and may hold the same numbers.
tag_t NextCopiedRow(ROUTE_EASYTL_app* copied) {
    tag_t row = ++g_copiedRows;
    bool selected = false;
    while (UI_ROUTE_get_node_selected_easytl(copied, row, &selected) == 0)
        row = ++g_copiedRows;
    return row;
}

// The tree-list application over a tree control: "Attribute" with the selection callback, then
// "Value".
ROUTE_EASYTL_app* SetUpTree(UICOMP_tree_control* control, ROUTE_EASYTL_node_event_fn onSelection,
                            void* dialog) {
    ROUTE_EASYTL_fns_s callbacks;
    callbacks.nodeEvent = onSelection;
    ROUTE_EASYTL_app* app =
        UI_ROUTE_init_easytl(control->ask_tree_list(), nat110("Attribute"), &callbacks, dialog);
    UI_ROUTE_add_column_to_easytl(app, nat110("Value"), 100);
    return app;
}

} // namespace

void TransformPathUI::ResetRowCounters() {
    g_filledRows = 0;
    g_copiedRows = 0;
}

void TransformPathUI::ConfigureAttributeBlocks() {
    static const UString options[2] = {UString(nat110("Defaults")), UString(nat110("User Specified"))};
    m_copyAttr->set_options({options[0], options[1]});
    m_copyAttr->SetPresentationStyle(1);

    UIFW_dialog_layout* layout = ask_dialog_layout();
    m_delFromCopiedList->set_icon(UString("delete"));
    m_delFromCopiedList->set_title(UString(""));
    m_delFromCopiedList->set_tooltip(UString("Delete from Copied List"));
    m_copiedAttr->set_title(UString("AllCharx"));
    layout->attach(m_delFromCopiedList, UIFW_dialog_layout::Left, m_copiedAttr);
    layout->attach(m_delFromCopiedList, UIFW_dialog_layout::Top, m_copiedAttrGroup);
    m_copiedAttrGroup->AddMember(m_copiedAttr);
    m_copiedAttrGroup->AddMember(m_delFromCopiedList);
    m_copiedAttrGroup->set_title(UString("Copied Attributes"));

    m_addToCopiedList->set_icon(UString("arrowup"));
    m_addToCopiedList->set_title(UString(""));
    m_addToCopiedList->set_tooltip(UString("Add to Copied List"));
    layout->attach(m_addToCopiedList, UIFW_dialog_layout::Left, m_destinationAttr);
    layout->attach(m_addToCopiedList, UIFW_dialog_layout::Top, m_destinationAttrGroup);
    m_destinationAttrGroup->AddMember(m_destinationAttr);
    m_destinationAttrGroup->AddMember(m_addToCopiedList);
    m_destinationAttrGroup->set_title(UString("Destination Attributes"));

    UI::FW::SetStringProperty(m_cycleAttributeList, "Title", UString("Cycle Through Attribute Lists"));
    UI::FW::SetStringProperty(m_cycleAttributeList, "Icon", UString("cycle_solutions"));
    for (UICOMP* member : std::initializer_list<UICOMP*>{m_copyAttr, m_copiedAttrGroup,
                                                         m_destinationAttrGroup, m_cycleAttributeList})
        m_copyAttrGroup->AddMember(member);
    m_copyAttrGroup->set_title(UString("Copy Attributes"));
    layout->attach(m_cycleAttributeList, UIFW_dialog_layout::Top, m_destinationAttrGroup);
}

void TransformPathUI::SetUpAttributeTrees() {
    SetDestinationTreeApp(SetUpTree(m_destinationAttr, &TransformPathUI::OnDestinationListSelection, this));
    SetCopiedTreeApp(SetUpTree(m_copiedAttr, &TransformPathUI::OnCopiedListSelection, this));
}

void TransformPathUI::ShowCopyAttributeGroups() {
    const bool userSpecified = m_copyAttr->ask_value() == 1;
    m_copiedAttrGroup->set_visibility(userSpecified);
    m_destinationAttrGroup->set_visibility(userSpecified);
}

void TransformPathUI::OnDestinationListSelection(ROUTE_EASYTL_app* app, tag_t, int, void* dialog) {
    static_cast<TransformPathUI*>(dialog)->m_addToCopiedList->set_sensitivity(!SelectedRows(app).empty());
}

void TransformPathUI::OnCopiedListSelection(ROUTE_EASYTL_app* app, tag_t, int, void* dialog) {
    static_cast<TransformPathUI*>(dialog)->m_delFromCopiedList->set_sensitivity(!SelectedRows(app).empty());
}

void TransformPathUI::FillAttributeLists() {
    ROUTE_EASYTL_app* destination = TreeApp(m_destinationTreeApp);
    ROUTE_EASYTL_app* copied = TreeApp(m_copiedTreeApp);
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    if (!destination || !copied || !builder)
        return;
    destination->RemoveAllNodes();
    copied->RemoveAllNodes();
    // The builder deletes the list it held.
    BuilderJournal()->SetCharacteristicList(builder, nullptr);

    const tag_t collision = builder->GetCollisionObject();
    const Routing::ApplicationView* view = ROUTE_ask_current_app_view();
    std::vector<UString> destinationNames, sourceNames, omittedNames;
    ROUTE_ask_app_view_transformpath_destination_attributes(view, &destinationNames);
    ROUTE_ask_app_view_transformpath_source_attributes(view, &sourceNames);
    ROUTE_ask_app_view_transformpath_omitted_attributes(view, &omittedNames);

    Routing::CharxMap& second = builder->GetSecondSourceMap();
    if (!second.empty())
        for (const UString& name : omittedNames)
            second.erase(name);
    // Names compare without regard to letter case; the first map's entry comes first and an
    // entry never replaces one already there.
    const Routing::CharxMap& first = builder->GetFirstSourceMap();
    Routing::CharxMap merged;
    for (const UString& name : destinationNames) {
        if (const auto found = first.find(name); found != first.end())
            merged.insert(*found);
        if (const auto found = second.find(name); found != second.end())
            merged.insert(*found);
    }
    if (collision == NULL_TAG) {
        m_addToCopiedList->set_sensitivity(false);
        m_delFromCopiedList->set_sensitivity(false);
        return;
    }
    Routing::CharxMap& copiedMap = builder->GetCopiedMap();
    for (const auto& entry : merged) {
        const tag_t row = ++g_filledRows;
        AddRow(destination, row, entry.first, entry.second.GetUStringValue());
        AddRow(copied, row, entry.first, entry.second.GetUStringValue());
        copiedMap.insert(entry);
    }
    HeldCharacteristicList list;
    RaiseIfFailed(NewCharacteristicList(list), kStem, __LINE__, "Create characteristic list");
    WriteCharacteristicList(merged, list.Get());
    // Taken over, the list is the builder's to delete; refused, it stays the holder's.
    if (BuilderJournal()->SetCharacteristicList(builder, list.Get()) == 0)
        list.Take();
}

void TransformPathUI::AddToCopiedList() {
    ROUTE_EASYTL_app* destination = TreeApp(m_destinationTreeApp);
    ROUTE_EASYTL_app* copied = TreeApp(m_copiedTreeApp);
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    if (!destination || !copied || !builder)
        return;
    Routing::CharxMap& copiedMap = builder->GetCopiedMap();
    for (tag_t row : SelectedRows(destination)) {
        UString name, value;
        if (!RowTexts(destination, row, &name, &value) || copiedMap.count(name))
            continue;
        AddRow(copied, NextCopiedRow(copied), name, value);
        copiedMap.emplace(
            name, Routing::RouteCharacteristicValue(value, Routing::RouteCharacteristicValue::String));
    }
}

void TransformPathUI::DeleteFromCopiedList() {
    ROUTE_EASYTL_app* copied = TreeApp(m_copiedTreeApp);
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    if (!copied || !builder)
        return;
    for (tag_t row : SelectedRows(copied)) {
        UString name, value;
        if (RowTexts(copied, row, &name, &value))
            builder->GetCopiedMap().erase(name);
        UI_ROUTE_remove_node_from_easytl(copied, row);
    }
    m_delFromCopiedList->set_sensitivity(!SelectedRows(copied).empty());
}

void TransformPathUI::CycleAttributeList() {
    Routing::TransformPathBuilder* builder = GetTransformPathBuilder();
    std::set<tag_t>& candidates = builder->GetCandidates();
    tag_t highlighted = NULL_TAG;
    if (!candidates.empty()) {
        const tag_t current = builder->GetCollisionObject();
        if (const auto at = candidates.find(current); at != candidates.end()) {
            UI_ROUTE_unhighlight_tag(current);
            const auto following = std::next(at);
            highlighted = following == candidates.end() ? *candidates.begin() : *following;
            UI_ROUTE_highlight_tag(highlighted);
            BuilderJournal()->SetCollisionObject(builder, highlighted);
        }
    }
    builder->RefreshCandidates();
    // The refresh may find the object no longer landed on (moved meanwhile): the highlight goes
    // to the one the builder lands on now, if any.
    if (const tag_t landedOn = builder->GetCollisionObject();
        highlighted != NULL_TAG && landedOn != highlighted) {
        UI_ROUTE_unhighlight_tag(highlighted);
        if (landedOn != NULL_TAG)
            UI_ROUTE_highlight_tag(landedOn);
    }
    FillAttributeLists();
}

} // namespace Velt::RoutingUI
