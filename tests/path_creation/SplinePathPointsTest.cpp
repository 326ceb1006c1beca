// The defining points of Spline Path: rows added where the builder places the point, "D", deleting
// rows, the pick rules, moves and drags, "Detach", end directions, and the edited path's points.
#include "SplinePathFixture.hpp"
#include "base/ErrorText.hpp"
#include "expr/Expression.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "journal/Builder.hpp"
#include "routing/Route.hpp"
#include "routing/RouteContext.hpp"
#include "routing/RouteManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using hostsim::Press;
using Math::Point3;
using Math::Vector3;
using RoutingUI::SplinePath;

namespace {

using Labels = std::vector<std::string>;
using SplinePoints = SplinePathHost;
using SplinePointMoves = SplinePathHost;
using SplineEditedPath = SplinePathHost;

// A drag of a point block's handle: begun, moved through the points (each offered as a move while
// dragging), let go and released at the last point.
void Drag(const hostsim::Dialog& tool, const std::vector<Point3>& through, const Point3& release) {
    // The state goes up before the first position and comes down before the release is typed, so
    // the last typePoint arrives with the drag state already off. That order sets a release apart
    // from a move. Each position and the release make one event: three positions and a release
    // give the four MoveSplinePoint calls that the first drag test counts.
    tool.setDragState(true);
    for (const Point3& at : through)
        tool.typePoint(at, 1);
    tool.setDragState(false);
    tool.typePoint(release, 1);
}

// Three points along X, (0,0,0), (100,0,0) and (200,0,0): the middle one's point block.
hostsim::Dialog MiddleOfThree(SplineView& view) {
    // Rows count from 0, so row 1 is the middle point as long as the points are added in their
    // order along X. The block is looked up after the last add, when the rows have their final
    // places.
    for (const Point3& at : {Point3{0, 0, 0}, Point3{100, 0, 0}, Point3{200, 0, 0}})
        view.add(at);
    return view.pointTool(1);
}

// Argument 1 of the journalled point calls is the zero-based index of the defining point, which
// equals its row in the list. The std::get throws if an operation records another type there, so
// this suits only calls whose second argument is an index.
std::vector<int> IndexArgs(const std::vector<JAM::Call>& calls) {
    std::vector<int> out;
    for (const auto& call : calls)
        out.push_back(static_cast<int>(std::get<long long>(call.args.at(1))));
    return out;
}

// The points are added in the order X = 0, 200, 100, so the order of adding differs from the order
// along the spline. The rows must follow the spline, while "D" must go by the order of adding.
TEST_F(SplinePoints, APointPlacedBetweenOthersGetsItsRowThereAndDTakesItBackFirst) {
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        view.add({0, 0, 0});
        view.add({200, 0, 0});
        view.add({100, 30, 0}); // the builder puts it between the two
        EXPECT_EQ(view.labels(), (Labels{"Point 1", "Point 2", "Point 3", "New Point"}));
        EXPECT_EQ(view.texts(1), (std::vector<std::string>{"Point 2", "100", "30", "0"}));
        // The new-point row has the same four columns as a point's row, but with empty coordinates
        // and no point tag. It stays last even when a point is inserted before the end.
        EXPECT_EQ(view.texts(3), (std::vector<std::string>{"New Point", "", "", ""}));
        EXPECT_EQ(view.row(3)->AskPointTag(), NULL_TAG);
        const std::vector<Point3> points = view.points();
        ASSERT_EQ(points.size(), 3u);
        // Row and builder are compared index by index, because a row finds its defining point by
        // its place in the list. An insertion that shifted one side but not the other would show
        // here as swapped coordinates.
        for (int r = 0; r < 3; ++r) {
            Point3 shown;
            view.row(r)->AskPointPosition(&shown);
            ExpectNear(shown, points[static_cast<std::size_t>(r)]);
        }
        ExpectNear(points[1], {100, 30, 0});

        // "D" takes back the point added last, wherever the builder put it, then the one before.
        EXPECT_EQ(dlg.accelerator("d", 1), 0); // compared without regard to case
        // The point at (100,30,0) sat at index 1 with (200,0,0) behind it. Its removal moves
        // (200,0,0) from index 2 to index 1, and the row labels are numbered anew to match.
        ASSERT_EQ(view.points().size(), 2u);
        ExpectNear(view.points()[1], {200, 0, 0});
        EXPECT_EQ(view.labels(), (Labels{"Point 1", "Point 2", "New Point"}));
        dlg.accelerator("D", 1);
        ASSERT_EQ(view.points().size(), 1u);
        ExpectNear(view.points()[0], {0, 0, 0});
        dlg.accelerator("Z", 1); // declared, no action of its own
        EXPECT_EQ(view.points().size(), 1u);
    });
    // Both removals carry index 1: first (100,30,0) between its neighbours, then (200,0,0), which
    // had moved up into that place. Taking the last row instead would have given 2 and then 1. "Z"
    // adds no removal.
    EXPECT_EQ(IndexArgs(journal("RemoveSplinePoint")), (std::vector<int>{1, 1}));
}

// Row 0 is deleted each time, so the remaining points move up and the first row is a different
// point after each step. The labels, the dialog's readiness and the shape options are checked as
// the count falls from three to none.
TEST_F(SplinePoints, DeletingDownToOnePointLeavesPointZeroAndAnEmptyBuilder) {
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        for (const Point3& at : {Point3{0, 0, 0}, Point3{100, 0, 0}, Point3{200, 50, 0}})
            view.add(at);
        hostsim::Dialog list = dlg.child("m_pointList");
        // With three points in rows 0 to 2, row 3 is the new-point row. It refuses deletion, since
        // it is where the next point would be entered.
        EXPECT_FALSE(list.deleteRow(3)); // the new-point row stays
        EXPECT_TRUE(list.deleteRow(0));
        EXPECT_EQ(view.labels(), (Labels{"Point 1", "Point 2", "New Point"}));
        EXPECT_TRUE(list.deleteRow(0));
        // A lone point is labelled "Point 0". Numbering from 1 starts with two points, so the
        // label of the first row depends on the row count as well as on its index.
        EXPECT_EQ(view.labels(), (Labels{"Point 0", "New Point"}));
        ExpectNear(view.points().at(0), {200, 50, 0});
        // One point makes no path, so the dialog cannot be accepted. The helper is true only if
        // shape options 1, 2 and 3 are all usable, so false here means that at least one of them
        // is not.
        EXPECT_FALSE(view.dialog().okay());
        EXPECT_FALSE(view.shapeOptionsSensitive());
        EXPECT_TRUE(list.deleteRow(0));
        EXPECT_EQ(view.labels(), (Labels{"New Point"}));
        EXPECT_TRUE(view.points().empty());
        // Nothing left for "D" to take.
        dlg.accelerator("D", 1);
        EXPECT_EQ(view.rows(), 1);
    });
    // Three removals reached the builder, each at index 0. The refused deletion of the new-point
    // row and the "D" on an empty list left no call behind.
    EXPECT_EQ(IndexArgs(journal("RemoveSplinePoint")), (std::vector<int>{0, 0, 0}));
}

