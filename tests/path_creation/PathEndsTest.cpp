// The path-end pickers of Heal Path: what they let the user pick, where the Extension dimension
// sits and what it shows for ports, flips, typed values and several ends, and the expansion of
// components into their ports.
#include "PathEndsFixture.hpp"
#include "routing/Route.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Velt;
using namespace Velt::RoutingUI;
using Velt::Math::Point3;
using Velt::Math::Vector3;

namespace {

// The inherited start and end are set afresh by each open(), so the tests read them inside the
// script they pass to it; after open() returns they look at the host alone.
struct PathEnds : Testing::PathEndsFixture {
#ifndef VOXA_REDUCED_BUILD // the reduced blocks have no "Minimum Extension Length"
    static double minimum(PathEndUI* block) { return block->GetMinExtension()->ask_value(); }
#endif
};

// Compares each coordinate with an absolute tolerance of 1e-9, which absorbs rounding such as 10 *
// cos(M_PI / 2) giving about 6e-16 rather than 0 at an arc's end.
void ExpectNear(const Point3& got, const Point3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}
void ExpectNear(const Vector3& got, const Vector3& want) {
    ExpectNear(Point3{got.x, got.y, got.z}, {want.x, want.y, want.z});
}

} // namespace

#ifndef VOXA_REDUCED_BUILD
// In the reduced blocks a picked or flipped port always sets the Extension, and there is no minimum.
TEST_F(PathEnds, APortSetsExtensionAndMinimumAndAFlipSwitchesToItsBackExtension) {
    // The two lengths differ so that the value shown tells which one is in use: 25 while
    // unflipped, 40 once flipped.
    const tag_t p = port({0, 0, 0}, {1, 0, 0}, 25.0, 40.0);
    open([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog selection = dlg.child("m_startPath").child("m_selection");
        ASSERT_TRUE(selection.pick(p));
        EXPECT_DOUBLE_EQ(extension(start), 25.0);
        EXPECT_DOUBLE_EQ(minimum(start), 25.0);
        EXPECT_TRUE(start->GetExtension()->ask_sensitivity());
        EXPECT_FALSE(start->GetMinExtension()->ask_sensitivity()) << "shown read-only";
        const hostsim::Dialog field = dlg.child("m_startPath").child("m_extension");
        field.flip();
        EXPECT_TRUE(start->IsExtensionReversed());
        EXPECT_DOUBLE_EQ(extension(start), 40.0);
        EXPECT_DOUBLE_EQ(minimum(start), 40.0);
        field.flip();
        EXPECT_FALSE(start->IsExtensionReversed());
        EXPECT_DOUBLE_EQ(extension(start), 25.0);
        EXPECT_DOUBLE_EQ(minimum(start), 25.0);
    });
}

TEST_F(PathEnds, ATypedValueIsFollowedAgainAfterAFlipOrANewPortButNotALine) {
    // Four different lengths make each expected value unambiguous: after the flip the first port
    // gives 40 rather than 25, and the second, picked while still flipped, gives 35 rather than
    // 30.
    const tag_t first = port({0, 0, 0}, {1, 0, 0}, 25.0, 40.0);
    const tag_t second = port({0, 50, 0}, {1, 0, 0}, 30.0, 35.0);
    const tag_t line = host.geometry().line({100, 0, 0}, {200, 0, 0});
    open([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog selection = dlg.child("m_startPath").child("m_selection");
        const hostsim::Dialog field = dlg.child("m_startPath").child("m_extension");
        ASSERT_TRUE(selection.pick(first));
        ASSERT_TRUE(field.type(60.0));
        EXPECT_DOUBLE_EQ(extension(start), 60.0) << "a typed value stands";
        field.flip();
        EXPECT_DOUBLE_EQ(extension(start), 40.0) << "a flip follows the port again";
        // Typed again because the flip replaced the earlier 60: the next pick has to start from a
        // typed value, or it would not show that a new port overrides one.
        ASSERT_TRUE(field.type(60.0));
        ASSERT_TRUE(selection.pick(second));
        EXPECT_DOUBLE_EQ(extension(start), 35.0) << "a new port is followed, still flipped";
        ASSERT_TRUE(field.type(70.0));
        ASSERT_TRUE(selection.pick(line, {110, 0, 0}));
        EXPECT_DOUBLE_EQ(extension(start), 70.0) << "a line leaves the typed value";
        EXPECT_DOUBLE_EQ(minimum(start), 0.0);
    });
}
#endif

