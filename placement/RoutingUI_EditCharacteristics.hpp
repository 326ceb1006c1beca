// "Edit Part Characteristics" / "Edit Stock Characteristics": the user collects routing parts
// (command type 0) or stock (command type 1), sees in a three-column tree list (name, type, value)
// the routing level and the required and optional characteristics the current application view
// defines for them, edits the values in the list's value column, resets or clears them, or picks
// a reference object whose characteristics the collected objects inherit. The values go into the
// edit-characteristics builder's lists; OK and Apply are the framework's, which commits the
// builder. The stock browser opens it with a CommandInitRecord (command type and objects).
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"

#include "library/CharacteristicList.hpp"
#include "library/Characteristics.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/TreeControlBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <vector>

namespace Velt::Routing {
class EditCharacteristicsBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_EditCharacteristics(A, V)                                                            \
    A(ChildBlock<UICOMP_group>, m_selectObjectGroup, SelectObjectGroup, 0x80000000)                          \
    A(ChildBlock<RouteObjectCollector>, m_routeObjectCollector, RouteObjectCollectorBlock, 0x80000001)       \
    A(ChildBlock<UICOMP_group>, m_charxGroup, CharxGroup, 0x80000002)                                        \
    A(ChildBlock<UICOMP_tree_control>, m_charxList, CharxList, 0x80000003)                                   \
    A(ChildBlock<UICOMP_button>, m_resetButton, ResetButton, 0x80000004)                                     \
    A(ChildBlock<UICOMP_button>, m_clearButton, ClearButton, 0x80000005)                                     \
    A(ChildBlock<UICOMP_selection>, m_referenceObject, ReferenceObject, 0x80000006)                          \
    A(Opaque<ROUTE_EASYTL_app>, m_treeApp, TreeAppAttribute, 0x80000007)                                     \
    A(Opaque<Routing::CharacteristicList>, m_editReqCharx, EditReqCharx, 0x80000008)                         \
    A(Opaque<Routing::CharacteristicList>, m_editOptCharx, EditOptCharx, 0x80000009)                         \
    A(Integer, m_commandType, CommandType, 0x8000000A)

VOXA_CLASS_ID(EditCharacteristics)
class EditCharacteristics : public UICOMP {
    VOXA_UI_CLASS(EditCharacteristics, UICOMP, "Velt::RoutingUI::EditCharacteristics", 0x8000000B, KindUi,
                  VOXA_ATTRIBUTES_EditCharacteristics)
public:
    // The kind of a row: the routing level, a required or an optional characteristic.
    enum EditCharxType { RoutingLevel = 0, Required = 1, Optional = 2 };

    // --- Own operations ----------------------------------------------------------------
    // The attached builder as the edit-characteristics builder; null when it is of another class.
    virtual Routing::EditCharacteristicsBuilder* GetRoutingBuilder();
    // The builder's list of the row kind (required or optional); null for another kind.
    virtual Routing::CharacteristicList* GetCharxListToEdit(int type);
    // Writes the text as the value of the name into the list of the row kind, by the type the
    // builder declares for the name: an integer (trailing blanks trimmed, evaluated, truncated
    // toward zero), a real (trimmed, evaluated), a string (as typed). A text that does not
    // evaluate, a name the builder does not offer and a kind without a list write nothing.
    virtual void EditCharxJAList(const UString& name, int type, const UString& text);
    // The node counter starts again, the builder's lists are asked for, and with objects collected
    // the rows are built as after a change of the collection.
    virtual void InitDialogData();
    // Removes the rows the collection no longer offers and adds those it newly offers.
    virtual void UpdateTreeListNodesForSelectionChange();
    // Every row's value column shows the builder's value (empty when its list lacks the name).
    virtual void SyncTreeListWithBuilderData();
    virtual void SetTreeApp(ROUTE_EASYTL_app* app);
    // Reset and Clear are sensitive exactly while at least one object is collected.
    virtual void SetButtonSensitivity();

    ROUTE_EASYTL_app* GetTreeApp() const { return m_treeApp; }

    // --- Framework operations ------------------------------------------------------------
    void set_default_configuration() override;
    void set_data_from_customer_default() override {}
    void dialog_post_constructor() override;
    // 1 for a change of the collector, the reference selection or a button; else 0.
    OM::UpdateResult update() override;
    // The top-level items of the layout: the selection group and the characteristics group.
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

    // The tree list's callbacks (user data: the dialog).
    static bool MayEditCell(ROUTE_EASYTL_app* app, tag_t node, int column, void* dialog);
    // The edit of a value cell: checked by the row's value type, written into the builder and
    // the (trimmed) text left in the edit buffer when valid; refused with "The value entered is
    // not valid." otherwise, changing nothing.
    static bool CellEdited(ROUTE_EASYTL_app* app, tag_t node, int column, char* text, void* dialog);

private:
    // A row of the list: its node, name and kind. The kind lives with the row, never read back
    // from the label a locale shows.
    struct Row {
        tag_t node;
        UString name;
        int type;
    };

    // The init object is a CommandInitRecord (command type and objects) or nothing (parts, none).
    void implement_init(void* initObject);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);

    // The builder's map of the row kind; raises "Unknown charx type : %d" for another kind.
    const Routing::CharxMap& CharxMapOf(int type);
    // The value type the builder declares for a row's name (7 when it offers none).
    int ValueTypeOf(const Row& row);
    const Row* FindRow(tag_t node) const;
    void AddRow(const UString& name, int type);
    // The collection after a change: segments replaced by what stands for their stock, objects
    // the mode does not edit dropped.
    void ExpandCollection();
    void TakeReferenceObject();
    int CollectedCount();
    bool OnCellEdited(tag_t node, char* text);

    std::vector<Row> m_rows; // in display order
};

} // namespace Velt::RoutingUI
