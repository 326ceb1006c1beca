/*
 * Infers snap points from the cursor and gives the cursor's position in view, model and WCS plane
 * coordinates. An inference is created on one or two objects, given a view position and perhaps a
 * snap type, and then rectified; its result can be read only after that succeeded. Candidates are
 * compared by their distance in the view, as the user sees them. Grid and WCS settings come from
 * one shared SnapState, while the cursor and rubber band settings sit on the QVUI_selection_s.
 */
#include "base/ScriptedFailures.hpp"
#include "geom/GeomState.hpp"
#include "geom/Geometry.hpp"
#include "geom/Intersect.hpp"
#include "geom/View.hpp"
#include "selection/SnapState.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>

struct INFER_PT_data_s {
    tag_t objects[2] = {NULL_TAG, NULL_TAG};
    // Counts only while requestedType is INFER_PT_NONE; a requested type is tried without asking
    // the mask.
    unsigned methodMask = 0;
    int options = 0;
    int requestedType = INFER_PT_NONE;
    // Null means the work view, looked up at each use and not fixed when the data is made.
    tag_t view = NULL_TAG;
    Velt::Math::Point3 cursor;
    bool rectified = false;
    int foundType = INFER_PT_NONE;
    // Holds a result only while rectified is true.
    Velt::Math::Point3 model;
};

namespace Velt::host {
SnapState& snap() {
    static SnapState state;
    return state;
}
} // namespace Velt::host

// The interaction owns its snap data. Code that frees the data earlier must also clear the
// pointer, or it would be freed again here.
QVUI_selection_s::~QVUI_selection_s() { INFER_PT_free_data(snapData); }

