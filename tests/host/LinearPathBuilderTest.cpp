// The stand-in's linear path builder: previews, fixing, taking back, eccentric points, commit and
// cancel, through "Routing.LinearPathBuilder" as the library drives it.
#include "routing/LinearPathBuilder.hpp"
#include "control/hostsim.hpp"
#include "fixtures/LinearPathFixtures.hpp"
#include "geom/Display.hpp"
#include "journal/Builder.hpp"
#include "part/Assembly.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PathStockBuilder.hpp"
#include "routing/RouteManager.hpp"
#include "routing/StockData.hpp"

#include <gtest/gtest.h>

using namespace Velt;
using Math::Point3;

namespace {

// The host is declared first because the builder is asked from it, and members are set up in the
// order they are declared. The helpers go through the same interfaces a library uses, so a test's
// setup also checks the statuses along the way. Placing a point always takes two steps, a preview
// and then a point that fixes it.
struct LinearPathBuilderHost : ::testing::Test {
    hostsim::Host host;
    Routing::LinearPathBuilder* builder = host.pathCreation().builder();
    JAM::LinearPathBuilderInterface* lpb =
        JAM::GetInterface<JAM::LinearPathBuilderInterface>("Routing.LinearPathBuilder");

    // The expectation does not stop the test, so after a failure the caller goes on with whatever
    // tag was written, or the null tag.
    tag_t addPreview(const Point3& at) {
        tag_t cp = NULL_TAG;
        EXPECT_EQ(lpb->AddPreviewControlPoint(builder, at, &cp), 0);
        return cp;
    }
    // A point picked at the position and fixed as the next control point.
    tag_t place(const Point3& at) {
        const tag_t cp = addPreview(at);
        EXPECT_EQ(lpb->SetControlPointDefiningPoint(builder, cp, host.geometry().point(at)), 0);
        return cp;
    }
    std::vector<Point3> placedPositions() const { return fixtures::PlacedPositions(*builder); }
    // Commit belongs to the general builder interface and not to the path interface. The status is
    // passed back so that tests can check failures, and the made tag is dropped.
    int commit() {
        tag_t made = NULL_TAG;
        return JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(builder, &made);
    }
};

} // namespace

TEST_F(LinearPathBuilderHost, PreviewFollowsAndAFixedPreviewBecomesThePathsNextPoint) {
    // A path without points has no list at all, so callers must check for null and not for an
    // empty list.
    EXPECT_EQ(builder->GetControlPointList(), nullptr);
    // With no preview there is nothing to move, which is answered with false and no error.
    EXPECT_FALSE(builder->MovePreviewControlPoint({1, 1, 0}));
    const tag_t cp = addPreview({1, 1, 0});
    Routing::PathControlPoint* preview = builder->GetPreviewControlPoint(0);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Tag(), cp);
    EXPECT_TRUE(host.model().exists(preview->GetRCP())) << "a preview stands on a control point of the model";
    // The move changes the preview in place, so the pointer fetched before it stays good.
    EXPECT_TRUE(builder->MovePreviewControlPoint({2, 0, 0}));
    EXPECT_TRUE(preview->IsAt({2, 0, 0}));
    builder->UpdatePreview();
    EXPECT_FALSE(host.display().previews().empty());

    // The point lies at x = 5 while the preview was last moved to x = 2, so the check below can
    // tell which position was taken.
    const tag_t point = host.geometry().point({5, 0, 0});
    EXPECT_EQ(lpb->SetControlPointDefiningPoint(builder, cp, point), 0);
    EXPECT_EQ(builder->GetPreviewControlPoint(0), nullptr);
    // Fixing makes no new object. The same control point leaves the preview slot and becomes the
    // last one of the path.
    ASSERT_EQ(builder->GetLastControlPoint(), preview);
    EXPECT_EQ(preview->GetPosition(), (Point3{5, 0, 0})) << "the point's position wins";
    EXPECT_EQ(preview->GetConstrainObject(), point);
    // The defining point is recorded in the model as well as in the builder.
    EXPECT_EQ(ROUTE_get_defining_object(preview->GetRCP()), point);
    // One point makes no segment, so the builder is not ready yet. The second point below clears
    // the status.
    EXPECT_EQ(builder->StatusCode(), Routing::LinearPathBuilder::TooFewPointsCode);
    place({5, 5, 0});
    EXPECT_EQ(builder->StatusCode(), 0);
    // Index 0 gives the placed points and index 1 has no list.
    EXPECT_EQ(builder->GetObjectList(0)->size(), 2u);
    EXPECT_EQ(builder->GetObjectList(1), nullptr);
}

