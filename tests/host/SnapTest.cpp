// Cursor positions and snapping: the cursor in views, the WCS plane with and without the grid,
// point inference onto geometry, snap settings and selection filters.
#include "selection/Snap.hpp"
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "geom/View.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace Velt;
using Math::Point3;
using Math::Vector3;

namespace {

// Each axis is compared on its own, so a failure names the coordinate that is off, and the
// tolerance holds per axis rather than for the distance.
void expectNear(const Point3& a, const Point3& b, double eps = 1e-6) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The tests put a cursor over a known model point in some view, ask the snapping functions for a
// position, and compare it with one worked out by hand. The host is new for each test, so views,
// grid and WCS changes do not carry over.
struct Snapping : ::testing::Test {
    hostsim::Host host;
    // Looking down the -Y axis: view X is model X, view Y is model Z.
    const Math::Matrix3 front = Math::Matrix3::FromRows({1, 0, 0}, {0, 0, 1}, {0, -1, 0});

    // A selection whose cursor is over the model point, as seen in the view.
    void place(QVUI_selection_s& selection, tag_t view, const Point3& model) {
        // The depth is dropped after mapping, since a cursor only knows two coordinates. In the
        // front view the model point (4, 99, 7) becomes the cursor (4, 7, 0), and the 99 is lost.
        selection.view = view;
        MAP_model_to_view(view, &model, &selection.cursor);
        selection.cursor.z = 0;
    }
    // The inferred model position of a snap on the objects with the cursor over a model point.
    bool infer(tag_t view, const Point3& cursorOver, int type, tag_t first, Point3* out,
               unsigned mask = GIT_SNAP_DEFAULT, tag_t second = NULL_TAG, int* found = nullptr) {
        Point3 cursor;
        MAP_model_to_view(view, &cursorOver, &cursor);
        cursor.z = 0;
        // The snap type and the cursor position have to be in the data before INFER_PT_rectify_pos
        // works on them.
        INFER_PT_data_p_t data = INFER_PT_create_data(first, second, mask, 0);
        INFER_PT_set_snap_type(data, type);
        INFER_PT_set_vdc_pos(data, view, &cursor);
        const bool rectified = INFER_PT_rectify_pos(data);
        const bool asked = INFER_PT_ask_rectified_pos(data, nullptr, out);
        // Whether a point was found is reported twice, by rectifying and by asking for the result,
        // and the two must agree for every snap tried in these tests.
        EXPECT_EQ(rectified, asked);
        if (found)
            *found = INFER_PT_ask_snap_type(data);
        // Freed last, because both the position and the snap type are read from the data.
        INFER_PT_free_data(data);
        return rectified;
    }
};

TEST_F(Snapping, TheCursorIsSeenInEachView) {
    const tag_t top = host.views().work();
    const tag_t frontView = host.views().add("Front", {0, 0, 0}, front);
    QVUI_selection_s selection;
    place(selection, frontView, {4, 99, 7});
    EXPECT_EQ(UIPOS_ask_view(&selection), frontView);
    EXPECT_EQ(UIPOS_ask_view(nullptr), NULL_TAG) << "no record names no view";
    Point3 p;
    UIPOS_in_view(&selection, frontView, &p);
    EXPECT_EQ(p, (Point3{4, 7, 0}));
    UIPOS_in_view(&selection, top, &p); // the cursor's model point (4, 0, 7) seen from the top
    expectNear(p, {4, 0, 7});
    UIPOS_in_current_view(&selection, &p);
    expectNear(p, {4, 0, 7});
    Point3 model;
    UIPOS_in_view(&selection, frontView, &p);
    // The way back from view to model cannot recover the lost depth, so the y of 99 comes back as
    // 0.
    map505(frontView, &p, &model);
    expectNear(model, {4, 0, 7}); // the view plane through the view's origin
    host.views().setGrid(true, 5.0);
    // With a spacing of 5, 6.4 rounds down to 5 and 8.7 rounds up to 10, each axis going to its
    // nearest grid line.
    selection.cursor = {6.4, 8.7, 0};
    UIPOS_in_view_with_snap(&selection, frontView, &p);
    EXPECT_EQ(p, (Point3{5, 10, 0}));
}

TEST_F(Snapping, TheWcsPlaneMeetsTheCursorLineAndSnapsToTheGrid) {
    const tag_t top = host.views().work();
    // An oblique view: the cursor line runs down and sideways.
    const Vector3 eyeOut = Math::Unit(Vector3{0, -1, 1});
    // The rows are the view's X, its up direction and the direction towards the eye. Crossing the
    // last with X gives (0, 1, 1) scaled to unit length, which keeps the three at right angles.
    const Math::Matrix3 oblique = Math::Matrix3::FromRows({1, 0, 0}, Math::Cross(eyeOut, {1, 0, 0}), eyeOut);
    const tag_t tilted = host.views().add("Tilted", {0, 0, 0}, oblique);
    const tag_t frontView = host.views().add("Front", {0, 0, 0}, front);
    QVUI_selection_s selection;
    Point3 onPlane;

    place(selection, top, {12.3, -7.6, 40});
    UIPOS_in_wcs_plane_with_snap(&selection, top, &onPlane);
    expectNear(onPlane, {12.3, -7.6, 0});
    // Without its depth the cursor stands at model (3, 2, 2) in this view. Following the line of
    // sight (0, -1, 1) back by 2 meets the plane z = 0 at (3, 4, 0).
    place(selection, tilted, {3, 4, 0});
    UIPOS_in_wcs_plane_with_snap(&selection, tilted, &onPlane);
    expectNear(onPlane, {3, 4, 0});         // the point under the cursor, whatever its depth
    // The line of sight runs along Y here and never meets the plane z = 0, so there is no crossing
    // to find and (3, 0, 4) just loses its height.
    place(selection, frontView, {3, 0, 4}); // edge-on: the cursor's point dropped onto the plane
    UIPOS_in_wcs_plane_with_snap(&selection, frontView, &onPlane);
    expectNear(onPlane, {3, 0, 0});

    host.views().setGrid(true, 10.0);
    EXPECT_TRUE(SKELETON_GRID_is_snap_on());
    // With a spacing of 10, 12.3 goes to 10 and -7.6 to -10.
    place(selection, top, {12.3, -7.6, 0});
    UIPOS_in_wcs_plane_with_snap(&selection, top, &onPlane);
    expectNear(onPlane, {10, -10, 0});
    // The grid lies in the WCS: a WCS moved up and turned a quarter about Z.
    host.views().setWcs({1, 1, 5}, Math::Matrix3::FromRows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}));
    // Seen from the WCS origin the cursor is at (12, 7), which is 7 along its X axis and -12 along
    // its Y axis. These snap to 10 and -10, and turning them back gives (1 + 10, 1 + 10, 5).
    place(selection, top, {13, 8, 0});
    UIPOS_in_wcs_plane_with_snap(&selection, top, &onPlane);
    expectNear(onPlane, {11, 11, 5});
}

