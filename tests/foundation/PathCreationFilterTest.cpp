// The path-creation filter: the work-part counterpart of a pick, picks kept only as new interpart
// links, each of the rejection rules, the end-proximity rule of segments, and the link
// manager's tidying when a dialog opens.
#include "RoutingUI_IPathCreationFilter.hpp"
#include "control/hostsim.hpp"
#include "part/Assembly.hpp"
#include "routing/Route.hpp"
#include "selection/Snap.hpp"
#include "ui/blocks/Widget.hpp"

#include <gtest/gtest.h>

using namespace Velt;

namespace {

// A class that takes the mix-in as its second base, as the pickers do.
struct PathPicker : RoutingUI::IPathCreationFilter {};

struct PathCreationFilter : ::testing::Test {
    hostsim::Host host;
    PathPicker filter;
    UICOMP* client = nullptr; // a selection block the picks come through
    // The filter takes the cursor position from the block it is given, so a block without one is
    // needed to test the case where no position is known.
    UICOMP* noView = nullptr; // one that has seen no gesture yet
    hostsim::Path path;

    void SetUp() override {
        client = dynamic_cast<UICOMP*>(OM::CreateObjectByName("Velt::UICOMP_selection"));
        noView = dynamic_cast<UICOMP*>(OM::CreateObjectByName("Velt::UICOMP_selection"));
        ASSERT_NE(client, nullptr);
        // Four points give control points 0 to 3 and segments 0 to 2: segment 0 runs from (0,0) to
        // (100,0), segment 1 up to (100,100), segment 2 on to (200,100). The tests use these
        // indexes.
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {200, 100, 0}});
        // Keeps the end-proximity rule out of tests about other rules; tests of that rule move the
        // cursor onto the path themselves.
        hostsim::Dialog(*client).moveCursor({500, 500, 0}); // far from everything
    }
    void TearDown() override {
        OM::DeleteObject(client);
        OM::DeleteObject(noView);
    }
    bool valid(tag_t object) { return filter.IsValidPathCreationObject(client, object); }
};

} // namespace

