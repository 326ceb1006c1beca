// The path-end pickers in the reduced library: the blocks judge picks themselves, a port's
// Extension follows it on every pick and flip, and they keep no minimum field.
#include "PathEndsFixture.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <optional>
#include <string>

using namespace Velt;
using namespace Velt::RoutingUI;
using Velt::Math::Point3;
using Velt::Math::Vector3;

namespace {

struct ReducedPathEnds : Testing::PathEndsFixture {};

} // namespace

TEST_F(ReducedPathEnds, TheStartJudgesPicksItselfWhileLinesOrSplinesAreGenerated) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const hostsim::Path bent = host.model().linearPath({{0, 200, 0}, {100, 200, 0}, {100, 250, 0}});
    host.model().bend(bent.controlPoint(1), 10.0);
    const tag_t plain = host.geometry().line({0, 10, 0}, {100, 10, 0});
    const tag_t carrying = host.geometry().line({0, 20, 0}, {100, 20, 0});
    host.model().segmentOnCurve(carrying);
    const tag_t spline = host.geometry().splineThrough({{0, 70, 0}, {50, 80, 0}, {100, 70, 0}});
    const tag_t circularEdge = host.geometry().circle({0, 0, 30}, 4.0, {0, 1, 0});
    host.geometry().body({}, {circularEdge});
    const tag_t free = port({0, 120, 0}, {1, 0, 0}, 5.0, 5.0);
    const tag_t stock = host.model().stock({path.segment(0)});
    const tag_t stockPort = host.model().stockPorts(stock).front();
    expectStartTakes({
        {"a plain segment", path.segment(0), true, true},
        // Taken with lines or not by the end picked.
        {"a segment carrying a bend corner", bent.segment(1), std::nullopt, false},
        {"a port", free, true, true},
        {"a stock port", stockPort, false, false},
        {"a line carrying no segment", plain, true, true},
        {"a line carrying a segment", carrying, false, false},
        {"a spline", spline, true, false},
        {"a circular edge of a solid", circularEdge, true, true},
    });
}

// An occurrence is judged by its prototype and where that lies: a segment that follows a curve (one
// riding on another segment) is refused only outside the work part, a curve that carries a segment
// only inside it. A segment's picked end must not be a control point held by a bend that joins
// more than one segment; an edge of stock is refused.
TEST_F(ReducedPathEnds, TheStartJudgesOccurrencesBendEndsAndStockEdgesItself) {
    auto& model = host.model();
    const tag_t other = model.part("bracket");
    const tag_t component = model.component(other);
    const tag_t plain = model.linearPath({{0, 30, 0}, {100, 30, 0}}).segment(0);
    const tag_t riding = host::CreatePiggyBackSegment(model.workPart(), plain);
    const tag_t elsewhereLine = host.geometry().line({0, 0, 0}, {100, 0, 0}, other);
    model.segmentOnCurve(elsewhereLine);
    const tag_t elsewherePlain = model.linearPath({{0, 50, 0}, {100, 50, 0}}, other).segment(0);
    const tag_t elsewhereRiding = host::CreatePiggyBackSegment(other, elsewherePlain);
    const hostsim::Path bent = model.linearPath({{0, 200, 0}, {100, 200, 0}, {100, 250, 0}});
    model.bend(bent.controlPoint(1), 10.0);
    const hostsim::Path joined = model.linearPath({{0, 600, 0}, {100, 600, 0}, {100, 700, 0}});
    const tag_t stock = model.stock({model.linearPath({{0, 400, 0}, {100, 400, 0}}).segment(0)});
    const tag_t stockEdge = model.stockEdge(stock, host.geometry().circle({0, 400, 0}, 4.0, {1, 0, 0}));
    const tag_t freeEdge = host.geometry().circle({0, 0, 30}, 4.0, {0, 1, 0});
    host.geometry().body({}, {freeEdge});
    struct Case {
        const char* name;
        tag_t object;
        Point3 cursor; // where the pick is made
        bool taken;
    };
    const Case cases[] = {
        {"a segment following another in the work part", riding, {90, 30, 0}, true},
        {"a segment following another in a placed part",
         model.occurrence(elsewhereRiding, component),
         {90, 50, 0},
         false},
        {"a plain segment of a placed part", model.occurrence(elsewherePlain, component), {90, 50, 0}, true},
        {"a curve of a placed part carrying a segment",
         model.occurrence(elsewhereLine, component),
         {90, 0, 0},
         true},
        {"a segment picked at its free end next to a bend", bent.segment(0), {10, 200, 0}, true},
        {"a segment picked at the bend joining two segments", bent.segment(0), {90, 200, 0}, false},
        {"a segment picked where it joins another, without a bend", joined.segment(0), {90, 600, 0}, true},
        {"an edge of stock", stockEdge, {0, 400, 4}, false},
        {"an edge of a plain solid", freeEdge, {0, 0, 34}, true},
    };
    open([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog selection = dlg.child("m_startPath").child("m_selection");
        start->SetCurveSettingsType(0); // lines: a bend's segment is refused only at the bend
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            selection.moveCursor(c.cursor);
            EXPECT_EQ(Takes(selection, c.object), c.taken);
        }
    });
}

