// What the host tells of the segments at a path's end (inside a part, at a corner, at a terminal),
// of bundled stock, of object occurrences and the parts components show, and of the parameters
// smart objects are defined by: each answers from the model as it stands, an occurrence as the
// object it shows.
#include "base/Base.hpp"
#include "control/hostsim.hpp"
#include "fixtures/RoutingFixtures.hpp"
#include "geom/Geometry.hpp"
#include "part/Assembly.hpp"
#include "routing/Corners.hpp"
#include "routing/Overstock.hpp"
#include "routing/PathEndQueries.hpp"
#include "routing/PathFinder.hpp"
#include "routing/SegmentRoles.hpp"
#include "routing/StockQueries.hpp"

#include <gtest/gtest.h>

using namespace Velt;

namespace {

// Builds small routed models in a simulated host and checks what the tag-based query functions
// answer about them. Each test gets a fresh host and works through a reference to that host's
// model, so `host` has to be declared before `model`. A test lays paths, adds corners, ports,
// stock or components, and asks through free functions that take tags rather than the host.
// Several tests then change the model and ask again with the same tags, which shows that answers
// follow the present state.
struct PathEndSegmentQueries : ::testing::Test {
    hostsim::Host host;
    hostsim::Model& model = host.model();
};

// The output starts at 7, not at NULL_TAG, so a query that returns 0 without writing its output
// can't pass for "no corner". Use it only on tags that are segments, since any other return code
// is recorded as a failure.
tag_t CornerOf(tag_t segment) {
    tag_t corner = 7;
    EXPECT_EQ(ROUTE_ask_segment_corner(segment, &corner), 0);
    return corner;
}

} // namespace

TEST_F(PathEndSegmentQueries, CornersAreThoseTheSegmentTakesPartIn) {
    // An L-shaped path with a miter at its turn, then a straight leg with a U-bend on its last line.
    const hostsim::Path path =
        model.linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 20, 0}, {10, 30, 0}});
    // Having no corner is a successful answer: the code is 0 and the tag is null.
    EXPECT_EQ(CornerOf(path.segment(0)), NULL_TAG);
    const tag_t miter = model.miter(path.controlPoint(1));
    // The U-bend is put on segment 3 itself, not on a control point, so segment 2, which shares
    // the point (10, 20, 0) with it, still has no corner.
    const tag_t uBend = model.uBend(path.segment(3), 5.0);
    struct Case {
        std::size_t segment;
        tag_t corner;
    };
    for (const Case& c : {Case{0, miter}, Case{1, miter}, Case{2, NULL_TAG}, Case{3, uBend}}) {
        SCOPED_TRACE(c.segment);
        EXPECT_EQ(CornerOf(path.segment(c.segment)), c.corner);
    }
    // Whatever corner a segment ends at, it has one exactly when it is part of a corner or carries
    // its own.
    for (tag_t segment : path.segments)
        EXPECT_EQ(CornerOf(segment) != NULL_TAG,
                  Routing::IsSegmentPartOfCorner(segment) || segment == path.segment(3));

    // A bend's segments belong to it; its own S-bend or U-bend comes before the corner at an end.
    const hostsim::Path bent = model.linearPath({{0, 50, 0}, {20, 50, 0}, {20, 70, 0}});
    const tag_t bend = model.bend(bent.controlPoint(1), 4.0);
    EXPECT_EQ(CornerOf(bent.segment(0)), bend);
    EXPECT_EQ(CornerOf(bent.segment(1)), bend);
    // Segment 1 now has two candidates, the miter at (10, 0, 0) and this U-bend, while the query
    // can return only one.
    const tag_t both = model.uBend(path.segment(1), 3.0);
    EXPECT_EQ(CornerOf(path.segment(1)), both) << "its own before the miter at its start";

    // Segment 0 had only the miter and falls back to null; segment 1 keeps its U-bend.
    model.remove(miter);
    EXPECT_EQ(CornerOf(path.segment(0)), NULL_TAG) << "the miter is gone";
    EXPECT_EQ(CornerOf(path.segment(1)), both);

    // For a control point or a null tag the output is left as it was, so a caller has to look at
    // the return code before using the corner.
    tag_t corner = 7;
    EXPECT_EQ(ROUTE_ask_segment_corner(path.controlPoint(1), &corner), Geom::BadObjectCode);
    EXPECT_EQ(ROUTE_ask_segment_corner(NULL_TAG, &corner), Geom::BadObjectCode);
    EXPECT_EQ(corner, 7) << "unchanged";
}