TEST_F(PathCreationFilter, EachRejectionRule) {
    auto& model = host.model();
    auto& geometry = host.geometry();
    const tag_t plainPoint = model.point({5, 5, 0});
    const tag_t offsetPoint = model.point({6, 6, 0});
    model.stockOffset({offsetPoint});
    const tag_t loggedPoint = model.point({7, 7, 0});
    UPDATE_log_entity_to_delete(loggedPoint);
    const tag_t draggedPoint = model.point({8, 8, 0});
    model.setDragged(draggedPoint, true);
    const tag_t violatedPort = model.port({0, 50, 0}, {1, 0, 0});
    model.designRuleViolation({violatedPort});
    const tag_t freePort = model.port({0, 60, 0}, {1, 0, 0});
    const tag_t facetBody = geometry.body({}, {}, true);
    const tag_t plainBody = model.body();
    const tag_t excludedBody = model.body();
    host.globalUi().excludeBody(excludedBody);

    const hostsim::Path stocked = model.linearPath({{0, 200, 0}, {100, 200, 0}});
    // The body and the port come from stock laid on the segment. Belonging to stock is what gets
    // this port refused, while freePort above is accepted.
    const tag_t stock = model.stock({stocked.segment(0)});
    const tag_t stockBody = model.stockBodies(stock).at(0);
    const tag_t stockPort = model.stockPorts(stock).at(0);

    // A cope corner at the third point; a bend at the second; the last segment built in a path.
    const hostsim::Path bent =
        model.linearPath({{0, 300, 0}, {100, 300, 0}, {100, 400, 0}, {200, 400, 0}, {200, 500, 0}});
    // Counted from zero, the bend is on point 2 at (100,400) and the cope on point 3 at (200,400).
    // Segment 1 ends on the bend and is rejected, as is point 1, which is joined to that segment.
    // Point 0 touches just segment 0, which has no corner at either end, and is accepted.
    model.corner(bent.controlPoint(2), Routing::BendCornerCode);
    model.corner(bent.controlPoint(3), Routing::CopeCornerCode);
    const hostsim::Path built = model.linearPath({{0, 600, 0}, {100, 600, 0}});
    model.setBuiltInPath(built.segment(0), true);
    const hostsim::Path preview = model.linearPath({{0, 700, 0}, {100, 700, 0}, {200, 700, 0}});
    // The bend on the middle point also rules out its neighbours: point 0, because segment 0 leads
    // to the bend, and segment 1, because it starts there.
    model.setPreviewBend(preview.controlPoint(1), true);

    struct Case {
        const char* name;
        tag_t object;
        bool accepted;
    };
    const Case cases[] = {
        {"null", NULL_TAG, false},
        {"logged for deletion", loggedPoint, false},
        {"control point with a corner", bent.controlPoint(3), false},
        {"segment of a bend", bent.segment(1), false},
        {"facet body", facetBody, false},
        {"control point joined to a bend segment", bent.controlPoint(1), false},
        {"control point next to a preview bend", preview.controlPoint(0), false},
        {"segment built in a path", built.segment(0), false},
        {"segment ending on a preview bend", preview.segment(1), false},
        {"point of a stock offset", offsetPoint, false},
        {"stock body", stockBody, false},
        {"stock port", stockPort, false},
        {"body the framework excludes", excludedBody, false},
        {"dragged by the solver", draggedPoint, false},
        {"referred to by a design-rule violation", violatedPort, false},
        {"plain point", plainPoint, true},
        {"plain body", plainBody, true},
        {"port without stock", freePort, true},
        {"plain control point", path.controlPoint(1), true},
        {"plain segment", path.segment(1), true},
        {"control point at a plain end of a bent path", bent.controlPoint(0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(valid(c.object), c.accepted);
    }
}

TEST_F(PathCreationFilter, ANullObjectIsABrokenInvariantWhenChecking) {
    EXPECT_FALSE(valid(NULL_TAG));
    // Until here a null object is simply refused with false. Level 1 turns the same call into a
    // raised assertion, so the order of the two calls matters.
    host.setCheckingLevel(1);
    try {
        valid(NULL_TAG);
        ADD_FAILURE() << "no assertion";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_IPathCreationFilter");
        // This is the line of the assertion in the filter's source; moving it there means changing
        // this number too.
        EXPECT_EQ(e.Line(), 88);
        EXPECT_EQ(e.Message(), "object != NULL_TAG");
    }
}

TEST_F(PathCreationFilter, AnOccurrencePassesUnlessItIsAFacetBody) {
    auto& model = host.model();
    const tag_t tank = model.part("tank");
    const tag_t component = model.component(tank);
    // In its own part the port carries stock and the point is logged for deletion ...
    const hostsim::Path inTank = model.linearPath({{0, 0, 0}, {10, 0, 0}}, tank);
    const tag_t stock = model.stock({inTank.segment(0)});
    const tag_t port = model.stockPorts(stock).at(0);
    const tag_t point = model.point({1, 1, 1}, NULL_TAG, tank);
    const tag_t facet = host.geometry().body({}, {}, true, tank);
    // ... which does not count for their occurrences.
    EXPECT_TRUE(valid(model.occurrence(port, component)));
    EXPECT_TRUE(valid(model.occurrence(point, component)));
    // The facet rule applies to an occurrence as it does to the body itself, unlike the stock
    // rule, which the port's occurrence passes.
    EXPECT_FALSE(valid(model.occurrence(facet, component)));
}

TEST_F(PathCreationFilter, SegmentsPickedNearAnEndTakeThatEndsVerdict) {
    // The far end of the last segment has a cope corner, so it is no place for a path.
    const tag_t last = path.segment(2);
    host.model().corner(path.end(), Routing::CopeCornerCode);
    hostsim::Dialog picks(*client);
    struct Case {
        const char* name;
        Math::Point3 cursor;
        bool accepted;
    };
    // The segment runs from (100,100) to (200,100). At (200,100) the cursor is on the cope corner
    // and gets that end's refusal; at (100,100) the end is plain. The point (150,100) is 50 from
    // both ends and (150,300) is 200 off the line, so the corner does not count there.
    const Case cases[] = {
        {"near the rejected end", {200, 100, 0}, false},
        {"near the plain end", {100, 100, 0}, true},
        {"at the middle", {150, 100, 0}, true},
        {"off the segment", {150, 300, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picks.moveCursor(c.cursor);
        EXPECT_EQ(valid(last), c.accepted);
    }
    // Same segment and same corner, but this block has had no cursor movement, so there is no near
    // end whose verdict could be taken.
    EXPECT_TRUE(filter.IsValidPathCreationObject(noView, last))
        << "no view: the end-proximity step is skipped";
}

TEST_F(PathCreationFilter, TheLengthToleranceBoundsTheEndProximity) {
    host.model().setLengthTolerance(0.5);
    host.model().corner(path.start(), Routing::CopeCornerCode);
    // Snapping onto any point of the curve puts the rectified point right under the cursor.
    GIT_set_snap_toggles_mask(client->ask_git()->ask_selection(), GIT_SNAP_POINT_ON_CURVE);
    hostsim::Dialog picks(*client);
    struct Case {
        double x;
        bool accepted;
    };
    // The rejected end is at x = 0, so the cursor's x is its distance from it. 0.5 is refused and
    // 0.6 accepted: a distance equal to the tolerance still counts as near.
    for (const Case& c : {Case{0.0, false}, Case{0.5, false}, Case{0.6, true}, Case{50.0, true}}) {
        SCOPED_TRACE(c.x);
        picks.moveCursor({c.x, 0, 0});
        EXPECT_EQ(valid(path.segment(0)), c.accepted);
    }
    // Counted after the filter has already run four times, so memory set up once by an early call
    // is not taken for a leak.
    const std::size_t before = host.memory().outstanding();
    valid(path.segment(0));
    EXPECT_EQ(host.memory().outstanding(), before) << "the inference context is freed";
}

TEST_F(PathCreationFilter, WorkPartCounterparts) {
    auto& model = host.model();
    const tag_t pump = model.part("pump");
    const tag_t inPump = model.port({0, 0, 0}, {1, 0, 0}, NULL_TAG, pump);
    // Two components of one part give two occurrences of the same port, so the checks below show
    // whether the component matters and not just the part.
    const tag_t first = model.component(pump);
    const tag_t second = model.component(pump);
    const tag_t occurrenceInFirst = model.occurrence(inPump, first);
    const tag_t occurrenceInSecond = model.occurrence(inPump, second);

    EXPECT_EQ(filter.GetWorkPartObject(NULL_TAG), NULL_TAG);
    EXPECT_EQ(filter.GetWorkPartObject(path.segment(0)), path.segment(0)) << "not an occurrence: itself";
    EXPECT_EQ(filter.GetWorkPartObject(occurrenceInFirst), NULL_TAG) << "maps to an occurrence: none";

    // With the first component as the work component, its occurrence maps to the port in the part.
    // The second occurrence has the same port behind it, yet gives null because it belongs to the
    // other component.
    model.setWork(first);
    EXPECT_EQ(filter.GetWorkPartObject(occurrenceInFirst), inPump);
    EXPECT_EQ(filter.GetWorkPartObject(occurrenceInSecond), NULL_TAG);
}

TEST_F(PathCreationFilter, APickWithoutAWorkPartObjectIsTakenOnlyAsANewLink) {
    auto& model = host.model();
    const tag_t pump = model.part("pump");
    const tag_t inPump = model.port({0, 0, 0}, {1, 0, 0}, NULL_TAG, pump);
    const tag_t facet = host.geometry().body({}, {}, true, pump);
    const tag_t component = model.component(pump);
    const tag_t port = model.occurrence(inPump, component);
    const tag_t facetOccurrence = model.occurrence(facet, component);

    // Links pile up on the one host, so the order of these checks matters. With the associative
    // setting on, a link added with false does not block the pick, whereas one added with true
    // makes it a duplicate.
    host.links().setAssociativeInterpart(true);
    EXPECT_TRUE(filter.FilterPathCreationObject(client, port)) << "no link to it yet";
    host.links().add(port, false);
    EXPECT_TRUE(filter.FilterPathCreationObject(client, port)) << "a link of the other associativity";
    host.links().add(port, true);
    EXPECT_FALSE(filter.FilterPathCreationObject(client, port)) << "linked already";

    // No link to this occurrence exists, so the refusal comes from the dragging rule: a pick has
    // to be a valid object as well as a new link.
    const tag_t dragged = model.occurrence(model.port({5, 0, 0}, {1, 0, 0}, NULL_TAG, pump), component);
    model.setDragged(dragged, true);
    EXPECT_FALSE(filter.FilterPathCreationObject(client, dragged));
    EXPECT_FALSE(filter.FilterPathCreationObject(client, facetOccurrence));

    // Needs an occurrence that has no link, as port would be refused for its link anyway. With a
    // manager such a pick is accepted, as the first check on port shows.
    const tag_t fresh = model.occurrence(model.port({9, 0, 0}, {1, 0, 0}, NULL_TAG, pump), component);
    host.links().removeGlobalManager();
    EXPECT_FALSE(filter.FilterPathCreationObject(client, fresh)) << "without a link manager never";
}

TEST_F(PathCreationFilter, APickWithAWorkPartObjectIsJudgedOnThatObject) {
    auto& model = host.model();
    const tag_t pump = model.part("pump");
    const tag_t good = model.port({0, 0, 0}, {1, 0, 0}, NULL_TAG, pump);
    const tag_t bad = model.port({5, 0, 0}, {1, 0, 0}, NULL_TAG, pump);
    // The violation is set on the port in the part, not on its occurrence, so the refusal of
    // badOccurrence shows that the filter went to the work-part object before judging.
    model.designRuleViolation({bad});
    const tag_t component = model.component(pump);
    const tag_t goodOccurrence = model.occurrence(good, component);
    const tag_t badOccurrence = model.occurrence(bad, component);
    model.setWork(component);
    EXPECT_TRUE(filter.FilterPathCreationObject(client, goodOccurrence));
    EXPECT_FALSE(filter.FilterPathCreationObject(client, badOccurrence));
    EXPECT_FALSE(filter.FilterPathCreationObject(client, bad))
        << "an object of the work part is judged itself";
    // The segment is no occurrence and so its own counterpart; it is judged directly and needs no
    // link.
    model.setWork(NULL_TAG);
    EXPECT_TRUE(filter.FilterPathCreationObject(client, path.segment(0)));
}

TEST_F(PathCreationFilter, OpeningADialogReleasesUnusedLinksAndPreventsDuplicates) {
    // The last argument says whether a feature refers to the link: 11 is unused and has to go, 12
    // is in use and has to stay.
    host.links().add(11, true, false);
    host.links().add(12, true, true);
    filter.ReleaseUnusedLinks();
    auto* manager = host.links().global();
    // The list has one entry, so the manager was asked to release once, with false as the
    // argument.
    EXPECT_EQ(manager->ReleaseCalls(), std::vector<bool>{false});
    EXPECT_TRUE(manager->GetPreventDuplicateLinks());
    ASSERT_EQ(manager->Links().size(), 1u);
    EXPECT_EQ(manager->Links()[0].object, 12u) << "a link a feature refers to stays";

    host.links().removeGlobalManager();
    filter.ReleaseUnusedLinks(); // nothing to tidy, nothing fails
}