TEST_F(PathEnds, DeselectingTheStartClearsBothFieldsTheFlipAndTheHandle) {
    const tag_t p = port({0, 0, 0}, {1, 0, 0}, 25.0, 40.0);
    open([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog selection = dlg.child("m_startPath").child("m_selection");
        ASSERT_TRUE(selection.pick(p));
        // The flip turns the reversed flag on, and the next line confirms the handle is up, so
        // finding both off after the deselect proves a reset and not just an untouched start
        // state.
        dlg.child("m_startPath").child("m_extension").flip();
        EXPECT_TRUE(start->GetExtension()->ask_handle_visibility(1));
        selection.deselect(p);
        EXPECT_DOUBLE_EQ(extension(start), 0.0);
#ifndef VOXA_REDUCED_BUILD
        EXPECT_DOUBLE_EQ(minimum(start), 0.0);
#endif
        EXPECT_FALSE(start->IsExtensionReversed());
        EXPECT_FALSE(start->GetExtension()->ask_handle_visibility(1));
        EXPECT_FALSE(start->GetExtension()->ask_sensitivity());
        EXPECT_FALSE(host.display().highlighted(p));
    });
}

#ifndef VOXA_REDUCED_BUILD
// The reduced blocks take a curve's end from its segment and a port's plain position, with no full-circle
// case.
TEST_F(PathEnds, TheExtensionSitsAtThePickedEndPointingOutOfIt) {
    const tag_t line = host.geometry().line({0, 0, 0}, {100, 0, 0});
    const tag_t arc = host.geometry().arc({0, 0, 0}, 10.0, 0.0, M_PI / 2);
    const tag_t circle = host.geometry().circle({5, 5, 0}, 10.0, {0, 0, 1});
    const tag_t circularEdge = host.geometry().circle({0, 0, 30}, 4.0, {0, 1, 0});
    const tag_t straightEdge = host.geometry().line({0, 0, 50}, {0, 10, 50});
    host.geometry().body({}, {circularEdge, straightEdge});
    // The alignment has length 2 but the expected direction is (0, 0, 1), so it has to be
    // normalized. The engagement of 3 then moves the origin back along that unit direction, from z
    // = 9 to z = 6; using the raw vector would give z = 3.
    const tag_t p = port({7, 8, 9}, {0, 0, 2}, 10.0, 10.0);
    host.model().setPortEngagement(p, 3.0);
    // The end tangents are given explicitly, (0, 1, 0) at the start and (0, -1, 0) at the end.
    // Pointing out of the curve reverses the first and keeps the second, so both spline cases
    // expect (0, -1, 0).
    const tag_t spline = host.geometry().splineThrough({{0, 40, 0}, {50, 60, 0}, {100, 40, 0}},
                                                       Vector3{0, 1, 0}, Vector3{0, -1, 0});
    struct Case {
        const char* name;
        tag_t object;
        Point3 at;
        Point3 origin;
        Vector3 tangent;
    };
    // The pick point chooses the end: x = 10 on the 100 long line lies nearer the start, so the
    // dimension sits at (0, 0, 0) and points to -x, away from the line. A full circle has no end,
    // so its centre and axis are used instead. The pick need not lie on the curve: (0, 9, 0) is 1
    // inside the arc of radius 10.
    const Case cases[] = {
        {"line near its start", line, {10, 0, 0}, {0, 0, 0}, {-1, 0, 0}},
        {"line near its end", line, {90, 0, 0}, {100, 0, 0}, {1, 0, 0}},
        {"arc near its end", arc, {0, 9, 0}, {0, 10, 0}, {-1, 0, 0}},
        {"arc near its start", arc, {9, 1, 0}, {10, 0, 0}, {0, -1, 0}},
        {"full circle", circle, {15, 5, 0}, {5, 5, 0}, {0, 0, 1}},
        {"circular edge", circularEdge, {4, 0, 30}, {0, 0, 30}, {0, 1, 0}},
        {"port at its engaged position", p, {7, 8, 9}, {7, 8, 6}, {0, 0, 1}},
        {"spline near its start", spline, {5, 42, 0}, {0, 40, 0}, {0, -1, 0}},
        {"spline near its end", spline, {95, 42, 0}, {100, 40, 0}, {0, -1, 0}},
    };
    open([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog selection = dlg.child("m_startPath").child("m_selection");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(selection.pick(c.object, c.at));
            ExpectNear(start->GetExtension()->ask_origin(), c.origin);
            ExpectNear(start->GetExtension()->ask_orientation(), c.tangent);
        }
        // A straight edge cannot be picked; asked anyway, it gives the start values.
        Point3 origin{9, 9, 9};
        // Filled with 9s, which the expected result does not contain, so the checks fail if the
        // call leaves either the origin or the tangent unwritten.
        Vector3 tangent{9, 9, 9};
        start->GetOriginAndTangent(straightEdge, &origin, &tangent);
        ExpectNear(origin, {0, 0, 0});
        ExpectNear(tangent, {1, 0, 0});
    });
}

