// The companion of a point list whose rows are stock offset point components: it makes the rows
// (the new-point row inherits the method and expression of the row made before it, or those the
// dialog's memory brought back), writes their texts, converts between list rows and point
// numbers, and fills the row popup ("Edit Extension", "Flip Extension", "Deselect").
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_StockOffsetPointComp.hpp"
#include "ui/blocks/Blocks.hpp"

namespace Velt::RoutingUI {

#define VOXA_ATTRIBUTES_StockOffsetPointCompListHelper(A, V)                                                 \
    A(Reference<UICOMP_list>, m_pointList, PointList, 0x8000000F)                                            \
    A(Reference<StockOffsetPointComp>, m_lastCreated, LastCreated, 0x80000010)                               \
    A(Text, m_offsetExpression, OffsetExpression, 0x80000011)                                                \
    A(Integer, m_pointMethod, PointMethod, 0x80000012)

// Bits of AskPopupOptions.
enum StockOffsetPointPopupOption {
    StockOffsetPopupSeparator = 1,
    StockOffsetPopupEditExtension = 2,
    StockOffsetPopupDeselect = 4,
    StockOffsetPopupFlipExtension = 8,
};

VOXA_CLASS_ID(StockOffsetPointCompListHelper)
class StockOffsetPointCompListHelper : public OM::TaggedObject {
    VOXA_OM_CLASS(StockOffsetPointCompListHelper, OM::TaggedObject,
                  "Velt::RoutingUI::StockOffsetPointCompListHelper", 0x80000016,
                  VOXA_ATTRIBUTES_StockOffsetPointCompListHelper)
public:
    // Takes over the list: its blank seed (the list's template for new rows, no row of its
    // own), title, column titles and creation callback. Raises for a null list. The list has
    // no rows then: the owner makes the new-point row with AppendNewPointRow, once the dialog's
    // memory is back so that the row starts with the remembered method and expression.
    virtual void InitializeList(UICOMP_list* list);
    // Appends a new-point row with its texts; nothing when no row is made. Raises, making
    // nothing, before InitializeList or when the list refuses the row.
    virtual void AppendNewPointRow();
    // The number of filled entries among the list's first n; raises for n outside [0, size].
    virtual int CountPointRows(int n);
    // The row of the (k+1)-th filled entry; the list's size when there is none.
    virtual int RowOfPoint(int k);
    virtual int AskNumPopupItems(int id);
    // Fills the popup items of the row the framework's item id is in (an array of at least
    // AskNumPopupItems entries); answers how many.
    virtual int AskPopupItems(int id, DYN_POP_item_s* items);
    // The method and expression new rows start with, as properties of the object's class.
    virtual void AskProperties(OM::Object* object, UI::FW::PropertyList& properties);
    // Takes back "SOPPointMethod" (an integer) or "SOPPointExpression" (a text); ignores others.
    virtual void SetProperty(const UI::FW::Property& property);
    // Gives the new-point row (the last filled entry) the focus.
    virtual void FocusNewPointRow();
    // "Point n" (n: the row's number among filled rows) and the coordinates; nothing for a
    // component that is not a row of the list.
    virtual void SetRowText(StockOffsetPointComp* row, const Math::Point3& coordinates);
    // Clears the row's point and shows it as a new-point row again.
    virtual void ResetRowText(StockOffsetPointComp* row);
    // The point component whose block the framework's item id names; null for any other.
    virtual StockOffsetPointComp* GetPointComponent(int id);
    // The popup of the row (StockOffsetPointPopupOption bits); 0 for the new-point row.
    virtual int AskPopupOptions(int id);

    // The list's creation callback (client data: the helper); texts only when asked for.
    static UICOMP* CreateListItem(UICOMP_list* list, int* columnCount, char*** texts, void* clientData);
    // A popup item's callback: the action and its record.
    static void OnPopupAction(int action, void* record);
};

struct StockOffsetPointCompListHelperFactory {
    static StockOffsetPointCompListHelper* Create();
};

} // namespace Velt::RoutingUI
