// The transform-path builder moves its objects live through drags taken from where they stood at
// the drag's start, lets clash checking hold a position back, copies them at its commit, finds
// what they land on, and takes everything back when it goes uncommitted.
#include "routing/TransformPathBuilder.hpp"
#include "base/Base.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/Geometry.hpp"
#include "journal/Builder.hpp"
#include "library/CharacteristicListMap.hpp"
#include "part/Clash.hpp"
#include "part/PositioningNetwork.hpp"
#include "routing/Route.hpp"
#include "routing/RouteManager.hpp"
#include "routing/RoutingState.hpp"
#include "routing/StockState.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Velt;

namespace {

using Tags = std::vector<tag_t>;

// The manager hands back a tag, which is resolved to the object and cast, so a wrong type gives
// nullptr. The EXPECT does not stop the caller, which has to end the builder with Destroy.
Routing::TransformPathBuilder* MakeBuilder(const Tags& objects) {
    tag_t made = NULL_TAG;
    auto* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
    EXPECT_EQ(manager->CreateTransformPathBuilder(CONTEXT_ask_work_part(), static_cast<int>(objects.size()),
                                                  objects.data(), &made),
              0);
    return dynamic_cast<Routing::TransformPathBuilder*>(OM::ObjectOfTag(made));
}

Routing::TransformPathBuilderInterface* Api() {
    return JAM::GetInterface<Routing::TransformPathBuilderInterface>("Routing.TransformPathBuilder");
}

// The tag must name a live control point, since the lookup result is used without a check.
Math::Point3 At(tag_t controlPoint) { return Geom::Find<ROUTE_control_point>(controlPoint)->GetPosition(); }

const Math::Matrix3 kIdentity = Math::Matrix3::Identity();

TEST(TransformPathBuilder, DragsPlaceTheObjectsFromWhereTheyStoodAndCommitOrDestroyDecides) {
    hostsim::Host host;
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "committed" : "destroyed uncommitted");
        // Both rounds need the same empty model; without the reset, the second round would find
        // the paths of the first and its snapshot would differ.
        hostsim::Host::reset();
        const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
        // This path is not given to the builder and stands by to show that a drag moves only the
        // builder's own objects.
        const hostsim::Path other = host.model().linearPath({{0, 50, 0}, {10, 50, 0}});
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        Routing::TransformPathBuilder* b = MakeBuilder(path.segments);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetObjectList(), path.segments);
        // Two joined segments have three control points, as the corner at (10,0,0) belongs to both
        // and is held once in the set.
        EXPECT_EQ(b->GetMovedPoints(),
                  (std::set<tag_t>(path.controlPoints.begin(), path.controlPoints.end())));

        EXPECT_EQ(Api()->BeginDrag(b), 0);
        EXPECT_TRUE(b->IsDragging());
        EXPECT_EQ(Api()->Drag(b, {5, 0, 0}, kIdentity), 0);
        // The path's end stood at (10,10,0), so a shift of (5,0,0) puts it at (15,10,0).
        EXPECT_EQ(At(path.end()), (Math::Point3{15, 10, 0}));
        EXPECT_EQ(Api()->Drag(b, {0, 2, 0}, kIdentity), 0) << "from the drag's start, not the last step";
        // The start stood at (0,0,0). Each step replaces the one before, which gives (0,2,0);
        // adding the steps up would give (5,2,0).
        EXPECT_EQ(At(path.start()), (Math::Point3{0, 2, 0}));
        EXPECT_EQ(At(other.start()), (Math::Point3{0, 50, 0}));
        EXPECT_TRUE(ZKPOS_ask_is_changed(b->GetPositioningNetwork()));
        EXPECT_EQ(Api()->EndDrag(b), 0);

        if (commit) {
            tag_t result = NULL_TAG;
            ASSERT_EQ(JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(b, &result), 0);
            int count = 0;
            tag_t* set = nullptr;
            // The returned array belongs to the caller, who frees it with SM_free. Index 0 is the
            // only valid one for a move.
            ASSERT_EQ(Api()->GetResultSet(b, 0, &count, &set), 0);
            EXPECT_EQ(Tags(set, set + count), path.segments);
            SM_free(set);
            EXPECT_EQ(Api()->GetResultSet(b, 1, &count, &set), 1) << "a move has one result set";
        }
        // The destroy ends both rounds, but its effect depends on the commit: after one the moved
        // positions stay, without one the whole model has to equal the snapshot taken before the
        // builder was made.
        JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(b);
        if (commit)
            EXPECT_EQ(At(path.start()), (Math::Point3{0, 2, 0}));
        else
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
}

