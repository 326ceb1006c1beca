// "Generic Post Placement": the generic post-placement rules of a routing specification. A rule
// pairs a part-library node of placed parts (the source node) with the search criteria of the
// components placed after them: the library node they are looked for under and the characteristic
// names they are matched on. The user picks the two nodes in two library trees and the names in a
// list, adds rules, shows one, deletes several; OK or Apply replaces the specification's rules by
// the dialog's list, Cancel writes nothing further.
//
// The Specification dialog opens it with no init object and the specification being edited as
// init data; storing the specification is that dialog's business. The dialog has no builder.
//
// Nodes are resolved through the identifiers of the rows that show them, never by their names,
// which the library does not keep unique.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_Utilities.hpp"
#include "library/Specification.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/blocks/ListBox.hpp"
#include "ui/blocks/TreeControlBlock.hpp"

#include <vector>

namespace Velt::RoutingUI {

// The dialog's working list of rules, in the specification's order.
using GenericPostPlacementList = std::vector<Routing::GenericPostPlacement>;

#define VOXA_ATTRIBUTES_GenericPostPlacement(A, V)                                                           \
    A(Opaque<Routing::Specification>, m_specification, Specification, 0x80000000)                            \
    A(ChildBlock<UICOMP_list_box>, m_criteriaList, CriteriaList, 0x80000001)                                 \
    A(ChildBlock<UICOMP_group>, m_treeGroup, TreeGroup, 0x80000002)                                          \
    A(ChildBlock<UICOMP_group>, m_placedTableGroup, PlacedTableGroup, 0x80000003)                            \
    A(ChildBlock<UICOMP_tree_control>, m_placedTable, PlacedTable, 0x80000004)                               \
    A(ChildBlock<UICOMP_group>, m_postPlaceTableGroup, PostPlaceTableGroup, 0x80000005)                      \
    A(ChildBlock<UICOMP_tree_control>, m_postPlacetable, PostPlacetable, 0x80000006)                         \
    A(ChildBlock<UICOMP_list_box>, m_attribList, AttribList, 0x80000007)                                     \
    A(ChildBlock<UICOMP_button>, m_addButton, AddButton, 0x80000008)                                         \
    A(Opaque<ROUTE_EASYTL_app>, m_treeApp, TreeApp, 0x80000009)                                              \
    A(Opaque<ROUTE_EASYTL_app>, m_attribTreeApp, AttribTreeApp, 0x8000000A)                                  \
    A(Opaque<GenericPostPlacementList>, m_genericPostPlacement, GenericPostPlacement, 0x8000000E)            \
    A(Opaque<LibraryRowIdentifiers>, m_nodeIdToIdentifier, NodeIdToIdentifier, 0x8000000F)                   \
    A(Integer, m_selectedLibraryIndex, SelectedLibraryIndex, 0x8000000B)                                     \
    A(Integer, m_selectedLibraryAttribIndex, SelectedLibraryAttribIndex, 0x8000000C)                         \
    A(Integer, m_attribLibraryRootIndex, AttribLibraryRootIndex, 0x8000000D)

VOXA_CLASS_ID(GenericPostPlacement)
class GenericPostPlacement : public UICOMP, public IUICOMP_list_box_Base::IDeleteCallback {
    VOXA_UI_CLASS(GenericPostPlacement, UICOMP, "Velt::RoutingUI::GenericPostPlacement", 0x80000010, KindUi,
                  VOXA_ATTRIBUTES_GenericPostPlacement)
public:
    // The specification to edit (a Routing::Specification, the caller's). Null is a broken
    // invariant (asserted while the host checks); the dialog then edits nothing and writes nothing.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    // The two library trees, and one line per rule of the working list.
    void dialog_post_constructor() override;
    // A relationship selected alone is shown; Add Post Placement adds a rule.
    OM::UpdateResult update() override;
    bool okay() override { return true; }
    // The specification's rules become the working list's, in order.
    int on_apply() override;
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

    // Selects the rule's two nodes in the trees (their selections fill the attribute list) and,
    // in the attribute list, the names equal to its titles (letter case counts). A rule whose two
    // nodes are not both in the trees leaves both trees and the attribute list without a
    // selection. An index outside the working list shows nothing.
    virtual void ShowRelationship(int index);

    // The rules of the selected lines leave the working list; the lines go.
    bool OnDeleteItems(UICOMP_list_box* list) override;

private:
    void implement_init(void* initObject);
    void implement_destroy();
    void AddPostPlacement();
    // The trees' reports of a row selected (state 0) or deselected (1).
    void OnPlacedNodeSelected(int row, int state);
    void OnPostPlacementNodeSelected(int row, int state);
    static void PlacedNodeEvent(ROUTE_EASYTL_app* app, tag_t row, int state, void* dialog);
    static void PostPlacementNodeEvent(ROUTE_EASYTL_app* app, tag_t row, int state, void* dialog);
    // The node identifier of a row (empty for a row without one: the roots).
    UString IdentifierOfRow(int row) const;
    // The first row of a tree (the source-node tree: rows below the post-placement root; the
    // other: from it on) showing the node of the identifier, compared without regard to case;
    // 0 when none does.
    int FindRow(const UString& identifier, bool postPlacementTree) const;
    // Both trees show no row selected and the attribute list is emptied; the chosen rows stay.
    void DeselectTrees();
};

} // namespace Velt::RoutingUI