// The reduced blocks judge picks themselves.
TEST_F(PathEnds, WhatTheStartPickerTakesWhileLinesOrSplinesAreGenerated) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const tag_t plain = host.geometry().line({0, 10, 0}, {100, 10, 0});
    const tag_t carrying = host.geometry().line({0, 20, 0}, {100, 20, 0});
    host.model().segmentOnCurve(carrying);
    const tag_t extended = host.geometry().line({0, 30, 0}, {100, 30, 0});
    const tag_t extendedArc = host.geometry().arc({0, 40, 0}, 10.0, 0.0, 1.0);
    // One object refers to the line and the arc alike, yet the table refuses just the line: the
    // reference counts against lines, not against arcs.
    host.model().referencingObject(Routing::SplinePathExtension::ClassId(), {extended, extendedArc});
    const tag_t plainArc = host.geometry().arc({0, 50, 0}, 10.0, 0.0, 1.0);
    const tag_t carryingArc = host.geometry().arc({0, 60, 0}, 10.0, 0.0, 1.0);
    host.model().segmentOnCurve(carryingArc);
    const tag_t spline = host.geometry().splineThrough({{0, 70, 0}, {50, 80, 0}, {100, 70, 0}});
    const tag_t carryingSpline = host.geometry().splineThrough({{0, 90, 0}, {50, 99, 0}, {100, 90, 0}});
    host.model().segmentOnCurve(carryingSpline);
    const tag_t circularEdge = host.geometry().circle({0, 0, 30}, 4.0, {0, 1, 0});
    const tag_t straightEdge = host.geometry().line({0, 0, 50}, {0, 10, 50});
    host.geometry().body({}, {circularEdge, straightEdge});
    const tag_t free = port({0, 120, 0}, {1, 0, 0}, 5.0, 5.0);
    const tag_t component = host.model().component(host.model().part("valve"));
    // The flags are what is taken while lines and while splines are generated. The free spline is
    // the one row where they differ: it is accepted for lines and refused for splines, so the
    // picker has to judge by the current curve type.
    expectStartTakes({
        {"a segment", path.segment(0), true, true},
        {"a port", free, true, true},
        {"a line carrying no segment", plain, true, true},
        {"an arc carrying no segment", plainArc, true, true},
        {"a line carrying a segment", carrying, false, false},
        {"an arc carrying a segment", carryingArc, false, false},
        {"a line a spline-path extension refers to", extended, false, false},
        {"an arc a spline-path extension refers to", extendedArc, true, true},
        {"a spline carrying no segment", spline, true, false},
        {"a spline carrying a segment", carryingSpline, false, false},
        {"a circular edge of a solid", circularEdge, true, true},
        {"a straight edge of a solid", straightEdge, false, false},
        {"a component", component, false, false},
    });
}
#endif

TEST_F(PathEnds, AllowingMultipleEndsTakesComponentsAndRefusesStockPorts) {
    // The free port appears in both lists as a control, showing that a refusal comes from the
    // object and not from a picker that takes nothing. The component changes from refused to taken
    // with the toggle; the stock port and the segment are checked with multiple ends on.
    const EndsScene scene = makeEndsScene();
    expectEndTakes({{"a component", scene.component, false}, {"a free port", scene.free, true}},
                   {{"a component", scene.component, true},
                    {"a stock port", scene.stockPort, false},
                    {"a free port", scene.free, true},
                    {"a segment: only ports and components", scene.path.segment(0), false}});
}