// The checks run inside the script, while the dialog is open. An ASSERT that fails in there leaves
// only the script: the fixture still presses the button afterwards, and the checks after run() are
// still made.
TEST_F(SplinePoints, PickRulesRefuseADefiningPointAgainAndTheEndsOfThePathsSegment) {
    const tag_t first = host.model().point({0, 0, 0});
    const tag_t second = host.model().point({100, 0, 0});
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        ASSERT_TRUE(view.pick(first));
        EXPECT_FALSE(view.pick(first));
        // Two rows are the one accepted point and the new-point row. The refused second pick of
        // the same object must not leave a row behind.
        EXPECT_EQ(view.rows(), 2);
        ASSERT_TRUE(view.pick(second));
        EXPECT_EQ(view.points().size(), 2u);
        // A pick that only passes by (a snap preview) is no pick.
        // Snapping follows the same rules.
        EXPECT_FALSE(view.newPointTool().snapCursor({0, 0, 0}, 1, first));
        // The snapped object is a fresh point away from both defining points, so the rules accept
        // it. Accepting a snap still adds no defining point, as the call count at the end shows.
        EXPECT_TRUE(view.newPointTool().snapCursor({300, 0, 0}, 1, host.model().point({300, 0, 0})));
        // The pick type is set through one temporary handle and the pick is made through another,
        // so the type has to stick to the block itself. It is set last here, because it would also
        // affect later picks in that row.
        view.newPointTool().setPickType(16);
        EXPECT_FALSE(view.newPointTool().pick(host.model().point({400, 0, 0})));
    });
    // Two additions stand for the two accepted picks. The repeated pick, both snaps and the
    // passing pick must not reach the builder.
    EXPECT_EQ(calls("AddSplinePoint"), 2u);
}

TEST_F(SplinePoints, EachPickRuleRefusesItsObjectAndTakesTheLikeOfItThatItDoesNotConcern) {
    // A spline path builder of the test's own holds a point on a control point, as a path
    // locked to selected objects does: the point carries the solver's positioning constraint.
    const tag_t held = host.model().point({40, 40, 0}, host.model().controlPoint({40, 40, 0}));
    // This interface is fetched here and kept until the end of the test, where it destroys the
    // test's own builder.
    auto* builders = JAM::GetInterface<JAM::BuilderInterface>("Builder");
    Routing::SplinePathBuilder* other = nullptr;
    {
        // The manager hands the builder back as a tag, which is then turned into an object
        // pointer. With NULL_TAG as the second argument the builder starts without an existing
        // segment.
        tag_t made = NULL_TAG;
        ASSERT_EQ(JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager")
                      ->CreateSplinePathBuilder(host.model().workPart(), NULL_TAG, &made),
                  0);
        other = dynamic_cast<Routing::SplinePathBuilder*>(TAG_ask_pointer_of_tag(made));
        auto* spline = JAM::GetInterface<JAM::SplinePathBuilderInterface>("Routing.SplinePathBuilder");
        int index = -1;
        // The lock is switched on before the point is added, since the constraint comes with the
        // adding. The assertion on the constraint checks this premise: without it, the two cases
        // with a held point would prove nothing about the rule.
        ASSERT_EQ(spline->SetSplineLockToSelected(other, true), 0);
        ASSERT_EQ(spline->AddSplinePoint(other, held, 0, &index), 0);
        ASSERT_NE(other->DefiningPoints().at(0).constraint, NULL_TAG);
    }
    // Lines of a component's part and of the work part, one of each the leg of an extension.
    const tag_t fitting = host.model().part("fitting");
    const tag_t component = host.model().component(fitting);
    // Makes a line at its own height y, so that the lines of the cases stay apart. For a leg, an
    // object of the extension class is made that refers to the line. That reference is the
    // difference between the refused and the accepted line, not the geometry.
    const auto line = [&](double y, tag_t part, bool leg) {
        const tag_t made = host.geometry().line({0, y, 0}, {10, y, 0}, part);
        if (leg)
            host.model().referencingObject(Routing::SplinePathExtension::ClassId(), {made});
        return made;
    };
    // Pairs what must be refused with a similar object that must be accepted. Without the second
    // list, a row that refused everything would pass.
    struct Offered {
        std::vector<tag_t> refused, taken;
    };
    // A case prepares its dialog in setUp and returns the objects to offer. This has to happen
    // inside the open dialog, because some of the objects, such as the ends of a committed
    // segment, exist only after steps taken there.
    struct Case {
        const char* name;
        // Brings the dialog to where the rule holds; answers what its new-point row is offered.
        std::function<Offered(hostsim::Dialog&, SplineView&)> setUp;
    };
    const Case cases[] = {
        {"an extension leg",
         [&](hostsim::Dialog&, SplineView&) {
             return Offered{{line(20, NULL_TAG, true)}, {line(30, NULL_TAG, false)}};
         }},
        {"an occurrence is judged as its prototype",
         [&](hostsim::Dialog&, SplineView&) {
             // Both lines are made in the component's part, and their occurrences in the assembly
             // are offered. The extension refers to the prototype line, so the rule has to go from
             // the occurrence back to the prototype to find it.
             return Offered{{host.model().occurrence(line(0, fitting, true), component)},
                            {host.model().occurrence(line(10, fitting, false), component)}};
         }},
        {"an end of the committed route segment",
         [&](hostsim::Dialog& dlg, SplineView& view) {
             // The segment's end objects exist once Apply has committed the path, so they are read
             // from the builder afterwards. The accepted control point lies at X = 500, beyond the
             // path's last point at X = 200.
             view.add({0, 0, 0});
             view.add({100, 0, 0});
             view.add({200, 50, 0});
             dlg.apply();
             tag_t ends[2] = {NULL_TAG, NULL_TAG};
             EXPECT_EQ(ES_ROUTE_ask_segment_end_objs(view.builder()->GetRouteSegment(), ends), 0);
             return Offered{{ends[0], ends[1]}, {host.model().controlPoint({500, 0, 0})}};
         }},
        {"a held point while a row offsetting its point has the focus",
         [&](hostsim::Dialog& dlg, SplineView& view) {
             // The last row is the new-point row. Its point method is changed first and the row is
             // then selected, so that it already offsets its point when it gets the focus. The
             // accepted point is a plain one without a constraint.
             hostsim::Dialog(*view.row(view.rows() - 1)).child("m_pointMethod").choose(1);
             dlg.child("m_pointList").selectRow(view.rows() - 1);
             return Offered{{held}, {host.model().point({60, 60, 0})}};
         }},
        {"a held point while a plain row has the focus",
         [&](hostsim::Dialog& dlg, SplineView& view) {
             // The same held point is offered as in the case before, this time with the row's
             // method left alone. It must now be accepted, so the refusal depends on the method of
             // the focused row and not on the point by itself.
             dlg.child("m_pointList").selectRow(view.rows() - 1);
             return Offered{{}, {held}};
         }},
    };
    // Each case opens a dialog of its own, so the rows and the focus left by one case do not carry
    // over to the next. Objects made in the model do stay, which is why the lines and points use
    // different places.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run([&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            const Offered offered = c.setUp(dlg, view);
            for (tag_t object : offered.refused)
                EXPECT_FALSE(view.newPointTool().offer(object)) << "#" << object;
            for (tag_t object : offered.taken)
                EXPECT_TRUE(view.newPointTool().offer(object)) << "#" << object;
        });
    }
    // The builder is destroyed after the loop, because the held point must still be one of its
    // defining points while the last two cases run.
    ASSERT_EQ(builders->Destroy(other), 0);
}