TEST_F(LinearPathBuilderHost, CommitJoinsThePlacedPointsAndStartsAfresh) {
    place({0, 0, 0});
    place({10, 0, 0});
    place({10, 10, 0});
    addPreview({20, 10, 0});
    // These tags are collected before the commit, because the commit empties the builder and its
    // list is null afterwards.
    const std::vector<tag_t> rcps = {builder->GetControlPointList()->At(0)->GetRCP(),
                                     builder->GetControlPointList()->At(1)->GetRCP(),
                                     builder->GetControlPointList()->At(2)->GetRCP()};
    const tag_t previewRcp = builder->GetPreviewControlPoint(0)->GetRCP();
    ASSERT_EQ(commit(), 0);
    // Three points give two segments, and segment i runs from point i to point i + 1. The pending
    // preview adds none.
    ASSERT_EQ(builder->CommittedSegments().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        tag_t ends[2] = {};
        ASSERT_EQ(ES_ROUTE_ask_segment_end_objs(builder->CommittedSegments()[i], ends), 0);
        EXPECT_EQ(ends[0], rcps[i]);
        EXPECT_EQ(ends[1], rcps[i + 1]);
    }
    EXPECT_FALSE(host.model().exists(previewRcp)) << "previews are not part of the path";
    EXPECT_EQ(builder->GetControlPointList(), nullptr);
    EXPECT_TRUE(host.display().previews().empty());
    // The commit has handed the points over to the model, so a cancel after it finds nothing of
    // the path to take back.
    builder->Cancel();
    EXPECT_TRUE(host.model().exists(rcps[0])) << "committed control points stay after a cancel";
}

TEST_F(LinearPathBuilderHost, CommitWithTooFewPointsMakesNothing) {
    place({0, 0, 0});
    EXPECT_EQ(commit(), Routing::LinearPathBuilder::TooFewPointsCode);
    EXPECT_TRUE(builder->CommittedSegments().empty());
    // The failed commit keeps the placed point, so the path can be carried on and committed again.
    EXPECT_NE(builder->GetControlPointList(), nullptr);
}

TEST_F(LinearPathBuilderHost, CancelTakesBackEveryControlPointItMade) {
    // This path was in the model before the builder did anything, so its control points are not
    // the builder's to delete.
    const hostsim::Path existing = host.model().linearPath({{0, 0, 0}, {0, 10, 0}});
    place({0, 0, 0});
    const tag_t own = builder->GetLastControlPoint()->GetRCP();
    // Fixed on a point on an existing control point: the path goes on from that one.
    const tag_t cp = addPreview({0, 10, 0});
    ASSERT_EQ(lpb->SetControlPointDefiningPoint(builder, cp, host.model().point({0, 10, 0}, existing.end())),
              0);
    // The builder has taken over the existing control point and made no second one at the same
    // place.
    EXPECT_EQ(builder->GetLastControlPoint()->GetRCP(), existing.end());
    addPreview({5, 5, 0});
    builder->Cancel();
    // The cancel deletes the point the builder made and spares the one it borrowed, although both
    // stood in the same path.
    EXPECT_FALSE(host.model().exists(own));
    EXPECT_TRUE(host.model().exists(existing.end()));
    EXPECT_EQ(builder->NumControlPoints(), 0);
}

TEST_F(LinearPathBuilderHost, TakingBackDropsTheLastPlacedPoint) {
    place({0, 0, 0});
    place({10, 0, 0});
    const tag_t second = builder->GetLastControlPoint()->GetRCP();
    EXPECT_EQ(lpb->RemoveLastNonPreviewControlPoint(builder), 0);
    // A default point is the origin, where the first point was placed, so this says that only the
    // first one is left.
    EXPECT_EQ(placedPositions(), std::vector<Point3>{Point3{}});
    // Taking a point back also deletes the control point made for it in the model.
    EXPECT_FALSE(host.model().exists(second));
    EXPECT_EQ(lpb->RemoveLastNonPreviewControlPoint(builder), 0);
    EXPECT_EQ(lpb->RemoveLastNonPreviewControlPoint(builder), 0) << "an empty path is no error";
    EXPECT_EQ(builder->GetControlPointList(), nullptr);
}

