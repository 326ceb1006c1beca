// The defining points of Spline Path: the point list, how a pick becomes a defining point, moves,
// drags, deletions and "D", the "Detach" popup, the end directions and extensions, the pick rules,
// and the load of an edited path.
#include "RoutingUI_SplinePath.hpp"

#include "RoutingUI_Utilities.hpp"
#include "geom/Construction.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/SplineConstraints.hpp"
#include "routing/SplinePathBuilder.hpp"
#include "routing/StockData.hpp"
#include "routing/StockQueries.hpp"
#include "ui/UIFW.hpp"
#include "ui/blocks/PointBlock.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace Velt::RoutingUI {

namespace {

// Column 0 holds the row's label and columns 1 to 3 hold x, y and z, so the loop in WriteRowTexts
// starts at 1 and reads values[column - 1].
constexpr int kColumnCount = 4;
constexpr int kTextSize = 133;
// Pick records that pass by rather than pick: the host's codes.
constexpr std::array<int, 5> kTransientPickTypes = {16, 17, 21, 30, 32};
// Of the transient picks, these two also send the focus on to the new-point row in OnPointMoved;
// the others leave it where it is.
constexpr int kFocusNewRowPickTypes[] = {32, 21};
// A point that carries a positioning constraint of this type is refused by implement_filter as the
// base of an offset point.
constexpr int kPositioningConstraintType = 13;
// The direction block's change reasons: the builder turned it, it was reversed.
constexpr int kDirectionTurned = 4;
constexpr int kDirectionReversed = 3;
constexpr const char* kDeleteAccelerator = "D";
constexpr const char* kUnusedAccelerator = "Z";
constexpr int kAcceleratorType = 1;

constexpr const char* kAddFailed = "Error adding point to the spline.";
constexpr const char* kMoveRefused =
    "A spline point cannot be moved to the same location as another defining point.";

// What "Detach" acts on. By tag: the builder may be gone by the time the user chooses.
struct DetachRecord {
    int index = -1;
    tag_t builder = NULL_TAG;
    tag_t dialog = NULL_TAG;
};
// One record serves the popup for the whole module. ask_popup_items refills it and hands its
// address to the menu item, so it has to outlive that call; a local record would be gone when the
// callback runs.
DetachRecord s_detachRecord;

JAM::SplinePathBuilderInterface* SplineJournal() {
    return JAM::GetInterface<JAM::SplinePathBuilderInterface>("Routing.SplinePathBuilder");
}

// "Point n" and the coordinates of a row.
void WriteRowTexts(UICOMP_list* list, int row, const char* label, const Math::Point3& at) {
    list->SetItemText(row, 0, UString(label));
    const double values[3] = {at.x, at.y, at.z};
    char text[kTextSize];
    for (int column = 1; column < kColumnCount; ++column) {
        STR_snprintf(text, kTextSize, "%g", values[column - 1]);
        list->SetItemText(row, column, UString(text));
    }
}

std::string PointLabel(int number) {
    char text[kTextSize];
    STR_snprintf(text, kTextSize, nat110("Point %d"), number);
    return text;
}

Math::Point3 PositionOf(tag_t point) {
    Math::Point3 at;
    ES_ask_coordinates_of_point(point, &at);
    return at;
}

// The point a stock offset reports for a defining point that belongs to one.
tag_t ReportedPoint(tag_t point) {
    // A point without a stock offset, or with an offset whose point list is empty, is reported as
    // itself, so callers get the tag they passed in rather than a null one.
    if (const auto* offset =
            dynamic_cast<const Routing::StockOffsetPoint*>(Routing::StockOffset::FindStockOffset(point));
        offset && !offset->Points().empty())
        return offset->Points().front();
    return point;
}

// A line that a spline path's extension object refers to: one of its legs.
bool IsSplineExtensionLine(tag_t line) {
    // A failed query counts as "not an extension line", so an error here does not by itself make
    // the pick filter refuse a line.
    HostTagArray referencing;
    return OM_ask_referencing_top_objects(line, Routing::SplinePathExtension::ClassId(), &referencing.count,
                                          &referencing.items) == 0 &&
           referencing.count > 0;
}

bool HasDirection(const Math::Vector3& direction, double tolerance) {
    // A vector no longer than the length tolerance counts as no direction. Callers start from a
    // default vector and use this test to see whether some source has filled it in.
    return Math::Norm(direction) > tolerance;
}

// The direction the builder holds for the component, as a vector.
bool ComponentDirection(StockOffsetPointComp* component, Math::Vector3* direction) {
    return component->m_extVectorTool->ask_vector(direction) != 0;
}

} // namespace

// --- The list ----------------------------------------------------------------------------------

int SplinePath::PointCount() const { return m_pointList ? std::max(0, m_pointList->GetSize() - 1) : 0; }

// Gives null when the item is not a point component, so a caller has to test the result before
// using it.
StockOffsetPointComp* SplinePath::PointRow(int row) const {
    return dynamic_cast<StockOffsetPointComp*>(m_pointList->GetItem(row));
}

// The scan covers the new-point row as well, so a drag in a row that is not yet a defining point
// counts too. Before the list exists the answer is false.
bool SplinePath::GestureUnderWay() const {
    for (int row = 0; m_pointList && row < m_pointList->GetSize(); ++row) {
        StockOffsetPointComp* component = PointRow(row);
        UIFW_git* git = component ? component->ask_git() : nullptr;
        if (git && git->ask_drag_state())
            return true;
    }
    return false;
}

// A running drag makes every pick transient, even with no selection record. Outside a drag a null
// record is not transient, and a record is judged by its type alone.
bool SplinePath::IsTransientPick(const QVUI_selection_s* state) {
    if (GestureUnderWay())
        return true;
    return state && std::find(kTransientPickTypes.begin(), kTransientPickTypes.end(), state->type) !=
                        kTransientPickTypes.end();
}