// The same free point and cursor position are given to three blocks. Two direction blocks refuse
// and a point block accepts, so the refusal comes from the kind of block and not from the point.
TEST_F(SplinePoints, OnlyAPointOrASelectionBlockSnapsAndThenByThePickRules) {
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        view.add({0, 0, 0});
        view.add({100, 0, 0});
        // The slack shape is chosen first because the down direction belongs to it: the block is
        // among those shown for that shape. Row 1 likewise gets a direction before its vector
        // block is tried.
        dlg.child("m_splineShapeType").choose(SplinePath::ShapeSlack);
        hostsim::Dialog(*view.row(1)).child("m_extVectorTool").typeVector({100, 0, 0}, {1, 0, 0});
        const tag_t free = host.model().point({300, 0, 0});
        EXPECT_FALSE(dlg.child("m_splineDownDirection").snapCursor({300, 0, 0}, 1, free));
        EXPECT_FALSE(hostsim::Dialog(*view.row(1)).child("m_extVectorTool").snapCursor({300, 0, 0}, 1, free));
        EXPECT_TRUE(view.newPointTool().snapCursor({300, 0, 0}, 1, free));
    });
}

// The direction must come from the object the point stands on, so the point is created on the port
// and picked, rather than typed at the same coordinates.
TEST_F(SplinePoints, TheFirstPointOnAPortShowsThePortsAlignment) {
    const tag_t port = host.model().port({0, 0, 0}, {0, 1, 0});
    const tag_t onPort = host.model().point({0, 0, 0}, port);
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        ASSERT_TRUE(view.pick(onPort));
        Vector3 shown;
        // ask_vector answers nonzero when the block holds a direction and zero when it holds none.
        // The assertion guards the comparison below, which would otherwise read a vector that was
        // not filled in.
        ASSERT_NE(view.row(0)->m_extVectorTool->ask_vector(&shown), 0);
        Vector3 align;
        // The expected direction is asked from the port in its context instead of being written as
        // (0,1,0), so the test holds the row to the same source that routing uses.
        Routing::GetAlignVectorInContext(port, &align);
        EXPECT_NEAR(shown.x, align.x, 1e-12);
        EXPECT_NEAR(shown.y, align.y, 1e-12);
        EXPECT_NEAR(shown.z, align.z, 1e-12);
        // Only the forward extension of the first point can be used.
        EXPECT_TRUE(view.row(0)->m_forwardExtensionValue->ask_sensitivity());
        EXPECT_FALSE(view.row(0)->m_backExtensionValue->ask_sensitivity());
        // A typed point stands on nothing: no direction.
        view.add({100, 0, 0});
        EXPECT_EQ(view.row(1)->m_extVectorTool->ask_vector(&shown), 0);
    });
}

// Where a point's extension fields can be used: the first point extends only forward, the last
// only back, and a point between extends both ways once it has a direction; a point without one
// keeps what it had.
TEST_F(SplinePoints, TheExtensionFieldsOfTheFirstMiddleAndLastPointAreUsableAsTheirPlaceAllows) {
    // One row's state as four flags in the order back usable, back shown, forward usable, forward
    // shown. "Usable" is the sensitivity of the field and "shown" the visibility of its handle;
    // the two can differ, as for a first point without a direction.
    struct Fields {
        bool backUsable, backShown, forwardUsable, forwardShown;
        bool operator==(const Fields&) const = default;
    };
    struct Case {
        const char* name;
        std::vector<bool> onPort; // each point in the order added: on a port (with a direction) or not
        std::vector<Fields> rows;
    };
    // A first point can extend forward whether or not it has a direction, but without one the
    // handle stays hidden: {false, false, true, false}. That is the one combination here in which
    // usable and shown disagree.
    const Fields firstWith{false, false, true, true}, firstWithout{false, false, true, false};
    const Fields both{true, true, true, true}, lastWith{true, true, false, false},
        none{false, false, false, false};
    // In the case with three undirected points, the second is last when it arrives and gets no
    // usable field. The third then makes it a middle point, but without a direction nothing is
    // switched on, so it keeps "none". With directions, the same step turns lastWith into both.
    const Case cases[] = {
        {"one point with a direction", {true}, {firstWith}},
        {"one point without", {false}, {firstWithout}},
        {"three points with directions", {true, true, true}, {firstWith, both, lastWith}},
        // The middle point was the last one when it came, and keeps that.
        {"three points without", {false, false, false}, {firstWithout, none, none}},
        {"the ends with directions", {true, false, true}, {firstWith, none, lastWith}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run([&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            for (std::size_t i = 0; i < c.onPort.size(); ++i) {
                // The points come out as (0,0,0), (100,20,0) and (200,0,0). Rising X keeps the
                // order of adding equal to the order along the spline, so entry i of onPort
                // belongs to row i.
                const Point3 at{100.0 * static_cast<double>(i), 20.0 * static_cast<double>(i % 2), 0};
                if (c.onPort[i])
                    ASSERT_TRUE(view.pick(host.model().point(at, host.model().port(at, {1, 0, 0}))));
                else
                    view.add(at);
            }
            ASSERT_EQ(view.rows(), static_cast<int>(c.rows.size()) + 1);
            for (std::size_t r = 0; r < c.rows.size(); ++r) {
                SCOPED_TRACE(r);
                const RoutingUI::StockOffsetPointComp* row = view.row(static_cast<int>(r));
                const Fields shown{row->m_backExtensionValue->ask_sensitivity(),
                                   row->m_backExtensionValue->ask_handle_visibility(0),
                                   row->m_forwardExtensionValue->ask_sensitivity(),
                                   row->m_forwardExtensionValue->ask_handle_visibility(0)};
                EXPECT_TRUE(shown == c.rows[r]);
            }
        });
    }
}

TEST_F(SplinePoints, ALengthAtAPointWithADirectionGoesToTheBuilderAndADirectionAloneDoesNot) {
    // Picking a point that stands on a port gives its row a direction along X from the start. A
    // length entered later then has a direction to act along.
    const auto onPort = [&](const Point3& at) {
        return host.model().point(at, host.model().port(at, {1, 0, 0}));
    };
    // The field name selects both the block to type into and the side of the builder's point to
    // check. A null name marks the case in which only the direction changes, and there the length
    // is not used.
    struct Case {
        const char* name;
        int row;
        const char* field; // null: a new direction typed, no length
        double length;
        bool sent;
    };
    const Case cases[] = {
        {"a forward length in the middle", 1, "m_forwardExtensionValue", 25.0, true},
        {"a back length at the end", 2, "m_backExtensionValue", 10.0, true},
        {"a new direction without a length", 0, nullptr, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal is read inside the dialog below and must hold just this case's calls, so
        // those of the case before are dropped first.
        host.journal().clear();
        run([&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            for (const Point3& at : {Point3{0, 0, 0}, Point3{100, 0, 0}, Point3{200, 50, 0}})
                ASSERT_TRUE(view.pick(onPort(at)));
            // Taken after the points are in but before the length is typed, so that any growth
            // measured later comes from the extension leg alone.
            const double before = view.builder()->SplineLength();
            hostsim::Dialog row(*view.row(c.row));
            if (c.field)
                ASSERT_TRUE(row.child(c.field).type(c.length));
            else
                row.child("m_extVectorTool").typeVector({0, 0, 0}, {0, 1, 0});
            // Read while the dialog is still open, straight after the typing, so the count covers
            // this one action and not the typing back to zero that follows.
            const auto sent = journal("SetSplinePointExtension");
            ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
            if (!c.sent)
                return;
            EXPECT_EQ(std::get<long long>(sent[0].args.at(1)), c.row);
            // A reference to the builder's own record, reached by the same index as the row. The
            // length is held there as an expression tag, so its value has to be asked for
            // separately.
            const Routing::SplineDefiningPoint& held = view.builder()->DefiningPoints().at(c.row);
            EXPECT_NE(held.direction, NULL_TAG);
            const bool forward = std::string(c.field) == "m_forwardExtensionValue";
            const tag_t length = forward ? held.forward : held.back;
            ASSERT_NE(length, NULL_TAG) << "the builder lays no leg without the length";
            // The side that was not typed must stay without an expression. For a forward length of
            // 25 in the middle, forward holds a tag and back stays NULL_TAG.
            EXPECT_EQ(forward ? held.back : held.forward, NULL_TAG);
            double value = 0.0;
            ASSERT_EQ(EXP_ask_value_of_exp(length, &value), 0);
            EXPECT_NEAR(value, c.length, 1e-9);
            EXPECT_GT(view.builder()->SplineLength(), before);
            // The leg follows its field back to nothing.
            ASSERT_TRUE(row.child(c.field).type(0.0));
            // The value is read through the tag obtained before the change. Going from 25 to 0
            // therefore has to update the same expression; replacing it with a new one would leave
            // this tag at its old value.
            ASSERT_EQ(EXP_ask_value_of_exp(length, &value), 0);
            EXPECT_NEAR(value, 0.0, 1e-12);
        });
    }
}

// The first point is picked from a control point and so depends on it, while the second is typed
// and depends on nothing. The menu entry must follow that difference, which the builder reports
// through IsPointDetachable.
TEST_F(SplinePoints, DetachIsOfferedForALockedPointAndFreesIt) {
    const tag_t controlPoint = host.model().controlPoint({0, 0, 0});
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        ASSERT_TRUE(view.pick(controlPoint));
        view.add({100, 0, 0});
        hostsim::Dialog list = dlg.child("m_pointList");
        // Turns the menu into plain texts: "-" for a separator and an empty string for an item
        // without a label, since a null label must not reach the std::string constructor.
        const auto labelsOf = [](const std::vector<DYN_POP_item_s>& items) {
            std::vector<std::string> out;
            for (const auto& item : items)
                out.emplace_back(item.kind == DYN_POP_SEPARATOR ? "-" : item.label ? item.label : "");
            return out;
        };
        ASSERT_TRUE(view.builder()->IsPointDetachable(0));
        std::vector<std::string> items = labelsOf(list.rowPopupItems(0));
        // Two entries are needed before back() and the one ahead of it can be read. Other items
        // may come first; the test fixes just the separator and "Detach" at the end.
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items.back(), "Detach");
        EXPECT_EQ(items[items.size() - 2], "-");
        // A typed point and the new-point row have nothing to detach.
        const std::vector<std::string> typed = labelsOf(list.rowPopupItems(1));
        EXPECT_EQ(std::count(typed.begin(), typed.end(), std::string("Detach")), 0);
        EXPECT_TRUE(labelsOf(list.rowPopupItems(2)).empty());
        // The item is chosen by its position in the list just read, separators included. "Detach"
        // is last, so its position is the size less one.
        list.rowPopup(0, static_cast<int>(items.size()) - 1);
        EXPECT_FALSE(view.builder()->IsPointDetachable(0));
    });
    EXPECT_EQ(IndexArgs(journal("DetachSplinePoint")), (std::vector<int>{0}));
}