TEST_F(LinearPathBuilderHost, TheDirectionAtAPointFollowsThePath) {
    place({0, 0, 0});
    place({0, 4, 0});
    Point3 at;
    Math::Vector3 direction;
    // The second point takes its direction from the segment that leads to it. From (0, 0, 0) to
    // (0, 4, 0) is four along y, which gives a y of 1 at unit length.
    ASSERT_TRUE(builder->GetLastControlPoint()->AskPositionAndDirection(&at, &direction));
    EXPECT_EQ(at, (Point3{0, 4, 0}));
    EXPECT_NEAR(direction.y, 1.0, 1e-12);
    Math::Matrix3 axes;
    ASSERT_TRUE(builder->GetLastControlPoint()->AskPositionAndAxes(&at, &axes));
    // The first row of the axes is the path direction.
    EXPECT_NEAR(axes.rows[0].y, 1.0, 1e-12);
    EXPECT_FALSE(builder->GetControlPointList()->At(0)->AskPositionAndDirection(&at, &direction))
        << "a free first point has no direction";
}

TEST_F(LinearPathBuilderHost, AnEccentricPointReplacesTheLastPointAndStaysRedefinable) {
    // The parent runs along x from 0 to 100, and the branch leaves it at x = 50, where the second
    // point is placed.
    const hostsim::Path parent = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    place({0, 0, 0});
    place({50, 0, 0});
    lpb->SetEccentricBranchMode(builder, true);
    lpb->SetEccentricParentSegment(builder, parent.segment(0));
    tag_t asked = NULL_TAG;
    lpb->AskEccentricParentSegment(builder, &asked);
    EXPECT_EQ(asked, parent.segment(0));

    // The block's placement: take back, add, fix, then redefine without adding.
    EXPECT_EQ(builder->GetEccentricReplacedControlPoint(), builder->GetLastControlPoint());
    EXPECT_TRUE(builder->IsEccentricPointPlaced()) << "no branch under way yet";
    // The point leaves the path but the builder still holds it as the replaced one, so its
    // position can be asked until the branch is settled.
    lpb->RemoveLastNonPreviewControlPoint(builder);
    EXPECT_TRUE(builder->IsLastPointTakenBackForEccentric());
    EXPECT_FALSE(builder->IsEccentricPointPlaced()) << "taken back, not yet replaced";
    ASSERT_NE(builder->GetEccentricReplacedControlPoint(), nullptr);
    EXPECT_EQ(builder->GetEccentricReplacedControlPoint()->GetPosition(), (Point3{50, 0, 0}));
    // With this on, fixing a preview appends a new point to the path. It goes off again right
    // after, so that later fixes change that point and do not add another.
    lpb->SetAddNewControlPoint(builder, true);
    const tag_t c = addPreview({50, 0, 20});
    // No defining object is given, so the position alone fixes the point.
    lpb->SetControlPointDefiningObject(builder, c, {50, 0, 20}, NULL_TAG);
    lpb->SetAddNewControlPoint(builder, false);
    EXPECT_TRUE(builder->IsEccentricPointPlaced());
    ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
    EXPECT_EQ(builder->GetPreviewControlPoint(0)->Tag(), c) << "the eccentric point is still being edited";
    // The point is named here by its control point in the model and not by its own tag, and the
    // interface accepts either. The fix only shifts it from z = 20 to z = 25.
    lpb->SetControlPointDefiningObject(builder, builder->GetPreviewControlPoint(0)->GetRCP(), {50, 0, 25},
                                       NULL_TAG);
    EXPECT_EQ(builder->GetPreviewControlPoint(0)->GetPosition(), (Point3{50, 0, 25}));
    EXPECT_EQ(builder->StatusCode(), 0);

    // Read now, because ending the mode deletes the replaced point and the builder no longer
    // answers it afterwards.
    const tag_t replacedRcp = builder->GetEccentricReplacedControlPoint()->GetRCP();
    lpb->SetEccentricBranchMode(builder, false);
    // Two points remain: the start and the redefined eccentric point. The earlier (50, 0, 0) has
    // not come back.
    EXPECT_EQ(placedPositions(), (std::vector<Point3>{{0, 0, 0}, {50, 0, 25}}));
    EXPECT_FALSE(host.model().exists(replacedRcp)) << "the replaced point is no longer in the model";
    // The branch is settled: a next one would stand in for the path's last point.
    EXPECT_EQ(builder->GetEccentricReplacedControlPoint(), builder->GetLastControlPoint());
    EXPECT_TRUE(builder->IsEccentricPointPlaced());
    EXPECT_FALSE(builder->IsLastPointTakenBackForEccentric());
    // Adding must be on again, or the next fix would not append a third point.
    lpb->SetAddNewControlPoint(builder, true);
    place({50, 40, 25});
    ASSERT_EQ(commit(), 0);
    // Three points give two segments. Only the second starts at the eccentric point, so it alone
    // counts as eccentric and names the parent segment, although the mode was already off when the
    // commit ran.
    ASSERT_EQ(builder->CommittedSegments().size(), 2u);
    EXPECT_FALSE(ROUTE_IsEccentricLineSegment(builder->CommittedSegments()[0]));
    EXPECT_TRUE(ROUTE_IsEccentricLineSegment(builder->CommittedSegments()[1]));
    EXPECT_EQ(ROUTE_ask_eccentric_parent_segment(builder->CommittedSegments()[1]), parent.segment(0));
}