TEST_F(PathEnds, AComponentIsReplacedByItsUsablePortsUntilItIsDeselected) {
    const tag_t component = host.model().component(host.model().part("tee"));
    const tag_t usable = port({0, 0, 0}, {1, 0, 0}, 12.0, 12.0, component);
    const tag_t terminal = port({0, 5, 0}, {1, 0, 0}, 12.0, 12.0, component);
    // A terminal port and one that is not displayable are left out of the expansion, so of the
    // tee's four ports two remain.
    host.model().setPortTerminal(terminal, true);
    const tag_t hidden = port({0, 10, 0}, {1, 0, 0}, 12.0, 12.0, component);
    host.model().setPortDisplayable(hidden, false);
    const tag_t other = port({0, 15, 0}, {-1, 0, 0}, 12.0, 12.0, component);
    open([&](hostsim::Dialog& dlg) {
        allowMultiple(dlg, true);
        const hostsim::Dialog selection = dlg.child("m_endPath").child("m_selection");
        ASSERT_TRUE(selection.pick(component));
        EXPECT_EQ(end->GetSelection()->ask_selected(), (std::vector<tag_t>{usable, other}));
        EXPECT_TRUE(host.display().highlighted(usable));
        EXPECT_FALSE(host.display().highlighted(component));
        EXPECT_DOUBLE_EQ(extension(end), 12.0) << "both ports ask for the same length";
        EXPECT_FALSE(end->GetExtension()->ask_handle_visibility(1)) << "two ends";
        // The component is no longer among the selected objects, yet deselecting it must still
        // work: it takes away both ports it was expanded into, and their highlights with them.
        selection.deselect(component);
        EXPECT_EQ(end->NumberSelected(), 0);
        EXPECT_EQ(host.display().highlightedObjects(), std::vector<tag_t>{});
        // Expanded again, the ports stay picked when the dialog closes.
        ASSERT_TRUE(selection.pick(component));
        allowMultiple(dlg, false);
        EXPECT_EQ(end->NumberSelected(), 0) << "two ends and no longer many: cleared";
        allowMultiple(dlg, true);
        ASSERT_TRUE(selection.pick(component));
    });
    // What the expansion highlighted goes with the dialog.
    EXPECT_EQ(host.display().highlightedObjects(), std::vector<tag_t>{});
}