// --- Moves and drags ---------------------------------------------------------------------------

TEST_F(SplinePointMoves, ADragSendsOneBeginFlaggedMovesAndOneEndWithoutTheCoincidenceMessage) {
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        const hostsim::Dialog middle = MiddleOfThree(view);
        // The move over another point is refused and says nothing.
        Drag(middle, {{100, 10, 0}, {0, 0, 0}, {100, 20, 0}}, {100, 30, 0});
        // The point ends at the release position although an earlier move was refused. A refusal
        // in mid-drag skips that one position and leaves the drag open for those that follow.
        ExpectNear(view.points()[1], {100, 30, 0});
        EXPECT_EQ(view.texts(1), (std::vector<std::string>{"Point 2", "100", "30", "0"}));
    });
    EXPECT_EQ(calls("BeginSplinePointDrag"), 1u);
    EXPECT_EQ(calls("EndSplinePointDrag"), 1u);
    const auto moves = journal("MoveSplinePoint");
    // Three moves and the release make four calls. The refused move onto (0,0,0) is among them:
    // the dialog sends it and the builder turns it down. Each call has index 1 and, in argument 3,
    // the flag that marks it as part of a drag.
    ASSERT_EQ(moves.size(), 4u);
    for (const auto& move : moves) {
        EXPECT_EQ(std::get<long long>(move.args.at(1)), 1);
        EXPECT_TRUE(std::get<bool>(move.args.at(3)));
    }
    EXPECT_TRUE(host.messages().shown().empty());
}

// Unlike a move in passing, a release onto another point is told to the user. The point then
// returns to where the drag began, and the drag must be closed or the next one could not begin.
TEST_F(SplinePointMoves, ADragReleasedOntoAnotherPointEndsWithThePointBackAndTheNextDragWorks) {
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        const hostsim::Dialog middle = MiddleOfThree(view);
        Drag(middle, {{100, 10, 0}}, {0, 0, 0}); // released onto the first point
        // DraggedPoint is -1 when no drag is under way. The point is back at (100,0,0), its place
        // before the drag, and not at (100,10,0), the last position the builder accepted.
        EXPECT_EQ(view.builder()->DraggedPoint(), -1);
        ExpectNear(view.points()[1], {100, 0, 0});
        EXPECT_EQ(view.texts(1), (std::vector<std::string>{"Point 2", "100", "0", "0"}));
        EXPECT_EQ(host.messages().shown(),
                  std::vector<std::string>{
                      "A spline point cannot be moved to the same location as another defining point."});
        Drag(middle, {{100, 20, 0}}, {100, 30, 0});
        ExpectNear(view.points()[1], {100, 30, 0});
    });
    const auto begun = journal("BeginSplinePointDrag");
    ASSERT_EQ(begun.size(), 2u);
    EXPECT_EQ(begun[1].status, 0);
    // The first end reports a failure, because the release position was refused, yet it still
    // closes the drag. The second begin and second end with status 0 show that nothing of the
    // first was left behind.
    const auto ended = journal("EndSplinePointDrag");
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_NE(ended[0].status, 0);
    EXPECT_EQ(ended[1].status, 0);
}

// The picked object lies exactly on the first defining point, so the builder refuses it for the
// middle row. The row must then let go of the user's object and take up the builder's point again.
TEST_F(SplinePointMoves, APickedPointTheBuilderRefusesStaysWhereItIs) {
    const tag_t picked = host.model().point({0, 0, 0});
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        for (const Point3& at : {Point3{0, 0, 0}, Point3{100, 0, 0}, Point3{200, 0, 0}})
            view.add(at);
        view.pointTool(1).pick(picked);
        ExpectNear(view.points()[1], {100, 0, 0});
        // The row shows the builder's point again; the user's point is not moved onto it.
        EXPECT_EQ(view.row(1)->AskPointTag(), view.builder()->DefiningPointTags()[1]);
        EXPECT_EQ(view.texts(1), (std::vector<std::string>{"Point 2", "100", "0", "0"}));
    });
    // Putting the row back must not be done by moving the picked point to (100,0,0). Its own
    // coordinates are asked for after the dialog has closed, to show that it was left alone.
    Point3 at;
    ASSERT_EQ(ES_ask_coordinates_of_point(picked, &at), 0);
    ExpectNear(at, {0, 0, 0});
}