TEST_F(ReducedPathEnds, MultipleEndsTakeComponentsAndRefuseStockPortsBeforeTheStartsRules) {
    const EndsScene scene = makeEndsScene();
    expectEndTakes({{"a component", scene.component, false},
                    {"a free port", scene.free, true},
                    {"a stock port", scene.stockPort, false}},
                   {{"a component", scene.component, true},
                    {"a stock port", scene.stockPort, false},
                    {"a free port", scene.free, true}});
}

// The blocks' own rules are the verdict: what none of them refuses is accepted whatever verdict the
// framework handed in, and what one refuses is refused.
TEST_F(ReducedPathEnds, TheVerdictIsTheBlocksOwnWhateverCameIn) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const tag_t stockPort = host.model().stockPorts(host.model().stock({path.segment(0)})).front();
    const tag_t free = port({0, 40, 0}, {1, 0, 0}, 5.0, 5.0);
    const tag_t component = host.model().component(host.model().part("valve"));
    struct Case {
        const char* name;
        const char* block;
        bool multiple;
        tag_t object;
        bool accepted;
    };
    const Case cases[] = {
        {"a free port at the start", "m_startPath", false, free, true},
        {"a stock port at the start", "m_startPath", false, stockPort, false},
        {"a free port at the end", "m_endPath", false, free, true},
        {"a component among multiple ends", "m_endPath", true, component, true},
        {"a stock port among multiple ends", "m_endPath", true, stockPort, false},
    };
    open([&](hostsim::Dialog& dlg) {
        for (const Case& c : cases) {
            allowMultiple(dlg, c.multiple);
            UICOMP& block = dlg.child(c.block).component();
            UICOMP* selection = &dlg.child(c.block).child("m_selection").component();
            for (const bool handedIn : {true, false}) {
                SCOPED_TRACE(std::string(c.name) + (handedIn ? ", accepted before" : ", refused before"));
                bool accept = handedIn;
                block.filter(selection, c.object, &accept);
                EXPECT_EQ(accept, c.accepted);
            }
        }
        allowMultiple(dlg, false);
    });
}

TEST_F(ReducedPathEnds, APickedOrFlippedPortSetsTheExtensionAndAShorterTypedValueIsRaised) {
    const tag_t p = port({0, 0, 0}, {1, 0, 0}, 25.0, 40.0);
    open([&](hostsim::Dialog& dlg) {
        EXPECT_EQ(start->ask_title().str(), "Start");
        EXPECT_EQ(end->ask_title().str(), "End");
        ASSERT_TRUE(dlg.child("m_startPath").child("m_selection").pick(p));
        EXPECT_DOUBLE_EQ(extension(start), 25.0);
        const hostsim::Dialog field = dlg.child("m_startPath").child("m_extension");
        field.flip();
        EXPECT_DOUBLE_EQ(extension(start), 40.0);
        field.flip();
        EXPECT_DOUBLE_EQ(extension(start), 25.0);
        ASSERT_TRUE(field.type(10.0));
        EXPECT_DOUBLE_EQ(extension(start), 25.0) << "raised to the port's length";
        ASSERT_TRUE(field.type(60.0));
        EXPECT_DOUBLE_EQ(extension(start), 60.0) << "a longer value stays";
    });
}

// The Extension dimension stands where the healing path leaves the picked object and points out
// of it: at a segment's picked end as the segment reports it, at a curve's own picked end while
// it carries no segment, and at a port's plain position.
TEST_F(ReducedPathEnds, TheExtensionStandsAtThePickedEndPointingOutOfTheObject) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const tag_t plain = host.geometry().line({0, 10, 0}, {100, 10, 0});
    const tag_t p = port({7, 8, 9}, {0, 0, 2}, 10.0, 10.0);
    host.model().setPortEngagement(p, 3.0);
    // Where the dimension stands, then where it points.
    struct Case {
        const char* name;
        tag_t object;
        Point3 at;
        double frame[6];
    };
    const Case cases[] = {
        {"segment near its start", path.segment(0), {10, 0, 0}, {0, 0, 0, -1, 0, 0}},
        {"segment near its end", path.segment(0), {90, 0, 0}, {100, 0, 0, 1, 0, 0}},
        {"line carrying no segment near its start", plain, {10, 10, 0}, {0, 10, 0, -1, 0, 0}},
        {"line carrying no segment near its end", plain, {90, 10, 0}, {100, 10, 0, 1, 0, 0}},
        {"port at its plain position", p, {7, 8, 9}, {7, 8, 9, 0, 0, 1}},
    };
    open([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog selection = dlg.child("m_startPath").child("m_selection");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(selection.pick(c.object, c.at));
            const Point3 o = start->GetExtension()->ask_origin();
            const Vector3 t = start->GetExtension()->ask_orientation();
            const double frame[6] = {o.x, o.y, o.z, t.x, t.y, t.z};
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(frame[i], c.frame[i], 1e-9) << "component " << i;
        }
    });
}

TEST(ReducedPathEndFilter, TheLibraryHasNoPathCreationFilter) {
    void* library = dlopen(VOXA_LIB_DIR "/libvoxa_reduced.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the suite runs with the reduced library loaded";
    // Velt::RoutingUI::IPathCreationFilter::ReleaseUnusedLinks()
    EXPECT_EQ(dlsym(library, "_ZN4Velt9RoutingUI19IPathCreationFilter18ReleaseUnusedLinksEv"), nullptr);
    dlclose(library);
}
