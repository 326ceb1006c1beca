// The corner kinds of the routing model answer the corner queries consistently, go with what
// holds them and come back with undo.
#include "base/Base.hpp"
#include "control/GeometryControl.hpp"
#include "control/hostsim.hpp"
#include "geom/Attributes.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "part/Undo.hpp"
#include "routing/ControlPointServices.hpp"
#include "routing/Corners.hpp"

#include <gtest/gtest.h>

#include <functional>

using namespace Velt;

namespace {

// An L of two lines and a branch at the corner point, each segment with its stock.
struct Crossing {
    // Members are initialised in declaration order, so the path has to stay declared before the
    // branch, and the branch before the stock made on it. The branch starts at the path's own
    // middle control point, so three segments and three stocks meet there.
    explicit Crossing(hostsim::Model& m)
        : model(m), path(m.linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}})),
          branch(m.line(path.controlPoint(1), m.controlPoint({200, 0, 0}))),
          first(m.stock({path.segment(0)})), second(m.stock({path.segment(1)})), third(m.stock({branch})) {}
    hostsim::Model& model;
    hostsim::Path path;
    tag_t branch, first, second, third;
};

// The references alias the members of x, and x is built on the host's model, so host, model, x and
// the references must keep this order. A test that resets the host has to build a new Crossing and
// leave these tags alone.
struct CornerKinds : ::testing::Test {
    hostsim::Host host;
    hostsim::Model& model = host.model();
    Crossing x{model};
    hostsim::Path& path = x.path;
    tag_t &first = x.first, &second = x.second, &third = x.third;
};

// Takes over an array the queries hand out: the values are copied, then the array is freed, so the
// caller must not touch the pointer afterwards.
std::vector<tag_t> taken(int count, tag_t* array) {
    std::vector<tag_t> out(array, array + count);
    SM_free(array);
    return out;
}

// With copes false the query answers a corner of whatever kind, with true just the copes. The
// status is checked with EXPECT because ASSERT returns without a value and so cannot stand in a
// function that returns one.
std::vector<tag_t> cornersAt(tag_t cp, bool copes) {
    int n = -1;
    tag_t* corners = nullptr;
    EXPECT_EQ(copes ? ES_ROUTE_ask_rcp_cope_corners(cp, &n, &corners)
                    : ES_ROUTE_ask_rcp_corners(cp, &n, &corners),
              0);
    return taken(n, corners);
}