// Sorts a list event into one of three changes: an extension edit, a new point, or a move of an
// existing one. The last row of the list is the new-point row, so a point arriving there is an
// addition, and a point in a row above it is a move.
void SplinePath::OnListEvent() {
    auto* component = dynamic_cast<StockOffsetPointComp*>(m_pointList->AskChangedItem());
    const int row = m_pointList->AskChangedRow();
    if (!component || row < 0)
        return;
    // Extension changes are taken out before the point is looked at. Otherwise a typed length in a
    // listed row could go on to OnPointMoved, and one in the last row could be taken for a new
    // point.
    if (component->TakeExtensionEvent()) {
        OnPointExtensionChanged(component);
        return;
    }
    // A row without a point has nothing to add or move yet.
    const tag_t point = component->AskPointTag();
    if (point == NULL_TAG)
        return;
    if (row == m_pointList->GetSize() - 1) {
        OnPointAdded(component, row);
        return;
    }
    // The row a drag the builder began on hears the drag's end, whatever point the release leaves
    // it with (a base point that is or stands on a routing object takes no offset point).
    const bool draggedRow = m_pointInDrag && m_pointListHelper->CountPointRows(row) == m_draggedPoint;
    if (draggedRow || IsTransientPick(component->AskSelection()) || POINT_is_route_offset(point) ||
        component->GetPointMethod() == StockOffsetSpecifyPoints)
        OnPointMoved(component, row);
}

// The list holds builder indexes, latest insertion first. Indexes at or after the new point move
// up before it goes to the front, or they would name the wrong points. With {1, 0}, an insertion
// at 1 turns the old 1 into 2 and gives {1, 2, 0}.
void SplinePath::NoteInsertion(int index) {
    for (int& entry : *m_insertOrder) {
        if (entry >= index)
            ++entry;
    }
    m_insertOrder->push_front(index);
}

// The reverse of NoteInsertion: the removed index goes first, then the higher ones close the gap.
// With {1, 2, 0}, removing 1 leaves {2, 0}, which becomes {1, 0}. The order of insertion among the
// remaining points is kept.
void SplinePath::NoteRemoval(int index) {
    m_insertOrder->remove(index);
    for (int& entry : *m_insertOrder) {
        if (entry > index)
            --entry;
    }
}

// Takes the stock's start object from the object that defines the first point. Without a stock
// builder or a defining point the start object stays as it is.
void SplinePath::SetStartObjectFromFirstPoint() {
    Routing::PathStockBuilder* stock = StockBuilder();
    const std::vector<tag_t> points = GetSplineBuilder()->DefiningPointTags();
    if (stock && !points.empty())
        ReportStatus(
            PathStockBuilderJournal()->SetStartObject(stock, ROUTE_get_defining_object(points.front())));
}

// Gives the picked point to the builder and then makes the list agree with where the builder put
// it. The answer is false when the builder refuses the point, and true once the point has a row.
bool SplinePath::OnPointAdded(StockOffsetPointComp* component, int row) {
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    StockOffsetPointCompListHelper* helper = m_pointListHelper;
    // This index is where the row stands in the list; the builder answers with its own position in
    // placed, and the two can differ.
    const int index = helper->CountPointRows(row);
    Math::Point3 at;
    component->AskPointPosition(&at);
    helper->SetRowText(component, at);
    const tag_t point = component->AskPointTag();
    int placed = -1;
    // Any refusal adds nothing: a row for a point the builder does not hold would be a point of
    // the list only.
    if (SplineJournal()->AddSplinePoint(builder, point, 1, &placed) != 0 || placed < 0) {
        UIFW::error(this, nat110(kAddFailed));
        helper->ResetRowText(component);
        return false;
    }
    // The new-point row is not counted, so PointCount is still the number of points listed before
    // this one. With three points listed, an appended point comes back as 3 and takes the other
    // branch, while a point placed between the first two comes back as 1 and is handled here.
    if (placed < PointCount()) {
        // Placed before points already listed: the point gets a row of its own there, and the
        // new-point row is free for the next pick.
        NoteInsertion(placed);
        // The method, expression and mask are read before ResetRowText runs on the row, so the new
        // row is made with the settings the point was picked with.
        const int method = component->GetPointMethod();
        const UString expression = component->GetOffsetExpression();
        const unsigned mask = component->AskPointMask();
        StockOffsetPointComp* made =
            StockOffsetPointCompFactory::Create(method, expression.c_str(), m_pointList->Tag());
        helper->ResetRowText(component);
        // Until InsertItem takes the new component into the list, this function is its owner and
        // has to destroy it if a step throws.
        try {
            // A specified point is loaded by its tag, so the row and the builder share the same
            // point. For an offset method the row is loaded from the position, with no offset
            // direction given.
            if (method == StockOffsetSpecifyPoints)
                made->LoadPoint(method, point, NULL_TAG, expression.c_str());
            else
                made->LoadPointAt(method, at, NULL_TAG, expression.c_str());
            made->SetUseExtensions(true);
            made->SetPointMask(mask);
            const std::string label = PointLabel(placed + 1);
            // placed counts defining points and InsertItem wants a list row, so the helper
            // translates one into the other.
            const int before = helper->RowOfPoint(placed);
            m_pointList->InsertItem(before, made);
            WriteRowTexts(m_pointList, before, label.c_str(), at);
        } catch (...) {
            // A negative position means the list did not take the component. Once it is in the
            // list it must not be destroyed here, as the list would keep a dead entry.
            if (m_pointList->GetItemPosition(made) < 0) {
                made->cascade_destroy();
                OM::DeleteObject(made);
            }
            throw;
        }
        helper->SetLastCreated(component);
        helper->FocusNewPointRow();
    } else {
        // The appended point keeps the row it was picked in, so that row gets the end direction,
        // and InitiateCreation starts the next new-point row.
        NoteInsertion(placed);
        LoadPointEndDirection(index, component);
        // The block in focus is noted before InitiateCreation, which may move the focus, and gets
        // it back afterwards if it is still a live object.
        UIFW_uifw* framework = ask_framework();
        UICOMP* focused = framework ? framework->ask_focus() : nullptr;
        m_pointList->InitiateCreation();
        if (framework && focused && focused != framework->ask_focus() &&
            OM::ObjectOfTag(focused->Tag()) == focused)
            framework->set_focus(focused);
    }
    Routing::PathStockBuilder* stock = StockBuilder();
    // The stock's start object follows the first point. Points picked later leave it alone, as
    // does a stock that is assigned by another method.
    if (index == 0 && stock && stock->GetAssignMethod() == Routing::PathStockBuilder::StartObjectStock)
        ReportStatus(PathStockBuilderJournal()->SetStartObject(stock, ROUTE_get_defining_object(point)));
    // A point placed in the middle shifts the numbers of those after it, so the labels are written
    // again. The first and last points may also have changed, and with them the extension fields
    // that can be used.
    RefreshPointRows();
    RefreshExtensionAvailability();
    return true;
}