namespace {

using namespace Velt;
using namespace Velt::Math;
using Velt::Geom::Find;

// The cursor line of an inference, and distances from it as the user sees them.
struct CursorLine {
    // A reference: the view has to outlive the line, which is why lines are built for a single
    // call.
    const Geom::View& view;
    Point3 cursor; // view coordinates
    Point3 Origin() const { return view.ToModel(cursor); }
    Vector3 Direction() const { return view.Eye(); }
    // Depth is left out: a point 3 across and 4 up from the cursor is at distance 5, however far
    // behind it lies.
    double ScreenDistance(const Point3& model) const {
        const Point3 v = view.ToView(model);
        return std::hypot(v.x - cursor.x, v.y - cursor.y);
    }
    // The result points into the given vector and is null when that is empty. On equal distances
    // the earlier candidate stays.
    const Point3* Nearest(const std::vector<Point3>& candidates) const {
        const Point3* best = nullptr;
        for (const Point3& p : candidates) {
            if (!best || ScreenDistance(p) < ScreenDistance(*best))
                best = &p;
        }
        return best;
    }
};

// The parameter of the curve point nearest to the cursor line.
double nearestToLine(const Geom::Curve& curve, const CursorLine& line) {
    const Point3 o = line.Origin();
    const Vector3 e = line.Direction();
    auto distance = [&](double t) {
        const Vector3 w = curve.PointAt(t) - o;
        // Removing the part of w along the line leaves the perpendicular distance. This relies on
        // the eye direction having length 1.
        return Norm(w - e * Dot(w, e));
    };
    const double t0 = curve.Start(), t1 = curve.End();
    // A curve can come near the line in several places, so the whole range is sampled first;
    // refinement alone could settle on the wrong one. On a full circle the step is half a degree.
    constexpr int samples = 720;
    double best = t0;
    for (int i = 0; i <= samples; ++i) {
        const double t = t0 + (t1 - t0) * i / samples;
        if (distance(t) < distance(best))
            best = t;
    }
    // Golden-section refinement around the best sample.
    double lo = std::max(t0, best - (t1 - t0) / samples), hi = std::min(t1, best + (t1 - t0) / samples);
    // Each round keeps about 0.618 of the interval, so 80 rounds shrink it to the limits of double
    // precision. The interval was cut to the curve's range beforehand, so the result cannot leave
    // it.
    for (int i = 0; i < 80; ++i) {
        const double m1 = lo + (hi - lo) * 0.381966, m2 = lo + (hi - lo) * 0.618034;
        if (distance(m1) <= distance(m2))
            hi = m2;
        else
            lo = m1;
    }
    return (lo + hi) / 2.0;
}

std::vector<Point3> quadrants(const Geom::Arc& arc) {
    std::vector<Point3> out;
    // Tries the quarter turns from -4 Pi to 4 Pi, because an arc's range need not start at 0. An
    // arc from 0 to Pi yields 0, Pi/2 and Pi; the small tolerance keeps quadrants that fall on the
    // ends.
    for (int k = -8; k <= 8; ++k) {
        const double a = k * Pi / 2.0;
        if (a >= arc.Start() - 1e-12 && a <= arc.End() + 1e-12)
            out.push_back(arc.PointAt(a));
    }
    return out;
}

std::vector<Point3> crossings(tag_t first, tag_t second) {
    const auto* a = Find<Geom::Curve>(first);
    const auto* b = Find<Geom::Curve>(second);
    std::vector<Point3> out;
    if (!a || !b)
        return out;
    const auto* lineA = dynamic_cast<const Geom::Line*>(a);
    const auto* lineB = dynamic_cast<const Geom::Line*>(b);
    // Swaps the objects so that the line comes first. This recurses once at most, as the first
    // object is then a line.
    if (!lineA && lineB)
        return crossings(second, first);
    if (!lineA)
        return out; // two arcs: not inferred
    const Point3 s = lineA->StartPoint(), e = lineA->EndPoint();
    Point3 points[2];
    int count = 0;
    ROUTE_curve_line_intersect(second, &s, &e, &count, points);
    for (int i = 0; i < count; ++i) {
        // Keeps a hit only if the first line itself passes within tolerance of it, which drops
        // those found elsewhere on its extension.
        if (Distance(lineA->PointAt(lineA->ClosestParameter(points[i])), points[i]) <=
            ROUTE_INTERSECT_TOLERANCE)
            out.push_back(points[i]);
    }
    return out;
}

// The position of one snap type on the inference's objects, if it has one.
std::optional<Point3> snapPosition(int type, const INFER_PT_data_s& data, const CursorLine& line) {
    // The first object serves all snap types; the second matters only for intersections. An object
    // of the wrong kind gives no position, not an error.
    const tag_t object = data.objects[0];
    const auto* curve = Find<Geom::Curve>(object);
    const auto* arc = dynamic_cast<const Geom::Arc*>(curve);
    auto nearest = [&](const std::vector<Point3>& candidates) -> std::optional<Point3> {
        const Point3* p = line.Nearest(candidates);
        // The point is copied at once, since Nearest points into a candidate list that is gone
        // when the call ends.
        return p ? std::optional<Point3>(*p) : std::nullopt;
    };
    switch (type) {
    case INFER_PT_EXISTING_POINT: {
        const auto* located = Find<Geom::Entity>(object);
        Point3 position;
        if (located && located->AskLocation(&position))
            return position;
        return std::nullopt;
    }
    case INFER_PT_END_POINT:
        return curve ? nearest({curve->PointAt(curve->Start()), curve->PointAt(curve->End())}) : std::nullopt;
    case INFER_PT_MID_POINT:
        // The middle is taken by parameter: an arc from 0 to Pi gives its point at Pi/2.
        return curve ? std::optional<Point3>(curve->PointAt((curve->Start() + curve->End()) / 2.0))
                     : std::nullopt;
    case INFER_PT_CONTROL_POINT:
        return curve ? nearest({curve->PointAt(curve->Start()),
                                curve->PointAt((curve->Start() + curve->End()) / 2.0),
                                curve->PointAt(curve->End())})
                     : std::nullopt;
    case INFER_PT_INTERSECTION:
        return nearest(crossings(data.objects[0], data.objects[1]));
    case INFER_PT_ARC_CENTER:
        return arc ? std::optional<Point3>(arc->Centre()) : std::nullopt;
    case INFER_PT_QUADRANT:
        return arc ? nearest(quadrants(*arc)) : std::nullopt;
    case INFER_PT_POINT_ON_CURVE:
        return curve ? std::optional<Point3>(curve->PointAt(nearestToLine(*curve, line))) : std::nullopt;
    case INFER_PT_POINT_ON_FACE: {
        const auto* face = Find<Geom::Face>(object);
        Point3 hit;
        if (face && face->Intersect(line.Origin(), line.Direction(), &hit))
            return hit;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Without a requested type: a characteristic point within the aperture, else a point on the
// curve or face.
int inferType(const INFER_PT_data_s& data, const CursorLine& line, Point3* found) {
    struct Choice {
        int type;
        unsigned bit;
    };
    // The order settles ties, because a later type must be strictly nearer to win. The end of a
    // line is both an end point and a control point at the same distance, and is reported as an
    // end point.
    const Choice nearby[] = {
        {INFER_PT_EXISTING_POINT, GIT_SNAP_EXISTING_POINT},
        {INFER_PT_INTERSECTION, GIT_SNAP_INTERSECTION},
        {INFER_PT_END_POINT, GIT_SNAP_END_POINT},
        {INFER_PT_MID_POINT, GIT_SNAP_MID_POINT},
        {INFER_PT_CONTROL_POINT, GIT_SNAP_CONTROL_POINT},
        {INFER_PT_ARC_CENTER, GIT_SNAP_ARC_CENTER},
        {INFER_PT_QUADRANT, GIT_SNAP_QUADRANT},
    };
    int bestType = INFER_PT_NONE;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const Choice& c : nearby) {
        if (!(data.methodMask & c.bit))
            continue;
        const std::optional<Point3> p = snapPosition(c.type, data, line);
        const double d = p ? line.ScreenDistance(*p) : bestDistance;
        // An existing point is accepted beyond the aperture, the others only within it. It still
        // competes by distance: an end point inside the aperture and closer to the cursor replaces
        // it.
        if (p && (c.type == INFER_PT_EXISTING_POINT || d <= INFER_PT_APERTURE) && d < bestDistance) {
            bestType = c.type;
            bestDistance = d;
            *found = *p;
        }
    }
    if (bestType != INFER_PT_NONE)
        return bestType;
    // Reached only when no characteristic point was found. The aperture is not tested here, and
    // the curve goes before the face.
    for (const Choice& c : {Choice{INFER_PT_POINT_ON_CURVE, GIT_SNAP_POINT_ON_CURVE},
                            Choice{INFER_PT_POINT_ON_FACE, GIT_SNAP_POINT_ON_FACE}}) {
        if (!(data.methodMask & c.bit))
            continue;
        if (const std::optional<Point3> p = snapPosition(c.type, data, line)) {
            *found = *p;
            return c.type;
        }
    }
    return INFER_PT_NONE;
}

tag_t viewOf(const QVUI_selection_s* selection) {
    return selection->view != NULL_TAG ? selection->view : Geom::WorkView();
}

// Rounds to the nearest multiple, halves away from zero: with spacing 10, 14 gives 10, 15 gives 20
// and -15 gives -20. A spacing of zero or less switches rounding off, which also avoids the
// division.
double toGrid(double value) {
    const double spacing = host::snap().gridSpacing;
    return spacing > 0.0 ? std::round(value / spacing) * spacing : value;
}

} // namespace

namespace Velt::host {

Point3 CursorInView(const QVUI_selection_s* selection, tag_t view) {
    const tag_t own = viewOf(selection);
    // The cursor is stored in the coordinates of its own view, so there it is returned untouched.
    // Another view is reached through model coordinates.
    if (view == NULL_TAG || view == own)
        return selection->cursor;
    return Geom::ViewOf(view).ToView(Geom::ViewOf(own).ToModel(selection->cursor));
}

Point3 CursorInModel(const QVUI_selection_s* selection) {
    return Geom::ViewOf(viewOf(selection)).ToModel(selection->cursor);
}

} // namespace Velt::host

extern "C" {

// The data still belongs to the selection, whose destructor frees it; the caller only borrows it.
INFER_PT_data_p_t GIT_ask_snap_data(const QVUI_selection_s* selection) {
    if (Velt::host::ScriptedEmpty("GIT_ask_snap_data"))
        return nullptr;
    return selection ? selection->snapData : nullptr;
}

unsigned GIT_ask_snap_toggles_mask(const QVUI_selection_s* selection) {
    if (Velt::host::ScriptedEmpty("GIT_ask_snap_toggles_mask"))
        return 0;
    return selection->snapToggles;
}

void GIT_set_snap_toggles_mask(QVUI_selection_s* selection, unsigned mask) {
    Velt::host::ScriptedRaise("GIT_set_snap_toggles_mask");
    selection->snapToggles = mask;
}

// Changes only the bits given: removing 2 from 6 leaves 4.
void GIT_add_snap_tb_methods(QVUI_selection_s* selection, unsigned methods, bool add) {
    Velt::host::ScriptedRaise("GIT_add_snap_tb_methods");
    if (add)
        selection->snapTbMethods |= methods;
    else
        selection->snapTbMethods &= ~methods;
}

void GIT_add_snap_types(QVUI_selection_s* selection, int type) {
    Velt::host::ScriptedRaise("GIT_add_snap_types");
    // Keeps the types unique and in the order in which they were first added.
    if (std::find(selection->snapTypes.begin(), selection->snapTypes.end(), type) ==
        selection->snapTypes.end())
        selection->snapTypes.push_back(type);
}

INFER_PT_data_p_t INFER_PT_create_data(tag_t firstObject, tag_t secondObject, unsigned methodMask,
                                       int options) {
    if (Velt::host::ScriptedEmpty("INFER_PT_create_data"))
        return nullptr;
    // Allocated and constructed in two steps, so it must be released through INFER_PT_free_data,
    // which undoes both.
    void* memory = Memory::CppMemory::allocate(sizeof(INFER_PT_data_s));
    auto* data = new (memory) INFER_PT_data_s();
    data->objects[0] = firstObject;
    data->objects[1] = secondObject;
    data->methodMask = methodMask;
    data->options = options;
    return data;
}

void INFER_PT_free_data(INFER_PT_data_p_t data) {
    Velt::host::ScriptedRaise("INFER_PT_free_data");
    if (!data)
        return;
    data->~INFER_PT_data_s();
    Memory::CppMemory::deallocate(data);
}

// Setting INFER_PT_NONE returns to inference by the method mask. An earlier result stays readable
// until the next INFER_PT_rectify_pos.
void INFER_PT_set_snap_type(INFER_PT_data_p_t data, int snapType) { data->requestedType = snapType; }

void INFER_PT_set_vdc_pos(INFER_PT_data_p_t data, tag_t view, const Point3* viewPosition) {
    Velt::host::ScriptedRaise("INFER_PT_set_vdc_pos");
    // Only the input changes here; INFER_PT_rectify_pos has to run again before the result fits
    // the new position.
    data->view = view;
    data->cursor = *viewPosition;
}

bool INFER_PT_rectify_pos(INFER_PT_data_p_t data) {
    if (Velt::host::ScriptedEmpty("INFER_PT_rectify_pos"))
        return false;
    // The old result is withdrawn first, so a failed attempt cannot leave it to be read as the new
    // one.
    data->rectified = false;
    data->foundType = INFER_PT_NONE;
    const CursorLine line{Geom::ViewOf(data->view != NULL_TAG ? data->view : Geom::WorkView()), data->cursor};
    // A requested type is final: if the object has no such point the call fails, and no other type
    // is tried. The aperture does not apply either.
    if (data->requestedType != INFER_PT_NONE) {
        if (const std::optional<Point3> p = snapPosition(data->requestedType, *data, line)) {
            data->model = *p;
            data->foundType = data->requestedType;
        }
    } else {
        data->foundType = inferType(*data, line, &data->model);
    }
    data->rectified = data->foundType != INFER_PT_NONE;
    return data->rectified;
}

bool INFER_PT_ask_rectified_pos(INFER_PT_data_p_t data, Point3* viewPosition, Point3* modelPosition) {
    if (Velt::host::ScriptedEmpty("INFER_PT_ask_rectified_pos"))
        return false;
    if (!data || !data->rectified)
        return false;
    // Either output may be null. The view position is worked out from the model point, so it is
    // that of the snapped point and not of the cursor. When the call returns false, neither is
    // written.
    if (viewPosition)
        *viewPosition =
            Geom::ViewOf(data->view != NULL_TAG ? data->view : Geom::WorkView()).ToView(data->model);
    if (modelPosition)
        *modelPosition = data->model;
    return true;
}

int INFER_PT_ask_snap_type(INFER_PT_data_p_t data) {
    Velt::host::ScriptedRaise("INFER_PT_ask_snap_type");
    // Before a successful rectification this answers what was asked for, afterwards what was
    // found.
    return data->rectified ? data->foundType : data->requestedType;
}

tag_t INFER_PT_ask_snap_object(INFER_PT_data_p_t data, int index) {
    if (Velt::host::ScriptedEmpty("INFER_PT_ask_snap_object"))
        return NULL_TAG;
    return index == 0 || index == 1 ? data->objects[index] : NULL_TAG;
}

bool SKELETON_GRID_is_snap_on(void) {
    if (Velt::host::ScriptedEmpty("SKELETON_GRID_is_snap_on"))
        return false;
    return host::snap().gridSnap;
}

void UIPOS_in_view(const QVUI_selection_s* selection, tag_t view, Point3* viewPosition) {
    Velt::host::ScriptedRaise("UIPOS_in_view");
    *viewPosition = host::CursorInView(selection, view);
}

void UIPOS_in_view_with_snap(const QVUI_selection_s* selection, tag_t view, Point3* viewPosition) {
    *viewPosition = host::CursorInView(selection, view);
    // The grid here lies in view coordinates, and z is left alone; UIPOS_in_wcs_plane_with_snap
    // uses a grid fixed to the WCS.
    if (host::snap().gridSnap) {
        viewPosition->x = toGrid(viewPosition->x);
        viewPosition->y = toGrid(viewPosition->y);
    }
}

void UIPOS_in_wcs_plane_with_snap(const QVUI_selection_s* selection, tag_t view, Point3* model) {
    Velt::host::ScriptedRaise("UIPOS_in_wcs_plane_with_snap");
    const Geom::View& v = Geom::ViewOf(view != NULL_TAG ? view : viewOf(selection));
    const Point3 c = v.ToModel(host::CursorInView(selection, v.Tag()));
    const Vector3 e = v.Eye();
    const auto& s = host::snap();
    // The third row is the WCS z axis, and so the normal of its plane.
    const Vector3 n = s.wcsOrientation.rows[2];
    const double across = Dot(e, n);
    // Follows the line of sight to the plane: from (3, 4, 7), looking along z at the plane z = 0,
    // it reaches (3, 4, 0). When the view lies along the plane, that division would be by almost
    // zero, so the point is dropped straight onto the plane instead.
    Point3 onPlane = std::fabs(across) <= 1e-12 ? c - n * Dot(c - s.wcsOrigin, n)
                                                : c + e * (Dot(s.wcsOrigin - c, n) / across);
    if (s.gridSnap) {
        // The grid is counted from the WCS origin along its axes. With the origin at x = 2,
        // parallel axes and spacing 10, model x = 16 is 14 locally, snaps to 10 and comes back as
        // 12. The transpose serves as the inverse because the axes are orthonormal.
        Vector3 local = s.wcsOrientation * (onPlane - s.wcsOrigin);
        local = {toGrid(local.x), toGrid(local.y), 0.0};
        onPlane = s.wcsOrigin + s.wcsOrientation.Transposed() * local;
    }
    *model = onPlane;
}

void UIPOS_in_current_view(const QVUI_selection_s* selection, Point3* viewPosition) {
    Velt::host::ScriptedRaise("UIPOS_in_current_view");
    *viewPosition = host::CursorInView(selection, Geom::WorkView());
}

tag_t UIPOS_ask_view(const QVUI_selection_s* selection) {
    // No record names no view: refused rather than taken as the work view.
    if (Velt::host::ScriptedEmpty("UIPOS_ask_view") || !selection)
        return NULL_TAG;
    return viewOf(selection);
}
}

extern "C" {
void GIT_set_rub_rectangle(QVUI_selection_s* selection, int mode) {
    Velt::host::ScriptedRaise("GIT_set_rub_rectangle");
    if (selection)
        selection->rubRectangle = mode;
}

void GIT_register_rub_callback(QVUI_selection_s* selection, GIT_rub_callback_t callback, void* clientData) {
    Velt::host::ScriptedRaise("GIT_register_rub_callback");
    if (!selection)
        return;
    selection->rubCallback = callback;
    // Removing the callback also drops its client data, so no pointer to the caller's data is kept
    // without a use.
    selection->rubClientData = callback ? clientData : nullptr;
}

void GIT_do_rub_always(QVUI_selection_s* selection, bool always) {
    Velt::host::ScriptedRaise("GIT_do_rub_always");
    if (selection)
        selection->rubAlways = always;
}
}

// The callback runs only if it is registered and GIT_do_rub_always is on; registering alone is not
// enough.
void Velt::host::RunRubberBand(QVUI_selection_s* selection) {
    if (!selection || !selection->rubCallback || !selection->rubAlways)
        return;
    // Cleared before the callback, so that what the last run drew does not mix with the new band.
    geom().rubberBand.clear();
    selection->rubCallback(selection, selection->rubClientData);
}