TEST_F(SplinePointMoves, AMoveOntoAnotherPointIsRefusedAndTheRowGoesBack) {
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        for (const Point3& at : {Point3{0, 0, 0}, Point3{100, 0, 0}, Point3{200, 0, 0}})
            view.add(at);
        view.pointTool(1).typePoint({0, 0, 0});
        ExpectNear(view.points()[1], {100, 0, 0});
        Point3 shown;
        view.row(1)->AskPointPosition(&shown);
        ExpectNear(shown, {100, 0, 0});
        EXPECT_EQ(view.texts(1), (std::vector<std::string>{"Point 2", "100", "0", "0"}));
        // A move elsewhere is taken.
        view.pointTool(1).typePoint({100, 40, 0});
        ExpectNear(view.points()[1], {100, 40, 0});
    });
    // Both typed moves reach the builder, the first refused and the second accepted. The flag in
    // argument 3 is false and no drag was begun, so this refusal is reported to the user, unlike
    // one in the middle of a drag.
    const auto moves = journal("MoveSplinePoint");
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_NE(moves[0].status, 0);
    EXPECT_FALSE(std::get<bool>(moves[0].args.at(3)));
    EXPECT_EQ(moves[1].status, 0);
    EXPECT_EQ(calls("BeginSplinePointDrag"), 0u);
    EXPECT_EQ(host.messages().shown(),
              std::vector<std::string>{
                  "A spline point cannot be moved to the same location as another defining point."});
}

// A row whose point is offset from a base point tells the builder nothing while its point block
// only passes over a position, also in the middle of a drag; a drag of the row's smart point
// block's own handle goes through the same pick record, is the builder's drag like any other, and
// ends however it is released (also onto a routing object, which takes no offset point).
TEST_F(SplinePointMoves, AnOffsetRowsDragReachesTheBuilderAndEndsButItsPointBlocksPassingPickDoesNot) {
    // The base is at (100,0,0), and addOffsetFrom sets the offset to 5 along Y, so the builder's
    // point starts at (100,5,0). While the offset applies, a base position of Y = 30 gives a point
    // at Y = 35.
    const tag_t base = host.model().point({100, 0, 0});
    const tag_t controlPoint = host.model().controlPoint({100, 30, 0});
    struct Case {
        const char* name;
        std::function<void(hostsim::Dialog&)> gesture; // on the row's smart point block
        std::size_t drags;                             // begun and ended
        std::size_t moves;                             // all flagged as dragging
        Point3 after;                                  // the builder's point then
    };
    // The expected place tells whether the offset still applied at the end. A handle released at
    // (100,30,0) gives (100,35,0), whereas a release by a passing pick or onto the control point
    // leaves the point at (100,30,0) itself.
    const std::vector<Case> cases = {
        {"a pick of the point block that only passes by",
         [](hostsim::Dialog& tool) {
             tool.setPickType(16);
             tool.pickScreen({100, 10, 0});
         },
         0,
         0,
         {100, 5, 0}},
        {"a drag of the block's handle, released at its last place",
         [](hostsim::Dialog& tool) {
             // Two positions and the release make three moves. The offset stays in force
             // throughout, so the base at Y = 30 ends with the point at Y = 35.
             Drag(tool, {{100, 10, 0}, {100, 20, 0}}, {100, 30, 0});
         },
         1,
         3,
         {100, 35, 0}},
        {"a drag of the block's handle whose release is a passing pick of the point block",
         [](hostsim::Dialog& tool) {
             // The drag state is already down when the passing pick arrives, so that pick is the
             // release. It counts as the second move after the one to Y = 10, and it must close
             // the drag although a passing pick elsewhere says nothing to the builder.
             tool.setDragState(true);
             tool.typePoint({100, 10, 0}, 1);
             tool.setDragState(false);
             tool.setPickType(32);
             tool.pickScreen({100, 30, 0});
         },
         1,
         2,
         {100, 30, 0}},
        {"a pick of the point block that passes by in the middle of a drag of the block's handle",
         [](hostsim::Dialog& tool) {
             // The passing pick comes while the drag state is still up, so it is ignored: two
             // moves remain, the one to Y = 10 and the release. The pick type goes back to 0
             // before the release, because it would otherwise mark that event as a passing one
             // too.
             tool.setDragState(true);
             tool.typePoint({100, 10, 0}, 1);
             tool.setPickType(16);
             tool.pickScreen({100, 20, 0});
             tool.setPickType(0);
             tool.setDragState(false);
             tool.typePoint({100, 30, 0}, 1);
         },
         1,
         2,
         {100, 35, 0}},
        {"a drag of the block's handle released onto a control point, which takes no offset point",
         [&](hostsim::Dialog& tool) {
             // The drag begins as usual and its release is a real pick of a control point. The
             // point then sits on the picked position without the offset, and the drag still has
             // to be ended.
             tool.setDragState(true);
             tool.typePoint({100, 10, 0}, 1);
             tool.setDragState(false);
             ASSERT_TRUE(tool.pick(controlPoint, {100, 30, 0}));
         },
         1,
         2,
         {100, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.journal().clear();
        run([&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            view.add({0, 0, 0});
            ASSERT_TRUE(view.addOffsetFrom(base));
            // Added after the offset point so that the offset row ends up in the middle, at index
            // 1, with plain points on either side.
            view.add({200, 0, 0});
            ASSERT_EQ(view.points().size(), 3u);
            ExpectNear(view.points()[1], {100, 5, 0});
            hostsim::Dialog tool = view.pointTool(1);
            c.gesture(tool);
            EXPECT_EQ(view.builder()->DraggedPoint(), -1) << "a drag left under way";
            ExpectNear(view.points()[1], c.after);
        });
        // The parentheses matter: they give c.drags copies of index 1, and so an empty list for
        // the case with no drag. Braces would make a two-element list of the count and 1.
        EXPECT_EQ(IndexArgs(journal("BeginSplinePointDrag")), std::vector<int>(c.drags, 1));
        EXPECT_EQ(calls("EndSplinePointDrag"), c.drags);
        const auto moves = journal("MoveSplinePoint");
        EXPECT_EQ(moves.size(), c.moves);
        for (const auto& move : moves) {
            EXPECT_EQ(std::get<long long>(move.args.at(1)), 1);
            EXPECT_TRUE(std::get<bool>(move.args.at(3)));
        }
        EXPECT_TRUE(host.messages().shown().empty());
    }
}

// A drag is the row's it began on: another offset row's event before the drag's release neither
// moves the dragged point nor ends its drag.
TEST_F(SplinePointMoves, AnotherRowsEventBeforeADragsReleaseLeavesTheDragToItsRow) {
    const tag_t base = host.model().point({100, 0, 0});
    const tag_t otherBase = host.model().point({200, 0, 0});
    const tag_t controlPoint = host.model().controlPoint({200, 30, 0});
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        view.add({0, 0, 0});
        // The two offset points lie at (100,5,0) and (200,5,0), in rows 1 and 2. Both rows offset
        // their point, so the second one's events take the same route as those of the dragged row.
        ASSERT_TRUE(view.addOffsetFrom(base));
        ASSERT_TRUE(view.addOffsetFrom(otherBase));
        view.add({300, 0, 0});
        ASSERT_EQ(view.points().size(), 4u);
        hostsim::Dialog dragged = view.pointTool(1);
        dragged.setDragState(true);
        dragged.typePoint({100, 10, 0}, 1);
        // The drag state is down but no release has been typed, so the builder still has the drag
        // open. In this gap an event from another row could be mistaken for the release.
        dragged.setDragState(false);
        // The other row's base goes onto a control point before the dragged row's release.
        ASSERT_TRUE(view.pointTool(2).pick(controlPoint, {200, 30, 0}));
        // Still 1: the pick in row 2 has not ended the drag of row 1. Only the release typed into
        // the dragged row itself brings this to -1.
        EXPECT_EQ(view.builder()->DraggedPoint(), 1);
        dragged.typePoint({100, 30, 0}, 1);
        EXPECT_EQ(view.builder()->DraggedPoint(), -1);
        ExpectNear(view.points()[1], {100, 35, 0});
    });
    EXPECT_EQ(IndexArgs(journal("BeginSplinePointDrag")), std::vector<int>{1});
    // Row 1 sends two moves, to Y = 10 and to the release at Y = 30, which with the offset gives Y
    // = 35. The pick in row 2 appears neither as a move of index 1 nor as one of its own.
    EXPECT_EQ(IndexArgs(journal("MoveSplinePoint")), (std::vector<int>{1, 1}));
    EXPECT_EQ(calls("EndSplinePointDrag"), 1u);
    EXPECT_TRUE(host.messages().shown().empty());
}