TEST_F(PathEndSegmentQueries, InteriorAndTerminalSegmentsFollowThePartsAndPortsAtTheirEnds) {
    const fixtures::PartWithTwoPorts elbow = fixtures::MakePartWithTwoPorts(model);
    // Segment 0 leads to the elbow, segment 1 runs through it from port to port, segment 2 leaves it.
    const hostsim::Path path = model.linearPath({{150, 0, 0}, {200, 0, 0}, {220, 20, 0}, {220, 60, 0}});
    // The two ports sit at both ends of segment 1. Segments 0 and 2 each touch the elbow at one
    // end only, which doesn't make them interior.
    model.connect(elbow.portOccurrences[0], path.controlPoint(1));
    model.connect(elbow.portOccurrences[1], path.controlPoint(2));
    const tag_t terminal = model.port({150, 0, 0}, {1, 0, 0});
    // Connecting the port is not enough to make segment 0 terminal; the first round of
    // expectations runs before the port is marked.
    model.connect(terminal, path.start());

    struct Case {
        std::size_t segment;
        bool interior;
        bool terminal;
    };
    const auto expect = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.segment);
            EXPECT_EQ(ES_ROUTE_is_segment_interior(path.segment(c.segment)), c.interior);
            EXPECT_EQ(ROUTE_is_terminal_segment(path.segment(c.segment)), c.terminal);
        }
    };
    expect({{0, false, false}, {1, true, false}, {2, false, false}});

    model.setPortTerminal(terminal, true);
    // The flag is set on the part's port, while the path is connected to its occurrence. Control
    // point 2 ends segment 1 and starts segment 2, so both become terminal.
    model.setPortTerminal(elbow.ports[1], true); // its occurrence, connected at segment 1's end, is one too
    // Being built in makes segment 2 interior although only one of its ends lies on the elbow.
    model.setBuiltInPath(path.segment(2), true);
    expect({{0, false, true}, {1, true, true}, {2, true, true}});
    // This query is narrower than the one before: it accepts the built-in segment but not one that
    // merely runs from port to port.
    EXPECT_TRUE(ROUTE_is_segment_really_interior(path.segment(2)));
    EXPECT_FALSE(ROUTE_is_segment_really_interior(path.segment(1))) << "runs through, not built in";

    // Undoing the three changes must bring back the first answers, so a result can't be kept
    // across model changes.
    model.setPortTerminal(terminal, false);
    model.setPortTerminal(elbow.ports[1], false);
    model.setBuiltInPath(path.segment(2), false);
    expect({{0, false, false}, {1, true, false}, {2, false, false}});

    // Unlike the corner query, these two have no error code: null, a control point and even the
    // connected port just give false.
    for (tag_t other : {NULL_TAG, path.start(), terminal}) {
        EXPECT_FALSE(ES_ROUTE_is_segment_interior(other));
        EXPECT_FALSE(ROUTE_is_terminal_segment(other));
    }
}

TEST_F(PathEndSegmentQueries, ASegmentOccurrenceAnswersAsTheSegmentItShows) {
    const tag_t tee = model.part("tee");
    // The path and its port are made inside the part `tee`; the occurrence below shows segment 0
    // through a component of that part.
    const hostsim::Path inner = model.linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, tee);
    const tag_t terminal = model.port({0, 0, 0}, {-1, 0, 0}, NULL_TAG, tee);
    model.connect(terminal, inner.start());
    const tag_t miter = model.miter(inner.controlPoint(1));
    const tag_t component = model.component(tee);
    const tag_t seen = model.occurrence(inner.segment(0), component);

    tag_t corner = NULL_TAG;
    ASSERT_EQ(ROUTE_ask_segment_corner(seen, &corner), 0);
    // The corner returned is the miter inside the part, not an occurrence of it.
    EXPECT_EQ(corner, miter);
    EXPECT_FALSE(ROUTE_is_terminal_segment(seen));
    EXPECT_FALSE(ES_ROUTE_is_segment_interior(seen));
    // Both changes are made on the part's own objects after the occurrence exists, and the
    // occurrence has to reflect them.
    model.setPortTerminal(terminal, true);
    model.setBuiltInPath(inner.segment(0), true);
    EXPECT_TRUE(ROUTE_is_terminal_segment(seen));
    EXPECT_TRUE(ES_ROUTE_is_segment_interior(seen));

    ASSERT_TRUE(SO_is_so(seen));
    // The same pointer is expected, not an equal copy.
    EXPECT_EQ(SO_ask_parms(seen), SO_ask_parms(inner.segment(0)));
}

TEST_F(PathEndSegmentQueries, StockIsBundledWhenItsStockDataDefineABundle) {
    const hostsim::Path path = model.linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    const tag_t laid = model.stock({path.segment(0)});
    const tag_t plain = model.stock({path.segment(1)});
    const tag_t harness = host.stock().data({}, ROUTE_cross_section::Circle(10.0), "harness");
    // Ties the laid stock to the harness data. That alone doesn't make it bundled; the bundle set
    // on the data afterwards does, without laying the stock again.
    host.stock().layFrom(laid, harness);
    EXPECT_FALSE(ROUTE_stock_is_bundled(laid));
    model.setBundle(harness, true);
    EXPECT_TRUE(ROUTE_stock_is_bundled(laid));
    EXPECT_FALSE(ROUTE_stock_is_bundled(plain)) << "laid without stock data";
    // False even though the harness defines a bundle at this moment.
    EXPECT_FALSE(ROUTE_stock_is_bundled(harness)) << "stock data are no stock";
    EXPECT_FALSE(ROUTE_stock_is_bundled(path.segment(0)));
    model.setBundle(harness, false);
    EXPECT_FALSE(ROUTE_stock_is_bundled(laid));
}