// Handles a plain move, the first step of a drag, its later steps and its release. Outside a drag
// the builder's answer decides the result. During a drag the status of a step is not reported, and
// EndSplinePointDrag decides at the release.
bool SplinePath::OnPointMoved(StockOffsetPointComp* component, int row) {
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    JAM::SplinePathBuilderInterface* spline = SplineJournal();
    StockOffsetPointCompListHelper* helper = m_pointListHelper;
    const int index = helper->CountPointRows(row);
    Math::Point3 at;
    component->AskPointPosition(&at);
    helper->SetRowText(component, at);
    const QVUI_selection_s* state = component->AskSelection();
    // The event that releases a drag the builder began: the drag goes on to its end, whatever
    // pick the record holds.
    const bool releasesDrag = m_pointInDrag && !GestureUnderWay();
    if (!releasesDrag && component->GetPointMethod() != StockOffsetSpecifyPoints && IsTransientPick(state) &&
        state && dynamic_cast<UICOMP_point*>(state->client)) {
        // The offset point follows its base point only once the point block's pick is made.
        RefreshPointRows();
        LoadPointEndDirection(index, component);
        if (state && std::find(std::begin(kFocusNewRowPickTypes), std::end(kFocusNewRowPickTypes),
                               state->type) != std::end(kFocusNewRowPickTypes))
            helper->FocusNewPointRow();
        return false;
    }
    // The first event of a drag opens it in the builder. Later events find m_pointInDrag set and
    // skip this block, so the builder gets one begin for each drag. The index is kept so that
    // OnListEvent can recognise the dragged row at the release.
    if (!m_pointInDrag && GestureUnderWay()) {
        // When the builder refuses to begin, the flag stays off and the rows are refreshed from
        // the builder's points.
        if (const int began = spline->BeginSplinePointDrag(builder, index)) {
            ReportStatus(began);
            RefreshPointRows();
            return false;
        }
        SetPointInDrag(true);
        m_draggedPoint = index;
    }
    const tag_t point = component->AskPointTag();
    // The last argument tells the builder whether this is a step of an open drag or a move of its
    // own. The release passes through here too, so the final point is handed over before the drag
    // is ended.
    const int status = spline->MoveSplinePoint(builder, index, point, m_pointInDrag);
    if (!m_pointInDrag) {
        // The rows are refreshed before the status is looked at, so a refused move already shows
        // the builder's point again when the error message appears.
        RefreshPointRows();
        LoadPointEndDirection(index, component);
        RefreshExtensionAvailability();
        if (status != 0) {
            UIFW::error(this, nat110(kMoveRefused));
            return false;
        }
    } else if (!GestureUnderWay()) {
        // The drag state is cleared whatever the builder answers next. Left set after a refused
        // release, it would make the next ordinary move look like a drag step.
        SetPointInDrag(false);
        m_draggedPoint = -1;
        const int ended = spline->EndSplinePointDrag(builder, point);
        RefreshPointRows();
        LoadPointEndDirection(index, component);
        RefreshExtensionAvailability();
        // Released onto another point: the drag is over and the point back where it began.
        if (ended != 0) {
            UIFW::error(this, nat110(kMoveRefused));
            return false;
        }
    }
    return true;
}

// Puts the dialog back to making a new path once the last defining point is gone: the builder's
// spline state, the start object, the edited stock and the locks that LoadEditedSpline put on the
// stock block are all reset.
void SplinePath::LeaveEditMode() {
    SplineJournal()->ResetSplineState(GetSplineBuilder());
    if (Routing::PathStockBuilder* stock = StockBuilder())
        PathStockBuilderJournal()->SetStartObject(stock, NULL_TAG);
    SetEditStock(NULL_TAG);
    m_editing = false;
    // What the edited stock locked in the stock block does not hold for a new path.
    PathStockPreference* block = m_pathStockPreference;
    block->set_sensitivity(true);
    for (int method :
         {PathStockPreference::Circular, PathStockPreference::Rectangular, PathStockPreference::FlatOval})
        block->SetAssignStockMethodSensitivity(method, true);
    block->SetSpecifyItemMode(kStockItemMode);
}

