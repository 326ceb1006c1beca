// Construction objects through their journalled interfaces: points, offset points, directions of
// faces, of circles and under transforms, and integer user attributes.
#include "geom/Construction.hpp"
#include "control/hostsim.hpp"
#include "expr/Expression.hpp"
#include "geom/Curve.hpp"
#include "geom/Geometry.hpp"

#include <gtest/gtest.h>

using namespace Velt;
using Math::Point3;
using Math::Vector3;

namespace {

// Members are initialised in the order they are declared, so the host must stay first: the
// interfaces are looked up while it already exists.
struct Construction : ::testing::Test {
    hostsim::Host host;
    const tag_t workPart = 8001;
    JAM::PointCollectionInterface* points =
        JAM::GetInterface<JAM::PointCollectionInterface>("PointCollection");
    JAM::DirectionCollectionInterface* directions =
        JAM::GetInterface<JAM::DirectionCollectionInterface>("DirectionCollection");

    // The expression is defined in the work part alone. Half of it gives the offset of 20 used
    // below, and the same name asked for in part 8002 is unknown.
    void SetUp() override { host.expressions().define("MAX_PATH_STOCK_DIA", 40.0, workPart); }

    // Uses EXPECT because an ASSERT cannot return from a function that gives back a value; if the
    // question fails, the test goes on with the vector as it stands.
    Vector3 vectorOf(tag_t direction) const {
        Vector3 v;
        EXPECT_EQ(DIRR_ask_direction(direction, &v), 0);
        return v;
    }
};

// Compares with a tolerance because a rotation by Pi / 2 in floating point leaves tiny remainders
// where exact zeros would be expected.
void expectNear(const Point3& a, const Point3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

TEST_F(Construction, OffsetPointsLieAtTheExpressionsDistanceAlongTheDirection) {
    const tag_t base = host.geometry().point({10, 0, 0});
    // Given with length 3 on purpose: the point below lands at z = 40 / 2 = 20 and not at 60, so
    // only the sense of the direction counts and the expression alone sets the distance.
    const tag_t up = host.geometry().direction({0, 0, 0}, {0, 0, 3});
    tag_t made = NULL_TAG;
    ASSERT_EQ(points->CreateOffsetPoint(workPart, base, up, "(MAX_PATH_STOCK_DIA/2.0)", 2, &made), 0);
    EXPECT_EQ(host.geometry().position(made), (Point3{10, 0, 20}));
    // The point remembers its base, its direction and the expression's text, not just the position
    // worked out from them.
    const auto* point = Geom::Find<Geom::Point>(made);
    EXPECT_EQ(point->Part(), workPart);
    EXPECT_TRUE(SO_is_so(made));
    EXPECT_EQ(point->OffsetBase(), base);
    EXPECT_EQ(point->OffsetDirection(), up);
    EXPECT_EQ(point->OffsetExpression(), "(MAX_PATH_STOCK_DIA/2.0)");
    // A negative value runs against the direction: 0 - 5 gives z = -5.
    ASSERT_EQ(points->CreateOffsetPoint(workPart, base, up, "-5", 2, &made), 0);
    EXPECT_EQ(host.geometry().position(made), (Point3{10, 0, -5}));

    // Journal arguments follow the order of the parameters, the part at index 0, so the base is at
    // 1, the expression at 3 and the number 2 at 4. The expression is recorded as text, not as its
    // value 20.
    const auto calls = host.journal().calls("PointCollection", "CreateOffsetPoint");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(std::get<JAM::TagValue>(calls[0].args[1]).value, base);
    EXPECT_EQ(std::get<std::string>(calls[0].args[3]), "(MAX_PATH_STOCK_DIA/2.0)");
    EXPECT_EQ(std::get<long long>(calls[0].args[4]), 2);
}

TEST_F(Construction, AFailedOffsetPointMakesNothing) {
    const tag_t base = host.geometry().point({0, 0, 0});
    const tag_t along = host.geometry().direction({0, 0, 0}, {1, 0, 0});
    // Each row changes one thing from a call that would succeed, so the status can be laid to that
    // change.
    struct Case {
        const char* name;
        tag_t base, direction;
        const char* expression;
        tag_t part;
        int status;
    };
    // The last two rows pass tags that exist but are of the wrong kind: a direction where the base
    // point belongs, and a point where the direction belongs.
    const Case cases[] = {
        {"division by zero", base, along, "1/0", workPart, Expr::DivisionByZeroCode},
        {"name unknown in that part", base, along, "MAX_PATH_STOCK_DIA", 8002, Expr::UnknownNameCode},
        {"bad syntax", base, along, "2*", workPart, Expr::SyntaxErrorCode},
        {"no base point", along, along, "1", workPart, Geom::BadObjectCode},
        {"no direction", base, base, "1", workPart, Geom::BadObjectCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before the call, so that an object left behind by a failed call would show.
        const std::size_t objects = host.om().liveObjects();
        // A made-up tag that tells two kinds of failure apart: a call that runs and fails
        // overwrites it with NULL_TAG, a scripted failure leaves it at 77.
        tag_t made = 77;
        EXPECT_EQ(points->CreateOffsetPoint(c.part, c.base, c.direction, c.expression, 2, &made), c.status);
        EXPECT_EQ(made, NULL_TAG);
        EXPECT_EQ(host.om().liveObjects(), objects);
    }
    // The script is keyed by interface and method name, and the status it gives, 5, is returned in
    // place of a result.
    host.failures().failNext("PointCollection.CreateOffsetPoint", 5);
    tag_t made = 77;
    EXPECT_EQ(points->CreateOffsetPoint(workPart, base, along, "1", 2, &made), 5);
    EXPECT_EQ(made, 77); // a scripted failure applies nothing
}

TEST_F(Construction, FacesGiveTheirDirectionAtAPoint) {
    const tag_t plane = host.geometry().planarFace({0, 0, 5}, {0, 0, 1});
    const tag_t cylinder = host.geometry().cylindricalFace({0, 0, 0}, {0, 0, 1}, 10);
    // The point lies on neither face: it is 2 above the plane at z = 5, and 3 from the axis of a
    // cylinder of radius 10. Each face has to answer for the place that belongs to the point.
    const tag_t point = host.geometry().point({0, 3, 7});
    tag_t direction = NULL_TAG;
    ASSERT_EQ(directions->CreateFaceDirection(workPart, plane, point, 0, 2, &direction), 0);
    EXPECT_EQ(vectorOf(direction), (Vector3{0, 0, 1}));
    // The direction starts at the foot of the point on the plane, so z goes from 7 to 5 while x
    // and y stay.
    Point3 origin;
    ASSERT_EQ(DIRR_ask_origin(direction, &origin), 0);
    EXPECT_EQ(origin, (Point3{0, 3, 5}));
    // The normal of a cylinder is radial: from the Z axis towards {0, 3} it is {0, 1, 0}, whatever
    // the point's height.
    ASSERT_EQ(directions->CreateFaceDirection(workPart, cylinder, point, 0, 2, &direction), 0);
    EXPECT_EQ(vectorOf(direction), (Vector3{0, 1, 0}));
    // With 1 in place of 0 the same direction comes out reversed.
    ASSERT_EQ(directions->CreateFaceDirection(workPart, cylinder, point, 1, 2, &direction), 0);
    EXPECT_EQ(vectorOf(direction), (Vector3{0, -1, 0}));
    EXPECT_TRUE(SO_is_so(direction));
    // A point is no face. The tag still held the direction made before, so the null below shows
    // that a refusal clears the output.
    EXPECT_EQ(directions->CreateFaceDirection(workPart, point, point, 0, 2, &direction), Geom::BadObjectCode);
    EXPECT_EQ(direction, NULL_TAG);
}

TEST_F(Construction, AnExtractedPointsDirectionIsCarriedIntoTheWorkPart) {
    // A face of another part and a point on it; the work part sees both turned and moved.
    const tag_t otherPart = 8100;
    const tag_t face = host.geometry().planarFace({0, 0, 0}, {0, 0, 1}, otherPart);
    const tag_t source = host.geometry().pointOnFace(face, {2, 0, 0}, otherPart);
    Math::Transform placement;
    placement.rotation = Math::Matrix3::Rotation({1, 0, 0}, Math::Pi / 2); // its Z becomes -Y
    placement.translation = {0, 50, 0};
    // The source point {2, 0, 0} lies on the rotation axis, so only the translation moves it, to
    // {2, 50, 0}.
    const tag_t extracted = host.geometry().extractedPoint(source, placement, workPart);
    expectNear(host.geometry().position(extracted), {2, 50, 0});

    tag_t from = NULL_TAG, xform = NULL_TAG, onSource = NULL_TAG;
    // Goes back from the extracted point to its source and the transform between them. The surface
    // is then asked of the source, which is the point made on the face.
    ASSERT_EQ(IP_ask_data_of_extract_so(extracted, &from, &xform), 0);
    double uv[2];
    ASSERT_EQ(POINT_ask_surface_parms(from, &onSource, uv), 0);
    EXPECT_EQ(onSource, face);
    tag_t local = NULL_TAG, carried = NULL_TAG;
    // Two steps: the direction is first made from the face and point as the other part has them,
    // then a second object carries it through the transform.
    ASSERT_EQ(directions->CreateFaceDirection(workPart, onSource, from, 0, 2, &local), 0);
    ASSERT_EQ(directions->CreateTransformedDirection(workPart, local, xform, 2, &carried), 0);
    // The first direction keeps its vector; carrying it over makes a new one and does not turn the
    // old.
    EXPECT_EQ(vectorOf(local), (Vector3{0, 0, 1}));
    const Vector3 v = vectorOf(carried);
    EXPECT_NEAR(v.y, -1.0, 1e-12);
    // The origin is transformed as well as the vector, so the carried direction starts at the
    // extracted point.
    Point3 origin;
    ASSERT_EQ(DIRR_ask_origin(carried, &origin), 0);
    expectNear(origin, host.geometry().position(extracted));
    // A face passed where the transform belongs is refused.
    EXPECT_EQ(directions->CreateTransformedDirection(workPart, local, face, 2, &carried),
              Geom::BadObjectCode);
}

TEST_F(Construction, FixedDirectionsNeedALength) {
    tag_t direction = NULL_TAG;
    // The vector {0, 4, 0} is stored with unit length, as {0, 1, 0}.
    ASSERT_EQ(directions->CreateFixedDirection(workPart, {1, 1, 1}, {0, 4, 0}, &direction), 0);
    EXPECT_EQ(vectorOf(direction), (Vector3{0, 1, 0}));
    // Flips the object in place: the same tag answers the opposite vector afterwards.
    EXPECT_EQ(DIRR_flip_direction(direction), 0);
    EXPECT_EQ(vectorOf(direction), (Vector3{0, -1, 0}));
    // A zero vector cannot be brought to unit length, so nothing is made and the output is
    // cleared.
    EXPECT_EQ(directions->CreateFixedDirection(workPart, {}, {}, &direction), Geom::BadObjectCode);
    EXPECT_EQ(direction, NULL_TAG);
}

// An axis direction is defined by its circle or circular edge (a fixed one by nothing), so a
// transform moves it; the circle of a component is seen, and evaluated, where the component
// places it.
TEST_F(Construction, AnAxisDirectionIsDefinedByItsCircleAndAComponentsCircleIsSeenPlaced) {
    const tag_t bracket = host.model().part("bracket");
    const tag_t circle = host.geometry().circle({0, 0, 0}, 10, {0, 0, 1}, bracket);
    tag_t axis = NULL_TAG, fixed = NULL_TAG;
    // The 1 reverses the circle's normal {0, 0, 1}; the call at the end of the test passes 0 and
    // keeps it.
    ASSERT_EQ(directions->CreateAxisDirection(workPart, circle, 1, 0, &axis), 0);
    EXPECT_EQ(vectorOf(axis), (Vector3{0, 0, -1}));
    EXPECT_TRUE(SO_is_so(axis));
    ASSERT_EQ(directions->CreateFixedDirection(workPart, {}, {0, 0, 1}, &fixed), 0);
    EXPECT_FALSE(SO_is_so(fixed));
    // A line has no axis, so the call is refused and the tag of the direction just made is
    // overwritten with null.
    const tag_t line = host.geometry().line({0, 0, 0}, {1, 0, 0}, bracket);
    EXPECT_EQ(directions->CreateAxisDirection(workPart, line, 0, 0, &axis), Geom::BadObjectCode);
    EXPECT_EQ(axis, NULL_TAG);

    // A quarter turn about X takes Z to -Y. The circle is centred on the origin, so its centre
    // lands exactly on the translation.
    const Math::Transform placement{Math::Matrix3::Rotation({1, 0, 0}, Math::Pi / 2), {300, 100, 50}};
    const tag_t seen = host.model().occurrence(circle, host.model().component(bracket, NULL_TAG, placement));
    // Everything needed is read into locals before the evaluator is freed; the checks after that
    // use only the copies.
    EVC_p_t evaluator = nullptr;
    EVC_initialize(seen, &evaluator);
    Point3 centre;
    Vector3 x, y;
    double radius = 0.0, limits[2] = {0.0, 0.0};
    ASSERT_EQ(EVC_ask_arc_data(evaluator, &centre, &radius, &x, &y, limits), 0);
    Point3 at;
    // Parameter 0 lies one radius from the centre along the circle's X axis, which the turn about
    // X leaves alone: 300 + 10 = 310.
    EVC_evaluate(evaluator, 0, 0.0, &at, nullptr);
    EXPECT_EQ(EVC_ask_curve(evaluator), seen);
    EVC_free(evaluator);
    expectNear(centre, {300, 100, 50});
    expectNear(at, {310, 100, 50});
    // The two axes of the arc span its plane, so their cross product is the placed normal, -Y.
    const Vector3 normal = Math::Cross(x, y);
    EXPECT_NEAR(normal.y, -1.0, 1e-12);
    ASSERT_EQ(directions->CreateAxisDirection(workPart, seen, 0, 0, &axis), 0);
    EXPECT_NEAR(vectorOf(axis).y, -1.0, 1e-12);
}

TEST_F(Construction, PointsAreMadeAndMoved) {
    tag_t made = NULL_TAG;
    ASSERT_EQ(points->CreatePoint(workPart, {1, 2, 3}, &made), 0);
    auto* point = JAM::GetInterface<JAM::PointInterface>("Point");
    ASSERT_EQ(point->SetCoordinates(made, {4, 5, 6}), 0);
    EXPECT_EQ(host.geometry().position(made), (Point3{4, 5, 6}));
    // The scripted status comes back and the point stays where the first call put it.
    host.failures().failNext("Point.SetCoordinates", 3);
    EXPECT_EQ(point->SetCoordinates(made, {0, 0, 0}), 3);
    EXPECT_EQ(host.geometry().position(made), (Point3{4, 5, 6}));
    const tag_t line = host.geometry().line({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(point->SetCoordinates(line, {0, 0, 0}), Geom::BadObjectCode);
    const auto calls = host.journal().calls("Point", "SetCoordinates");
    // Three calls are recorded: the one that worked, the scripted failure and the refusal of the
    // line. The journal keeps calls that fail, too.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(std::get<Point3>(calls[0].args[1]), (Point3{4, 5, 6}));
}

TEST_F(Construction, IntegerUserAttributesAreSetOnObjects) {
    auto* zk = JAM::GetInterface<JAM::ZKObjectInterface>("ZKObject");
    const tag_t point = host.geometry().point({0, 0, 0});
    ASSERT_EQ(zk->SetIntegerUserAttribute(point, "STOCK_OFFSET_POINT_METHOD", 1), 0);
    EXPECT_EQ(host.geometry().userAttribute(point, "STOCK_OFFSET_POINT_METHOD"), 1);
    // Setting the same title again replaces the value 1 with 2, here with the optional last
    // argument given.
    ASSERT_EQ(zk->SetIntegerUserAttribute(point, "STOCK_OFFSET_POINT_METHOD", 2, 1), 0);
    EXPECT_EQ(host.geometry().userAttribute(point, "STOCK_OFFSET_POINT_METHOD"), 2);
    // An attribute that was not set answers with no value, which differs from a value of 0.
    EXPECT_EQ(host.geometry().userAttribute(point, "OTHER"), std::nullopt);
    EXPECT_EQ(zk->SetIntegerUserAttribute(9999, "STOCK_OFFSET_POINT_METHOD", 1), Geom::BadObjectCode);
    EXPECT_EQ(zk->SetIntegerUserAttribute(point, "", 1), Geom::BadObjectCode);
    const auto calls = host.journal().calls("ZKObject");
    ASSERT_EQ(calls.size(), 4u);
    // The last argument is journalled only when the caller passes it: three arguments for the
    // first call, four for the second. The two refused calls make up the rest of the four.
    EXPECT_EQ(calls[0].args.size(), 3u);
    EXPECT_EQ(calls[1].args.size(), 4u);
    EXPECT_EQ(std::get<std::string>(calls[1].args[1]), "STOCK_OFFSET_POINT_METHOD");
}

} // namespace
