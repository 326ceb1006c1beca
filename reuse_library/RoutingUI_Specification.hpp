// "Routing Specification": creates or edits a routing specification. Its buttons open the
// compatibility-table and generic post-placement dialogs on the specification being edited;
// they change it in place, and this dialog keeps what they left there.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "ui/blocks/Blocks.hpp"

#include "library/ReuseLibrary.hpp"

#include <map>
#include <vector>

class ROUTE_EASYTL_app;
namespace Velt::Routing {
class ReuseNode;
class Specification;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// The known values of each attribute under the selected library node.
using SpecificationSearchData = Routing::ReuseSearchDatabase;
// Library node name -> node identifier; the first node of a name keeps it.
using SpecificationNodeIdentifiers = std::map<UString, UString, UString::CollatingComparatorNoCase>;

#define VOXA_ATTRIBUTES_Specification(A, V)                                                                  \
    A(ChildBlock<UICOMP_group>, m_specDetails, SpecDetails, 0x80000000)                                      \
    A(ChildBlock<UICOMP_string>, m_specName, SpecName, 0x80000001)                                           \
    A(ChildBlock<UICOMP_multiline_string>, m_description, Description, 0x80000002)                           \
    A(ChildBlock<UICOMP_group>, m_specDefGroup, SpecDefGroup, 0x80000003)                                    \
    A(ChildBlock<UICOMP_group>, m_partLibraryGroup, PartLibraryGroup, 0x80000004)                            \
    A(ChildBlock<UICOMP_group>, m_attributesGroup, AttributesGroup, 0x80000005)                              \
    A(ChildBlock<UICOMP_tree_control>, m_partLibrary, PartLibrary, 0x80000006)                               \
    A(ChildBlock<UICOMP_tree_control>, m_attributes, Attributes, 0x80000007)                                 \
    A(ChildBlock<UICOMP_button>, m_addNewRel, AddNewRel, 0x80000008)                                         \
    A(ChildBlock<UICOMP_list_box>, m_relationshipsList, RelationshipsList, 0x80000009)                       \
    A(ChildBlock<UICOMP_group>, m_compatTableGroup, CompatTableGroup, 0x8000000A)                            \
    A(ChildBlock<UICOMP_button>, m_connCompatTable, ConnCompatTable, 0x8000000B)                             \
    A(ChildBlock<UICOMP_button>, m_branchCompatTable, BranchCompatTable, 0x8000000C)                         \
    A(ChildBlock<UICOMP_button>, m_postPlacement, PostPlacement, 0x8000000D)                                 \
    A(ChildBlock<UICOMP_string>, m_charxCombo, CharxCombo, 0x8000000E)                                       \
    A(Opaque<SpecificationSearchData>, m_activeNodeSearchData, ActiveNodeSearchData, 0x8000000F)             \
    A(Opaque<ROUTE_EASYTL_app>, m_libraryTreeApp, LibraryTreeApp, 0x80000010)                                \
    A(Opaque<ROUTE_EASYTL_app>, m_attribTreeApp, AttribTreeApp, 0x80000011)                                  \
    A(Opaque<SpecificationNodeIdentifiers>, m_nametoIdMap, NametoIdMap, 0x80000012)                          \
    A(Opaque<std::vector<int>>, m_attribRelIndexes, AttribRelIndexes, 0x80000013)                            \
    A(Opaque<Routing::Specification>, m_specification, Specification, 0x80000017)                            \
    A(Integer, m_selectedAttribNodeId, SelectedAttribNodeId, 0x80000014)                                     \
    A(Integer, m_maxAttribNodeId, MaxAttribNodeId, 0x80000015)                                               \
    A(Integer, m_selectedLibraryNodeId, SelectedLibraryNodeId, 0x80000016)                                   \
    A(Logical, m_editingExisting, EditingExisting, 0x80000018)

VOXA_CLASS_ID(Specification)
class Specification : public UICOMP, public IUICOMP_list_box_Base::IDeleteCallback {
    VOXA_UI_CLASS(Specification, UICOMP, "Velt::RoutingUI::Specification", 0x80000023, KindUi,
                  VOXA_ATTRIBUTES_Specification)
public:
    // The text of the part-library tree's top row, and the node identifier the relationships
    // defined on it carry.
    static const char* const kLibraryRootName;
    static const char* const kLibraryRootId;