TEST_F(LinearPathBuilderHost, SettingsAreBoundValuesAndKnowTheirBuilder) {
    Routing::LinearPathSettings* settings = host.pathCreation().settings();
    Routing::ElbowSnapSettings* snap = host.pathCreation().elbowSnap();
    // Settings have no owner until they are set on a builder.
    EXPECT_EQ(Routing::LinearPathBuilder::GetOwningBuilder(settings), nullptr);
    lpb->SetLinearPathSettings(builder, settings);
    lpb->SetElbowSnapSettings(builder, snap);
    EXPECT_EQ(Routing::LinearPathBuilder::GetOwningBuilder(settings), builder);
    EXPECT_EQ(Routing::LinearPathBuilder::GetOwningBuilder(snap), builder);
    Routing::LinearPathSettings* asked = nullptr;
    lpb->AskLinearPathSettings(builder, &asked);
    EXPECT_EQ(asked, settings);

    UI::FW::PropertyValue value;
    ASSERT_TRUE(settings->AskBoundValue("lockLength", &value));
    // The flag starts as false and is read by its name, as a dialog binding would do it.
    EXPECT_EQ(value, UI::FW::PropertyValue(false));
    // A change by name reaches the typed getter too, since both look at one value.
    EXPECT_TRUE(settings->SetBoundValue("assignDefaultCorner", true));
    EXPECT_TRUE(settings->AssignDefaultCorner());
    // An unknown name is answered with false and raises nothing.
    EXPECT_FALSE(settings->AskBoundValue("noSuchFlag", &value));
    // An invalid tolerance is still stored. The problem shows in the status code instead, and
    // setting 90 clears it.
    EXPECT_TRUE(snap->SetBoundValue("angleTolerance", 0.0));
    EXPECT_EQ(snap->StatusCode(), Routing::ElbowSnapSettings::InvalidToleranceCode);
    EXPECT_TRUE(snap->SetBoundValue("angleTolerance", 90.0));
    EXPECT_EQ(snap->StatusCode(), 0);

    // Default corners go on the inner control points the path made.
    place({0, 0, 0});
    place({10, 0, 0});
    place({10, 10, 0});
    // Of three points only the one at index 1 has a segment on both sides, so it is the one that
    // gets a corner. Its tag is read before the commit drops the list.
    const tag_t inner = builder->GetControlPointList()->At(1)->GetRCP();
    ASSERT_EQ(commit(), 0);
    int code = 0;
    EXPECT_TRUE(ROUTE_ask_tag_corner_info(inner, &code, nullptr));
    EXPECT_EQ(code, Routing::BendCornerCode);
}

TEST_F(LinearPathBuilderHost, AControlPointOfAnotherBuilderIsABadObject) {
    // The second builder lives in the same host, so its control point has a valid tag. What makes
    // the tag wrong is that it belongs to another builder's path.
    Routing::LinearPathBuilder* other = host.pathCreation().builder();
    tag_t foreign = NULL_TAG;
    lpb->AddPreviewControlPoint(other, {1, 0, 0}, &foreign);
    EXPECT_THROW(lpb->SetControlPointDefiningObject(builder, foreign, {1, 0, 0}, NULL_TAG), Error::Exception);
    // A null builder is answered with status 1, while the foreign control point above raises.
    EXPECT_EQ(lpb->SetAddNewControlPoint(nullptr, true), 1);
}