// --- The edited path ---------------------------------------------------------------------------

TEST_F(SplineEditedPath, OpensWithThePathsPointsAndStockAndLeavesEditModeWithItsLastPoint) {
    const EditedPath path = LayPath(*this, {{0, 0, 0}, {100, 0, 0}, {200, 50, 0}});
    ASSERT_NE(path.stock, NULL_TAG);
    run(
        [&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            SplinePath& dialog = view.dialog();
            EXPECT_EQ(view.labels(), (Labels{"Point 1", "Point 2", "Point 3", "New Point"}));
            EXPECT_EQ(view.texts(2), (std::vector<std::string>{"Point 3", "200", "50", "0"}));
            EXPECT_EQ(dialog.GetEditStock(), path.stock);
            EXPECT_EQ(view.shapeType(), SplinePath::ShapeNone); // the path has no shape constraint
            EXPECT_TRUE(view.shapeOptionsSensitive());
            EXPECT_TRUE(dialog.okay());
            // The stock can change, but not into a sized section of its own.
            UICOMP_enum* methods = dialog.m_pathStockPreference->m_assignStockMethod;
            EXPECT_TRUE(dialog.m_pathStockPreference->ask_sensitivity());
            for (int sized : {3, 4, 5})
                EXPECT_FALSE(methods->ask_option_sensitivity(sized)) << sized;
            // The note reads out the loaded path at once.
            const auto notes = host.framework().graphicsNotes(&dialog);
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_TRUE(notes[0]->is_shown());

            hostsim::Dialog list = dlg.child("m_pointList");
            // Two deletions leave one of the three points, and the edited stock is still held. It
            // is given up with the third deletion, and the sized methods become usable again at
            // the same moment, since the dialog is then laying a new path.
            list.deleteRow(0);
            list.deleteRow(0);
            EXPECT_EQ(dialog.GetEditStock(), path.stock);
            list.deleteRow(0);
            EXPECT_EQ(dialog.GetEditStock(), NULL_TAG);
            for (int sized : {3, 4, 5})
                EXPECT_TRUE(methods->ask_option_sensitivity(sized)) << sized;
        },
        Press::Cancel, path.segment);
    // The builder hears it is back to a new path once its last point is gone.
    const auto& all = host.journal().calls();
    // Keeps the last journal position of each operation, so the comparison is about the final
    // removal. Without a reset in the journal both the default 0 and the strict comparison make
    // the check fail.
    std::size_t lastRemove = 0, reset = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].operation == "RemoveSplinePoint")
            lastRemove = i;
        if (all[i].operation == "ResetSplineState")
            reset = i;
    }
    EXPECT_GT(reset, lastRemove);
}

TEST_F(SplineEditedPath, AStockTheDialogCannotChangeLocksTheStockBlockAndOnlyItsSegmentsAreUpdated) {
    const EditedPath path = LayPath(*this, {{0, 0, 0}, {100, 0, 0}, {200, 50, 0}});
    // A second stock on the same segment is what makes the first one unchangeable here. It is
    // added after LayPath, so the path was laid and its journal cleared with a single stock in
    // place.
    host.model().stock({path.segment});
    run(
        [&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            EXPECT_FALSE(view.dialog().m_pathStockPreference->ask_sensitivity());
            EXPECT_EQ(view.dialog().GetEditStock(), path.stock);
        },
        Press::Ok, path.segment);
    // OK neither assigns nor changes stock while the block is locked, but the segments may have
    // moved, so one UpdateSegmentStock call is still needed.
    EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "AssignStockToSegments"), 0u);
    EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "ChangeStock"), 0u);
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "UpdateSegmentStock"), 1u);
}

TEST_F(SplineEditedPath, TheStockBlockFollowsWhatTheEditedStockIs) {
    enum Mark { Nothing, SecondStock, Bundle, Flexed };
    // A case lays a path with its stock method, applies the mark to the stock and then opens the
    // path for editing. The last three fields are what the block must show: the item mode, whether
    // methods 3, 4 and 5 can be chosen, and whether the block can be used at all.
    struct Case {
        const char* name;
        int stockMethod; // 0: stock of the model
        Mark mark;
        int itemMode;
        bool sizedMethodsSensitive;
        bool blockSensitive;
    };
    const Case cases[] = {
        {"stock", 0, Nothing, 1, false, true},
        {"a space reservation", 3, Nothing, 9, true, true},
        {"one of several stocks", 0, SecondStock, 1, false, false},
        {"a bundle", 0, Bundle, 1, false, false},
        {"flexed stock", 0, Flexed, 1, false, false},
    };
    double y = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Paths from earlier cases stay in the model, so each case is laid 100 further along Y.
        // The first lies at Y = 100 and the second at Y = 200, and their points do not meet.
        y += 100.0;
        const EditedPath path = LayPath(*this, {{0, y, 0}, {100, y, 0}, {200, y + 50, 0}}, c.stockMethod);
        ASSERT_NE(path.stock, NULL_TAG);
        if (c.mark == SecondStock) {
            host.model().stock({path.segment});
        } else if (c.mark == Bundle) {
            // New stock data is made, laid from the path's stock and then marked as a bundle. The
            // path keeps the stock it was laid with, which the dialog must still report as the
            // edited one.
            const tag_t data = host.stock().data({}, ROUTE_cross_section::Circle(10.0), "bundle");
            host.stock().layFrom(path.stock, data);
            host.model().setBundle(data, true);
        } else if (c.mark == Flexed) {
            host.model().setFlexed(path.stock, 32);
        }
        run(
            [&](hostsim::Dialog& dlg) {
                SplineView view{dlg};
                RoutingUI::PathStockPreference* block = view.dialog().m_pathStockPreference;
                EXPECT_EQ(view.dialog().GetEditStock(), path.stock);
                EXPECT_EQ(block->GetSpecifyItemModeValue(), c.itemMode);
                EXPECT_EQ(block->ask_sensitivity(), c.blockSensitive);
                for (int sized : {3, 4, 5})
                    EXPECT_EQ(block->m_assignStockMethod->ask_option_sensitivity(sized),
                              c.sizedMethodsSensitive);
            },
            Press::Ok, path.segment);
        // A stock block the user could not touch changes no stock: the edited stock's segments are
        // only brought up to date.
        const std::size_t changed = host.journal().count("Routing.PathStockBuilder", "ChangeStock");
        // One change is expected where the block can be used, even though the script altered
        // nothing in it. Where it is locked there is none, and the update of the segments takes
        // its place.
        EXPECT_EQ(changed, c.blockSensitive ? 1u : 0u);
        EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "AssignStockToSegments"), 0u);
        if (!c.blockSensitive) {
            const auto updated = host.journal().calls("Routing.RouteManager", "UpdateSegmentStock");
            ASSERT_EQ(updated.size(), 1u);
        }
        host.journal().clear();
    }
}