    // The specification to create or edit (a Routing::Specification; its launcher's, which
    // frees it when the dialog ends). Null is reported while the host checks; init refuses it.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    void dialog_post_constructor() override;
    // The value chosen for an attribute, Add Relationship, a relationship selected and the table
    // buttons, each handled when it changed.
    OM::UpdateResult update() override;
    // OK needs a name.
    bool okay() override;
    // Names a new specification (refused, the dialog kept, when the name is empty or taken),
    // stores name and description and saves the specification into the specifications file.
    // Answers 0 or the refusal's status.
    int on_apply() override;
    int ask_num_dialog_items() override;
    void ask_dialog_items(UIFW_dialog_item_s* items) override;

    // The Relationships list's delete button: the one selected row's relationship goes from the
    // specification; the rows after it are numbered again. Always lets the list go on.
    bool OnDeleteItems(UICOMP_list_box* list) override { return OnRelationshipDelete(list); }

    // Shows the relationship of the Relationships row in the attribute tree: one row per
    // attribute of the selected library node, its filter's values beside it.
    virtual void LoadRelationship(int row);
    // Adds a relationship without filters on the selected library node and selects its row.
    virtual void AddRelationship();
    // Gives the relationship of the selected Relationships row the value (a comma-separated text)
    // for the attribute; an attribute the library node does not know changes nothing.
    virtual void UpdateRelationshipFilter(const UString& title, const UString& value);
    // The attribute tree's row of the title (letter case ignored); 0 for none.
    virtual int FindAttributeNodeId(const UString& title);
    // The Description field's lines, each ended by a line break.
    virtual UString GetDescriptionText();
    bool OnRelationshipDelete(UICOMP_list_box* list);

    // The tree-list callbacks (the dialog is their user data).
    static void OnLibraryNodeSelected(ROUTE_EASYTL_app* list, tag_t node, int event, void* dialog);
    static void OnAttributeNodeSelected(ROUTE_EASYTL_app* list, tag_t node, int event, void* dialog);
    static bool OnAttributeValueEdited(ROUTE_EASYTL_app* list, tag_t node, int column, char* text,
                                       void* dialog);

private:
    void implement_init(void* initObject);
    void implement_destroy();
    // The part-library tree with its top row and every discipline's nodes below it.
    void BuildLibraryTree();
    void AddLibraryNodeToTree(ROUTE_EASYTL_app* list, const Routing::ReuseNode* node, int parentId);
    void BuildAttributeTree();
    // Shows the specification's name and description; tells the user when the specifications file
    // cannot be written.
    void LoadSpecificationDetails();
    void CheckSpecificationFile();
    void LibraryNodeSelected(int rowId);
    void AttributeNodeSelected(int rowId, int event);
    // The value field offers one empty choice, is titled "Select Attribute" and cannot be used.
    void ResetAttributeValueChoices();
    // The attribute tree shows no relationship: no rows, not usable, the value field reset. After
    // a relationship is deleted, no row of the list is selected and the tree's values would
    // belong to nothing: what the user typed or chose there would be shown and never kept.
    void ClearAttributeTree();
    // The Relationships list shows one numbered row per entry of m_attribRelIndexes.
    void NumberRelationshipRows();
    // Refuses the Apply with the message and the status, the dialog kept.
    int Refuse(const char* message, int status);
    // Opens the compatibility-table dialog on the connection table (true) or the branch table.
    void EditCompatibilityTable(bool connectionTable);
    // Opens the dialog class on the specification, inside the host's special UI state.
    void LaunchOnSpecification(const char* className, void* initObject);
};

} // namespace Velt::RoutingUI