TEST_F(LinearPathBuilderHost, TheRouteManagerMakesBuildersAndSettingsOfThePart) {
    auto* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
    auto* builders = JAM::GetInterface<JAM::BuilderInterface>("Builder");
    tag_t made = NULL_TAG;
    ASSERT_EQ(manager->CreateLinearPathBuilder(CONTEXT_ask_work_part(), &made), 0);
    // The manager answers a tag, so the object has to be resolved and its type checked before use.
    // The fatal check below stops the test before a null pointer is used.
    auto* madeBuilder = dynamic_cast<Routing::LinearPathBuilder*>(TAG_ask_pointer_of_tag(made));
    ASSERT_NE(madeBuilder, nullptr);
    EXPECT_EQ(madeBuilder->Part(), CONTEXT_ask_work_part());
    // The test asked for this builder, so the test also destroys it through the general builder
    // interface. The settings objects below are ended the same way.
    EXPECT_EQ(builders->Destroy(madeBuilder), 0);
    EXPECT_EQ(TAG_ask_pointer_of_tag(made), nullptr) << "a destroyed builder's tag no longer resolves";
    ASSERT_EQ(manager->CreateLinearPathSettings(CONTEXT_ask_work_part(), &made), 0);
    auto* settings = dynamic_cast<Routing::LinearPathSettings*>(TAG_ask_pointer_of_tag(made));
    EXPECT_NE(settings, nullptr);
    EXPECT_EQ(builders->Destroy(settings), 0);
    ASSERT_EQ(manager->CreateElbowSnapSettings(CONTEXT_ask_work_part(), &made), 0);
    auto* snap = dynamic_cast<Routing::ElbowSnapSettings*>(TAG_ask_pointer_of_tag(made));
    EXPECT_NE(snap, nullptr);
    EXPECT_EQ(builders->Destroy(snap), 0);
    // Without a place for the new tag the call answers status 1.
    EXPECT_EQ(manager->CreateLinearPathBuilder(CONTEXT_ask_work_part(), nullptr), 1);
}

TEST_F(LinearPathBuilderHost, CommitLaysTheChosenStockAndAFailedStockLeavesNoPath) {
    Routing::PathStockBuilder* stock = Routing::CreatePathStockBuilder(CONTEXT_ask_work_part());
    host.leaves(stock->Tag());
    auto* psb = JAM::GetInterface<Routing::PathStockBuilderInterface>("Routing.PathStockBuilder");
    psb->SetCircularDiameter(stock, 25.0);
    // The method decides which of the stock builder's values counts, here the circular section
    // with the diameter of 25 set above.
    psb->SetAssignMethod(stock, Routing::PathStockBuilder::CircularSection);
    lpb->SetPathStockBuilder(builder, stock);
    place({0, 0, 0});
    place({10, 0, 0});
    place({10, 10, 0});
    ASSERT_EQ(commit(), 0);
    for (tag_t segment : builder->CommittedSegments()) {
        int count = 0;
        tag_t* stocks = nullptr;
        // The call allocates the array of stocks, so each pass of the loop has to free it with
        // SM_free.
        ROUTE_ask_segment_all_stocks(segment, &count, &stocks);
        ASSERT_EQ(count, 1);
        double diameter = 0.0;
        EXPECT_TRUE(ROUTE_ask_stock_dia(stocks[0], &diameter));
        EXPECT_DOUBLE_EQ(diameter, 25.0);
        SM_free(stocks);
    }

    // A library stock without stock data cannot be laid: the commit fails and makes no path.
    host.stock().setPreferred(0,
                              {{"PART_NAME", Routing::RouteCharacteristicValue(UString("NO_SUCH_STOCK"))}});
    psb->SetAssignMethod(stock, Routing::PathStockBuilder::PreferredStock);
    place({0, 50, 0});
    place({10, 50, 0});
    // Taken before the commit, so the start can be looked at in the model afterwards.
    const tag_t start = builder->GetControlPointList()->At(0)->GetRCP();
    EXPECT_EQ(commit(), ROUTE_ERR_NO_STOCK_PART_FILE);
    // The segments of the first, successful commit are no longer listed either, so the list speaks
    // for the latest commit only.
    EXPECT_TRUE(builder->CommittedSegments().empty());
    // The start has no segment attached, so the failure left no half-made path in the model.
    EXPECT_TRUE(Geom::Find<ROUTE_control_point>(start)->AskSegments().empty());
    EXPECT_EQ(placedPositions().size(), 2u) << "the path under construction stays";
}