// The list's delete callback, with the dialog as client data. A result of 1 refuses the deletion
// and 0 lets it go on. The new-point row is refused, since it stands for no defining point.
int SplinePath::OnPointRowDelete(UICOMP_list* list, UICOMP* item, int row, void* clientData) {
    auto* self = static_cast<SplinePath*>(clientData);
    auto* component = dynamic_cast<StockOffsetPointComp*>(item);
    if (!self || !component || row >= list->GetSize() - 1)
        return 1;
    StockOffsetPointCompListHelper* helper = self->m_pointListHelper;
    {
        // Every row above the new-point row is a defining point: the builder loses it with the row.
        const int index = helper->CountPointRows(row);
        // Asked before the removal, while the row still counts. It tells whether this deletion
        // empties the path, in which case edit mode ends.
        const bool onlyPoint = self->PointCount() == 1;
        const int status = SplineJournal()->RemoveSplinePoint(self->GetSplineBuilder(), index);
        // The builder keeps the point: so does the list.
        if (status != 0) {
            self->ReportStatus(status);
            return 1;
        }
        if (onlyPoint)
            self->LeaveEditMode();
        // The insertion order is corrected after the builder has dropped the point; on a refusal
        // the function has already returned and the order still matches.
        self->NoteRemoval(index);
    }
    OM_delete_object(component->Tag());
    // The deleted row's entry stays until the list removes it.
    if (self->PointCount() - 1 == 1) {
        // Reached when one point remains: the deleted row is still counted, so two listed points
        // give 2 - 1 = 1. Rows without a component are passed over, and the first one found is the
        // survivor, which is now the builder's point 0.
        for (int r = 0; r < list->GetSize() - 1; ++r) {
            StockOffsetPointComp* remaining = self->PointRow(r);
            if (!remaining)
                continue;
            list->SetItemText(r, 0, UString(PointLabel(0)));
            self->LoadPointEndDirection(0, remaining);
            break;
        }
    } else {
        self->RefreshPointRows();
    }
    self->RefreshExtensionAvailability();
    return 0;
}

// --- Accelerators and popup ----------------------------------------------------------------------

void SplinePath::ask_accelerator(int* count, char*** names, int** types) {
    // Names and types are parallel arrays. The arrays come from SM_alloc and the names are copies,
    // so what the caller receives does not point into this function's local data.
    const char* keys[] = {kDeleteAccelerator, kUnusedAccelerator};
    *count = 2;
    *names = static_cast<char**>(SM_alloc(2 * sizeof(char*)));
    *types = static_cast<int*>(SM_alloc(2 * sizeof(int)));
    for (int i = 0; i < 2; ++i) {
        (*names)[i] = SM_string_copy(keys[i]);
        (*types)[i] = kAcceleratorType;
    }
}

// "D", in either case, deletes the point inserted last, which need not be the last one in the
// list.
void SplinePath::on_accelerator(const char* name, int type) {
    if (!name || STR_compare_i(name, kDeleteAccelerator) != 0 || type != kAcceleratorType)
        return;
    // The focus goes to the new-point row first, so that the row about to be deleted does not hold
    // it.
    m_pointListHelper->FocusNewPointRow();
    if (m_insertOrder && !m_insertOrder->empty()) {
        // The front entry is a builder index and has to be turned into a list row. With {1, 2, 0},
        // point 1 goes, although point 2 stands after it in the path. The bound keeps the
        // new-point row from being deleted.
        const int row = m_pointListHelper->RowOfPoint(m_insertOrder->front());
        if (row < m_pointList->GetSize() - 1)
            m_pointList->DeleteItem(row);
    }
    RefreshSplineState();
}

// Has to agree with ask_popup_items: the same row and detachability tests decide there whether the
// separator and "Detach" are added, which are the two extra items counted here.
int SplinePath::ask_num_popup_items() {
    if (!m_pointListHelper)
        return 0;
    const int id = UIFW_ask_uifw()->ask_popup_item();
    int count = m_pointListHelper->AskNumPopupItems(id);
    StockOffsetPointComp* component = m_pointListHelper->GetPointComponent(id);
    const int row = component ? m_pointList->GetItemPosition(component) : -1;
    if (row >= 0 && row < m_pointList->GetSize() - 1 &&
        GetSplineBuilder()->IsPointDetachable(m_pointListHelper->CountPointRows(row)))
        count += 2;
    return count;
}

// The helper's items come first and "Detach" follows them. The array must have room for the number
// that ask_num_popup_items gives, since nothing here checks its size.
int SplinePath::ask_popup_items(DYN_POP_item_s* items) {
    if (!m_pointListHelper || !items)
        return 0;
    const int id = UIFW_ask_uifw()->ask_popup_item();
    int count = m_pointListHelper->AskPopupItems(id, items);
    StockOffsetPointComp* component = m_pointListHelper->GetPointComponent(id);
    const int row = component ? m_pointList->GetItemPosition(component) : -1;
    if (row < 0 || row >= m_pointList->GetSize() - 1)
        return count;
    const int index = m_pointListHelper->CountPointRows(row);
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    if (!builder->IsPointDetachable(index))
        return count;
    // The index is stored as it stands now, and the builder and dialog by tag, so that OnDetach
    // can look both up again.
    s_detachRecord = {index, builder->Tag(), Tag()};
    items[count] = DYN_POP_item_s{};
    items[count++].kind = DYN_POP_SEPARATOR;
    DYN_POP_item_s& detach = items[count++];
    detach = DYN_POP_item_s{};
    detach.kind = DYN_POP_PUSH_ITEM;
    detach.label = nat110("Detach");
    detach.callback = &OnDetach;
    detach.clientData = &s_detachRecord;
    return count;
}

// Does nothing when the builder's tag no longer leads to a spline path builder. The dialog is
// looked up just to report a failure, so the detaching itself does not depend on it.
void SplinePath::OnDetach(int, void* data) {
    const auto* record = static_cast<const DetachRecord*>(data);
    auto* builder =
        record ? dynamic_cast<Routing::SplinePathBuilder*>(OM::ObjectOfTag(record->builder)) : nullptr;
    if (!builder)
        return;
    if (const int status = SplineJournal()->DetachSplinePoint(builder, record->index)) {
        if (auto* dialog = dynamic_cast<SplinePath*>(OM::ObjectOfTag(record->dialog)))
            dialog->ReportStatus(status);
    }
}

// --- End directions and extensions -------------------------------------------------------------

