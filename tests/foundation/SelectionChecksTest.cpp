// The selection checks the pickers share: bodies the framework excludes, individually
// positioned components, and making a run's specification current.
#include "RoutingUI_Utilities.hpp"
#include "control/hostsim.hpp"

#include <gtest/gtest.h>

using namespace Velt;

namespace {

// GoogleTest builds a new fixture object for each test, so the parts, exclusions, runs and
// specification names that one test sets on the host are gone in the next, and a tag must not be
// carried over between tests.
struct SelectionChecks : ::testing::Test {
    hostsim::Host host;
};

} // namespace

TEST_F(SelectionChecks, ExcludedBodiesWithTheirFacesAndEdges) {
    auto& geometry = host.geometry();
    const tag_t face = geometry.planarFace({0, 0, 0}, {0, 0, 1});
    const tag_t edge = geometry.line({0, 0, 0}, {10, 0, 0});
    const tag_t body = geometry.body({face}, {edge});
    const tag_t otherFace = geometry.planarFace({0, 0, 5}, {0, 0, 1});
    const tag_t otherBody = geometry.body({otherFace});
    const tag_t curve = geometry.line({0, 5, 0}, {10, 5, 0});

    // The same kinds of solid in a component's part, seen through occurrences.
    const tag_t bracket = host.model().part("bracket");
    // The face and body are created in the bracket part, which makes them the prototypes that the
    // two occurrences below are made from, one each, through the same component.
    const tag_t partFace = geometry.planarFace({0, 0, 0}, {1, 0, 0}, bracket);
    const tag_t partBody = geometry.body({partFace}, {}, false, bracket);
    const tag_t component = host.model().component(bracket);
    const tag_t faceOccurrence = host.model().occurrence(partFace, component);
    const tag_t bodyOccurrence = host.model().occurrence(partBody, component);

    // Only the two bodies are registered as excluded. The faces, the edge and the occurrences are
    // never registered themselves, so a true answer for them has to be worked out: from face or
    // edge to its body, and from an occurrence to its prototype first.
    host.globalUi().excludeBody(body);
    host.globalUi().excludeBody(partBody);

    struct Case {
        const char* name;
        tag_t object;
        bool excluded;
    };
    // The last rows with a false answer guard against a check that says yes to any solid:
    // otherBody has the same make-up as the excluded ones but was not registered, and the curve
    // belongs to no body.
    const Case cases[] = {
        {"null", NULL_TAG, false},
        {"curve", curve, false},
        {"excluded body", body, true},
        {"face of an excluded body", face, true},
        {"edge of an excluded body", edge, true},
        {"other body", otherBody, false},
        {"face of another body", otherFace, false},
        {"occurrence of a face of an excluded body", faceOccurrence, true},
        {"occurrence of an excluded body", bodyOccurrence, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RoutingUI::IsExcludedBodyFaceOrEdge(c.object), c.excluded);
    }

    // Once its part is unloaded the prototype is a stub, and so is the part's own face.
    host.model().setLoaded(bracket, false);
    // This same occurrence answered true in the table and the exclusion has not been withdrawn, so
    // the change to false comes from the unloading alone. The check must cope with a prototype it
    // cannot resolve instead of failing.
    EXPECT_FALSE(RoutingUI::IsExcludedBodyFaceOrEdge(faceOccurrence));
    EXPECT_FALSE(RoutingUI::IsExcludedBodyFaceOrEdge(partFace));
}

TEST_F(SelectionChecks, IndividuallyPositionedComponents) {
    const tag_t flange = host.model().part("flange");
    const tag_t port = host.model().port({0, 0, 0}, {1, 0, 0}, NULL_TAG, flange);
    // Both components place the same part and both occurrences stem from the same port, so the
    // varied flag set below is the only difference that can separate the two answers.
    const tag_t fixed = host.model().component(flange);
    const tag_t varied = host.model().component(flange);
    host.model().setPositionVaried(varied, true);
    const tag_t inVaried = host.model().occurrence(port, varied);
    const tag_t inFixed = host.model().occurrence(port, fixed);

    EXPECT_FALSE(RoutingUI::IsInIndividuallyPositionedComponent(NULL_TAG));
    EXPECT_FALSE(RoutingUI::IsInIndividuallyPositionedComponent(port)) << "not an occurrence";
    EXPECT_FALSE(RoutingUI::IsInIndividuallyPositionedComponent(inFixed));
    EXPECT_TRUE(RoutingUI::IsInIndividuallyPositionedComponent(inVaried));
    EXPECT_TRUE(RoutingUI::IsInIndividuallyPositionedComponent(varied))
        << "a component is its own part occurrence";
}

TEST_F(SelectionChecks, TheOwningRunsSpecificationBecomesCurrent) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    const hostsim::Path loose = host.model().linearPath({{0, 90, 0}, {50, 90, 0}});
    // Three points give two segments, and the run owns both. The second is the one asked about
    // later, so finding the run must not depend on being given its first segment.
    const tag_t run = host.model().run({path.segment(0), path.segment(1)});
    host.library().setRunSpecification(run, "Steam");
    // The current name differs from the run's, so that both outcomes show: unchanged stays Chilled
    // Water, switched becomes Steam.
    host.library().setSpecificationName("Chilled Water");

    // The segment without a run goes first, while the list of used runs is still empty; after a
    // successful switch this check could not be made as an empty list.
    RoutingUI::UseSpecificationOfOwningRun(loose.segment(0));
    EXPECT_TRUE(host.library().specificationRunsUsed().empty()) << "no run, nothing changes";
    EXPECT_EQ(host.library().specificationName(), "Chilled Water");

    RoutingUI::UseSpecificationOfOwningRun(path.segment(1));
    // The list holds exactly one entry, so the call for the loose segment has left no trace in it
    // either.
    EXPECT_EQ(host.library().specificationRunsUsed(), std::vector<tag_t>{run});
    EXPECT_EQ(host.library().specificationName(), "Steam");
}

TEST_F(SelectionChecks, TheSpecificationOfTheOneRunOwningThePersistentSelection) {
    const hostsim::Path steam = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    const hostsim::Path water = host.model().linearPath({{0, 90, 0}, {50, 90, 0}});
    const tag_t steamRun = host.model().run({steam.segment(0), steam.segment(1)});
    const tag_t waterRun = host.model().run({water.segment(0)});
    host.library().setRunSpecification(steamRun, "Steam");
    host.library().setRunSpecification(waterRun, "Chilled Water");
    struct Case {
        const char* name;
        std::vector<tag_t> persistent;
        const char* expected;
    };
    // A row that expects None means the call changed nothing, since that is the name set before
    // each call. Two segments of the same run count as one run and give Steam, while segments of
    // two different runs are ambiguous and leave the name alone.
    const Case cases[] = {
        {"nothing selected", {}, "None"},
        {"two runs", {steam.segment(0), water.segment(0)}, "None"},
        {"one run", {steam.segment(1), steam.segment(0)}, "Steam"},
        {"the other run", {water.segment(0)}, "Chilled Water"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting the name in each round keeps the rows independent of their order: without it a
        // None row placed after the Steam row would see the name left over from there.
        host.library().setSpecificationName("None");
        host.selection().setPersistent(c.persistent);
        RoutingUI::UseSpecificationOfSelectedRun();
        EXPECT_EQ(host.library().specificationName(), c.expected);
        EXPECT_EQ(host.memory().outstanding(), 0u) << "the persistent list's array is freed";
    }
}