// The direct functions reach a builder by tag and apply what the interface applies, outside the
// journal; a tag of another kind changes nothing and answers the bad-object status.
TEST_F(LinearPathBuilderHost, TheDirectFunctionsReachTheBuilderByTagOutsideTheJournal) {
    const tag_t self = builder->Tag();
    const double at[3] = {1, 2, 0};
    tag_t preview = NULL_TAG;
    // The direct functions take the position as three plain numbers, in the order x, y, z.
    ASSERT_EQ(JA_ROUTE_LPB_add_preview_control_point(self, at, &preview), 0);
    ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
    EXPECT_EQ(builder->GetPreviewControlPoint(0)->Tag(), preview);
    const tag_t point = host.geometry().point({1, 2, 0});
    EXPECT_EQ(JA_ROUTE_LPB_set_control_point_defining_point(self, preview, point), 0);
    tag_t start = NULL_TAG;
    EXPECT_EQ(JA_ROUTE_LPB_ask_start_control_point(self, &start), 0);
    // The start is answered as the control point in the model, not as the builder's own control
    // point tag.
    EXPECT_EQ(start, builder->GetControlPointList()->At(0)->GetRCP());

    Routing::LinearPathSettings* settings = host.pathCreation().settings();
    Routing::ElbowSnapSettings* snap = host.pathCreation().elbowSnap();
    EXPECT_EQ(JA_ROUTE_LPB_set_linear_path_settings(self, settings->Tag()), 0);
    EXPECT_EQ(JA_ROUTE_LPB_set_elbow_snap_settings(self, snap->Tag()), 0);
    tag_t asked = NULL_TAG;
    EXPECT_EQ(JA_ROUTE_LPB_ask_linear_path_settings(self, &asked), 0);
    EXPECT_EQ(asked, settings->Tag());
    EXPECT_TRUE(host.journal().calls("Routing.LinearPathBuilder").empty());
    // Six direct calls were made so far: the preview, the fix, the start, the two settings and the
    // asked settings. All are kept on the unjournalled side and none in the journal.
    EXPECT_EQ(host.journal().unjournalledCalls("Routing.LinearPathBuilder").size(), 6u);

    struct Case {
        const char* name;
        int status;
        bool asks; // an ask, whose answer is the null tag
        // One signature serves every case, so a plain function pointer can hold lambdas that
        // capture nothing. Each lambda uses only the arguments its call needs.
        int (*call)(tag_t builder, tag_t other, tag_t* out);
    };
    const Case cases[] = {
        {"a point as the builder", Geom::BadObjectCode, true,
         [](tag_t, tag_t other, tag_t* out) { return JA_ROUTE_LPB_ask_start_control_point(other, out); }},
        {"no builder", Geom::BadObjectCode, true,
         [](tag_t, tag_t, tag_t* out) { return JA_ROUTE_LPB_ask_path_stock_builder(NULL_TAG, out); }},
        {"a point as the settings", Geom::BadObjectCode, false,
         [](tag_t target, tag_t other, tag_t*) {
             return JA_ROUTE_LPB_set_linear_path_settings(target, other);
         }},
        {"a point as the stock builder", Geom::BadObjectCode, false,
         [](tag_t target, tag_t other, tag_t*) {
             return JA_ROUTE_LPB_set_path_stock_builder(target, other);
         }},
        {"no position", 1, true,
         [](tag_t target, tag_t, tag_t* out) {
             return JA_ROUTE_LPB_add_preview_control_point(target, nullptr, out);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as a tag that is not null, so the check can tell an ask that wrote the null tag
        // from a set that left the variable alone.
        tag_t out = self;
        EXPECT_EQ(c.call(self, point, &out), c.status);
        EXPECT_EQ(out, c.asks ? NULL_TAG : self);
        // After each failed call the builder still has the settings given above and its single
        // placed point, so a refused call changes nothing.
        EXPECT_EQ(builder->GetSettings(), settings);
        EXPECT_EQ(builder->NumControlPoints(), 1);
    }
    // The null tag takes the settings off again.
    EXPECT_EQ(JA_ROUTE_LPB_set_linear_path_settings(self, NULL_TAG), 0);
    EXPECT_EQ(builder->GetSettings(), nullptr);
}