bool SplinePath::PortAlignment(tag_t port, Math::Vector3* direction, Math::Point3* origin) {
    // For anything but a port the answer is false and both results keep the values the caller gave
    // them.
    if (port == NULL_TAG || !ROUTE_is_port(port))
        return false;
    Routing::GetAlignVectorInContext(port, direction);
    Routing::GetPositionInContext(port, origin);
    const tag_t segment = GetSplineBuilder()->GetRouteSegment();
    // The port's own alignment may run against the segment; it is then turned round so that the
    // direction shown agrees with the path.
    if (segment != NULL_TAG && ROUTE_reverse_add_dir(segment, origin, direction))
        *direction = -*direction;
    return true;
}

void SplinePath::LoadPointEndDirection(int index, StockOffsetPointComp* component) {
    if (Routing::SplinePathBuilder* builder = GetSplineBuilder())
        LoadPointEndDirection(index, component, builder->DefiningPointTags());
}

// Shows the end direction the builder holds for a point, or failing that the alignment of the port
// that defines it. The row is left as it is when the builder gives no answer or when neither
// source has a direction.
void SplinePath::LoadPointEndDirection(int index, StockOffsetPointComp* component,
                                       const std::vector<tag_t>& points) {
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    if (!builder || !component)
        return;
    Math::Vector3 direction;
    tag_t forward = NULL_TAG, back = NULL_TAG;
    if (!builder->AskEndDirection(index, &direction, &forward, &back))
        return;
    const double tol = ROUTE_ask_length_tolerance();
    Math::Point3 origin = PositionOf(component->AskPointTag());
    // The builder has no usable direction, so the port is asked. It supplies the origin as well,
    // while the forward and back expressions remain the builder's.
    if (!HasDirection(direction, tol)) {
        if (index < static_cast<int>(points.size()))
            PortAlignment(ROUTE_get_defining_object(points[static_cast<std::size_t>(index)]), &direction,
                          &origin);
    }
    if (!HasDirection(direction, tol))
        return;
    ShowEndDirection(component, origin, direction, forward, back);
}

void SplinePath::ShowEndDirection(StockOffsetPointComp* component, const Math::Point3& origin,
                                  const Math::Vector3& direction, tag_t forward, tag_t back) {
    // The handles follow the path's own length expressions: Cancel gives them their formulas back.
    KeepFormula(forward);
    KeepFormula(back);
    // The vector is set before the tag is asked for, because the handles are built on the
    // direction object that stands for this vector. That object is needed until
    // CreateExtensionHandles has run.
    component->m_extVectorTool->set_vector(origin, direction);
    const tag_t shown = component->m_extVectorTool->ask_direction_tag();
    component->CreateExtensionHandles(shown, forward, back);
    // The row keeps the vector, not the object made to hand it over.
    if (shown != NULL_TAG && OM::ObjectOfTag(shown))
        OM_delete_object(shown);
}

// Takes a change of direction or length from the row to the builder. When a length or an extension
// is involved, the builder sets the extension and may turn the direction. With a direction alone,
// it is reversed if it runs against the segment.
bool SplinePath::OnPointExtensionChanged(StockOffsetPointComp* component) {
    // Telling the direction block of a turn reports the block again: that report is this change.
    if (m_inExtensionChange)
        return true;
    // The destructor clears the flag on each way out, early returns and exceptions included. A
    // flag left set would make later extension changes be ignored.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard{m_inExtensionChange};
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    const int row = m_pointList->GetItemPosition(component);
    // A component that is not in the list gives -1, and the new-point row gives an index equal to
    // PointCount; both are turned away by the next test.
    const int index = row >= 0 ? m_pointListHelper->CountPointRows(row) : -1;
    if (index < 0 || index >= PointCount())
        return true;
    const std::vector<tag_t> points = builder->DefiningPointTags();
    // The list and the builder are counted separately, so the index is checked against the
    // builder's points too before it is used on them.
    if (index >= static_cast<int>(points.size()))
        return true;
    const tag_t point = points[static_cast<std::size_t>(index)];
    const double tol = ROUTE_ask_length_tolerance();
    const double backValue = component->AskBackExtension();
    const double forwardValue = component->AskForwardExtension();
    Math::Vector3 before;
    const bool hasDirection = ComponentDirection(component, &before);
    const tag_t direction = hasDirection ? MadeDirection(component->m_extVectorTool) : NULL_TAG;
    // An existing extension object is enough to come here even with both lengths at zero. Setting
    // the lengths back to zero would otherwise not reach the builder, and the old legs would stay.
    if ((direction != NULL_TAG && DIRR_is_on_curve(direction)) || std::abs(backValue) > tol ||
        std::abs(forwardValue) > tol || Routing::ROUTE_GetExtensionObjForPoint(point) != NULL_TAG) {
        // The builder follows a length through its expression: a length typed into a field that
        // follows none yet gets one, or the builder would lay no leg for it.
        const tag_t forward = ExtensionExpression(component->m_forwardExtensionValue, forwardValue, tol);
        const tag_t back = ExtensionExpression(component->m_backExtensionValue, backValue, tol);
        if (const int status =
                SplineJournal()->SetSplinePointExtension(builder, index, direction, forward, back)) {
            // The builder refused the change, so the row is given the builder's direction and
            // expressions again.
            ReportStatus(status);
            LoadPointEndDirection(index, component);
            return false;
        }
        Math::Vector3 after;
        tag_t unusedForward = NULL_TAG, unusedBack = NULL_TAG;
        // The row is corrected when the builder's direction is a real one and differs from the old
        // one by more than the tolerance. An unchanged direction is not written back, which avoids
        // a needless report from the block.
        if (hasDirection && builder->AskEndDirection(index, &after, &unusedForward, &unusedBack) &&
            HasDirection(after, tol) && Math::Norm(after - before) > tol) {
            Math::Point3 origin;
            // Asked again for the origin, which set_vector needs along with the new direction. The
            // old vector has served its purpose in the comparison and may be overwritten.
            component->m_extVectorTool->ask_vector(&before, &origin);
            component->m_extVectorTool->set_vector(origin, after);
            component->changed(component->m_extVectorTool, kDirectionTurned);
        }
    } else if (direction != NULL_TAG) {
        const tag_t segment = builder->GetRouteSegment();
        const Math::Point3 at = PositionOf(point);
        // A direction tag exists here just when ComponentDirection succeeded, so the vector tested
        // is the one the row shows.
        if (segment != NULL_TAG && ROUTE_reverse_add_dir(segment, &at, &before)) {
            if (!ReportStatus(JAM::GetInterface<JAM::DirectionCollectionInterface>("DirectionCollection")
                                  ->ReverseDirection(direction)))
                return false;
            component->changed(component->m_extVectorTool, kDirectionReversed);
        }
    }
    // While a drag is under way the refresh is left out, so the rows are not rewritten under the
    // user's hand.
    if (!GestureUnderWay()) {
        RefreshPointRows();
        RefreshExtensionAvailability();
    }
    return true;
}

