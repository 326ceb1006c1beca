// Cursor positions and snapping: the selection record a graphics interaction hands its clients,
// point inference (snapping the cursor onto geometry), the snap toggles, the grid and the WCS.
//
// The cursor is kept in the view coordinates of the selection's view, on the view plane (depth
// 0). The cursor line is the line through it along the view's Z axis.
#pragma once

#include "base/Types.hpp"
#include "geom/Math.hpp"
#include "selection/SelectionFilter.hpp"

#include <set>
#include <vector>

struct INFER_PT_data_s;
using INFER_PT_data_p_t = INFER_PT_data_s*;

namespace Velt {
class UICOMP;
}

// Snap types of point inference. An existing point is any object standing at one position (a
// point, a control point, a port).
inline constexpr int INFER_PT_NONE = 0;
inline constexpr int INFER_PT_EXISTING_POINT = 1;
inline constexpr int INFER_PT_END_POINT = 2;
inline constexpr int INFER_PT_MID_POINT = 3;
inline constexpr int INFER_PT_CONTROL_POINT = 4;
inline constexpr int INFER_PT_INTERSECTION = 5;
inline constexpr int INFER_PT_ARC_CENTER = 6;
inline constexpr int INFER_PT_QUADRANT = 7;
inline constexpr int INFER_PT_POINT_ON_CURVE = 9;
inline constexpr int INFER_PT_POINT_ON_FACE = 10;

// Snap toggle bits (the method mask of point inference).
inline constexpr unsigned GIT_SNAP_END_POINT = 0x1;
inline constexpr unsigned GIT_SNAP_MID_POINT = 0x2;
inline constexpr unsigned GIT_SNAP_CONTROL_POINT = 0x4;
inline constexpr unsigned GIT_SNAP_INTERSECTION = 0x8;
inline constexpr unsigned GIT_SNAP_ARC_CENTER = 0x10;
inline constexpr unsigned GIT_SNAP_POINT_ON_CURVE = 0x20;
inline constexpr unsigned GIT_SNAP_EXISTING_POINT = 0x40;
inline constexpr unsigned GIT_SNAP_QUADRANT = 0x80;
inline constexpr unsigned GIT_SNAP_POINT_ON_FACE = 0x100;
inline constexpr unsigned GIT_SNAP_DEFAULT =
    GIT_SNAP_END_POINT | GIT_SNAP_MID_POINT | GIT_SNAP_CONTROL_POINT | GIT_SNAP_INTERSECTION |
    GIT_SNAP_ARC_CENTER | GIT_SNAP_EXISTING_POINT | GIT_SNAP_QUADRANT;
// How near (in view units) the cursor must be to a characteristic point for an inference whose
// snap type is not given to choose it over a point on the curve.
inline constexpr double INFER_PT_APERTURE = 5.0;

// The state of one graphics interaction as its client sees it: the latest gesture, the cursor,
// the picked object, the snap data of a snapped gesture and the snap settings. It owns its snap
// data; copying it is not allowed.
struct QVUI_selection_s {
    QVUI_selection_s() = default;
    QVUI_selection_s(const QVUI_selection_s&) = delete;
    QVUI_selection_s& operator=(const QVUI_selection_s&) = delete;
    ~QVUI_selection_s();

    int gesture = -1;          // host gesture code of the latest event
    int type = 0;              // the host's type code of the record (what kind of pick it holds)
    int viewNumber = 0;        // position of the view in the active view sequence
    tag_t view = NULL_TAG;     // the view under the cursor
    Velt::Math::Point3 cursor; // in view coordinates
    tag_t object = NULL_TAG;   // what the latest pick named, if anything
    INFER_PT_data_p_t snapData = nullptr;
    unsigned snapToggles = GIT_SNAP_DEFAULT;
    unsigned snapTbMethods = 0;
    std::vector<int> snapTypes; // further snap types the client asked for
    SEL_filter_s filter;
    std::set<int> applicationOptions; // SEL_set_application_option
    bool measurePicks = false;        // Display::DynamicSectionPicker::EnableMeasure
    // The block whose gesture the record holds last: the block a pick or cursor motion went to,
    // or whose handle is dragged through this record (null before any).
    Velt::UICOMP* client = nullptr;
    // The rubber band the client draws while the cursor moves (GIT_register_rub_callback): its
    // mode, callback with client data, and whether it runs on every cursor motion.
    int rubRectangle = 0;
    void (*rubCallback)(const QVUI_selection_s* selection, void* clientData) = nullptr;
    void* rubClientData = nullptr;
    bool rubAlways = false;
};