#ifndef VOXA_REDUCED_BUILD
// The reduced blocks show no minimum and raise a shorter typed value to the ports' length.
TEST_F(PathEnds, SeveralPortsShowTheirCommonLengthAndTheShortestAsMinimum) {
    // The first port asks for 20 in all cases; second is what the other asks for. Lengths 20 and
    // 20.01 count as equal and the lower tag's 20 is shown, even when the 20.01 port was picked
    // first. Lengths 20 and 15 differ, so the Extension shows 0 and the minimum takes the smaller,
    // 15; with 20 and 28 it is 20.
    struct Case {
        const char* name;
        double second;
        double extension;
        double minimum;
        bool secondPickedFirst = false;
    };
    // The ports are walked in ascending tag order, whatever order they were picked in.
    const Case cases[] = {
        {"equal lengths", 20.0, 20.0, 20.0},
        {"equal within the tolerance", 20.01, 20.0, 20.0},
        {"equal within the tolerance, the higher tag picked first", 20.01, 20.0, 20.0, true},
        {"a shorter second port", 15.0, 0.0, 15.0},
        {"a longer second port", 28.0, 0.0, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const tag_t first = port({0, 0, 0}, {1, 0, 0}, 20.0, 9.0);
        const tag_t second = port({0, 30, 0}, {1, 0, 0}, c.second, 9.0);
        open([&](hostsim::Dialog& dlg) {
            allowMultiple(dlg, true);
            const hostsim::Dialog selection = dlg.child("m_endPath").child("m_selection");
            ASSERT_TRUE(selection.pick(c.secondPickedFirst ? second : first));
            // Typed between the two picks, so 50 is what the second pick has to replace. That
            // happens even when the ports disagree, where the field goes to 0 rather than keeping
            // the typed value.
            ASSERT_TRUE(dlg.child("m_endPath").child("m_extension").type(50.0));
            ASSERT_TRUE(selection.pick(c.secondPickedFirst ? first : second));
            EXPECT_DOUBLE_EQ(extension(end), c.extension) << "the typed value is replaced";
            EXPECT_DOUBLE_EQ(end->ComputeDisplayedExtension(), c.extension);
            EXPECT_DOUBLE_EQ(minimum(end), c.minimum);
            // The toggle is remembered from one dialog to the next, so it is switched off here;
            // left on, later dialogs would open with multiple ends.
            allowMultiple(dlg, false);
        });
    }
}
#endif

TEST_F(PathEnds, EditingTheEndsExtensionSwitchesTheOverrideOnAndOneEndShowsTheHandle) {
    const tag_t first = port({0, 0, 0}, {1, 0, 0}, 20.0, 9.0);
    const tag_t second = port({0, 30, 0}, {0, 1, 0}, 20.0, 9.0);
    open([&](hostsim::Dialog& dlg) {
        allowMultiple(dlg, true);
        // Starts the override from off, since it is remembered too: the true expected further down
        // then has to come from the typing.
        dlg.child("m_endPath").child("m_overrideIndividualExtension").toggle(false);
        const hostsim::Dialog selection = dlg.child("m_endPath").child("m_selection");
        // The second port goes first because its place and direction, (0, 30, 0) and (0, 1, 0),
        // differ from those of the first, which sits at the origin. The handle is shown while
        // there is one end and goes when the next pick makes two.
        ASSERT_TRUE(selection.pick(second));
        EXPECT_TRUE(end->GetExtension()->ask_handle_visibility(1));
        ExpectNear(end->GetExtension()->ask_origin(), {0, 30, 0});
        ExpectNear(end->GetExtension()->ask_orientation(), {0, 1, 0});
        ASSERT_TRUE(dlg.child("m_endPath").child("m_extension").type(33.0));
        EXPECT_TRUE(end->GetOverrideIndividualExtensions()->ask_value());
        ASSERT_TRUE(selection.pick(first));
        EXPECT_FALSE(end->GetExtension()->ask_handle_visibility(1));
        allowMultiple(dlg, false);
    });
    // Reopened with multiple ends off, as the script above left it: the override keeps its value
    // but cannot be edited.
    open([&](hostsim::Dialog&) {
        EXPECT_TRUE(end->GetOverrideIndividualExtensions()->ask_value()) << "remembered";
        EXPECT_FALSE(end->GetOverrideIndividualExtensions()->ask_sensitivity()) << "single end";
    });
}

#ifndef VOXA_REDUCED_BUILD
// The reduced blocks raise a value below the port's length to it, and have no minimum to warn of.
TEST_F(PathEnds, ANegativeOrTooShortExtensionIsToldToTheUser) {
    const tag_t p = port({0, 0, 0}, {1, 0, 0}, 25.0, 40.0);
    open([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog field = dlg.child("m_startPath").child("m_extension");
        ASSERT_TRUE(dlg.child("m_startPath").child("m_selection").pick(p));
        // Three typed values give two messages: -5 is set to 0 and reported, 10 is reported but
        // kept although the port asks for 25, and 25 passes because it equals the minimum.
        ASSERT_TRUE(field.type(-5.0));
        EXPECT_DOUBLE_EQ(extension(start), 0.0);
        ASSERT_TRUE(field.type(10.0));
        EXPECT_DOUBLE_EQ(extension(start), 10.0) << "a value below the minimum stands";
        ASSERT_TRUE(field.type(25.0));
    });
    EXPECT_EQ(host.messages().shown(),
              (std::vector<std::string>{"Extension must be greater than 0", "Invalid extension value"}));
}
#endif

TEST_F(PathEnds, TheStartOpensOnTheLastExtensionShown) {
    const tag_t line = host.geometry().line({0, 0, 0}, {100, 0, 0});
    open([&](hostsim::Dialog& dlg) {
        // A line is picked rather than a port because a line leaves the Extension alone, and
        // something has to be picked first because the field is insensitive with nothing selected.
        ASSERT_TRUE(dlg.child("m_startPath").child("m_selection").pick(line, {90, 0, 0}));
        ASSERT_TRUE(dlg.child("m_startPath").child("m_extension").type(0.0));
    });
    open([&](hostsim::Dialog& dlg) {
        ASSERT_TRUE(dlg.child("m_startPath").child("m_selection").pick(line, {90, 0, 0}));
        EXPECT_DOUBLE_EQ(extension(start), 0.0);
#ifndef VOXA_REDUCED_BUILD // "Start" and "End" there
        EXPECT_EQ(start->ask_title().str(), "##66Start");
        EXPECT_EQ(end->ask_title().str(), "##50End");
#endif
        // The fixture closes its dialogs with Cancel, so the next ones finding 17.5 shows that the
        // value is remembered as shown and needs no OK.
        ASSERT_TRUE(dlg.child("m_startPath").child("m_extension").type(17.5));
    });
    // Without its system expression the field still opens on the remembered value.
    host.failures().failNext("EXP_create_sys_exp_with_units", 7);
    open([&](hostsim::Dialog&) { EXPECT_DOUBLE_EQ(extension(start), 17.5); });
    // The failure was asked for one call, so this dialog gets its system expression again; that
    // the value is still 17.5 shows the open without an expression did not spoil it.
    open([&](hostsim::Dialog&) {
        EXPECT_DOUBLE_EQ(extension(start), 17.5);
        EXPECT_NE(start->GetExtension()->ask_expression(), NULL_TAG);
    });
}

TEST_F(PathEnds, BothSelectionsOpenAsTheirEndsAsk) {
    struct Case {
        const char* block;
        const char* tooltip;
        const char* cue;
    };
    const Case cases[] = {
        {"m_startPath", "Routing Segment, Port, or Edge", "Select start of path"},
        {"m_endPath", "Routing Segment, Port, Edge, or Component", "Select end(s) of path"},
    };
    open([&](hostsim::Dialog& dlg) {
        // Read from the dialog instead of assumed, since the toggle is remembered and another test
        // may have left it on. The start picker takes one object either way, while the end's
        // rectangle and multiple selection follow the toggle.
        const bool multiple = end->GetAllowMultipleEnds()->ask_value();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.block);
            const bool isEnd = std::string(c.block) == "m_endPath";
            auto& selection =
                dynamic_cast<UICOMP_selection&>(dlg.child(c.block).child("m_selection").component());
            EXPECT_EQ(selection.ask_label_string().str(), "Select Path End");
            EXPECT_EQ(selection.ask_tooltip_string().str(), c.tooltip);
            EXPECT_EQ(selection.ask_cue().str(), c.cue);
            EXPECT_EQ(selection.ask_rectangle_select(), isEnd && multiple);
            EXPECT_EQ(selection.ask_many(), isEnd && multiple);
            EXPECT_TRUE(selection.ask_option_visibility("ON_DIALOG"));
            EXPECT_EQ(selection.GetInterpartSelection(), 2);
            EXPECT_TRUE(selection.GetAssociativeInterpartSelection());
            EXPECT_EQ(selection.ask_scope(), 3);
#ifndef VOXA_REDUCED_BUILD
            auto& block = dynamic_cast<PathEndUI&>(dlg.child(c.block).component());
            EXPECT_FALSE(block.GetMinExtension()->ask_allow_flip());
#endif
        }
    });
}

