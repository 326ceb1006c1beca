// "Spline Path": lays a routing path along a spline through defining points, or edits the path of
// an existing spline (the init object). The dialog drives the host's spline path builder: the
// defining points in its point list (added where the builder places them, moved, dragged,
// detached, deleted with the list or with "D"), the end directions and extensions of the points,
// the spline method and constraint switches, and a shape constraint (a fixed length, a fixed
// length that sags along a down direction, or slack). A note in the graphics window reads out the
// spline's length. At OK or Apply the framework commits the builder and the stock chosen in the
// stock block goes onto the new segment.
#pragma once

#include "RoutingUI_ClassGlue.hpp"
#include "RoutingUI_IPathCreationFilter.hpp"
#include "RoutingUI_PathStockPreference.hpp"
#include "RoutingUI_StockOffsetPointCompListHelper.hpp"
#include "ui/GraphicsNote.hpp"

#include <list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Velt::Routing {
class SplinePathBuilder;
class PathStockBuilder;
} // namespace Velt::Routing

namespace Velt::RoutingUI {

// The point indices of the defining points, most recently added first.
using SplineInsertOrder = std::list<int>;

#define VOXA_ATTRIBUTES_SplinePath(A, V)                                                                     \
    A(Real, m_splineLength, SplineLength, 0x80000000)                                                        \
    A(ChildBlock<UICOMP_group>, m_splinePathGroup, SplinePathGroup, 0x80000001)                              \
    A(ChildBlock<UICOMP_list>, m_pointList, PointList, 0x80000002)                                           \
    A(Reference<StockOffsetPointCompListHelper>, m_pointListHelper, PointListHelper, 0x80000003)             \
    A(ChildBlock<UICOMP_group>, m_groupShape, GroupShape, 0x80000004)                                        \
    A(ChildBlock<UICOMP_enum>, m_splineShapeType, SplineShapeType, 0x80000005)                               \
    A(ChildBlock<UICOMP_vector>, m_splineDownDirection, SplineDownDirection, 0x80000006)                     \
    A(ChildBlock<UICOMP_group>, m_splineShapeSlackSettings, SplineShapeSlackSettings, 0x80000007)            \
    A(ChildBlock<UICOMP_label>, m_splineShapeCurrentLength, SplineShapeCurrentLength, 0x80000008)            \
    A(ChildBlock<UICOMP_enum>, m_splineShapeSlackMethod, SplineShapeSlackMethod, 0x80000009)                 \
    A(ChildBlock<UICOMP_linear_dim>, m_splineShapeSlackValue, SplineShapeSlackValue, 0x8000000A)             \
    A(ChildBlock<UICOMP_group>, m_splineShapeLockLengthSettings, SplineShapeLockLengthSettings, 0x8000000B)  \
    A(ChildBlock<UICOMP_label>, m_splineShapeLockMinLength, SplineShapeLockMinLength, 0x8000000C)            \
    A(ChildBlock<UICOMP_linear_dim>, m_splineShapeLockLengthValue, SplineShapeLockLengthValue, 0x8000000D)   \
    A(ChildBlock<UICOMP_group>, m_splineShapeLockLengthNoSlackSettings,                                      \
      SplineShapeLockLengthNoSlackSettings, 0x8000000E)                                                      \
    A(ChildBlock<UICOMP_label>, m_splineShapeLockLength, SplineShapeLockLength, 0x8000000F)                  \
    A(ChildBlock<UICOMP_linear_dim>, m_splineShapeLockLengthNoSlackValue, SplineShapeLockLengthNoSlackValue, \
      0x80000010)                                                                                            \
    A(ChildBlock<UICOMP_group>, m_splineSettings, SplineSettings, 0x80000011)                                \
    A(ChildBlock<UICOMP_enum>, m_splineMethod, SplineMethod, 0x80000012)                                     \
    A(ChildBlock<UICOMP_group>, m_splineLockGroup, SplineLockGroup, 0x80000013)                              \
    A(ChildBlock<UICOMP_toggle>, m_splineLockToSelected, SplineLockToSelected, 0x80000014)                   \
    A(ChildBlock<UICOMP_toggle>, m_splineAddPointsOnSubdivide, SplineAddPointsOnSubdivide, 0x80000015)       \
    A(ChildBlock<UICOMP_toggle>, m_splineCreateTangency, SplineCreateTangency, 0x80000016)                   \
    A(ChildBlock<PathStockPreference>, m_pathStockPreference, PathStockPreference, 0x80000017)               \
    A(ChildBlock<UICOMP_toggle>, m_displaySplineLengthToggle, DisplaySplineLengthToggle, 0x80000018)         \
    A(Opaque<UIFW_gwif_dialog>, m_splineLengthGwif, SplineLengthGwif, 0x80000019)                            \
    A(Opaque<SplineInsertOrder>, m_insertOrder, InsertOrder, 0x8000001A)                                     \
    A(Tag, m_editStock, EditStock, 0x8000001B)                                                               \
    A(Logical, m_pointInDrag, PointInDrag, 0x8000001C)

VOXA_CLASS_ID(SplinePath)
class SplinePath : public UICOMP, public IPathCreationFilter {
    VOXA_UI_CLASS(SplinePath, UICOMP, "Velt::RoutingUI::SplinePath", 0x8000001D, KindUi,
                  VOXA_ATTRIBUTES_SplinePath)
public:
    // "Shape Type" options.
    enum ShapeType { ShapeNone = 0, ShapeLockLength = 1, ShapeLockLengthSlack = 2, ShapeSlack = 3 };