TEST_F(PathEndSegmentQueries, OccurrencesOfObjectsAndThePartsComponentsShow) {
    const fixtures::PartWithTwoPorts elbow = fixtures::MakePartWithTwoPorts(model);
    const tag_t valve = model.part("valve");
    // Placed under the elbow's component, so the table also covers a component two levels down.
    const tag_t nested = model.component(valve, elbow.component);
    const tag_t root = ASSY_ask_root_part_occ();
    struct Case {
        const char* what;
        tag_t object;
        bool entityOccurrence;
        tag_t partShown;
    };
    for (const Case& c :
         {Case{"port occurrence", elbow.portOccurrences[0], true, NULL_TAG},
          Case{"port", elbow.ports[0], false, NULL_TAG},
          Case{"component", elbow.component, false, elbow.part},
          Case{"nested component", nested, false, valve},
          Case{"root part occurrence", root, false, model.displayPart()},
          Case{"part", elbow.part, false, NULL_TAG}, Case{"null", NULL_TAG, false, NULL_TAG}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OCC_is_entity_occurrence(c.object), c.entityOccurrence);
        EXPECT_EQ(OCC_ask_part_of_part_occ(c.object), c.partShown);
        // Compared only where a part is shown: a port occurrence shows a port, so it gives no part
        // here.
        if (c.partShown != NULL_TAG) {
            EXPECT_EQ(OCC_ask_part_of_part_occ(c.object), OCC_ask_prototype_of_occ(c.object));
        }
    }
    // Two steps: from the port occurrence to the component that holds it, then to that component's
    // part.
    EXPECT_EQ(OCC_ask_part_of_part_occ(OCC_ask_part_occurrence(elbow.portOccurrences[1])), elbow.part);
}

TEST_F(PathEndSegmentQueries, SmartObjectParametersAreThoseOfTheirKind) {
    const hostsim::Path path = model.linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    const auto* parms = dynamic_cast<const Routing::SegmentParms*>(SO_ask_parms(path.segment(1)));
    // Stops the test here if the parameters are of another kind, since they are dereferenced
    // below.
    ASSERT_NE(parms, nullptr);
    EXPECT_TRUE(SO_is_so(path.segment(1)));
    // Segment 1 runs from control point 1 to control point 2; in general segment n joins points n
    // and n + 1.
    EXPECT_EQ(parms->GetEndRCP(0), path.controlPoint(1));
    EXPECT_EQ(parms->GetEndRCP(1), path.controlPoint(2));
    EXPECT_EQ(parms, Routing::GetSegmentParms(path.segment(1)));

    Math::Transform shift;
    shift.translation = {5, 0, 0};
    const tag_t dynamic = Geom::CreateDynamicXform(CONTEXT_ask_work_part(), shift)->Tag();
    // The same shift without parameters, to set against the dynamic transform.
    const tag_t fixed = host.geometry().xform(shift);
    EXPECT_TRUE(SO_is_so(dynamic));
    EXPECT_NE(dynamic_cast<const Geom::XformDynamicParms*>(SO_ask_parms(dynamic)), nullptr);
    EXPECT_FALSE(SO_is_so(fixed));
    EXPECT_EQ(SO_ask_parms(fixed), nullptr);
    // Takes away only the parameters; the tag can still be asked about and then answers like the
    // fixed transform.
    ASSERT_EQ(SO_delete_parms(dynamic), 0);
    EXPECT_EQ(SO_ask_parms(dynamic), nullptr) << "made dumb";
    EXPECT_FALSE(SO_is_so(dynamic));

    // A point on a curve is smart, but its parameters are not an object of their own.
    const tag_t onCurve = host.geometry().pointOnCurve(path.segment(1), {10, 5, 0});
    // A true answer here doesn't promise parameters, so callers of SO_ask_parms have to allow for
    // null even on a smart object.
    EXPECT_TRUE(SO_is_so(onCurve));
    EXPECT_EQ(SO_ask_parms(onCurve), nullptr);

    // The path still holds the removed segment's tag, and asking with it gives null and false
    // instead of failing.
    model.remove(path.segment(1));
    EXPECT_EQ(SO_ask_parms(path.segment(1)), nullptr);
    EXPECT_FALSE(SO_is_so(path.segment(1)));
    EXPECT_EQ(SO_ask_parms(NULL_TAG), nullptr);
}
