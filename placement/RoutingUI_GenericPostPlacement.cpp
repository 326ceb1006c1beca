/*
 * Edits a working copy of a specification's post-placement rules. The copy is made when the dialog
 * starts, adding and deleting change only that copy, and applying writes it back, so the
 * specification must be set before implement_init runs for its rules to appear. Two library trees
 * report selected rows through static callbacks that store row numbers, and a row map turns these
 * into library identifiers when a rule is built or shown. A selection in the second tree also
 * fills the attribute list. Line i of the relationship list stands for rule i of the working copy,
 * so a change to one has to be matched in the other.
 */
#include "RoutingUI_GenericPostPlacement.hpp"

#include "library/ReuseLibrary.hpp"
#include "ui/UIFW.hpp"

#include <algorithm>
#include <set>
#include <utility>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_GenericPostPlacement";
// Must equal the number of entries ask_dialog_items writes, now two: the relationship list and the
// outer group.
constexpr int kDialogItemCount = 2;
constexpr int kDialogWidth = 550;
constexpr int kRelationshipLines = 5;
constexpr int kAttributeLines = 5;
constexpr int kPlacedTreeSize = 250;
constexpr int kPlacedTreeHeight = 380;
constexpr int kPostPlacementTreeSize = 250;
// The host's setting of how the outer group lays out the two tree groups.
constexpr int kTreeGroupLayout = 2;
constexpr const char* kNotEnoughInformation = "Not enough information to create search criteria. Ensure "
                                              "library nodes and search attributes are selected.";
constexpr const char* kAlreadyExists = "The node relationship already exists.";

// Row identifiers of both trees, shared by every Generic Post Placement dialog while the library is
// loaded and never reset.
int rowCounter = 0;

bool SameNoCase(const UString& a, const UString& b) { return a.CompareNoCase(b) == 0; }

void ShowError(UICOMP* dialog, const char* text) { dialog->ask_framework()->Error(UString(text), false); }

} // namespace

void GenericPostPlacement::implement_init(void*) {
    SetBuilder(nullptr);
    create_tree(false);
    set_reset_visibility(false);
    // -1 stands for no row chosen: AddPostPlacement refuses a negative row, and DeselectTrees
    // touches a tree only for a row above 0.
    SetSelectedLibraryIndex(-1);
    SetSelectedLibraryAttribIndex(-1);
    SetNodeIdToIdentifier(new LibraryRowIdentifiers);
    // The list is made even without a specification and then stays empty, because the post
    // constructor, adding and deleting dereference it without a test.
    auto* rules = new GenericPostPlacementList;
    if (m_specification)
        *rules = m_specification->GetGenericPostPlacement();
    SetGenericPostPlacement(rules);
}

// Frees the two objects allocated in implement_init. The specification belongs to the caller and
// is left alone.
void GenericPostPlacement::implement_destroy() {
    delete m_genericPostPlacement;
    SetGenericPostPlacement(nullptr);
    delete m_nodeIdToIdentifier;
    SetNodeIdToIdentifier(nullptr);
}

void GenericPostPlacement::SetInitializationData(void* data) {
    if (!data)
        ERROR_assertion_failed(kStem, __LINE__, "%s\n%s", "data != NULL",
                               "Post Placement dialog initialization data is null.");
    // The pointer is borrowed. If it is null, implement_init starts with an empty list and
    // on_apply returns without writing.
    SetSpecification(static_cast<Routing::Specification*>(data));
}