    // Fills the dialog from the edited path: method, points with their definitions and end
    // directions, shape and stock (the stock block goes insensitive for stock it cannot change).
    virtual void LoadEditedSpline();
    // Shows point index's end direction and extensions from the builder in the component; a point
    // without one on a port shows the port's alignment.
    virtual void LoadPointEndDirection(int index, StockOffsetPointComp* component);
    // Sends the component's extension direction and lengths to the builder.
    virtual bool OnPointExtensionChanged(StockOffsetPointComp* component);
    // A point row's point moved (or is being dragged): the builder moves the defining point. False
    // when the builder refused the place (the user is told) or was not told.
    virtual bool OnPointMoved(StockOffsetPointComp* component, int row);
    // The new-point row got its point: the builder adds it (appended, or inserted with a row of its
    // own). False, with the row reset and no row added, when the builder refused it.
    virtual bool OnPointAdded(StockOffsetPointComp* component, int row);
    // Whether the pick record is a passing one (a drag, a snap preview) rather than a pick.
    virtual bool IsTransientPick(const QVUI_selection_s* state);
    virtual void ShowSplineLengthNote();
    // After every update: the length labels, the note, the shape options' sensitivity, the
    // unsatisfiable-constraint warning and the preview.
    virtual void RefreshSplineState();

    void set_default_configuration() override;
    void dialog_post_constructor() override;
    OM::UpdateResult update() override;
    // Two defining points and a stock choice the stock builder accepts.
    bool okay() override;
    int on_apply() override;
    // The expressions the shape fields made go with the unused builder.
    int on_cancel() override;
    void preview_body() override;
    void reactivate() override;
    int ask_num_popup_items() override;
    int ask_popup_items(DYN_POP_item_s* items) override;
    void ask_accelerator(int* count, char*** names, int** types) override;
    void on_accelerator(const char* name, int type) override;
    // The four top-level items of the layout.
    int ask_num_dialog_items();
    void ask_dialog_items(UIFW_dialog_item_s* items);

    // The list's row-delete callback (client data: the dialog): 1 keeps the new-point row, 0 after
    // a point row was deleted.
    static int OnPointRowDelete(UICOMP_list* list, UICOMP* item, int row, void* clientData);
    // The "Detach" popup item's callback.
    static void OnDetach(int value, void* record);

