// "Connection Post Placement": the search criteria by which one kind of post-placement component
// (gasket, bolt, stud, nut, washer, weld ring, ring joint) is found in the part library when a
// connection is made: the library node such components are stored under, and the attribute
// titles whose values must match. Opened by the compatibility-table dialog with a
// ConnectionPPOptions as init object and the criteria to edit as init data; OK writes into that
// criteria object, Cancel leaves it as it was. No builder, no Apply.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_Utilities.hpp"
#include "ui/blocks/Blocks.hpp"

class ROUTE_EASYTL_app;
namespace Velt::Routing {
class PostPlacementCriteria;
}

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_ConnectionPostPlacement(A, V)                                                        \
    A(ChildBlock<UICOMP_group>, m_treeGroup, TreeGroup, 0x8000001F)                                          \
    A(ChildBlock<UICOMP_label>, m_partLibraryLabel, PartLibraryLabel, 0x80000020)                            \
    A(ChildBlock<UICOMP_tree_control>, m_partLibrary, PartLibrary, 0x80000021)                               \
    A(ChildBlock<UICOMP_group>, m_listGroup, ListGroup, 0x80000022)                                          \
    A(ChildBlock<UICOMP_label>, m_attribLabel, AttribLabel, 0x80000023)                                      \
    A(ChildBlock<UICOMP_list_box>, m_attribs, Attribs, 0x80000024)                                           \
    A(Opaque<Routing::PostPlacementCriteria>, m_postPlacementCriteria, PostPlacementCriteria, 0x80000027)    \
    A(Opaque<ROUTE_EASYTL_app>, m_treeApp, TreeApp, 0x80000028)                                              \
    A(Opaque<LibraryRowIdentifiers>, m_nodeIdToIdentifier, NodeIdToIdentifier, 0x80000029)                   \
    A(Integer, m_tableType, TableType, 0x80000025)                                                           \
    A(Integer, m_selectedIndex, SelectedIndex, 0x80000026)

VOXA_CLASS_ID(ConnectionPostPlacement)
class ConnectionPostPlacement : public UICOMP {
    VOXA_UI_CLASS(ConnectionPostPlacement, UICOMP, "Velt::RoutingUI::ConnectionPostPlacement", 0x8000002D,
                  KindUi, VOXA_ATTRIBUTES_ConnectionPostPlacement)
public:
    // The criteria to edit (a Routing::PostPlacementCriteria; the caller's). Null is a broken
    // invariant, reported while the host checks.
    void SetInitializationData(void* data) override;
    void set_default_configuration() override;
    // The library tree, with the criteria's node selected and its stored titles preselected.
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    bool okay() override;
    // OK: the selected node's identifier and the selected attribute titles replace the criteria's;
    // with no node chosen the criteria stay as they were. The root row is refused with the
    // error 1525288 and nothing written.
    int on_apply() override;
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

private:
    void implement_init(void* initObject);
    void implement_destroy();
    // The tree list's report of a row selected (state 0) or deselected.
    static void OnLibraryNodeSelected(ROUTE_EASYTL_app* app, tag_t row, int state, void* dialog);
    void LibraryNodeSelected(tag_t row, int state);
};

} // namespace Velt::RoutingUI