// A commit settles the positions: the network reports no change until a later drag moves the
// objects again, and a destroy then takes back that drag alone.
TEST(TransformPathBuilder, ACommitSettlesThePositionsAndADestroyTakesBackOnlyWhatCameAfter) {
    hostsim::Host host;
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    Routing::TransformPathBuilder* b = MakeBuilder(path.segments);
    Api()->BeginDrag(b);
    Api()->Drag(b, {5, 0, 0}, kIdentity);
    Api()->EndDrag(b);
    // The tag is read once and asked again after the commit and after the second drag, so the same
    // network has to report all three states.
    const tag_t network = b->GetPositioningNetwork();
    EXPECT_TRUE(ZKPOS_ask_is_changed(network));
    tag_t result = NULL_TAG;
    ASSERT_EQ(JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(b, &result), 0);
    EXPECT_FALSE(ZKPOS_ask_is_changed(network)) << "settled by the commit";

    Api()->BeginDrag(b);
    Api()->Drag(b, {0, 3, 0}, kIdentity);
    Api()->EndDrag(b);
    // The second drag starts from the committed place (5,0,0), so its shift of (0,3,0) leads to
    // (5,3,0).
    EXPECT_EQ(At(path.start()), (Math::Point3{5, 3, 0}));
    EXPECT_TRUE(ZKPOS_ask_is_changed(network));
    JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(b);
    // Only the shift of (0,3,0) is taken back. A return to (0,0,0) would mean that the destroy had
    // also undone the committed drag.
    EXPECT_EQ(At(path.start()), (Math::Point3{5, 0, 0}));
    EXPECT_EQ(At(path.end()), (Math::Point3{15, 0, 0}));
}