void GenericPostPlacement::set_default_configuration() {
    ask_ui_options()->SetDockPolicy(false);
    set_title("Generic Post Placement");

    m_criteriaList->set_with_group(true);
    UI::FW::SetStringProperty(m_criteriaList, "Title", "Relationships");
    m_criteriaList->SetStretch(true);
    m_criteriaList->SetVisibleLines(kRelationshipLines);
    m_criteriaList->ShowDeleteButton(this);
    // Several relationships may be selected, to be deleted at once.
    m_criteriaList->SetSelectionMode(UICOMP_LIST_BOX_MULTIPLE_SELECTION);

    m_placedTable->SetWidth(kPlacedTreeSize);
    m_placedTable->SetHeight(kPlacedTreeHeight);
    m_placedTable->SetMinimumWidth(kPlacedTreeSize);
    m_placedTable->SetMinimumHeight(kPlacedTreeHeight);
    m_postPlacetable->SetWidth(kPostPlacementTreeSize);
    m_postPlacetable->SetHeight(kPostPlacementTreeSize);
    m_postPlacetable->SetMinimumWidth(kPostPlacementTreeSize);
    m_postPlacetable->SetMinimumHeight(kPostPlacementTreeSize);

    UI::FW::SetStringProperty(m_placedTableGroup, "Title", "Select Placed Part Node");
    UI::FW::SetStringProperty(m_postPlaceTableGroup, "Title", "Select Post Placement Node");
    UI::FW::SetStringProperty(m_treeGroup, "Title", "Configure Post Placement Options");
    m_treeGroup->SetLayoutStyle(kTreeGroupLayout);
    // ask_dialog_items hands out only this outer group, so the inner groups, both trees, the
    // attribute list and the button belong to the layout through these memberships.
    m_treeGroup->AddMember(m_placedTableGroup);
    m_treeGroup->AddMember(m_postPlaceTableGroup);
    m_placedTableGroup->AddMember(m_placedTable);
    m_postPlaceTableGroup->AddMember(m_postPlacetable);
    m_postPlaceTableGroup->AddMember(m_attribList);
    m_postPlaceTableGroup->AddMember(m_addButton);

    UI::FW::SetStringProperty(m_attribList, "Title", "Select Search Attributes");
    m_attribList->set_with_group(true);
    m_attribList->SetStretch(false);
    m_attribList->SetVisibleLines(kAttributeLines);
    m_attribList->SetSelectionMode(UICOMP_LIST_BOX_MULTIPLE_SELECTION);

    UI::FW::SetStringProperty(m_addButton, "Title", "Add Post Placement");
}

void GenericPostPlacement::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    mtSetDialogWidth(this, kDialogWidth);
    MT_update_dialog_data(this);

    SetTreeApp(InitLibraryTree(m_placedTable->ask_tree_list(), &PlacedNodeEvent, this));
    // The placed-part tree has to be filled first. Both trees draw row numbers from one counter,
    // and FindRow takes the root row of the second tree as the border between them. If the first
    // tree took rows 1 to 40, the second root would be 41 and every row from 41 on would count as
    // post-placement.
    AddLibraryTreeRows(m_treeApp, rowCounter, *m_nodeIdToIdentifier);
    SetAttribTreeApp(InitLibraryTree(m_postPlacetable->ask_tree_list(), &PostPlacementNodeEvent, this));
    SetAttribLibraryRootIndex(AddLibraryTreeRows(m_attribTreeApp, rowCounter, *m_nodeIdToIdentifier));

    if (!m_genericPostPlacement->empty()) {
        std::vector<UString> lines;
        // Lines are built in rule order, since ShowRelationship and OnDeleteItems use a line's
        // index directly as a rule index.
        for (const Routing::GenericPostPlacement& rule : *m_genericPostPlacement)
            lines.push_back(rule.GetStringRep());
        m_criteriaList->SetListItems(lines);
    }
}

int GenericPostPlacement::ask_num_dialog_items() { return kDialogItemCount; }

void GenericPostPlacement::ask_dialog_items(UIFW_dialog_item_s* items) {
    items[0] = RoutingDialogItem(m_criteriaList);
    items[1] = RoutingDialogItem(m_treeGroup);
}

OM::UpdateResult GenericPostPlacement::update() {
    if (ask_event(m_criteriaList) != 0) {
        // With several lines selected there is no single rule to show, so the trees stay as they
        // are; such a selection serves deletion.
        const std::vector<int> selected = m_criteriaList->GetSelectedIndices();
        if (selected.size() == 1)
            ShowRelationship(selected.front());
    } else if (ask_event(m_addButton) != 0) {
        AddPostPlacement();
    }
    return OM::UpdateResult{};
}

int GenericPostPlacement::on_apply() {
    if (!m_specification || !m_genericPostPlacement)
        return 0;
    // Clearing first makes the working list replace the old rules: rules deleted in the dialog
    // disappear, and a second Apply does not append to the result of the first.
    m_specification->ClearGenericPostPlacement();
    for (const Routing::GenericPostPlacement& rule : *m_genericPostPlacement)
        m_specification->AddGenericPostPlacement(rule);
    return 0;
}