// An expression already attached is returned whatever its value, even zero. Without one, the value
// decides: with a tolerance of 0.01, a length of 25 gets the field's expression and 0.005 gets
// none. A field without an observer gives a null tag.
tag_t SplinePath::ExtensionExpression(UICOMP_linear_dim* field, double value, double tolerance) {
    UIFW_dl_expression* observer = field->ask_expression_observer();
    if (!observer)
        return NULL_TAG;
    if (const tag_t attached = observer->AskExpression())
        return attached;
    return std::abs(value) > tolerance ? FieldExpression(field) : NULL_TAG;
}

// Rows with a specified point are passed over, as they have no offset vector to redraw. The
// new-point row is included, because an offset may be in the making there.
void SplinePath::RefreshOffsetVectors() {
    for (int row = 0; row < m_pointList->GetSize(); ++row) {
        StockOffsetPointComp* component = PointRow(row);
        if (!component || component->GetPointMethod() == StockOffsetSpecifyPoints)
            continue;
        if (UIFW_git* git = component->m_vectorTool->ask_git())
            git->refresh(3);
    }
}

// Makes the rows agree with the builder's points: labels, coordinates and, where needed, the point
// itself. With fewer than two points the texts stay as they are and just the offset vectors are
// redrawn.
void SplinePath::RefreshPointRows() {
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    if (!builder || PointCount() < 2) {
        RefreshOffsetVectors();
        return;
    }
    const std::vector<tag_t> points = builder->DefiningPointTags();
    const double tol = ROUTE_ask_length_tolerance();
    std::size_t next = 0;
    for (int row = 0; row < m_pointList->GetSize() - 1 && next < points.size(); ++row) {
        StockOffsetPointComp* component = PointRow(row);
        if (!component)
            continue;
        // next moves on for rows that hold a component and not for the others. During a deletion
        // the dead row therefore uses up no builder point, and the rows after it still meet their
        // own.
        const tag_t held = points[next++];
        const tag_t point = ReportedPoint(held);
        const Math::Point3 at = PositionOf(point);
        // next has already been advanced, so it is the number counted from one: the first row
        // reads "Point 1".
        WriteRowTexts(m_pointList, row, PointLabel(static_cast<int>(next)).c_str(), at);
        Math::Point3 shown;
        component->AskPointPosition(&shown);
        // A row that already shows the right position is left alone, so its point is not loaded
        // again for nothing.
        if (Math::Distance(shown, at) <= tol)
            continue;
        // A row whose point the builder did not take (a refused move) gets the builder's point
        // back; the point it was given may be the user's, which is not the dialog's to move.
        if (component->GetPointMethod() == StockOffsetSpecifyPoints && held != NULL_TAG &&
            component->AskPointTag() != held)
            component->LoadPoint(StockOffsetSpecifyPoints, held, NULL_TAG, "");
        else if (component->GetPointMethod() == StockOffsetSpecifyPoints)
            component->MovePoint(at);
    }
    RefreshOffsetVectors();
}

// The first point can be extended forward, the last one backward, and those between both ways if
// they have a direction. With three points that have directions, this enables forward on the
// first, both on the second and back on the third.
void SplinePath::RefreshExtensionAvailability() {
    const double tol = ROUTE_ask_length_tolerance();
    std::vector<StockOffsetPointComp*> rows;
    for (int row = 0; row < m_pointList->GetSize() - 1; ++row) {
        if (StockOffsetPointComp* component = PointRow(row))
            rows.push_back(component);
    }
    const auto hasDirection = [&](StockOffsetPointComp* component) {
        Math::Vector3 direction;
        return ComponentDirection(component, &direction) && HasDirection(direction, tol);
    };
    const auto setField = [](UICOMP_linear_dim* field, bool sensitive, bool shown) {
        field->set_sensitivity(sensitive);
        field->set_handle_visibility(shown, shown);
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        StockOffsetPointComp* component = rows[i];
        const bool direction = hasDirection(component);
        // The first row's forward field can be typed into even without a direction, but its handle
        // shows just when there is one to draw it along. A middle row without a direction keeps
        // the state it had.
        if (i == 0) {
            setField(component->m_backExtensionValue, false, false);
            setField(component->m_forwardExtensionValue, true, direction);
        } else if (direction) {
            setField(component->m_backExtensionValue, true, true);
            setField(component->m_forwardExtensionValue, true, true);
        }
    }
    // Runs after the loop because the loop treats the last row as a middle one; this corrects it.
    // A single row is left as the first one, with its forward field usable.
    if (rows.size() >= 2) {
        StockOffsetPointComp* last = rows.back();
        const bool direction = hasDirection(last);
        setField(last->m_backExtensionValue, direction, direction);
        setField(last->m_forwardExtensionValue, false, false);
    }
}

// --- Pick rules --------------------------------------------------------------------------------