TEST_F(SplineEditedPath, AnEditedPathsShapeComesBackWithIt) {
    tag_t segment = NULL_TAG;
    run(
        [&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            for (const Point3& at : {Point3{0, 0, 0}, Point3{100, 0, 0}, Point3{200, 0, 0}})
                view.add(at);
            // The shape type is chosen before its method and value, as a user would do it, since
            // those settings belong to the chosen shape. Committing with OK is what stores them on
            // the path for the second opening.
            dlg.child("m_splineShapeType").choose(SplinePath::ShapeSlack);
            dlg.child("m_splineShapeSlackMethod").choose(1);
            dlg.child("m_splineShapeSlackValue").type(12.0);
        },
        Press::Ok);
    // The committed segment is the first result of the last AskSplineSegment call. It is taken
    // before the second run, which opens the dialog on it.
    segment = std::get<JAM::TagValue>(journal("AskSplineSegment").back().results.at(0)).value;
    run(
        [&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            SplinePath& dialog = view.dialog();
            EXPECT_EQ(view.shapeType(), SplinePath::ShapeSlack);
            EXPECT_EQ(dialog.m_splineShapeSlackMethod->ask_value(), 1);
            EXPECT_NEAR(dialog.m_splineShapeSlackValue->ask_value(), 12.0, 1e-9);
            EXPECT_TRUE(dialog.m_splineShapeSlackSettings->ask_visibility());
            EXPECT_TRUE(dialog.m_splineDownDirection->ask_visibility());
            EXPECT_TRUE(view.shapeOptionsSensitive());
        },
        Press::Cancel, segment);
}

TEST_F(SplineEditedPath, TheEditedStockIsPreviewedAlongItsSegmentsWhileTheStyleShowsBodies) {
    const EditedPath path = LayPath(*this, {{0, 0, 0}, {100, 0, 0}, {200, 50, 0}}, 3);
    run(
        [&](hostsim::Dialog& dlg) {
            // Toggling the lock gives the dialog an event on which to bring its preview up to
            // date. The same block is used after each change of style below, so the preview is
            // judged after an event and not straight after the preference changes.
            dlg.child("m_splineLockToSelected").toggle(false);
            const auto& previews = host.display().previews();
            ASSERT_EQ(previews.size(), 1u);
            EXPECT_EQ(previews[0].kind, "objects");
            EXPECT_EQ(previews[0].objects, std::vector<tag_t>{path.segment});
            // The centreline style shows no bodies: the preview goes.
            host.pathPreferences().setStockStyle(0);
            dlg.child("m_splineLockToSelected").toggle(true);
            EXPECT_TRUE(host.display().previews().empty());
            host.pathPreferences().setStockStyle(1);
            dlg.child("m_splineLockToSelected").toggle(false);
            EXPECT_EQ(host.display().previews().size(), 1u);
        },
        Press::Cancel, path.segment);
    // It goes with the dialog too (the end check would name one left).
    EXPECT_TRUE(host.display().previews().empty());
}

} // namespace

// --- Apply, and Apply again --------------------------------------------------------------------

namespace {

// The stocks the segment the builder committed last carries.
std::vector<tag_t> CommittedStocks(SplinePathHost& test) {
    // The segment is found through the journal, so this works only after a commit that has not
    // been cleared away since. The last call is used because each Apply may ask again.
    const auto asked = test.journal("AskSplineSegment");
    if (asked.empty())
        return {};
    const tag_t segment = std::get<JAM::TagValue>(asked.back().results.at(0)).value;
    int count = 0;
    tag_t* stocks = nullptr;
    if (ROUTE_ask_segment_all_stocks(segment, &count, &stocks) != 0)
        return {};
    // The array belongs to the caller, so its tags are copied out before SM_free releases it. A
    // failed call returns earlier with an empty list, which the caller cannot tell from a segment
    // without stock.
    std::vector<tag_t> out(stocks, stocks + count);
    SM_free(stocks);
    return out;
}

} // namespace

TEST_F(SplineEditedPath, EveryApplyLeavesOneLiveStockOnThePathForTheNextToChange) {
    enum Start { NewPath, EditedWithStock, EditedWithoutStock };
    struct Case {
        const char* name;
        Start start;
        std::size_t assigned; // AssignStockToSegments over both applies
        std::size_t changed;  // ChangeStock over both applies
    };
    // The counts run over both applies. A new path is assigned stock by the first and has it
    // changed by the second, giving 1 and 1. A path that already has stock is changed twice,
    // giving 0 and 2. An edited path without stock behaves like a new one.
    const Case cases[] = {
        {"a new path", NewPath, 1, 1},
        {"an edited path with stock", EditedWithStock, 0, 2},
        {"an edited path without stock", EditedWithoutStock, 1, 1},
    };
    double y = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        y += 100.0;
        tag_t init = NULL_TAG;
        if (c.start == EditedWithStock) {
            init = LayPath(*this, {{0, y, 0}, {100, y, 0}, {200, y + 50, 0}}, 3).segment;
        } else if (c.start == EditedWithoutStock) {
            // This path is laid by hand because LayPath puts stock on whatever it lays. The check
            // that no stock is there secures the start of the case, and the segment is read before
            // the journal is cleared.
            run(
                [&](hostsim::Dialog& dlg) {
                    for (const Point3& at : {Point3{0, y, 0}, Point3{100, y, 0}, Point3{200, y + 50, 0}})
                        SplineView{dlg}.add(at);
                },
                Press::Ok);
            ASSERT_TRUE(CommittedStocks(*this).empty());
            init = std::get<JAM::TagValue>(journal("AskSplineSegment").back().results.at(0)).value;
            host.journal().clear();
        }
        run(
            [&](hostsim::Dialog& dlg) {
                SplineView view{dlg};
                if (c.start == NewPath) {
                    for (const Point3& at : {Point3{0, y, 0}, Point3{100, y, 0}, Point3{200, y + 50, 0}})
                        view.add(at);
                }
                dlg.child("m_pathStockPreference").child("m_assignStockMethod").choose(3); // circular
                // Both applies happen in one opening of the dialog, so the second has to work on
                // the stock the first one left. If the dialog kept a stale tag or assigned afresh,
                // the number of stocks or the counts after the run would show it.
                for (int apply = 1; apply <= 2; ++apply) {
                    SCOPED_TRACE(apply);
                    dlg.apply();
                    const std::vector<tag_t> stocks = CommittedStocks(*this);
                    ASSERT_EQ(stocks.size(), 1u);
                    EXPECT_EQ(view.dialog().GetEditStock(), stocks[0]);
                    // An equal tag alone would not prove that the stock still exists, so the tag
                    // is also resolved to a live object.
                    EXPECT_NE(OM::ObjectOfTag(view.dialog().GetEditStock()), nullptr);
                }
            },
            Press::Cancel, init);
        EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "AssignStockToSegments"), c.assigned);
        EXPECT_EQ(host.journal().count("Routing.PathStockBuilder", "ChangeStock"), c.changed);
        EXPECT_TRUE(host.messages().shown().empty());
        host.journal().clear();
    }
}