// Runs the same queries over one corner of each listed kind, made at the point where the three
// segments meet. The table holds where the kinds differ: a held bend has a subtype of its own but
// answers the code of a plain bend.
TEST_F(CornerKinds, EachKindAnswersItsSubtypeCodeAndQueries) {
    struct Case {
        const char* name;
        // A function rather than a ready tag, because the corner has to be made in the model that
        // exists after the reset of its own case.
        std::function<tag_t(Crossing&)> make;
        int subtype, code;
        bool cope;
        // Miter and cope have no bend radius and answer an error. Their expected radius of -1.0 is
        // the value the variable starts with, so the failed query must leave it unwritten.
        int bendRadiusStatus;
        double bendRadius;
    };
    const Case cases[] = {
        {"bend by radius", [](Crossing& f) { return f.model.bend(f.path.controlPoint(1), 25.0); },
         EntitySubtype::BendCorner, Routing::BendCornerCode, false, 0, 25.0},
        // The ratio times the diameter (10) of the first circular stock on the bend's segments.
        {"bend by ratio", [](Crossing& f) { return f.model.bendByRatio(f.path.controlPoint(1), 1.5); },
         EntitySubtype::BendCorner, Routing::BendCornerCode, false, 0, 15.0},
        {"miter", [](Crossing& f) { return f.model.miter(f.path.controlPoint(1)); },
         EntitySubtype::MiterCorner, Routing::MiterCornerCode, false, Geom::BadObjectCode, -1.0},
        {"mitered bend", [](Crossing& f) { return f.model.miteredBend(f.path.controlPoint(1), 3, 40.0); },
         EntitySubtype::MiteredBendCorner, Routing::MiteredBendCornerCode, false, 0, 40.0},
        {"held bend", [](Crossing& f) { return f.model.constrainedBend(f.path.controlPoint(1), 30.0); },
         EntitySubtype::ConstrainedBendCorner, Routing::BendCornerCode, false, 0, 30.0},
        {"cope",
         [](Crossing& f) {
             // Two of the three stocks at the point are enough for a cope.
             return f.model.cope(f.path.controlPoint(1), {f.third, f.first});
         },
         EntitySubtype::CopeCorner, Routing::CopeCornerCode, true, Geom::BadObjectCode, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an emptied host, so the corner of the case before cannot answer
        // for this one. From here on only f is used, not the fixture's x.
        hostsim::Host::reset();
        Crossing f(host.model());
        const tag_t cp = f.path.controlPoint(1);
        const tag_t made = c.make(f);
        tag_t corner = NULL_TAG;
        // -9 is no expected answer, so a query that writes nothing is noticed. -1 would not do, as
        // it is the answer for a point without a corner.
        int subtype = -9;
        ASSERT_EQ(ES_ROUTE_ask_rcp_corner(cp, &corner, &subtype), 0);
        EXPECT_EQ(corner, made);
        EXPECT_EQ(subtype, c.subtype);
        int type = 0, sub = -1;
        ASSERT_EQ(RM_ask_entity_type_and_subtype(made, &type, &sub), 0);
        EXPECT_EQ(type, EntityType::Corner);
        EXPECT_EQ(sub, c.subtype);
        int code = -9;
        tag_t info = NULL_TAG;
        EXPECT_TRUE(ROUTE_ask_tag_corner_info(cp, &code, &info));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(info, made);
        EXPECT_EQ(cornersAt(cp, false), std::vector<tag_t>{made});
        // For the other kinds the cope query still succeeds and gives an empty list.
        EXPECT_EQ(cornersAt(cp, true), c.cope ? std::vector<tag_t>{made} : std::vector<tag_t>{});
        double radius = -1.0;
        EXPECT_EQ(ROUTE_ask_object_bend_radius(cp, &radius), c.bendRadiusStatus);
        EXPECT_DOUBLE_EQ(radius, c.bendRadius);
        // The far end of a segment has none.
        ASSERT_EQ(ES_ROUTE_ask_rcp_corner(f.path.start(), &corner, &subtype), 0);
        // Having no corner is no error: the status is 0, and both outputs are overwritten with the
        // null tag and -1.
        EXPECT_EQ(corner, NULL_TAG);
        EXPECT_EQ(subtype, -1);
        EXPECT_EQ(cornersAt(f.path.start(), false), std::vector<tag_t>{});
    }
}

// Looks behind the tags at the stored corner objects. Each further path lies at its own height, z
// 50, 90 and 70, so its corner point is clear of the others.
TEST_F(CornerKinds, StoredBendAndMiteredBendValues) {
    const tag_t byRatio = model.bendByRatio(path.controlPoint(1), 0.75);
    auto* bend = Geom::Find<Routing::OldBendCorner>(byRatio);
    ASSERT_NE(bend, nullptr);
    // The bend remembers that it was given a ratio, and keeps the 0.75 itself rather than a radius
    // worked out from it.
    EXPECT_TRUE(bend->HasRatio());
    EXPECT_DOUBLE_EQ(bend->GetRatio(), 0.75);

    const hostsim::Path other = model.linearPath({{0, 0, 50}, {50, 0, 50}, {50, 50, 50}});
    auto* byRadius = Geom::Find<Routing::OldBendCorner>(model.bend(other.controlPoint(1), 12.0, "table-a"));
    ASSERT_NE(byRadius, nullptr);
    EXPECT_FALSE(byRadius->HasRatio());
    EXPECT_EQ(byRadius->BendTableName(), "table-a");
    // Without a circular stock a bend by ratio answers its given radius.
    const hostsim::Path bare = model.linearPath({{0, 0, 90}, {50, 0, 90}, {50, 50, 90}});
    // No stock was made on this path, so there is no diameter for the 2.0 to multiply. The query
    // still succeeds and overwrites the -1.0 with 0.0.
    model.bendByRatio(bare.controlPoint(1), 2.0);
    double radius = -1.0;
    EXPECT_EQ(ROUTE_ask_object_bend_radius(bare.controlPoint(1), &radius), 0);
    EXPECT_EQ(radius, 0.0);

    const hostsim::Path mitered = model.linearPath({{0, 0, 70}, {50, 0, 70}, {50, 50, 70}});
    auto* m = Geom::Find<Routing::MiteredBendCorner>(model.miteredBend(mitered.controlPoint(1), 4, 33.0));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetNumberOfMiters(), 4);
    EXPECT_EQ(m->GetRadius(), 33.0);
    EXPECT_THROW(model.miteredBend(path.controlPoint(1), 0, 10.0), Error::Exception);
}