void SplinePath::implement_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    // A candidate that is already refused stays refused; the rules below can take acceptance away
    // but do not give it back.
    if (!accept || !*accept)
        return;
    UIFW_git* git = requester ? requester->ask_git() : nullptr;
    // During a drag or a passing pick no candidate is taken, so moving across objects does not
    // choose them.
    if (git && IsTransientPick(git->ask_selection())) {
        *accept = false;
        return;
    }
    *accept = FilterPathCreationObject(requester, candidate);
    if (!*accept)
        return;
    // The object behind an occurrence is what the tests below compare, since they match it against
    // tags held by the segment and the builder.
    const tag_t object = OCC_is_occurrence(candidate) ? OCC_ask_prototype_of_occ(candidate) : candidate;
    int type = 0;
    RM_ask_entity_type(object, &type);
    // A line that belongs to a spline extension is made from the path's own lengths, so it is not
    // offered as a pick.
    if (type == EntityType::Line && IsSplineExtensionLine(object)) {
        *accept = false;
        return;
    }
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    if (type == EntityType::ControlPoint) {
        // The two end objects of the segment being built are refused, so the path cannot be tied
        // to its own ends. Without a segment, or when the query fails, the control point stays
        // accepted.
        if (const tag_t segment = builder->GetRouteSegment()) {
            tag_t ends[2] = {NULL_TAG, NULL_TAG};
            if (ES_ROUTE_ask_segment_end_objs(segment, ends) == 0 &&
                (ends[0] == object || ends[1] == object)) {
                *accept = false;
                return;
            }
        }
    }
    if (type != EntityType::Point)
        return;
    // A point that already defines the path cannot be picked again, which prevents two defining
    // points on the same object.
    const std::vector<tag_t> points = builder->DefiningPointTags();
    if (std::find(points.begin(), points.end(), object) != points.end()) {
        *accept = false;
        return;
    }
    // The constraint rule below concerns base points for an offset. A specified point, or no point
    // row in focus, leaves the candidate accepted.
    auto* focused = dynamic_cast<StockOffsetPointComp*>(m_pointList->GetItemInFocus());
    if (!focused || focused->GetPointMethod() == StockOffsetSpecifyPoints)
        return;
    HostTagArray constraints;
    if (ROUTE_qtr3_get_all_constraints(object, &constraints.count, &constraints.items) != 0)
        return;
    // One constraint of the barred type is enough to refuse the point. A constraint whose type
    // cannot be read is passed over.
    for (int i = 0; i < constraints.count; ++i) {
        int constraintType = 0;
        if (ZKPOS_constraint_ask_type(constraints.items[i], &constraintType) == 0 &&
            constraintType == kPositioningConstraintType) {
            *accept = false;
            return;
        }
    }
}

void SplinePath::implement_snap_filter(UIFW_git_client* requester, tag_t candidate, bool* accept) {
    if (!accept || !*accept)
        return;
    // Snapping is for point and selection blocks. A null requester fails both casts and is refused
    // as well; what passes still goes through the ordinary filter.
    if (!dynamic_cast<UICOMP_point*>(requester) && !dynamic_cast<UICOMP_selection*>(requester)) {
        *accept = false;
        return;
    }
    filter(requester, candidate, accept);
}

// --- The edited path ---------------------------------------------------------------------------

