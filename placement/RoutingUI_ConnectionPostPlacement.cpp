#include "RoutingUI_ConnectionPostPlacement.hpp"

#include "RoutingUI_ConnectionPPOptions.hpp"
#include "RoutingUI_Utilities.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "library/ReuseLibrary.hpp"
#include "library/Specification.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/UIFW.hpp"

#include <vector>

namespace Velt::RoutingUI {

namespace {

constexpr const char* kStem = "RoutingUI_ConnectionPostPlacement";
constexpr int kDialogItemCount = 2;
constexpr int kDialogWidth = 300;
constexpr const char* kNoNodeIdentifier = "Unable to determine node identifier.";

// Row identifiers of the library tree, shared by every dialog of the class while the library is
// loaded and never reset: the first row gets 1 (0 stands for no parent).
int s_lastRowId = 0;

// The node and attribute label texts of each component kind.
struct KindLabels {
    const char* node;
    const char* attributes;
};
constexpr KindLabels kKindLabels[] = {
    {"Choose the library node where Gaskets are stored.",
     "Choose the attributes to use when finding Gaskets."},
    {"Choose the library node where Bolts are stored.", "Choose the attributes to use when finding Bolts."},
    {"Choose the library node where Studs are stored.", "Choose the attributes to use when finding Studs."},
    {"Choose the library node where Nuts are stored.", "Choose the attributes to use when finding Nuts."},
    {"Choose the library node where Washers are stored.",
     "Choose the attributes to use when finding Washers."},
    {"Choose the library node where Weld Rings are stored.",
     "Choose the attributes to use when finding Weld Rings."},
    {"Choose the library node where Ring Joints are stored.",
     "Choose the attributes to use when finding Ring Joints."},
};

void SetTitle(UICOMP* block, const char* title) { UI::FW::SetStringProperty(block, "Title", UString(title)); }

// The first text of a row, from the locale encoding; empty (and false) for a row without texts.
bool FirstText(ROUTE_EASYTL_app* app, tag_t row, UString& text) {
    HostTextArray texts;
    const int status = UI_ROUTE_get_node_column_values_easytl(app, row, &texts.count, &texts.items);
    if (status != 0 || texts.count < 1 || !texts.items)
        return false;
    text = UString(texts.items[0] ? texts.items[0] : "");
    return true;
}

} // namespace

void ConnectionPostPlacement::SetInitializationData(void* data) {
    if (!data && ERROR_ask_checking_level() > 0)
        ERROR_assertion_failed(kStem, __LINE__, "%s\n%s", "data != NULL",
                               "Post Placement dialog initialization data is null.");
    SetPostPlacementCriteria(static_cast<Routing::PostPlacementCriteria*>(data));
}

void ConnectionPostPlacement::implement_init(void* initObject) {
    // Only an options object says which kind is edited; anything else is not read.
    const auto* options = dynamic_cast<const ConnectionPPOptions*>(static_cast<OM::Object*>(initObject));
    if (!options)
        ERROR_raise(kStem, __LINE__, ROUTE_ERR_POST_PLACEMENT_NO_OPTIONS, "%s",
                    "Connection Post Placement needs the options naming the component kind.");
    SetTableType(options->GetPostPlacementTableType());
    SetBuilder(nullptr);
    create_tree(false);
    set_reset_visibility(false);
    SetSelectedIndex(-1);
    SetNodeIdToIdentifier(new LibraryRowIdentifiers);
}

void ConnectionPostPlacement::implement_destroy() {
    delete m_nodeIdToIdentifier;
    SetNodeIdToIdentifier(nullptr);
}

void ConnectionPostPlacement::set_default_configuration() {
    ask_ui_options()->SetDockPolicy(false);
    ask_ui_options()->SetHideApply(true);
    set_title("Connection Post Placement");

    m_partLibrary->SetWidth(300);
    m_partLibrary->SetHeight(480);
    m_partLibrary->SetMinimumWidth(300);
    m_partLibrary->SetMinimumHeight(480);
    m_partLibrary->SetMaximumHeight(750);

    // Any other kind leaves both labels without a title.
    if (m_tableType >= 0 && m_tableType < static_cast<int>(std::size(kKindLabels))) {
        SetTitle(m_partLibraryLabel, kKindLabels[m_tableType].node);
        SetTitle(m_attribLabel, kKindLabels[m_tableType].attributes);
    }

    SetTitle(m_treeGroup, "Routing Part Library");
    m_treeGroup->AddMember(m_partLibraryLabel);
    m_treeGroup->AddMember(m_partLibrary);
    SetTitle(m_listGroup, "Part Attributes");
    m_listGroup->AddMember(m_attribLabel);
    m_listGroup->AddMember(m_attribs);
    // Several attributes may have to match.
    m_attribs->SetSelectionMode(UICOMP_LIST_BOX_MULTIPLE_SELECTION);
}

void ConnectionPostPlacement::dialog_post_constructor() {
    UICOMP::dialog_post_constructor();
    mtSetDialogWidth(this, kDialogWidth);
    MT_update_dialog_data(this);

    ROUTE_EASYTL_app* app = InitLibraryTree(m_partLibrary->ask_tree_list(),
                                            &ConnectionPostPlacement::OnLibraryNodeSelected, this);
    SetTreeApp(app);
    AddLibraryTreeRows(app, s_lastRowId, *m_nodeIdToIdentifier);

    if (!m_postPlacementCriteria)
        return;
    const UString& stored = m_postPlacementCriteria->GetLibraryNodeId();
    for (const auto& [row, identifier] : *m_nodeIdToIdentifier) {
        if (identifier.CompareNoCase(stored) == 0) {
            // Heard by OnLibraryNodeSelected, which lists the node's attributes.
            UI_ROUTE_set_node_selected_easytl(app, static_cast<tag_t>(row), true);
            break;
        }
    }
    const std::vector<UString>& items = m_attribs->GetListItems();
    std::vector<int> preselected;
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (const UString& title : m_postPlacementCriteria->GetAttributeTitles()) {
            if (items[i].CompareNoCase(title) == 0) {
                preselected.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    if (!preselected.empty())
        m_attribs->SetSelectedItems(preselected);
}

void ConnectionPostPlacement::OnLibraryNodeSelected(ROUTE_EASYTL_app*, tag_t row, int state, void* dialog) {
    static_cast<ConnectionPostPlacement*>(dialog)->LibraryNodeSelected(row, state);
}

void ConnectionPostPlacement::LibraryNodeSelected(tag_t row, int state) {
    if (state != UI_ROUTE_EASYTL_SELECTED)
        return;
    UString text;
    if (!FirstText(m_treeApp, row, text))
        return;
    SetSelectedIndex(static_cast<int>(row));

    // The row's node is found by the identifier it was added with, not by its name: library
    // nodes may share a name, never an identifier.
    std::vector<UString> names;
    const auto entry = m_nodeIdToIdentifier->find(static_cast<int>(row));
    if (entry != m_nodeIdToIdentifier->end()) {
        if (const Routing::ReuseNode* node = FindLibraryNodeByIdentifier(entry->second))
            names = LibrarySearchNames(node);
    } else if (text.str() == kLibraryTreeRootText) {
        names = LibrarySearchNames(nullptr);
    }
    m_attribs->SetListItems(names);
}

OM::UpdateResult ConnectionPostPlacement::update() { return OM::UpdateResult(0); }

bool ConnectionPostPlacement::okay() { return true; }

int ConnectionPostPlacement::on_apply() {
    if (!m_postPlacementCriteria)
        return 0;
    // OK stores what the dialog shows: with no node chosen (the stored one is not in the library,
    // or there was none), the kind is left without criteria. Cancel keeps them.
    if (m_selectedIndex < 0) {
        m_postPlacementCriteria->ClearAttributeTitles();
        m_postPlacementCriteria->SetLibraryNodeId(UString());
        return 0;
    }
    const auto entry = m_nodeIdToIdentifier->find(m_selectedIndex);
    if (entry == m_nodeIdToIdentifier->end()) {
        ask_framework()->Error(UString(kNoNodeIdentifier), true);
        return ROUTE_ERR_POST_PLACEMENT_NODE_UNKNOWN;
    }
    m_postPlacementCriteria->SetLibraryNodeId(entry->second);
    m_postPlacementCriteria->ClearAttributeTitles();
    const std::vector<UString>& items = m_attribs->GetListItems();
    for (const int index : m_attribs->GetSelectedIndices())
        m_postPlacementCriteria->AddAttributeTitle(items[static_cast<std::size_t>(index)]);
    return 0;
}

int ConnectionPostPlacement::ask_num_dialog_items() { return kDialogItemCount; }

void ConnectionPostPlacement::ask_dialog_items(UIFW_dialog_item_s* items) {
    FillDialogItems(items, {m_treeGroup, m_listGroup});
}

} // namespace Velt::RoutingUI
