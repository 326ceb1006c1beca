// "Compatibility Table": edits one of the two compatibility tables of a routing specification.
//
// The connection table is a square grid of connection types: a marked cell says that its row's
// and its column's types may be joined, and each joined pair chooses the post-placement
// components placed for it. Options of the whole table (what is modelled, what the bill of
// materials reports, bolt and stud allowances, the weld gap and the search criteria of each
// component kind) sit beside the grid. The branch table is a grid of run sizes (rows, the
// library's "NPS" values) against branch sizes (columns, its "NPS_BRANCH" values).
//
// The dialog works on a private copy of the chosen table and hands the copy back to the
// specification only at OK; Cancel writes nothing. Its init object is a CompatTableOptions
// (which table), its init data the Routing::Specification being edited, which must arrive
// first. It drives no builder and offers no Apply.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_CompatTableOptions.hpp"
#include "library/Specification.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/blocks/TreeControlBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <map>

namespace Velt::RoutingUI {

// Column index (0: the column of the row titles) to column title.
using CompatColumnMap = std::map<int, UString>;

#define VOXA_ATTRIBUTES_CompatTable(A, V)                                                                    \
    A(Opaque<ROUTE_EASYTL_app>, m_treeApp, TreeApp, 0x80000000)                                              \
    A(Opaque<CompatColumnMap>, m_columnMap, ColumnMap, 0x80000001)                                           \
    A(OwnedOption<CompatTableOptions>, m_options, Options, 0x80000002)                                       \
    A(Opaque<Routing::Specification>, m_specification, Specification, 0x80000003)                            \
    A(Opaque<Routing::ConnectionCompatibilityTable>, m_connCompatTable, ConnCompatTable, 0x80000004)         \
    A(Opaque<Routing::BranchCompatibilityTable>, m_branchCompatTable, BranchCompatTable, 0x80000005)         \
    A(ChildBlock<UICOMP_group>, m_treeGroup, TreeGroup, 0x80000006)                                          \
    A(ChildBlock<UICOMP_tree_control>, m_table, Table, 0x80000007)                                           \
    A(ChildBlock<UICOMP_string>, m_tableString, TableString, 0x80000008)                                     \
    A(ChildBlock<UICOMP_group>, m_postPlacementGroup, PostPlacementGroup, 0x80000009)                        \
    A(ChildBlock<UICOMP_group>, m_modelGroup, ModelGroup, 0x8000000A)                                        \
    A(ChildBlock<UICOMP_group>, m_reportGroup, ReportGroup, 0x8000000B)                                      \
    A(ChildBlock<UICOMP_group>, m_additionalOptionsGroup, AdditionalOptionsGroup, 0x8000000C)                \
    A(ChildBlock<UICOMP_group>, m_tablesGroup, TablesGroup, 0x8000000D)                                      \
    A(ChildBlock<UICOMP_enum>, m_tablesEnum, TablesEnum, 0x8000000E)                                         \
    A(ChildBlock<UICOMP_button>, m_tableButton, TableButton, 0x8000000F)                                     \
    A(ChildBlock<UICOMP_toggle>, m_modelGasket, ModelGasket, 0x80000010)                                     \
    A(ChildBlock<UICOMP_toggle>, m_reportGasket, ReportGasket, 0x80000011)                                   \
    A(ChildBlock<UICOMP_toggle>, m_reportBolt, ReportBolt, 0x80000012)                                       \
    A(ChildBlock<UICOMP_double>, m_additionalBoltLength, AdditionalBoltLength, 0x80000013)                   \
    A(ChildBlock<UICOMP_toggle>, m_reportStud, ReportStud, 0x80000014)                                       \
    A(ChildBlock<UICOMP_double>, m_additionalStudLength, AdditionalStudLength, 0x80000015)                   \
    A(ChildBlock<UICOMP_toggle>, m_reportNuts, ReportNuts, 0x80000016)                                       \
    A(ChildBlock<UICOMP_toggle>, m_reportWashers, ReportWashers, 0x80000017)                                 \
    A(ChildBlock<UICOMP_toggle>, m_modelWeldGap, ModelWeldGap, 0x80000018)                                   \
    A(ChildBlock<UICOMP_toggle>, m_reportWeldGap, ReportWeldGap, 0x80000019)                                 \
    A(ChildBlock<UICOMP_double>, m_weldGapValue, WeldGapValue, 0x8000001A)                                   \
    A(ChildBlock<UICOMP_toggle>, m_reportWeldRings, ReportWeldRings, 0x8000001B)                             \
    A(ChildBlock<UICOMP_toggle>, m_reportRingJoint, ReportRingJoint, 0x8000001C)

VOXA_CLASS_ID(CompatTable)
class CompatTable : public UICOMP {
    VOXA_UI_CLASS(CompatTable, UICOMP, "Velt::RoutingUI::CompatTable", 0x8000002B, KindUi,
                  VOXA_ATTRIBUTES_CompatTable)
public:
    // The shown mark of a compatible cell.
    static const UString& CompatibleMark();

    // Add New Attribute (a text typed into the field) and Modify Search Criteria (the button).
    OM::UpdateResult update() override;
    void set_default_configuration() override;
    // Builds the grid from the part library (branch table) or the table's own titles
    // (connection table) and loads the options.
    void dialog_post_constructor() override;
    bool okay() override;
    // Hands the working copy, with the options as shown, to the specification.
    int on_apply() override;
    // The Routing::Specification being edited; null is a broken invariant (asserted), stored
    // all the same, and the dialog then edits no table.
    void SetInitializationData(void* data) override;
    // The grid group, and in connection mode the post-placement group.
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

    // A new connection type: a column (and a row) of that title, without the blanks around it. A
    // title that is empty or only blanks, or that some column already has (letter case ignored),
    // is refused with the dialog's error and nothing changes. The table itself takes the title only when one
    // of its cells is marked.
    virtual void AddNewAttribute(const UString& title);

    // The grid's cell menu: none on the first column (the row titles); "Toggle Compatible", and
    // in connection mode "Place For Connection" with a check mark on each kind chosen for the
    // cell's pair (insensitive on a cell that is not marked). The list takes the menu over.
    TL_menu* BuildCellMenu(tag_t row, int column);
    // An entry chosen from a cell's menu. "Toggle Compatible" marks or clears the cell, in
    // connection mode with its mirror cell, and stores or drops the pair (row title, column title)
    // in the working copy; a kind of "Place For Connection" adds it to the pair's kinds or removes
    // it. A column or row the grid does not know is refused with the dialog's error.
    void OnCellMenuAction(int action, tag_t row, int column);

private:
    void implement_init(void* initObject);
    void implement_destroy();
    bool IsConnectionMode() const;
    void ModifySearchCriteria();
    static void HideRowSettings(ROUTE_EASYTL_app* app, tag_t row);
    static TL_menu* BuildCellMenuCallback(ROUTE_EASYTL_app* app, tag_t row, int column, void* dialog);
    static void OnCellMenuActionCallback(ROUTE_EASYTL_app* app, int action, tag_t row, int column,
                                         void* dialog);
};

} // namespace Velt::RoutingUI