// A drag needs a begun one: never begun, ended, or settled by a commit, it is refused and moves
// nothing.
TEST(TransformPathBuilder, ADragWithNoDragBegunIsRefusedAndMovesNothing) {
    hostsim::Host host;
    struct Case {
        const char* name;
        // Brings the fresh builder into a state in which no drag is under way; the refused Drag
        // follows at once.
        std::function<void(Routing::TransformPathBuilder*)> before;
    };
    const Case cases[] = {
        {"never begun", [](Routing::TransformPathBuilder*) {}},
        {"ended",
         [](Routing::TransformPathBuilder* b) {
             Api()->BeginDrag(b);
             Api()->EndDrag(b);
         }},
        {"settled by a commit",
         [](Routing::TransformPathBuilder* b) {
             // The drag is left open on purpose: no EndDrag follows, so the commit itself has to
             // close it.
             Api()->BeginDrag(b);
             tag_t result = NULL_TAG;
             JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(b, &result);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
        Routing::TransformPathBuilder* b = MakeBuilder(path.segments);
        c.before(b);
        EXPECT_EQ(Api()->Drag(b, {5, 0, 0}, kIdentity), 1);
        EXPECT_FALSE(b->IsDragging());
        EXPECT_EQ(At(path.end()), (Math::Point3{10, 0, 0}));
        // Besides the builder's own state, the segment's dragged mark has to be clear, or the
        // route would still count as being dragged.
        EXPECT_FALSE(ROUTE_qtr3_is_being_dragged(path.segments.front()));
        JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(b);
    }
}

TEST(TransformPathBuilder, ClashCheckingHoldsADraggedPositionBackUntilClashesAreIgnored) {
    hostsim::Host host;
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    host.transformPath().setClashActive(true);
    // The box spans x from 25 to 35 around the path's line, so only a shift that carries the end
    // from x = 10 to 25 or beyond can reach it.
    host.transformPath().addObstacle({25, -1, -1}, {35, 1, 1});
    Routing::TransformPathBuilder* b = MakeBuilder(path.segments);
    Api()->BeginDrag(b);
    COMPOS_network* network = b->GetNetwork();
    ASSERT_NE(network, nullptr);
    // This shift puts the end at x = 15, short of the box, and so sets the last allowed position
    // that the next step falls back to.
    Api()->Drag(b, {5, 0, 0}, kIdentity);
    EXPECT_FALSE(network->IsHeldBack());
    // The end would come to x = 30, inside the box. The call leaves the path where the previous
    // step put it, neither at the drag's start nor at the edge of the box.
    Api()->Drag(b, {20, 0, 0}, kIdentity);
    EXPECT_TRUE(network->IsHeldBack()) << "the end would lie in the obstacle";
    EXPECT_EQ(At(path.end()), (Math::Point3{15, 0, 0})) << "held at the last position let through";
    // The same shift is repeated with clashes ignored. Only this setting differs between the two
    // calls, so the end reaching 10 + 20 = 30 is due to it alone.
    CLASH_set_ignore_clashes(true);
    Api()->Drag(b, {20, 0, 0}, kIdentity);
    EXPECT_FALSE(network->IsHeldBack());
    EXPECT_EQ(At(path.end()), (Math::Point3{30, 0, 0}));
    Api()->EndDrag(b);
    JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(b);
}

TEST(TransformPathBuilder, ACommitMakesEachCopyByTheCopyTransformAgainWithTheCopiedAttributes) {
    hostsim::Host host;
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    Routing::TransformPathBuilder* b = MakeBuilder(path.segments);
    // Option 1 turns the move into a copy; the number of copies and the copy transform only matter
    // with it.
    ASSERT_TRUE(b->SetBoundValue("moveOrCopyOption", 1));
    ASSERT_TRUE(b->SetBoundValue("numberOfCopies", 2));
    // The transform is the step from one copy to the next, not a total: with (0,10,0) the first
    // copy lies at y = 10 and the second at y = 20.
    Api()->SetCopyTransform(b, {0, 10, 0}, kIdentity);
    // The name is stored in upper case and looked up as "material" on the copies below, so the map
    // has to compare names without regard to case.
    b->GetCopiedMap()[UString("MATERIAL")] = Routing::RouteCharacteristicValue(UString("STEEL"));
    b->SetPreview(true);
    int bodies = 0;
    tag_t* previews = nullptr;
    // The caller owns both the preview bodies and the array. The bodies are deleted one by one and
    // the array freed, which the memory count at the end of the test relies on.
    b->PreviewBody(&bodies, &previews);
    EXPECT_EQ(bodies, 1) << "one preview body per segment while copying";
    for (int i = 0; i < bodies; ++i)
        OM::DeleteObject(OM::ObjectOfTag(previews[i]));
    SM_free(previews);

    ASSERT_EQ(JAM::GetInterface<JAM::BuilderInterface>("Builder")->Commit(b, nullptr), 0);
    // Set 0 holds the originals and sets 1 and 2 one copy each, so two copies give three sets.
    ASSERT_EQ(b->GetResultSetCount(), 3);
    EXPECT_EQ(b->GetResultSet(0), path.segments);
    for (int copy = 1; copy <= 2; ++copy) {
        SCOPED_TRACE(copy);
        const Tags set = b->GetResultSet(copy);
        ASSERT_EQ(set.size(), 3u) << "the segment and its two control points";
        // The segment has to come first in a copy's set, because its tag is the key to the ends
        // and to the characteristics checked here.
        const auto& data = host::routing().segments.at(set[0]);
        EXPECT_EQ(At(data.ends[0]), (Math::Point3{0, 10.0 * copy, 0}));
        EXPECT_EQ(At(data.ends[1]), (Math::Point3{10, 10.0 * copy, 0}));
        EXPECT_EQ(host::stock().objectCharacteristics.at(set[0]).count(UString("material")), 1u);
    }
    JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(b);
    EXPECT_EQ(At(path.start()), (Math::Point3{0, 0, 0})) << "copying leaves the original";
    // Previews, result sets and the builder are all gone by now, so any block still counted was
    // not given back by one of them.
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST(TransformPathBuilder, TheDefaultOrientationAndTheDynamicTransformAreFramesOfTheMovedPath) {
    hostsim::Host host;
    // The path runs from (1,2,3) along +Y, so its unit direction is (0,1,0) and differs from the
    // world X axis; a frame that ignored the segment would show.
    const hostsim::Path path = host.model().linearPath({{1, 2, 3}, {1, 12, 3}});
    Routing::TransformPathBuilder* b = MakeBuilder(path.segments);
    Math::Point3 origin;
    Math::Matrix3 orientation;
    EXPECT_EQ(b->AskDefaultOrientation({path.segment(0)}, &origin, &orientation), 0);
    EXPECT_EQ(origin, (Math::Point3{1, 2, 3}));
    EXPECT_EQ(orientation.rows[0], (Math::Vector3{0, 1, 0})) << "X along the segment";
    EXPECT_EQ(orientation.rows[2], (Math::Vector3{0, 0, 1}));
    // Without an object there is no segment to take a frame from, and the call reports 1.
    EXPECT_EQ(b->AskDefaultOrientation({}, &origin, &orientation), 1);

    // The frame turned a quarter about Z and moved: the base origin goes to the new one, and the
    // base X axis onto the new X axis.
    const Math::Matrix3 turned = Math::Matrix3::FromRows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
    double t[16];
    // The matrix is stored row by row with the shift in elements 3, 7 and 11. The quarter turn
    // takes (1,0,0) to (0,1,0), so the shift has to be (5,4,0) for the base origin to land on
    // (5,5,0).
    b->DetermineDynamicTransform({1, 0, 0}, kIdentity, {5, 5, 0}, turned, t);
    // With w = 1 the shift counts and p is a point; with w = 0 it drops out and p is a direction.
    const auto apply = [&](const Math::Vector3& p, double w) {
        return Math::Vector3{t[0] * p.x + t[1] * p.y + t[2] * p.z + t[3] * w,
                             t[4] * p.x + t[5] * p.y + t[6] * p.z + t[7] * w,
                             t[8] * p.x + t[9] * p.y + t[10] * p.z + t[11] * w};
    };
    EXPECT_LT(Math::Norm(apply({1, 0, 0}, 1) - Math::Vector3{5, 5, 0}), 1e-12);
    EXPECT_LT(Math::Norm(apply({1, 0, 0}, 0) - Math::Vector3{0, 1, 0}), 1e-12);
    EXPECT_EQ(t[15], 1.0);
    double inverse[16];
    ASSERT_EQ(MTX4_invert(t, inverse), 0);
    // Applies the inverse to the point (5,5,0). Its z is 0, so the third column is left out.
    const Math::Vector3 back{inverse[0] * 5 + inverse[1] * 5 + inverse[3],
                             inverse[4] * 5 + inverse[5] * 5 + inverse[7],
                             inverse[8] * 5 + inverse[9] * 5 + inverse[11]};
    EXPECT_LT(Math::Norm(back - Math::Vector3{1, 0, 0}), 1e-12) << "the inverse takes the new origin back";
    // An all-zero matrix has no inverse, and the call has to say so through its return value.
    double singular[16] = {};
    EXPECT_EQ(MTX4_invert(singular, inverse), 1);
    JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(b);
}

// Within the length tolerance of a moved end, on whichever side; beyond it, however close along
// each axis, not.
TEST(TransformPathBuilder, TheCandidatesAreTheSegmentsEndingWithinTheToleranceOfAMovedEnd) {
    hostsim::Host host;
    host.model().setLengthTolerance(0.01);
    // The moved end lies at x = 0.005, so the rows at 0.0149 and -0.0049 are each 0.0099 away, on
    // opposite sides.
    const hostsim::Path moved = host.model().linearPath({{0.005, 0, 0}, {10, 0, 0}});
    struct Case {
        Math::Point3 end;
        bool lands;
    };
    // The last row is off by 0.007 in x and 0.008 in y. Each is below 0.01, but the distance is
    // about 0.0106, so a check made axis by axis would wrongly let it in.
    const Case cases[] = {
        {{0.0149, 0, 0}, true},  {{-0.0049, 0, 0}, true},     {{0.005, 0, 0.0099}, true},
        {{10, 0.0099, 0}, true}, {{0.005, 0.0151, 0}, false}, {{0.012, 0.008, 0}, false},
    };
    std::set<tag_t> landing;
    for (const Case& c : cases) {
        // The far end lies 50 away in -Y, so only the end named in the row can come near a moved
        // end.
        const tag_t segment = host.model().linearPath({c.end, c.end + Math::Vector3{0, -50, 0}}).segment(0);
        if (c.lands)
            landing.insert(segment);
    }
    Routing::TransformPathBuilder* b = MakeBuilder(moved.segments);
    EXPECT_EQ(b->GetCandidates(), landing);
    JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(b);
}

TEST(TransformPathBuilder, TheCandidatesAreWhatTheMovedEndsLandOnAndTheListIsTheBuilders) {
    hostsim::Host host;
    const hostsim::Path moved = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    const hostsim::Path landed = host.model().linearPath({{10, 0, 0}, {20, 0, 0}});
    host.model().setCharacteristics(
        landed.segment(0), {{UString("FLUID"), Routing::RouteCharacteristicValue(UString("WATER"))}});
    Routing::TransformPathBuilder* b = MakeBuilder(moved.segments);
    // The second path starts at (10,0,0), where the moved one ends. The moved segment itself is
    // not among its own candidates.
    EXPECT_EQ(b->GetCandidates(), std::set<tag_t>{landed.segment(0)});
    EXPECT_EQ(b->GetCollisionObject(), landed.segment(0));
    // The source map is filled from the object landed on; FLUID is found as "fluid" because names
    // compare without regard to case.
    EXPECT_EQ(b->GetFirstSourceMap().count(UString("fluid")), 1u);
    EXPECT_EQ(Api()->SetCollisionObject(b, moved.segment(0) + 1000), Geom::BadObjectCode);

    Api()->BeginDrag(b);
    Api()->Drag(b, {0, 30, 0}, kIdentity);
    // The candidates are read after this call, once the drag has carried the ends to y = 30, where
    // no other segment ends.
    Api()->Refresh(b);
    EXPECT_TRUE(b->GetCandidates().empty()) << "moved away, it lands on nothing";
    EXPECT_EQ(b->GetCollisionObject(), NULL_TAG);
    Api()->EndDrag(b);

    Routing::CharacteristicList* first = Routing::MakeCharacteristicList();
    Routing::CharacteristicList* second = Routing::MakeCharacteristicList();
    // The tags are taken while both lists live. After a list is deleted its pointer must not be
    // used, but its tag can still be looked up.
    const tag_t firstTag = first->Tag(), secondTag = second->Tag();
    // From here on the builder owns the list: it deletes it when another is set or when it is
    // destroyed itself, so the test must not release either one.
    Api()->SetCharacteristicList(b, first);
    Api()->SetCharacteristicList(b, second);
    EXPECT_EQ(OM::ObjectOfTag(firstTag), nullptr) << "the list it held goes when another comes";
    EXPECT_EQ(b->GetCharacteristicList(), second);
    JAM::GetInterface<JAM::BuilderInterface>("Builder")->Destroy(b);
    EXPECT_EQ(OM::ObjectOfTag(secondTag), nullptr) << "the last goes with the builder";
    EXPECT_EQ(Api()->Drag(nullptr, {}, kIdentity), 1);
}

} // namespace