TEST_F(SplineEditedPath, AnExtensionDirectionAgainstThePathIsTurnedRoundThroughTheJournal) {
    run([&](hostsim::Dialog& dlg) {
        SplineView view{dlg};
        for (const Point3& at : {Point3{0, 0, 0}, Point3{100, 0, 0}, Point3{200, 0, 0}})
            view.add(at);
        dlg.apply(); // a committed path to tell the sense by
        // The path runs from X = 0 to X = 200, so (-1,0,0) at the middle point goes against it.
        // The vector block must then show a direction with positive X.
        hostsim::Dialog(*view.row(1)).child("m_extVectorTool").typeVector({100, 0, 0}, {-1, 0, 0});
        Vector3 shown;
        ASSERT_NE(view.row(1)->m_extVectorTool->ask_vector(&shown), 0);
        EXPECT_GT(shown.x, 0.0);
    });
    // One successful ReverseDirection call shows that the turn was made by an operation the
    // journal records, and that it was made once rather than turned back and forth.
    const auto reversed = host.journal().calls("DirectionCollection", "ReverseDirection");
    ASSERT_EQ(reversed.size(), 1u);
    EXPECT_EQ(reversed[0].status, 0);
}

TEST_F(SplinePoints, AHostRefusalIsToldToTheUserAndChangesNothing) {
    // The field `failing` names the operation that is made to fail, act leads the dialog to it,
    // and check looks at the state left behind. Act is empty for the down direction, because
    // opening the dialog is enough to ask for it.
    struct Case {
        const char* name;
        const char* failing;
        std::function<void(SplinePathHost&, hostsim::Dialog&)> act;
        std::function<void(SplineView&)> check;
    };
    const Case cases[] = {
        {"detach", "Routing.SplinePathBuilder.DetachSplinePoint",
         [](SplinePathHost& test, hostsim::Dialog& dlg) {
             SplineView view{dlg};
             ASSERT_TRUE(view.pick(test.host.model().controlPoint({0, 0, 0})));
             view.add({100, 0, 0});
             hostsim::Dialog list = dlg.child("m_pointList");
             const auto items = list.rowPopupItems(0);
             list.rowPopup(0, static_cast<int>(items.size()) - 1);
         },
         [](SplineView& view) { EXPECT_TRUE(view.builder()->IsPointDetachable(0)); }},
        {"the default down direction", "Routing.RouteManager.AskDefaultDownDirection",
         [](SplinePathHost&, hostsim::Dialog&) {},
         [](SplineView& view) { EXPECT_FALSE(view.dialog().m_splineDownDirection->has_vector()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host keeps its messages from one case to the next, so the count before the run marks
        // where this case's messages begin.
        const std::size_t before = host.messages().shown().size();
        // The failure is armed before the dialog opens, because one of the operations runs during
        // the opening itself, ahead of any script.
        host.failures().failNext(c.failing, 640003);
        run([&](hostsim::Dialog& dlg) {
            c.act(*this, dlg);
            SplineView view{dlg};
            c.check(view);
        });
        // The expected message is decoded from the same error code that was injected, so the test
        // asks for the host's own text for it, told exactly once.
        char text[133];
        ERROR_decode(640003, text);
        const std::vector<std::string> shown = host.messages().shown();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<long>(before), shown.end()),
                  std::vector<std::string>{text});
    }
}

TEST_F(SplineEditedPath, APathLaidThroughPositionsIsEditedThroughPointObjectsThatGoWithTheDialog) {
    // Heal Path lays its splines through positions only.
    tag_t segment = NULL_TAG;
    {
        // A builder of the test's own lays the path, because the dialog adds its points as
        // objects. AddSplinePosition takes bare coordinates, which leaves a path without point
        // objects to open. The builder is destroyed before the dialog starts, so the dialog works
        // with one of its own.
        auto* manager = JAM::GetInterface<Routing::RouteManager>("Routing.RouteManager");
        auto* spline = JAM::GetInterface<JAM::SplinePathBuilderInterface>("Routing.SplinePathBuilder");
        auto* builders = JAM::GetInterface<JAM::BuilderInterface>("Builder");
        tag_t made = NULL_TAG;
        ASSERT_EQ(manager->CreateSplinePathBuilder(host.model().workPart(), NULL_TAG, &made), 0);
        auto* builder = dynamic_cast<Routing::SplinePathBuilder*>(TAG_ask_pointer_of_tag(made));
        int index = -1;
        for (const Point3& at : {Point3{0, 0, 0}, Point3{100, 0, 0}, Point3{200, 50, 0}})
            ASSERT_EQ(spline->AddSplinePosition(builder, at, &index), 0);
        ASSERT_EQ(builders->Commit(builder, &segment), 0);
        ASSERT_EQ(builders->Destroy(builder), 0);
    }
    ASSERT_NE(segment, NULL_TAG);
    // Taken after the path is committed and its builder is gone, so the comparison at the end
    // covers just what the dialog left behind.
    const auto before = fixtures::SnapshotModel();
    host.journal().clear();
    run(
        [&](hostsim::Dialog& dlg) {
            SplineView view{dlg};
            EXPECT_EQ(view.texts(1), (std::vector<std::string>{"Point 2", "100", "0", "0"}));
            // The builder must hold a real point object for each of the three positions, and each
            // row must show that same object. A row with coordinates but no tag would have nothing
            // to hand over when its point is edited.
            const std::vector<tag_t> points = view.builder()->DefiningPointTags();
            ASSERT_EQ(points.size(), 3u);
            for (int r = 0; r < 3; ++r) {
                EXPECT_NE(points[static_cast<std::size_t>(r)], NULL_TAG);
                EXPECT_EQ(view.row(r)->AskPointTag(), points[static_cast<std::size_t>(r)]);
            }
            // A deleted row is a point the builder no longer has.
            EXPECT_TRUE(dlg.child("m_pointList").deleteRow(1));
            EXPECT_EQ(view.builder()->DefiningPointTags().size(), 2u);
            EXPECT_EQ(view.labels(), (Labels{"Point 1", "Point 2", "New Point"}));
        },
        Press::Cancel, segment);
    // Row 1 was deleted and index 1 was sent, once. Cancelling the dialog adds no
    // RemoveSplinePoint calls for the two points that were left.
    EXPECT_EQ(IndexArgs(journal("RemoveSplinePoint")), (std::vector<int>{1}));
    // The point objects made for the edit go with it.
    const std::string added = fixtures::SnapshotDifference(before, fixtures::SnapshotModel());
    // The difference need not be empty; the test fails only on an entry containing "type 2/", and
    // then prints the whole difference to show what remained.
    EXPECT_EQ(added.find("type 2/"), std::string::npos) << added;
}