// A cope is made from a list of stocks that must all meet at its control point, without repeats.
// The refusals come first, so that the point can be seen to be empty before the valid cope is
// made.
TEST_F(CornerKinds, CopeKeepsItsStocksInOrderAndRefusesStocksElsewhere) {
    const hostsim::Path away = model.linearPath({{0, 500, 0}, {10, 500, 0}});
    const tag_t elsewhere = model.stock({away.segment(0)});
    EXPECT_THROW(model.cope(path.controlPoint(1), {first, elsewhere}), Error::Exception);
    EXPECT_THROW(model.cope(path.controlPoint(1), {first, first}), Error::Exception);
    EXPECT_EQ(cornersAt(path.controlPoint(1), false), std::vector<tag_t>{})
        << "a refused cope leaves nothing";

    // The model lists the stocks as first, second, third. The cope below is given third, first,
    // second, so a cope that took over the model's order or sorted its stocks would fail.
    EXPECT_EQ(model.stocksAt(path.controlPoint(1)), (std::vector<tag_t>{first, second, third}));
    const tag_t cope = model.cope(path.controlPoint(1), {third, first, second});
    auto* made = Geom::Find<Routing::CopeCorner>(cope);
    ASSERT_NE(made, nullptr);
    int n = 0;
    tag_t* stocks = nullptr;
    // This form hands out an array for the caller to free, which taken does; Stocks() further down
    // returns a vector.
    made->AskStocks(&n, &stocks);
    EXPECT_EQ(taken(n, stocks), (std::vector<tag_t>{third, first, second}));

    // A stock that goes leaves the cope; the cope stays.
    model.remove(first);
    // The remaining stocks close up without changing places: third, first, second becomes third,
    // second.
    EXPECT_EQ(made->Stocks(), (std::vector<tag_t>{third, second}));
    // Removing the control point takes the cope with it.
    model.remove(path.controlPoint(1));
    // Asked by tag, since the made pointer must not be used once the corner is gone.
    EXPECT_FALSE(model.exists(cope));
}