UString GenericPostPlacement::IdentifierOfRow(int row) const {
    // A row missing from the map gives an empty text, which AddPostPlacement treats as no node
    // chosen.
    auto found = m_nodeIdToIdentifier->find(row);
    return found == m_nodeIdToIdentifier->end() ? UString() : found->second;
}

int GenericPostPlacement::FindRow(const UString& identifier, bool postPlacementTree) const {
    for (const auto& [row, node] : *m_nodeIdToIdentifier) {
        // The comparison of two truth values picks the tree. With the second root at 41 and
        // postPlacementTree false, row 12 gives false == false and is examined, while row 57 gives
        // true == false and is skipped.
        if ((row >= m_attribLibraryRootIndex) == postPlacementTree && SameNoCase(node, identifier))
            return row;
    }
    return 0;
}

void GenericPostPlacement::DeselectTrees() {
    // The stored rows survive this, because both selection handlers ignore a deselection. A caller
    // that wants them forgotten has to reset them itself.
    if (m_selectedLibraryIndex > 0)
        UI_ROUTE_set_node_selected_easytl(m_treeApp, static_cast<tag_t>(m_selectedLibraryIndex), false);
    if (m_selectedLibraryAttribIndex > 0)
        UI_ROUTE_set_node_selected_easytl(m_attribTreeApp, static_cast<tag_t>(m_selectedLibraryAttribIndex),
                                          false);
    m_attribList->SetListItems({});
}

void GenericPostPlacement::ShowRelationship(int index) {
    if (!m_genericPostPlacement || index < 0 || index >= static_cast<int>(m_genericPostPlacement->size()))
        return;
    const Routing::GenericPostPlacement rule = (*m_genericPostPlacement)[static_cast<std::size_t>(index)];
    const Routing::PostPlacementCriteria& criteria = rule.GetPostPlacementCriteria();
    // Both rows are looked up before either tree is touched, so a rule with only one node found is
    // not shown by half.
    const int sourceRow = FindRow(rule.GetSourceNode(), false);
    const int postPlacementRow = FindRow(criteria.GetLibraryNodeId(), true);
    if (sourceRow == 0 || postPlacementRow == 0) {
        // Whatever was selected before is not this rule: nothing stays to be taken for it.
        DeselectTrees();
        // Reset only after DeselectTrees, which needs the stored rows to know what to deselect.
        SetSelectedLibraryIndex(-1);
        SetSelectedLibraryAttribIndex(-1);
        return;
    }
    UI_ROUTE_set_node_selected_easytl(m_treeApp, static_cast<tag_t>(sourceRow), true);
    // This selection has to come before the attribute items are read: it leads to
    // OnPostPlacementNodeSelected, which refills the list with the names of this node.
    UI_ROUTE_set_node_selected_easytl(m_attribTreeApp, static_cast<tag_t>(postPlacementRow), true);

    const std::vector<UString>& titles = criteria.GetAttributeTitles();
    const std::vector<UString>& items = m_attribList->GetListItems();
    std::vector<int> selected;
    // Collects positions, not names: items A, B, C with titles C and A give 0 and 2. A title that
    // the node no longer offers is passed over.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (std::find(titles.begin(), titles.end(), items[i]) != titles.end())
            selected.push_back(static_cast<int>(i));
    }
    m_attribList->SetSelectedItems(selected);
}

