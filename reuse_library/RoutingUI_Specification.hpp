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
class Specification;
}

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
class Specification : public UICOMP {
    VOXA_UI_CLASS(Specification, UICOMP, "Velt::RoutingUI::Specification", 0x80000023, KindUi,
                  VOXA_ATTRIBUTES_Specification)
public:
    // The specification to edit (a Routing::Specification; its launcher's). Null is a broken
    // invariant, reported while the host checks; the table buttons then open nothing.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    void dialog_post_constructor() override;
    // The table buttons: each opens its dialog on the specification being edited.
    OM::UpdateResult update() override;
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    void implement_init(void* initObject);
    void implement_destroy();
    // Opens the compatibility-table dialog on the connection table (true) or the branch table.
    void EditCompatibilityTable(bool connectionTable);
    // Opens the dialog class on the specification, inside the host's special UI state.
    void LaunchOnSpecification(const char* className, void* initObject);
};

} // namespace Velt::RoutingUI