void SplinePath::LoadEditedSpline() {
    // Fills the dialog from the path being edited, in this order: spline method and switches, one
    // row for each defining point with its end direction, then length or slack, and last the stock
    // and what of it may be changed.
    Routing::SplinePathBuilder* builder = GetSplineBuilder();
    JAM::SplinePathBuilderInterface* spline = SplineJournal();
    const double tol = ROUTE_ask_length_tolerance();
    int method = Routing::SplinePathBuilder::ByPoints;
    // If the spline's type cannot be read, the method block keeps the value it had.
    if (ROUTE_qtr3_get_spline_type(builder->GetQTRSpline(), &method) == 0)
        m_splineMethod->set_value(method);
    const std::vector<tag_t> points = builder->DefiningPointTags();
    SetSplineLength(builder->SplineLength());
    const tag_t segment = builder->GetRouteSegment();
    // The edited path keeps its own switches.
    m_splineLockToSelected->set_value(builder->LockToSelected());
    m_splineAddPointsOnSubdivide->set_value(builder->AddPointsOnSubdivide());
    m_splineCreateTangency->set_value(builder->CreateTangency());

    for (std::size_t i = 0; i < points.size(); ++i) {
        const int index = static_cast<int>(i);
        // These defaults describe a plain specified point, and they stand if the builder reports
        // no definition for the index.
        int pointMethod = StockOffsetSpecifyPoints;
        tag_t base = NULL_TAG, offsetDirection = NULL_TAG;
        UString expression;
        spline->AskSplinePointDefinition(builder, index, &pointMethod, &base, &offsetDirection, &expression);
        // An offset row needs both an offset method and a base point. With either missing the row
        // is loaded as a specified point from the builder's own tag.
        const bool offset = pointMethod != StockOffsetSpecifyPoints && base != NULL_TAG;
        StockOffsetPointComp* component =
            StockOffsetPointCompFactory::Create(offset ? pointMethod : StockOffsetSpecifyPoints,
                                                offset ? expression.c_str() : "", m_pointList->Tag());
        // As in OnPointAdded, the component belongs to this function until the list has it, and is
        // destroyed here if loading or appending throws first.
        try {
            if (offset)
                component->LoadPoint(pointMethod, base, offsetDirection, expression.c_str());
            else
                component->LoadPoint(StockOffsetSpecifyPoints, points[i], NULL_TAG, "");
            component->SetUseExtensions(true);
            m_pointList->AppendItem(component);
        } catch (...) {
            if (m_pointList->GetItemPosition(component) < 0) {
                component->cascade_destroy();
                OM::DeleteObject(component);
            }
            throw;
        }
        WriteRowTexts(m_pointList, m_pointList->GetSize() - 1, PointLabel(index + 1).c_str(),
                      PositionOf(points[i]));

        tag_t direction = NULL_TAG, forward = NULL_TAG, back = NULL_TAG;
        spline->AskSplinePointExtension(builder, index, &direction, &forward, &back);
        Math::Vector3 vector;
        Math::Point3 origin = PositionOf(points[i]);
        // Without a direction from the builder the vector stays at its default, which HasDirection
        // below takes as none, and the point's port is tried.
        if (direction != NULL_TAG)
            DIRR_ask_direction(direction, &vector);
        if (!HasDirection(vector, tol)) {
            HostTagArray ports;
            // The alignment is taken when exactly one port is constrained to the point. With none
            // there is nothing to take, and with several there is no telling which one leads, so
            // the row gets no handles.
            if (ROUTE_qtr3_get_object_constrainted_ports(points[i], &ports.count, &ports.items) == 0 &&
                ports.count == 1) {
                Routing::GetAlignVectorInContext(ports.items[0], &vector);
                if (segment != NULL_TAG && ROUTE_reverse_add_dir(segment, &origin, &vector))
                    vector = -vector;
            }
        }
        if (HasDirection(vector, tol))
            ShowEndDirection(component, origin, vector, forward, back);
    }

    tag_t lengthExpression = NULL_TAG, lengthDirection = NULL_TAG;
    bool lengthSet = false;
    spline->AskSplineLengthConstraint(builder, &lengthExpression, &lengthSet, &lengthDirection);
    int shape = ShapeNone;
    // A set length comes first and the slack is asked for just when there is none. No length and
    // no slack leaves ShapeNone; slack alone gives ShapeSlack; a set length gives
    // ShapeLockLengthSlack or ShapeLockLength, according to the spline's own shape type.
    if (!lengthSet) {
        bool slackSet = false;
        int mode = 2;
        tag_t slackExpression = NULL_TAG, slackDirection = NULL_TAG;
        spline->AskSplineSlack(builder, &slackSet, &mode, &slackExpression, &slackDirection);
        if (slackSet) {
            shape = ShapeSlack;
            m_splineShapeSlackMethod->set_value(mode);
            AttachExpression(m_splineShapeSlackValue, slackExpression);
            // The slack's direction takes the place of the length's, so the step that fills the
            // down direction below serves both shapes.
            lengthDirection = slackDirection;
        }
    } else if (Routing::ROUTE_GetSplineShapeType(builder->GetQTRSpline()) == ShapeLockLengthSlack) {
        shape = ShapeLockLengthSlack;
        AttachExpression(m_splineShapeLockLengthValue, lengthExpression);
        SetLengthLabel(m_splineShapeLockMinLength, kMinimumLengthFormat, m_splineLength);
    } else {
        shape = ShapeLockLength;
        AttachExpression(m_splineShapeLockLengthNoSlackValue, lengthExpression);
    }
    // Only the two shapes with slack use a down direction. If it cannot be read, the block keeps
    // the direction it had.
    if (shape == ShapeSlack || shape == ShapeLockLengthSlack) {
        Math::Vector3 vector;
        Math::Point3 origin;
        if (lengthDirection != NULL_TAG && DIRR_ask_direction(lengthDirection, &vector) == 0) {
            DIRR_ask_origin(lengthDirection, &origin);
            m_splineDownDirection->set_vector(origin, vector);
        }
    }
    m_splineShapeType->set_value(shape);
    ShowShapeGroups(shape);
    // Counts through the shape values, so it relies on the shapes from ShapeLockLength to
    // ShapeSlack following each other without a gap.
    for (int option = ShapeLockLength; option <= ShapeSlack; ++option)
        m_splineShapeType->set_option_sensitivity(option, true);

    Routing::PathStockBuilder* stockBuilder = StockBuilder();
    PathStockPreference* block = m_pathStockPreference;
    tag_t stock = NULL_TAG;
    spline->AskSplineStock(builder, &stock);
    if (stock == NULL_TAG) {
        SetEditStock(NULL_TAG);
        PathStockBuilderJournal()->SetAssignMethod(stockBuilder, Routing::PathStockBuilder::NoStock);
    } else {
        // A stock the stock builder could not take is not the block's to change: an Apply with
        // the block's own choice would lay that choice over it.
        const bool loaded = ReportStatus(PathStockBuilderJournal()->LoadStockFromObject(stockBuilder, stock));
        // A space reservation switches the block to its own item mode. For other stock the three
        // section shapes are locked, and LeaveEditMode unlocks them.
        if (ROUTE_stock_ask_isSpaceReservation(stock)) {
            block->SetSpecifyItemMode(kSpaceReservationItemMode);
        } else {
            for (int locked : {PathStockPreference::Circular, PathStockPreference::Rectangular,
                               PathStockPreference::FlatOval})
                block->SetAssignStockMethodSensitivity(locked, false);
        }
        // Recorded even when the stock could not be loaded, so the dialog still knows which stock
        // the edited path carries.
        SetEditStock(stock);
        HostTagArray stocks;
        const bool several = segment != NULL_TAG &&
                             ES_ROUTE_ask_segment_stock(segment, &stocks.count, &stocks.items) == 0 &&
                             stocks.count > 1;
        const tag_t data = Routing::GetStockData(stock);
        // One of four conditions is enough to lock the whole block: the stock did not load, the
        // segment carries more than one, its data is a bundle, or it is flexed. The block shows a
        // single stock and could not express a change to these.
        if (!loaded || several || (data != NULL_TAG && ES_ROUTE_ask_stock_data_is_bundle(data)) ||
            ROUTE_is_object_flexed(stock, kStockFlexedCheck))
            block->set_sensitivity(false);
    }
    // Comes last because it reads the directions that the loop above put into the rows.
    RefreshExtensionAvailability();
}

} // namespace Velt::RoutingUI