TEST_F(Snapping, InferenceSnapsOntoGeometryUnderTheCursor) {
    const tag_t top = host.views().work();
    const tag_t frontView = host.views().add("Front", {0, 0, 0}, front);
    const tag_t line = host.geometry().line({0, 0, 0}, {10, 0, 0});
    const tag_t other = host.geometry().line({5, -5, 0}, {5, 5, 0});
    const tag_t arc = host.geometry().arc({0, 0, 0}, 4, 0, Math::Pi);
    const tag_t point = host.geometry().point({1, 2, 3});
    const tag_t cylinder = host.geometry().cylindricalFace({0, 0, 0}, {0, 0, 1}, 2);
    // Runs at y = 2 across the arc of radius 4, so it crosses at x = 3.46 and x = -3.46; the
    // cursor at (3, 3) picks the positive one.
    const tag_t across = host.geometry().line({-10, 2, 0}, {10, 2, 0});
    struct Case {
        const char* name;
        tag_t view;
        Point3 cursor;
        int type;
        tag_t first, second;
        Point3 expected;
    };
    // A requested type is found however far the cursor is: the existing point answers from (30,
    // 30). Where there are several points the nearest wins: at x = 4 the control points are 0, 5
    // and 10, so 5 is taken. On the cylinder the line of sight at x = 0.5 enters on the side
    // facing the viewer, at y = -sqrt(4 - 0.25).
    const Case cases[] = {
        {"existing point", top, {30, 30, 0}, INFER_PT_EXISTING_POINT, point, NULL_TAG, {1, 2, 3}},
        {"nearer end", top, {8, 1, 0}, INFER_PT_END_POINT, line, NULL_TAG, {10, 0, 0}},
        {"mid point", top, {1, 1, 0}, INFER_PT_MID_POINT, line, NULL_TAG, {5, 0, 0}},
        {"control point", top, {4, 1, 0}, INFER_PT_CONTROL_POINT, line, NULL_TAG, {5, 0, 0}},
        {"arc centre", top, {9, 9, 0}, INFER_PT_ARC_CENTER, arc, NULL_TAG, {0, 0, 0}},
        {"quadrant", top, {-3, 1, 0}, INFER_PT_QUADRANT, arc, NULL_TAG, {-4, 0, 0}},
        {"on the line under the cursor",
         top,
         {3.5, 2, 9},
         INFER_PT_POINT_ON_CURVE,
         line,
         NULL_TAG,
         {3.5, 0, 0}},
        {"on the line seen from the front",
         frontView,
         {6, 0, 1},
         INFER_PT_POINT_ON_CURVE,
         line,
         NULL_TAG,
         {6, 0, 0}},
        {"on the arc", top, {0, 10, 0}, INFER_PT_POINT_ON_CURVE, arc, NULL_TAG, {0, 4, 0}},
        {"on the face under the cursor",
         frontView,
         {0.5, 0, 1},
         INFER_PT_POINT_ON_FACE,
         cylinder,
         NULL_TAG,
         {0.5, -std::sqrt(3.75), 1}},
        {"two lines crossing", top, {4, 1, 0}, INFER_PT_INTERSECTION, line, other, {5, 0, 0}},
        {"a line across an arc, the crossing nearer the cursor",
         top,
         {3, 3, 0},
         INFER_PT_INTERSECTION,
         across,
         arc,
         {std::sqrt(12.0), 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point3 found;
        // Stops the test on a miss, as found would hold no result worth comparing.
        ASSERT_TRUE(infer(c.view, c.cursor, c.type, c.first, &found, GIT_SNAP_DEFAULT, c.second));
        expectNear(found, c.expected);
    }
    Point3 none;
    EXPECT_FALSE(infer(top, {0, 0, 0}, INFER_PT_ARC_CENTER, line, &none));        // a line has no centre
    // The line of sight is parallel to the axis and passes 9 away from it, outside the radius of
    // 2, so it never touches the face.
    EXPECT_FALSE(infer(top, {0, 9, 0}, INFER_PT_POINT_ON_FACE, cylinder, &none)); // looking along the axis
    EXPECT_FALSE(infer(top, {5, 3, 0}, INFER_PT_INTERSECTION, other, &none, GIT_SNAP_DEFAULT,
                       arc)); // x = 5 misses r = 4
}

TEST_F(Snapping, AnInferenceWithoutATypePrefersNearbyPointsOverTheCurve) {
    const tag_t top = host.views().work();
    const tag_t line = host.geometry().line({0, 0, 0}, {100, 0, 0});
    const tag_t face = host.geometry().planarFace({0, 0, 0}, {0, 0, 1});
    struct Case {
        const char* name;
        Point3 cursor;
        unsigned mask;
        bool found;
        int type;
        Point3 expected;
    };
    // With no type asked, the toggles in the mask decide what may be found, and a point close by
    // goes before the curve. The cursor at (97, 3) is about 4 from the end and takes it; (30, 2)
    // is 20 or more from both the middle and the end and falls to the curve, or to nothing when
    // that toggle is off.
    const Case cases[] = {
        {"within the aperture of the end",
         {97, 3, 0},
         GIT_SNAP_DEFAULT | GIT_SNAP_POINT_ON_CURVE,
         true,
         INFER_PT_END_POINT,
         {100, 0, 0}},
        {"within the aperture of the middle",
         {52, 1, 0},
         GIT_SNAP_DEFAULT | GIT_SNAP_POINT_ON_CURVE,
         true,
         INFER_PT_MID_POINT,
         {50, 0, 0}},
        {"far from both: on the curve",
         {30, 2, 0},
         GIT_SNAP_DEFAULT | GIT_SNAP_POINT_ON_CURVE,
         true,
         INFER_PT_POINT_ON_CURVE,
         {30, 0, 0}},
        {"far from both without the curve toggle", {30, 2, 0}, GIT_SNAP_DEFAULT, false, INFER_PT_NONE, {}},
        {"near the end without the end toggle",
         {99, 1, 0},
         GIT_SNAP_POINT_ON_CURVE,
         true,
         INFER_PT_POINT_ON_CURVE,
         {99, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point3 found;
        // Starts at a value no case expects, so the check also proves that the type is written
        // when nothing is found.
        int type = -1;
        EXPECT_EQ(infer(top, c.cursor, INFER_PT_NONE, line, &found, c.mask, NULL_TAG, &type), c.found);
        EXPECT_EQ(type, c.type);
        if (c.found)
            expectNear(found, c.expected);
    }
    Point3 onFace;
    int type = -1;
    ASSERT_TRUE(
        infer(top, {3, 4, 50}, INFER_PT_NONE, face, &onFace, GIT_SNAP_POINT_ON_FACE, NULL_TAG, &type));
    EXPECT_EQ(type, INFER_PT_POINT_ON_FACE);
    expectNear(onFace, {3, 4, 0});
}

TEST_F(Snapping, SelectionsKeepTheirSnapSettings) {
    QVUI_selection_s selection;
    // A new selection has no snap data; asking for it does not create any.
    EXPECT_EQ(GIT_ask_snap_data(&selection), nullptr);
    // The toggle is added to the mask already there, because setting replaces the whole mask and
    // would otherwise drop the defaults.
    GIT_set_snap_toggles_mask(&selection, GIT_ask_snap_toggles_mask(&selection) | GIT_SNAP_POINT_ON_CURVE);
    EXPECT_EQ(GIT_ask_snap_toggles_mask(&selection), GIT_SNAP_DEFAULT | GIT_SNAP_POINT_ON_CURVE);
    GIT_add_snap_tb_methods(&selection, 0x10000, true);
    GIT_add_snap_tb_methods(&selection, 0x3, true);
    GIT_add_snap_tb_methods(&selection, 0x1, false);
    // Adding 0x10000 and 0x3 gives 0x10003, and switching off 0x1 leaves 0x10002: each call
    // changes only the bits it names.
    EXPECT_EQ(selection.snapTbMethods, 0x10002u);
    GIT_add_snap_types(&selection, 17);
    // Adding a type a second time does not list it twice.
    GIT_add_snap_types(&selection, 17);
    EXPECT_EQ(selection.snapTypes, std::vector<int>{17});
    // Snap data belongs to the selection and goes with it.
    selection.snapData = INFER_PT_create_data(NULL_TAG, NULL_TAG, 0, 0);
    EXPECT_EQ(GIT_ask_snap_data(&selection), selection.snapData);
    // The one block outstanding is the snap data just created. Nothing here frees it by hand,
    // since the selection does so when it goes.
    EXPECT_EQ(host.memory().outstanding(), 1u);
}

TEST_F(Snapping, SelectionFiltersAcceptTypesSubtypesAndTriples) {
    const tag_t line = host.geometry().line({0, 0, 0}, {1, 0, 0});
    const tag_t edge = host.geometry().line({0, 1, 0}, {1, 1, 0});
    const tag_t arcEdge = host.geometry().circle({0, 0, 0}, 1);
    const tag_t planar = host.geometry().planarFace({0, 0, 0}, {0, 0, 1});
    const tag_t round = host.geometry().cylindricalFace({0, 0, 0}, {0, 0, 1}, 1);
    // Making the body turns the two edges and the faces into parts of a solid, while line stays a
    // loose curve. The filter tells them apart by this, so the body has to exist before any object
    // is tested.
    const tag_t body = host.geometry().body({planar, round}, {edge, arcEdge});
    const tag_t point = host.geometry().point({0, 0, 0});
    SEL_filter_s filter;
    EXPECT_TRUE(SEL_test_type_full(&filter, point)); // a new filter accepts everything
    // A new filter lets everything through, so it has to be closed first; types enabled on an open
    // filter would narrow nothing.
    SEL_disable_all_types(&filter);
    const int points[] = {EntityType::Point};
    SEL_enable_rm_types(&filter, 1, points);
    // All three parts of a triple have to match, so the circular edge passes and the straight edge
    // of the same body does not.
    const SEL_filter_triple_s circularEdges{EntityType::Solid, EntitySubtype::Edge,
                                            EntityDetail::CircularEdge};
    SEL_enable_filter_triples(&filter, 1, &circularEdges);
    // The 0 in the first place does not keep the faces of the solid out: both the planar and the
    // round one pass through this triple.
    const SEL_filter_triple_s solidFaces{0, EntitySubtype::Face, EntityDetail::SolidFace};
    SEL_enable_filter_triples(&filter, 1, &solidFaces);
    struct Case {
        tag_t object;
        bool accepted;
    };
    // An object passes if any one of the enabled entries matches it. The body matches none of them
    // yet, and NULL_TAG is refused rather than treated as an error.
    for (const Case& c : {Case{point, true}, Case{line, false}, Case{edge, false}, Case{arcEdge, true},
                          Case{planar, true}, Case{round, true}, Case{body, false}, Case{NULL_TAG, false}})
        EXPECT_EQ(SEL_test_type_full(&filter, c.object), c.accepted) << c.object;
    const int faces[] = {EntitySubtype::Face, EntitySubtype::Body};
    // Enabling subtypes adds to what is already accepted: the body now passes, the round face
    // still does, and the straight edge stays out because edges are not among the two subtypes.
    SEL_enable_rm_subtypes(&filter, EntityType::Solid, 2, faces);
    EXPECT_TRUE(SEL_test_type_full(&filter, round));
    EXPECT_TRUE(SEL_test_type_full(&filter, body));
    EXPECT_FALSE(SEL_test_type_full(&filter, edge));
}

} // namespace