// S-bends and U-bends belong to a segment, not to a control point. The test puts one of each on
// its own segment and checks that neither answers a query meant for the other.
TEST_F(CornerKinds, SegmentCornersAnswerOnTheirSegments) {
    const tag_t a = model.controlPoint({0, 300, 0});
    const tag_t b = model.controlPoint({100, 350, 0});
    const tag_t spline = model.spline(a, b);
    // The arguments after the segment are whether the value is a ratio, the value, and the S-bend
    // type; the loop further down reads back true, 1.5 and 3.
    const tag_t sbend = model.sBend(spline, true, 1.5, 3);
    EXPECT_THROW(model.sBend(path.segment(0), false, 20.0, 1), Error::Exception)
        << "a line carries no S-bend";
    EXPECT_THROW(model.sBend(spline, false, 20.0, 1), Error::Exception) << "one S-bend a segment";
    // A second spline that has no S-bend yet, so the type 6 is the reason left for the refusal.
    const tag_t other = model.spline(model.controlPoint({0, 400, 0}), model.controlPoint({80, 420, 0}));
    EXPECT_THROW(model.sBend(other, false, 20.0, 6), Error::Exception) << "types 1 to 5";
    const tag_t ubend = model.uBend(path.segment(1), 18.0);
    EXPECT_THROW(model.uBend(spline, 18.0), Error::Exception) << "a spline carries no U-bend";

    tag_t corner = 99;
    ASSERT_EQ(ES_ROUTE_ask_segment_sbend_crnr(spline, &corner), 0);
    EXPECT_EQ(corner, sbend);
    // The variable still holds the S-bend from the query before, so the null tag must really have
    // been written.
    ASSERT_EQ(ES_ROUTE_ask_segment_sbend_crnr(path.segment(1), &corner), 0);
    EXPECT_EQ(corner, NULL_TAG) << "a U-bend is no S-bend";
    ASSERT_EQ(ROUTE_ask_segment_ubend_crnr(path.segment(1), &corner), 0);
    EXPECT_EQ(corner, ubend);
    ASSERT_EQ(ROUTE_ask_segment_ubend_crnr(path.segment(0), &corner), 0);
    EXPECT_EQ(corner, NULL_TAG);
    // A control point is not a segment and gives an error, whereas a segment without a U-bend
    // gives status 0 and the null tag.
    EXPECT_EQ(ROUTE_ask_segment_ubend_crnr(a, &corner), Geom::BadObjectCode);

    // Both queries accept the segment as well as the corner itself and must give the same values
    // for either.
    for (tag_t object : {spline, sbend}) {
        bool byRatio = false;
        double value = 0.0;
        int type = 0;
        ASSERT_EQ(ES_ROUTE_ask_object_sbend_radius(object, &byRatio, &value), 0);
        EXPECT_TRUE(byRatio);
        EXPECT_EQ(value, 1.5);
        ASSERT_EQ(ES_ROUTE_ask_sbend_type(object, &type), 0);
        EXPECT_EQ(type, 3);
    }
    int type = 0;
    // Unlike the query for the corner, which answers 0 and the null tag on this segment, asking
    // for the type where there is no S-bend is an error.
    EXPECT_EQ(ES_ROUTE_ask_sbend_type(path.segment(1), &type), Geom::BadObjectCode);
    int code = 0;
    EXPECT_TRUE(ROUTE_ask_tag_corner_info(spline, &code, &corner));
    EXPECT_EQ(code, Routing::SBendCornerCode);
    EXPECT_TRUE(ROUTE_ask_tag_corner_info(path.segment(1), &code, &corner));
    EXPECT_EQ(code, Routing::UBendCornerCode);
    // The control points at the spline's ends carry no corner of their own.
    tag_t at = 99;
    // The subtype output may be left out by passing null.
    ASSERT_EQ(ES_ROUTE_ask_rcp_corner(a, &at, nullptr), 0);
    EXPECT_EQ(at, NULL_TAG);

    model.remove(spline);
    EXPECT_FALSE(model.exists(sbend)) << "an S-bend goes with its segment";
}

// The arc runs from (50, 0) to (100, 50) about (50, 50), all at z 200, so its radius is 50, the
// same as that of the bend it is tied to. The bend itself sits on the fixture's path, away from
// the arc.
TEST_F(CornerKinds, BendSegmentControlPoints) {
    const hostsim::Path bent = model.linearPath({{0, 0, 200}, {50, 0, 200}});
    const tag_t endOfArc = model.controlPoint({100, 50, 200});
    const tag_t arc = model.arc(bent.end(), endOfArc, {50, 50, 200});
    const tag_t bend = model.bend(path.controlPoint(1), 50.0);
    // The arc already ends here, but it counts as a bend segment only once it has been tied to a
    // bend.
    EXPECT_FALSE(ROUTE_is_rcp_bend_seg_rcp(bent.end()));
    EXPECT_THROW(model.bendSegment(bent.segment(0), bend), Error::Exception) << "only an arc";
    EXPECT_THROW(model.bendSegment(arc, model.miter(path.start())), Error::Exception) << "only a bend";
    model.bendSegment(arc, bend);
    // Tying the arc marks the control points at both of its ends; the far end of the line leading
    // into it stays unmarked.
    EXPECT_TRUE(ROUTE_is_rcp_bend_seg_rcp(bent.end()));
    EXPECT_TRUE(ROUTE_is_rcp_bend_seg_rcp(endOfArc));
    EXPECT_FALSE(ROUTE_is_rcp_bend_seg_rcp(bent.start()));
    EXPECT_FALSE(ROUTE_is_rcp_bend_seg_rcp(path.controlPoint(1)))
        << "the bend's own lines are no bend segment";
    double radius = 0.0;
    EXPECT_EQ(ROUTE_ask_object_bend_radius(arc, &radius), 0);
    EXPECT_EQ(radius, 50.0);
}

