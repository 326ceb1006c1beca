// "Stock Twist": twists along the spine of a rectangular stock. The designer picks the stock (a
// picked segment or body stands for its stock), then specifies points on its path; each point
// becomes a twist point of the host's Routing::RouteSweptTwistBuilder, shown as a row of the
// "Twist Point List": an on-path angular block (its "Position on Spine" and its angle) with the
// row's label, location, angle value and angle expression. Rows are edited in place and deleted
// from the list; the stock's existing twists are loaded when it is picked. Coincident points and
// stock that is not rectangular are refused; the framework's own apply commits the builder.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "geom/Math.hpp"
#include "ui/blocks/ListBlock.hpp"
#include "ui/blocks/PointBlock.hpp"
#include "ui/blocks/SelectionBlock.hpp"

namespace Velt {
class UICOMP_on_path_angular;
} // namespace Velt

namespace Velt::Routing {
class RouteSweptTwistBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// The last two attributes stand in this order with their tags swapped.
#define VOXA_ATTRIBUTES_RouteSweptTwistUI(A, V)                                                              \
    A(ChildBlock<UICOMP_group>, m_selectStock, SelectStock, 0x80000000)                                      \
    A(ChildBlock<UICOMP_selection>, m_stock, Stock, 0x80000001)                                              \
    A(ChildBlock<UICOMP_group>, m_selectTwist, SelectTwist, 0x80000002)                                      \
    A(ChildBlock<UICOMP_point>, m_twistPoint, TwistPoint, 0x80000003)                                        \
    A(ChildBlock<UICOMP_list>, m_twistPointList, TwistPointList, 0x80000004)                                 \
    A(Text, m_itemTitle, ItemTitle, 0x80000006)                                                              \
    A(Logical, m_listSensitivity, ListSensitivity, 0x80000005)

VOXA_CLASS_ID(RouteSweptTwistUI)
class RouteSweptTwistUI : public UICOMP {
    VOXA_UI_CLASS(RouteSweptTwistUI, UICOMP, "Velt::RoutingUI::RouteSweptTwistUI", 0x80000007, KindUi,
                  VOXA_ATTRIBUTES_RouteSweptTwistUI)
public:
    // Whether the builder's stock is rectangular. False without builder or stock (nothing said);
    // a stock that is not rectangular is told ("Stock is not rectangular. Twist will not be
    // applied.") and the preview switched off.
    virtual bool IsStockRectangular();
    // The list's delete callback: the builder forgets the item's twist point, the row goes (a
    // block that is no row is deleted), the list goes insensitive once empty and the last item
    // left takes the focus. Answers 0.
    virtual int DeleteTwistPoint(UICOMP* item, int index);
    // A twist point item. Without count and texts: the template item (never a row), whose angle
    // new points copy. Otherwise a row's block bound to the twist-point object (one made in the
    // builder when none is given) and its four column texts (label, location, angle, expression)
    // as an SM_alloc'd array the caller frees. An item that cannot be set up is ended, with the
    // twist point made for it, before the error goes on.
    virtual UICOMP* CreateTwistPointItem(OM::Object* twistPoint, int* columnCount, char*** texts);
    // The row's location, angle and expression texts shown again, its handle moved to its place;
    // the builder is told its list is unsorted and given the item's angle for new points.
    virtual void RefreshTwistPointItem(UICOMP* item, int index);
    // The stock's twists from the builder as rows (see the decision in the source: the rows of an
    // earlier stock go first).
    virtual void LoadTwistPoints();
    // Whether a point's place on the spine is within 1e-10 of a row's. False without builder.
    virtual bool IsCoincidentTwistPoint(const Math::Point3& point);

    // A row for the twist point block's point, made in the builder, located through the point and
    // at the template item's angle.
    void AddTwistPoint();
    // The list's create callback: a row for the twist point the list hands over (one its builder
    // list made), else for one made in the builder.
    static UICOMP* CreateListitemStatic(UICOMP_list* list, OM::Object* twistPoint, int* columnCount,
                                        char*** texts, void* client);
    static int DeleteListitemStatic(UICOMP_list* list, UICOMP* item, int index, void* client);

    // The attached builder; null when it is of another class.
    Routing::RouteSweptTwistBuilder* GetBuilderOfTwist() const;

    void set_default_configuration() override;
    void set_data_from_customer_default() override;
    // Loads the stock's twists when the dialog opens on a stock.
    void dialog_post_constructor() override;
    // The stock pick (a segment or body standing for its stock), a new point, edited rows.
    OM::UpdateResult update() override;
    // The stock is rectangular and the builder agrees.
    bool okay() override;
    void preview_body(int* count, tag_t** bodies) override;

private:
    // Takes a host stock given as init object to the builder the route manager makes.
    void implement_init(void* initObject);
    // A pick whose stock is a stock transition is refused everywhere; the stock held already is
    // refused on the stock pick.
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    // The twist point block's focus follows the focus of the list items.
    void implement_focus_notify(OM::Object* object, bool gained);
    // The list lets the builder's list go; the template item's component is logged for deletion.
    void implement_destroy();

    // The label of the next row ("Point %d" or "%s %d" with the item title), and of the template.
    UString RowLabel() const;
    UString TemplateLabel() const;
    // A new on-path angular row block for the twist point, titled with the label and shown.
    UICOMP_on_path_angular* MakeRowBlock(OM::Object* twistPoint, const UString& label);
    // The list has rows: it is sensitive, and said so once.
    void MarkListFilled();
    // Whether the user is dragging a handle of the dialog.
    bool DragInProgress();
};

} // namespace Velt::RoutingUI