// A rubber-band callback: called with the selection record of the cursor motion.
using GIT_rub_callback_t = void (*)(const QVUI_selection_s* selection, void* clientData);

extern "C" {
// The rubber band of a selection: how it is drawn (the host's rectangle modes; 2 lets the client
// draw it), its callback and client data (a null callback takes it away), and whether it runs on
// every cursor motion or only while a button is down. The host erases what the rubber band drew
// (geom/TemporaryCurves.hpp) and calls the callback for each cursor motion over the graphics
// window that runs it.
void GIT_set_rub_rectangle(QVUI_selection_s* selection, int mode);
void GIT_register_rub_callback(QVUI_selection_s* selection, GIT_rub_callback_t callback, void* clientData);
void GIT_do_rub_always(QVUI_selection_s* selection, bool always);
// The snap data of the latest snapped gesture, or null; it belongs to the selection.
INFER_PT_data_p_t GIT_ask_snap_data(const QVUI_selection_s* selection);
unsigned GIT_ask_snap_toggles_mask(const QVUI_selection_s* selection);
void GIT_set_snap_toggles_mask(QVUI_selection_s* selection, unsigned mask);
// Adds (or, with add false, removes) snap toolbar methods.
void GIT_add_snap_tb_methods(QVUI_selection_s* selection, unsigned methods, bool add);
void GIT_add_snap_types(QVUI_selection_s* selection, int type);

// A point-inference context over up to two objects; freed with INFER_PT_free_data.
INFER_PT_data_p_t INFER_PT_create_data(tag_t firstObject, tag_t secondObject, unsigned methodMask,
                                       int options);
void INFER_PT_free_data(INFER_PT_data_p_t data);
void INFER_PT_set_snap_type(INFER_PT_data_p_t data, int snapType);
void INFER_PT_set_vdc_pos(INFER_PT_data_p_t data, tag_t view, const Velt::Math::Point3* viewPosition);
// Snaps the cursor onto the objects. With a snap type given, that snap is computed; without one
// the inference picks, among the snaps the method mask allows, a point within INFER_PT_APERTURE
// of the cursor (existing, end, mid and control points, arc centres, quadrants) before a point
// on a curve or face. Answers whether a position was found.
bool INFER_PT_rectify_pos(INFER_PT_data_p_t data);
// The rectified position in view and model coordinates (either may be null); false when the
// last rectification found none.
bool INFER_PT_ask_rectified_pos(INFER_PT_data_p_t data, Velt::Math::Point3* viewPosition,
                                Velt::Math::Point3* modelPosition);
int INFER_PT_ask_snap_type(INFER_PT_data_p_t data);
tag_t INFER_PT_ask_snap_object(INFER_PT_data_p_t data, int index);

// Grid snapping of cursor positions.
bool SKELETON_GRID_is_snap_on(void);
// The cursor in the view coordinates of view (the selection's own view or another).
void UIPOS_in_view(const QVUI_selection_s* selection, tag_t view, Velt::Math::Point3* viewPosition);
// The same, snapped to the grid in the view plane while grid snapping is on.
void UIPOS_in_view_with_snap(const QVUI_selection_s* selection, tag_t view, Velt::Math::Point3* viewPosition);
// The model point where the cursor line meets the WCS XY plane, snapped to the grid while grid
// snapping is on; for a view edge-on to that plane, the cursor's view-plane point dropped onto it.
void UIPOS_in_wcs_plane_with_snap(const QVUI_selection_s* selection, tag_t view, Velt::Math::Point3* model);
// The cursor in the view coordinates of the work view.
void UIPOS_in_current_view(const QVUI_selection_s* selection, Velt::Math::Point3* viewPosition);
tag_t UIPOS_ask_view(const QVUI_selection_s* selection);
}

namespace Velt::host {
// A cursor motion over the graphics window: erases the rubber band and runs the selection's
// rubber-band callback, when it has one that runs on every motion.
void RunRubberBand(QVUI_selection_s* selection);
} // namespace Velt::host