    Routing::SplinePathBuilder* GetSplineBuilder() const;

    // Tells the user of a host status that is not 0; whether it was 0.
    bool ReportStatus(int status);

private:
    static constexpr const char* kMinimumLengthFormat = "Minimum Length: %f";
    // The flexed state that locks an edited stock.
    static constexpr int kStockFlexedCheck = 32;

    // LoadPointEndDirection with the builder's defining points read once for every row.
    void LoadPointEndDirection(int index, StockOffsetPointComp* component, const std::vector<tag_t>& points);

    void implement_init(void* initObject);
    void implement_ask_properties(UI::FW::PropertyList& properties);
    void implement_set_property(const UI::FW::Property& property);
    void implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_snap_filter(UIFW_git_client* requester, tag_t candidate, bool* accept);
    void implement_destroy();

    Routing::PathStockBuilder* StockBuilder();
    // The defining points the list shows (rows less the new-point row).
    int PointCount() const;
    StockOffsetPointComp* PointRow(int row) const;
    // Whether a drag is under way in any point row.
    bool GestureUnderWay() const;
    void OnListEvent();
    // Shape rules: on a new selection of the type, and when its fields change.
    void SelectShape(int type);
    void ApplyShapeFields(int type, bool valueChanged, bool directionChanged);
    void ShowShapeGroups(int type);
    // The fixed length without slack: the current length fills the field when asked, or when the
    // field holds no length.
    void SendLockLength(bool fillWithCurrentLength);
    // The expression a length field follows, attached now (made from its text) when it has none.
    tag_t FieldExpression(UICOMP_linear_dim* field);
    // Lets a length field follow an expression of the model; Cancel gives it its formula back
    // (typing into the field rewrites it).
    void AttachExpression(UICOMP_linear_dim* field, tag_t expression);
    // Remembers the formula of a path's expression the dialog lets a field follow.
    void KeepFormula(tag_t expression);
    // The direction object of a block's vector, remembered when the block made it now: it goes
    // with the builder unless an Apply commits it.
    tag_t MadeDirection(UICOMP_vector* block);
    // Shows the end direction and the extension handles along it in the row.
    void ShowEndDirection(StockOffsetPointComp* component, const Math::Point3& origin,
                          const Math::Vector3& direction, tag_t forward, tag_t back);
    // The expression an extension length follows; one is made for a length the field holds
    // without one (null for no length).
    tag_t ExtensionExpression(UICOMP_linear_dim* field, double value, double tolerance);
    double FieldValue(UICOMP_linear_dim* field);
    void SetFieldValue(UICOMP_linear_dim* field, double value);
    tag_t DownDirection();
    void SetLengthLabel(UICOMP_label* label, const char* format, double value);
    void RefreshLengthLabels();
    void RefreshPointRows();
    void RefreshExtensionAvailability();
    void RefreshOffsetVectors();
    void NoteInsertion(int index);
    void NoteRemoval(int index);
    void LeaveEditMode();
    void RemovePreview();
    void SetStartObjectFromFirstPoint();
    // The port's alignment at the point, turned to the path's sense; false when the point's
    // defining object is no port.
    bool PortAlignment(tag_t port, Math::Vector3* direction, Math::Point3* origin);

    // Whether the dialog edits the path of its init object's spline (until its last point goes).
    bool m_editing = false;
    // The index of the point whose drag the builder began (while a drag is recorded), else -1.
    int m_draggedPoint = -1;
    bool m_inExtensionChange = false;
    bool m_previewShown = false;
    std::vector<tag_t> m_madeExpressions;
    std::vector<tag_t> m_madeDirections;
    std::set<tag_t> m_seenDirections;
    std::vector<std::pair<tag_t, std::string>> m_attachedFormulas;
};

} // namespace Velt::RoutingUI