// Covers both directions: corners made after a mark vanish on undo, and a corner deleted after a
// mark returns.
TEST_F(CornerKinds, UndoTakesCornersBackAndBringsThemAgain) {
    // Made before the mark, so the spline outlives the undo and can be asked whether it has let go
    // of its S-bend.
    const tag_t spline = model.spline(model.controlPoint({0, 300, 0}), model.controlPoint({100, 350, 0}));
    const int mark = UNDO_set_mark(UNDO_visible, "corners");
    const tag_t cope = model.cope(path.controlPoint(1), {first, second});
    const tag_t sbend = model.sBend(spline, false, 20.0, 2);
    // Changes the cope after it was made, so one undo has to take back both the change and the
    // making.
    host::SetCopeStocks(cope, {second, third});
    EXPECT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_FALSE(model.exists(cope));
    EXPECT_FALSE(model.exists(sbend));
    EXPECT_EQ(cornersAt(path.controlPoint(1), false), std::vector<tag_t>{});
    tag_t corner = 99;
    ASSERT_EQ(ES_ROUTE_ask_segment_sbend_crnr(spline, &corner), 0);
    EXPECT_EQ(corner, NULL_TAG);

    const tag_t kept = model.cope(path.controlPoint(1), {first, second});
    const int again = UNDO_set_mark(UNDO_visible, "delete");
    model.remove(kept);
    EXPECT_EQ(cornersAt(path.controlPoint(1), false), std::vector<tag_t>{});
    EXPECT_EQ(UNDO_undo_to_mark(again), 0);
    // The cope comes back under the same tag, so tags held from before the deletion name it again.
    EXPECT_EQ(cornersAt(path.controlPoint(1), true), std::vector<tag_t>{kept});
    // The object is looked up afresh by its tag, and its stocks must be back in the order they
    // were given.
    EXPECT_EQ(Geom::Find<Routing::CopeCorner>(kept)->Stocks(), (std::vector<tag_t>{first, second}));
}

// Distinguishes a code that asks for no corner from one that is not accepted: -1 succeeds and 7
// answers 1, yet both leave the point without a corner. Codes 0 and 4 both end in a bend.
TEST_F(CornerKinds, CornerPreferenceCodesAssignTheirKind) {
    struct Case {
        int code;
        int status;
        int subtype; // -1: none assigned
    };
    const Case cases[] = {
        {-1, 0, -1},
        {0, 0, EntitySubtype::BendCorner},
        {1, 0, EntitySubtype::MiterCorner},
        {4, 0, EntitySubtype::BendCorner},
        {7, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        hostsim::Host::reset();
        const hostsim::Path l = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
        ROUTE_corner_pref_s record;
        record.corner = c.code;
        EXPECT_EQ(JAUTL_ROUTING_CORNER_assign(l.controlPoint(1), &record), c.status);
        int subtype = -9;
        // Here the corner output is left out and only the subtype is asked.
        ASSERT_EQ(ES_ROUTE_ask_rcp_corner(l.controlPoint(1), nullptr, &subtype), 0);
        EXPECT_EQ(subtype, c.subtype);
    }
}

TEST_F(CornerKinds, UserAttributesCopyOntoAHolder) {
    const tag_t bend = model.bend(path.controlPoint(1), 25.0);
    const tag_t holder = model.point({0, 0, 0});
    host.geometry().setUserAttribute(bend, "HEAT_NUMBER", 7);
    host.geometry().setUserAttribute(bend, "GRADE", 2);
    host.geometry().setUserAttribute(holder, "GRADE", 5);
    host.geometry().setUserAttribute(holder, "OWN", 1);
    // Without replace only names the holder lacks are added: HEAT_NUMBER arrives as 7, while GRADE
    // keeps the holder's 5 against the bend's 2.
    ASSERT_EQ(Attr::CopyUserAttributes(bend, holder, false), 0);
    EXPECT_EQ(host.geometry().userAttribute(holder, "HEAT_NUMBER"), 7);
    EXPECT_EQ(host.geometry().userAttribute(holder, "GRADE"), 5) << "kept without replace";
    // With replace GRADE becomes 2. OWN stays, because copying does not remove what the source
    // lacks.
    ASSERT_EQ(Attr::CopyUserAttributes(bend, holder, true), 0);
    EXPECT_EQ(host.geometry().userAttribute(holder, "GRADE"), 2);
    EXPECT_EQ(host.geometry().userAttribute(holder, "OWN"), 1);
    EXPECT_EQ(Attr::CopyUserAttributes(bend, 999999, true), Geom::BadObjectCode);
}

} // namespace