TEST_F(PathEnds, TheEndOpensBothDimensionsOnTheLastExtensionShown) {
    const tag_t line = host.geometry().line({0, 0, 0}, {100, 0, 0});
    open([&](hostsim::Dialog& dlg) {
        allowMultiple(dlg, false); // a line is an end only one at a time; an earlier test may have left it on
        ASSERT_TRUE(dlg.child("m_endPath").child("m_selection").pick(line, {90, 0, 0}));
        ASSERT_TRUE(dlg.child("m_endPath").child("m_extension").type(12.0));
    });
    open([&](hostsim::Dialog& dlg) {
        EXPECT_DOUBLE_EQ(extension(end), 12.0);
#ifndef VOXA_REDUCED_BUILD
        EXPECT_DOUBLE_EQ(minimum(end), 12.0);
#endif
        ASSERT_TRUE(dlg.child("m_endPath").child("m_selection").pick(line, {90, 0, 0}));
        ASSERT_TRUE(dlg.child("m_endPath").child("m_extension").type(0.0));
    });
}

// The framework may report the changes of several blocks in one refresh: each is handled.
TEST_F(PathEnds, ChangesReportedTogetherAreEachHandled) {
    const tag_t line = host.geometry().line({0, 0, 0}, {100, 0, 0});
    const tag_t p = port({0, 50, 0}, {0, 1, 0}, 25.0, 40.0);
    open([&](hostsim::Dialog& dlg) {
        const hostsim::Dialog startPicker = dlg.child("m_startPath").child("m_selection");
        ASSERT_TRUE(startPicker.pick(line, {90, 0, 0}));
        // The typing and the pick arrive in one refresh. Handling just the typed value would leave
        // the dimension at the line's end, (100, 0, 0); the pick has to move it to (0, 50, 0) and,
        // outside the reduced build, replace the 60 with the port's 25.
        host.framework().together([&] {
            ASSERT_TRUE(dlg.child("m_startPath").child("m_extension").type(60.0));
            ASSERT_TRUE(startPicker.pick(p));
        });
        ExpectNear(start->GetExtension()->ask_origin(), {0, 50, 0});
#ifndef VOXA_REDUCED_BUILD // the reduced block keeps a typed value longer than the port's
        EXPECT_DOUBLE_EQ(extension(start), 25.0) << "the new port is followed";
#endif
#ifndef VOXA_REDUCED_BUILD
        EXPECT_DOUBLE_EQ(minimum(start), 25.0);
#endif

        const hostsim::Dialog endPicker = dlg.child("m_endPath").child("m_selection");
        host.framework().together([&] {
            ASSERT_TRUE(endPicker.pick(p));
            allowMultiple(dlg, true);
        });
        EXPECT_DOUBLE_EQ(extension(end), 25.0);
        EXPECT_TRUE(end->GetSelection()->ask_many()) << "the toggle after the pick";
        EXPECT_TRUE(end->GetOverrideIndividualExtensions()->ask_sensitivity());
        // Going back to a single end clears the selection when several ends are picked, but one
        // end is still valid and stays.
        allowMultiple(dlg, false);
        EXPECT_EQ(end->NumberSelected(), 1) << "one end stays when multiple ends go off";
    });
}