void GenericPostPlacement::AddPostPlacement() {
    const UString source = m_selectedLibraryIndex >= 0 ? IdentifierOfRow(m_selectedLibraryIndex) : UString();
    const UString library =
        m_selectedLibraryAttribIndex >= 0 ? IdentifierOfRow(m_selectedLibraryAttribIndex) : UString();
    const std::vector<UString> titles = m_attribList->GetSelectedItemTexts();
    if (m_selectedLibraryIndex < 0 || m_selectedLibraryAttribIndex < 0 || titles.empty() || source.empty() ||
        library.empty()) {
        // This exit keeps the tree and attribute selections, so the user can complete them; the
        // duplicate case below goes on to DeselectTrees.
        ShowError(this, kNotEnoughInformation);
        return;
    }
    // Only the pair of nodes decides, without regard to letter case; attributes are not compared.
    // If S1 with L1 exists for one attribute, adding s1 with l1 for another is refused, so
    // changing a rule's attributes means deleting it and adding it anew.
    const bool exists =
        std::any_of(m_genericPostPlacement->begin(), m_genericPostPlacement->end(), [&](const auto& rule) {
            return SameNoCase(rule.GetSourceNode(), source) &&
                   SameNoCase(rule.GetPostPlacementCriteria().GetLibraryNodeId(), library);
        });
    if (exists) {
        ShowError(this, kAlreadyExists);
    } else {
        Routing::GenericPostPlacement rule;
        rule.SetSourceNode(source);
        Routing::PostPlacementCriteria criteria;
        criteria.SetLibraryNodeId(library);
        for (const UString& title : titles)
            criteria.AddAttributeTitle(title);
        rule.SetPostPlacmentCriteria(criteria);
        // The rule and its line are both appended at the end, which keeps their indices equal.
        m_genericPostPlacement->push_back(rule);
        std::vector<UString> lines = m_criteriaList->GetListItems();
        lines.push_back(rule.GetStringRep());
        m_criteriaList->SetListItems(lines);
    }
    // The rows are shown let go and the attributes emptied, but both nodes stay chosen: the next
    // rule may take the same source node, or the same post-placement node, with new attributes.
    DeselectTrees();
}

bool GenericPostPlacement::OnDeleteItems(UICOMP_list_box* list) {
    const std::vector<int> selected = list->GetSelectedIndices();
    // The indices refer to the list before any removal, so the kept rules are gathered in a new
    // list instead of erasing one by one, which would shift later indices. From rules a, b, c, d
    // with 1 and 3 selected, a and c remain in order.
    const std::set<int> gone(selected.begin(), selected.end());
    GenericPostPlacementList kept;
    for (std::size_t i = 0; i < m_genericPostPlacement->size(); ++i) {
        if (!gone.contains(static_cast<int>(i)))
            kept.push_back((*m_genericPostPlacement)[i]);
    }
    *m_genericPostPlacement = std::move(kept);
    return true;
}

// Only selections are heard: a row let go keeps its node chosen until another row is selected.
void GenericPostPlacement::OnPlacedNodeSelected(int row, int state) {
    if (state == UI_ROUTE_EASYTL_SELECTED)
        SetSelectedLibraryIndex(row);
}

void GenericPostPlacement::OnPostPlacementNodeSelected(int row, int state) {
    if (state != UI_ROUTE_EASYTL_SELECTED)
        return;
    HostTextArray texts;
    UI_ROUTE_get_node_column_values_easytl(m_attribTreeApp, static_cast<tag_t>(row), &texts.count,
                                           &texts.items);
    // A row without column values is not taken as a choice: the row chosen before and its
    // attribute names stay.
    if (texts.count == 0 || !texts.items)
        return;
    SetSelectedLibraryAttribIndex(row);
    // The root stands for the whole library; any other row for the node of its identifier (a name
    // may be shared by several nodes).
    std::vector<UString> names;
    if (row == m_attribLibraryRootIndex)
        names = LibrarySearchNames(nullptr);
    else if (const Routing::ReuseNode* node = FindLibraryNodeByIdentifier(IdentifierOfRow(row)))
        names = LibrarySearchNames(node);
    // If no library node is found for the row, the names are empty and the list is cleared, so
    // attributes of an earlier node cannot be picked for this one.
    m_attribList->SetListItems(names);
}

// The last argument is the pointer given to InitLibraryTree in dialog_post_constructor. It must be
// a GenericPostPlacement pointer and not one to a base: the class has two bases, and the cast from
// void* adjusts nothing.
void GenericPostPlacement::PlacedNodeEvent(ROUTE_EASYTL_app*, tag_t row, int state, void* dialog) {
    static_cast<GenericPostPlacement*>(dialog)->OnPlacedNodeSelected(static_cast<int>(row), state);
}

void GenericPostPlacement::PostPlacementNodeEvent(ROUTE_EASYTL_app*, tag_t row, int state, void* dialog) {
    static_cast<GenericPostPlacement*>(dialog)->OnPostPlacementNodeSelected(static_cast<int>(row), state);
}

} // namespace Velt::RoutingUI