TEST_F(PathEnds, SeveralEndsFlipToTheirBackExtensionsAndLeaveAtOnce) {
    const tag_t component = host.model().component(host.model().part("tee"));
    const tag_t a = port({0, 0, 0}, {1, 0, 0}, 20.0, 9.0, component);
    const tag_t b = port({0, 15, 0}, {-1, 0, 0}, 20.0, 9.0, component);
    open([&](hostsim::Dialog& dlg) {
        allowMultiple(dlg, true);
        const hostsim::Dialog selection = dlg.child("m_endPath").child("m_selection");
        ASSERT_TRUE(selection.pick(component));
        using Call = host::RoutingHighlightCall;
        // The log keeps the order of the calls: the component's own highlight goes off before its
        // ports light up. It is cumulative, so the later check lists these three entries again and
        // then the new ones.
        EXPECT_EQ(host.display().routingHighlights(),
                  (std::vector<Call>{{false, component}, {true, a}, {true, b}}));
        dlg.child("m_endPath").child("m_extension").flip();
        EXPECT_TRUE(end->IsExtensionReversed());
#ifndef VOXA_REDUCED_BUILD // with several ends the reduced block keeps the longer value shown
        EXPECT_DOUBLE_EQ(extension(end), 9.0);
        EXPECT_DOUBLE_EQ(minimum(end), 9.0);
#endif
        // Both ports leave in one change, and both have to be handled: skipping one would leave an
        // end selected or its highlight on.
        selection.deselectSeveral({a, b});
        EXPECT_EQ(end->NumberSelected(), 0);
#ifndef VOXA_REDUCED_BUILD
        EXPECT_DOUBLE_EQ(minimum(end), 0.0);
#endif
        EXPECT_FALSE(end->GetExtension()->ask_sensitivity());
        EXPECT_EQ(host.display().routingHighlights(),
                  (std::vector<Call>{{false, component}, {true, a}, {true, b}, {false, a}, {false, b}}));
        EXPECT_EQ(host.display().highlightedObjects(), std::vector<tag_t>{});
        allowMultiple(dlg, false);
    });
}
