// The placement-solutions block as Place Part holds it: loading and stepping through the
// builder's solutions by button, graphics click and port rotation, the label and the rotation
// field, the focus look, the work-part switch around a step, the locks applied at the end and a
// refused builder creation.
#include "PlacementBlocksOwner.hpp"

#include "base/Base.hpp"
#include "part/Assembly.hpp"
#include "routing/PlacementSolutionsBuilder.hpp"
#include "routing/PortConnections.hpp"
#include "routing/Route.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using Velt::RoutingUI::Testing::RunPlacementBlocks;

namespace {

// Key under which the host's journal files the builder's calls. The failure scripts below spell
// the same prefix out in front of the operation name, so a rename has to reach them too.
constexpr const char* kSolutions = "Routing.PlacementSolutionsBuilder";

std::string Label(const PlacementSolutions& block) { return block.GetSolNumber()->ask_text().str(); }

// Placed positions are the result of moving and turning the tee, so they are compared within a
// tolerance and not for equality.
void ExpectNear(const Math::Point3& got, const Math::Point3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}
// Vectors go through the point overload, so one tolerance serves both. The first argument's type
// picks the overload when the wanted value is a braced list.
void ExpectNear(const Math::Vector3& got, const Math::Vector3& want) {
    ExpectNear(Math::AsPoint(got), Math::AsPoint(want));
}

// A tee with three free ports and one connected to a path, at the origin, to be placed on a free
// port of the work part.
struct Tee {
    // The braced list is evaluated from left to right, so freePorts[0] is the first port created.
    // The tests rely on that order: the first solution is expected to use freePorts[0].
    explicit Tee(hostsim::Host& host)
        : part(host.model().part("tee.prt")), component(host.model().component(part)),
          instance(host.model().instanceOf(component)),
          freePorts{host.model().port({0, 0, 0}, {-1, 0, 0}, component),
                    host.model().port({10, 0, 0}, {1, 0, 0}, component),
                    host.model().port({5, 5, 0}, {0, 1, 0}, component)},
          target(host.model().port({100, 50, 0}, {0, 1, 0})) {
        // The fourth port is joined to a control point and so offers no solution. Four ports with
        // one taken give the "of 3" in the labels.
        const tag_t connected = host.model().port({5, -5, 0}, {0, -1, 0}, component);
        host.model().connect(connected, host.model().controlPoint({5, -5, 0}));
    }
    // Members are initialised in the order they are declared, and component needs part as instance
    // needs component. Keep this order when adding to the struct.
    tag_t part, component, instance;
    std::vector<tag_t> freePorts;
    tag_t target;
    // Has to equal the position given to target above, since ExpectPlacedOnTarget compares the
    // used port with this point.
    Math::Point3 at{100, 50, 0};
};

// Lists the operations in the order they were called. A refused call is in the list as well, which
// the "rotate refused" case counts on.
std::vector<std::string> SolutionCalls(hostsim::Host& host) {
    std::vector<std::string> ops;
    for (const JAM::Call& call : host.journal().calls(kSolutions))
        ops.push_back(call.operation);
    return ops;
}

// Dereferences the lookup without a check, so the tag has to name an existing port. Where the tag
// may be null, test it first, as ExpectPlacedOnTarget does.
const ROUTE_port& Port(tag_t port) { return *Geom::Find<ROUTE_port>(port); }

// The used port stands on the target port, facing it.
void ExpectPlacedOnTarget(PlacementSolutions& block, const Tee& tee) {
    const tag_t used = block.GetUsedPort();
    // Keeps a null tag from reaching Port(). A failed ASSERT leaves this helper only; the calling
    // test goes on.
    ASSERT_NE(used, NULL_TAG);
    ExpectNear(Port(used).GetPosition(), tee.at);
    // The target port points along +Y, so a port that faces it points along -Y.
    ExpectNear(Port(used).GetAlignVector(), {0, -1, 0});
}

// Tests that run a table of cases call Host::reset() at the start of each case. The Tee has to be
// built after that reset, because its tags belong to the host's model.
class PlacementSolutionsTest : public ::testing::Test {
protected:
    hostsim::Host host;
};

// Covers one load from end to end: the group appears, the label and the rotation field are set,
// the builder gets the three inputs unchanged, and the part ends up on the target.
TEST_F(PlacementSolutionsTest, LoadingShowsTheFirstOfTheSolutionsAndPlacesThePartByIt) {
    const Tee tee(host);
    RunPlacementBlocks(host, [&](hostsim::Dialog&, PlacementSolutions& block, RoutePlacePartSelection&) {
        EXPECT_FALSE(block.GetMainGroup()->ask_visibility());
        // A leftover angle is put in the field first, so the 0.0 expected below proves that the
        // load resets it.
        block.GetPortRotation()->set_value(25.0, 0);
        block.LoadPlacementSolutions(tee.target, tee.at, tee.instance);

        EXPECT_TRUE(block.GetMainGroup()->ask_visibility());
        EXPECT_EQ(Label(block), "Solution 1 of 3");
        EXPECT_EQ(block.GetPortRotation()->ask_value(), 0.0);
        // The format is translated with its placeholders still in it; the numbers are filled in
        // afterwards.
        EXPECT_EQ(host.messages().translated().back(), "Solution %d of %d");
        const std::vector<JAM::Call> loads = host.journal().calls(kSolutions, "LoadPlacementSolutions");
        // Stops here unless there was exactly one load, since the lines below index into the list.
        // The target, the point and the instance sit at arguments 1 to 3.
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].args[1], JAM::Value(JAM::TagValue{tee.target}));
        EXPECT_EQ(loads[0].args[2], JAM::Value(tee.at));
        EXPECT_EQ(loads[0].args[3], JAM::Value(JAM::TagValue{tee.instance}));
        EXPECT_EQ(block.GetUsedPort(), tee.freePorts[0]);
        ExpectPlacedOnTarget(block, tee);
    });
}

TEST_F(PlacementSolutionsTest, OneFreePortGivesSolutionOneOfOne) {
    const Tee tee(host);
    // Taking two of the three free ports leaves freePorts[0] as the only one that can be placed.
    host.model().connect(tee.freePorts[1], host.model().controlPoint({10, 0, 0}));
    host.model().connect(tee.freePorts[2], host.model().controlPoint({5, 5, 0}));
    RunPlacementBlocks(host,
                       [&](hostsim::Dialog& solutions, PlacementSolutions& block, RoutePlacePartSelection&) {
                           block.LoadPlacementSolutions(tee.target, tee.at, tee.instance);
                           EXPECT_EQ(Label(block), "Solution 1 of 1");
                           // With a single solution the step wraps round to the same one, so
                           // neither the label nor the used port changes.
                           solutions.child("m_nextSolution").press();
                           EXPECT_EQ(Label(block), "Solution 1 of 1");
                           EXPECT_EQ(block.GetUsedPort(), tee.freePorts[0]);
                       });
}

// Each action comes after two steps and a rotation of 15 the field kept: what the builder was
// asked (the angle a rotation passed), the label, the rotation field and what the user was
// warned of, and how.
TEST_F(PlacementSolutionsTest, UpdateStepsTurnsOrRelabelsByTheChildThatRaisedIt) {
    using Act = std::function<void(hostsim::Dialog & solutions)>;
    struct Case {
        const char* name;
        Act act;
        // The builder operation the act should add to the journal, or null if it should add none.
        const char* call;
        const char* label;
        double rotationField;
        // Warnings the act itself should cause; messages from the preparation before it are left
        // out of the comparison.
        std::vector<std::string> shown;
        // The angle that the last builder call should carry. Left unset for acts that pass no
        // angle, and then not checked.
        std::optional<double> angle = std::nullopt;
    };
    // Each case starts on solution 3 of 3 with 15 in the rotation field. Previous therefore gives
    // 2 of 3 and next wraps round to 1 of 3. All four ways of stepping set the field back to 0,
    // while a rotation leaves the solution number alone.
    const std::vector<Case> cases = {
        {"first",
         [](hostsim::Dialog& s) { s.child("m_firstSolution").press(); },
         "FirstSolution",
         "Solution 1 of 3",
         0.0,
         {}},
        {"previous",
         [](hostsim::Dialog& s) { s.child("m_prevSolution").press(); },
         "PreviousSolution",
         "Solution 2 of 3",
         0.0,
         {}},
        {"next",
         [](hostsim::Dialog& s) { s.child("m_nextSolution").press(); },
         "NextSolution",
         "Solution 1 of 3",
         0.0,
         {}},
        {"click while focused",
         [this](hostsim::Dialog& s) {
             // The click goes to whatever holds the focus, so the block needs it first. The
             // component that clickGraphics answers shows that the hidden selection took the
             // click.
             s.focus(true);
             EXPECT_EQ(host.framework().clickGraphics({0, 0, 0}), &s.child("m_hiddenSelection").component());
         },
         "NextSolution",
         "Solution 1 of 3",
         0.0,
         {}},
        {"rotate",
         [](hostsim::Dialog& s) { EXPECT_TRUE(s.child("m_portRotation").type(30.0)); },
         "RotatePort",
         "Solution 3 of 3",
         30.0,
         {},
         30.0},
        {"rotate refused",
         [this](hostsim::Dialog& s) {
             // The builder answers the next rotation with status 7, but the field still accepts
             // the typed value. The refusal shows in the warning and in the field, which goes to 0
             // and not back to the 15 it held before.
             host.failures().failNext("Routing.PlacementSolutionsBuilder.RotatePort", 7);
             EXPECT_TRUE(s.child("m_portRotation").type(30.0));
         },
         "RotatePort",
         "Solution 3 of 3",
         0.0,
         {"Unable to rotate port."},
         30.0},
        // A refresh that no listed block raised: only the label is written again.
        {"raised by none of them",
         [](hostsim::Dialog& s) { s.component().update(); },
         nullptr,
         "Solution 3 of 3",
         15.0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the journal and the messages of the case before; the expected call list has to
        // begin with this case's own load.
        hostsim::Host::reset();
        const Tee tee(host);
        RunPlacementBlocks(host, [&](hostsim::Dialog& solutions, PlacementSolutions& block,
                                     RoutePlacePartSelection&) {
            // The load shows solution 1 and the two steps lead to 3 of 3. The 15 typed next stays
            // in the field, so a later 0 can only come from the act.
            block.LoadPlacementSolutions(tee.target, tee.at, tee.instance);
            solutions.child("m_nextSolution").press();
            solutions.child("m_nextSolution").press();
            ASSERT_TRUE(solutions.child("m_portRotation").type(15.0));
            ASSERT_EQ(block.GetPortRotation()->ask_value(), 15.0) << "a rotation that worked stays";
            // Marks where the act's own messages will begin in the list.
            const std::size_t shownBefore = host.messages().shown().size();
            // The owner is held by reference, so its counter is read live after the act, while
            // heardBefore keeps the value from before. The reference cast throws if the parent is
            // of another class.
            const auto& owner = dynamic_cast<const Testing::PlacementBlocksOwner&>(*block.ask_parent());
            const int heardBefore = owner.solutionsEvents;

            c.act(solutions);

            // One event is expected for each act, including the refused rotation and the plain
            // refresh, neither of which changes the solution.
            EXPECT_EQ(owner.solutionsEvents, heardBefore + 1) << "the owner hears of the change";

            // The four calls made by the preparation above, in order. The act may add one more at
            // the end.
            std::vector<std::string> calls{"LoadPlacementSolutions", "NextSolution", "NextSolution",
                                           "RotatePort"};
            if (c.call)
                calls.push_back(c.call);
            EXPECT_EQ(SolutionCalls(host), calls);
            if (c.angle) {
                // The builder is given the typed angle itself: 30, not the 15 by which it differs
                // from the angle already in the field.
                EXPECT_EQ(host.journal().calls(kSolutions).back().args.at(1), JAM::Value(*c.angle));
            }
            EXPECT_EQ(Label(block), c.label);
            EXPECT_EQ(block.GetPortRotation()->ask_value(), c.rotationField);
            const std::vector<std::string> shown = host.messages().shown();
            // Compares only what was shown after the mark. The cast gives the iterator a signed
            // offset.
            EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<long>(shownBefore), shown.end()),
                      c.shown);
            // The warning is the framework's own, with its flag clear.
            for (auto m = host.messages().all().begin() + static_cast<long>(shownBefore);
                 m != host.messages().all().end(); ++m) {
                EXPECT_EQ(m->kind, "framework warning");
                EXPECT_FALSE(m->flag);
            }
            // Holds after every act, since stepping changes which port is used but not where it
            // has to stand, and a rotation turns about that port.
            ExpectPlacedOnTarget(block, tee);
        });
    }
}

// Checks the geometry of a rotation by following two ports that are not the used one: one on the
// axis of the turn and one beside it.
TEST_F(PlacementSolutionsTest, ARotationTurnsThePartAboutTheUsedPortsAxis) {
    const Tee tee(host);
    RunPlacementBlocks(host,
                       [&](hostsim::Dialog& solutions, PlacementSolutions& block, RoutePlacePartSelection&) {
                           // On the tee the used port faces -X and the far port lies 10 behind it.
                           // Once placed, the used port faces -Y at y = 50, so the far port comes
                           // to y = 50 + 10 = 60.
                           block.LoadPlacementSolutions(tee.target, tee.at, tee.instance);
                           // Placed facing the target: the tee's far port lies along +Y from the used one.
                           ExpectNear(Port(tee.freePorts[1]).GetPosition(), {100, 60, 0});
                           ASSERT_TRUE(solutions.child("m_portRotation").type(90.0));
                           ExpectPlacedOnTarget(block, tee);
                           // The branch port turned a quarter round the axis; the far port stays on it.
                           ExpectNear(Port(tee.freePorts[1]).GetPosition(), {100, 60, 0});
                           const Math::Point3 branch = Port(tee.freePorts[2]).GetPosition();
                           // On the tee the branch port is 5 along the axis from the used port and
                           // 5 away from it. The turn changes neither distance, so y is 50 + 5 =
                           // 55 and the distance from the axis stays 5.
                           EXPECT_NEAR(branch.y, 55.0, 1e-9);
                           EXPECT_NEAR(std::hypot(branch.x - 100.0, branch.z), 5.0, 1e-9);
                           // A quarter turn brings nearly the whole offset of 5 into z. Taking the
                           // absolute value accepts a turn in either direction.
                           EXPECT_GT(std::fabs(branch.z), 4.0) << "turned out of its plane";
                       });
}

// Clicks are routed by focus, so the same click is tried twice: once with the location block
// focused and once with the solutions block focused.
TEST_F(PlacementSolutionsTest, AClickWhileAnotherBlockHasTheFocusDoesNotReachTheSolutions) {
    const Tee tee(host);
    RunPlacementBlocks(
        host, [&](hostsim::Dialog& solutions, PlacementSolutions& block, RoutePlacePartSelection& location) {
            block.LoadPlacementSolutions(tee.target, tee.at, tee.instance);
            // A Dialog can be made straight from a component, which lets the test drive the
            // location block without looking it up as a child.
            hostsim::Dialog(location).focus(true);
            EXPECT_EQ(host.framework().clickGraphics({1, 2, 3}), &location);
            // The label alone would not tell a step that failed from no step at all, so the
            // journal is checked as well.
            EXPECT_EQ(host.journal().count(kSolutions, "NextSolution"), 0u);
            EXPECT_EQ(Label(block), "Solution 1 of 3");
            // Given the focus, the block passes it to its click selection, whose click steps.
            solutions.focus(true);
            // Focus given to the block ends up on its child. Code that asks the framework who has
            // the focus will see the click selection and not the block.
            EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), block.GetHiddenSelection());
            host.framework().clickGraphics({1, 2, 3});
            EXPECT_EQ(Label(block), "Solution 2 of 3");
        });
}

// Follows the label's visual style as the focus comes and goes. Nothing is loaded here, so the
// look depends on the focus alone and not on there being solutions.
TEST_F(PlacementSolutionsTest, TheLabelLooksLikeASelectionStepWhileTheBlockHasTheFocus) {
    RunPlacementBlocks(
        host, [&](hostsim::Dialog& solutions, PlacementSolutions& block, RoutePlacePartSelection& location) {
            const UICOMP_selection_label* label = block.GetSolNumber();
            EXPECT_EQ(label->ask_visual_style(), 0);
            solutions.focus(true);
            EXPECT_EQ(label->ask_visual_style(), 2002);
            // The style has to be forced in both looks; the same flag is checked again after the
            // focus is lost.
            EXPECT_TRUE(label->ask_style_forced());
            EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), block.GetHiddenSelection());
            // The framework tells the block it lost the focus.
            block.focus(false);
            EXPECT_EQ(label->ask_visual_style(), 0);
            EXPECT_TRUE(label->ask_style_forced());
            // The block has been told of its loss already. Moving the framework's real focus away
            // afterwards must leave the plain look as it is.
            hostsim::Dialog(location).focus(true);
            EXPECT_EQ(label->ask_visual_style(), 0);
        });
}

// The block hands the focus to its click selection and keeps it for its own blocks: where the
// framework moves the focus next decides whether the block lost it (its plain look back, the
// click selection told) and whether a click still steps.
TEST_F(PlacementSolutionsTest, TheBlockLosesTheFocusWhenTheFrameworkMovesItOutOfTheBlock) {
    using Move = std::function<void(PlacementSolutions & block, RoutePlacePartSelection & location)>;
    struct Case {
        const char* name;
        Move move;
        int style;
        // The focus notes the click selection should have received, in order: true for gained,
        // false for lost. The leading true comes from the focus given before the move.
        std::vector<bool> told;
        // Whether a graphics click made after the move still steps to the next solution.
        bool clickSteps;
    };
    const std::vector<Case> cases = {
        {"to the location block",
         [](PlacementSolutions&, RoutePlacePartSelection& location) {
             hostsim::Dialog(location).focus(true);
         },
         0,
         {true, false},
         false},
        {"taken away",
         [](PlacementSolutions&, RoutePlacePartSelection&) { UIFW_ask_uifw()->set_focus(nullptr); },
         0,
         {true, false},
         false},
        {"to its own rotation field",
         [](PlacementSolutions& block, RoutePlacePartSelection&) {
             // The field belongs to the block, so the block keeps its focused look and the click
             // selection is not told of a loss. A click does not step even so, because the focus
             // is on the field.
             UIFW_ask_uifw()->set_focus(block.GetPortRotation());
         },
         2002,
         {true},
         false},
        {"out and back",
         [](PlacementSolutions& block, RoutePlacePartSelection& location) {
             // The focus is set on the block and not on its click selection. The third note and
             // the working click show that the block passes it on again each time.
             UIFW_ask_uifw()->set_focus(&location);
             UIFW_ask_uifw()->set_focus(&block);
         },
         2002,
         {true, false, true},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also starts the focus notes afresh; the expected lists below count from the first focus
        // of this case.
        hostsim::Host::reset();
        const Tee tee(host);
        RunPlacementBlocks(host, [&](hostsim::Dialog& solutions, PlacementSolutions& block,
                                     RoutePlacePartSelection& location) {
            block.LoadPlacementSolutions(tee.target, tee.at, tee.instance);
            ClickNotifier* click = block.GetHiddenSelection();
            solutions.focus(true);
            // The moves below mean something only if the click selection holds the focus
            // beforehand, so the case stops here otherwise.
            ASSERT_EQ(UIFW_ask_uifw()->ask_focus(), click);

            c.move(block, location);

            EXPECT_EQ(block.GetSolNumber()->ask_visual_style(), c.style);
            std::vector<bool> told;
            // The notes are read before the click further down, so nothing that click does can
            // appear in them.
            for (const auto& [object, gained] : host.framework().focusNotes(click)) {
                EXPECT_EQ(object, click);
                told.push_back(gained);
            }
            EXPECT_EQ(told, c.told);
            host.framework().clickGraphics({1, 2, 3});
            // The load left solution 1 showing, so one step gives 2 of 3 and a click that goes
            // elsewhere leaves 1 of 3.
            EXPECT_EQ(Label(block), c.clickSteps ? "Solution 2 of 3" : "Solution 1 of 3");
        });
    }
}

// What a load shows comes from the builder's counters, whatever the load answered.
TEST_F(PlacementSolutionsTest, ALoadWithoutSolutionsOrARefusedOneShowsTheBuildersCounters) {
    struct Case {
        const char* name;
        bool connectAll;
        bool refuse;
        const char* label;
        bool usedPort;
    };
    // With no free port the counters read 0 of 0 and no port is used. A refused load leaves the
    // builder where the earlier load and step had put it, at 2 of 3, whereas a load that worked
    // would show 1 of 3.
    for (const Case c : {Case{"no free port", true, false, "Solution 0 of 0", false},
                         Case{"a refused load", false, true, "Solution 2 of 3", true}}) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const Tee tee(host);
        // Each remaining free port gets a control point at its own position, so together with the
        // tee's fourth port none is left to place by.
        if (c.connectAll)
            for (tag_t port : tee.freePorts)
                host.model().connect(port, host.model().controlPoint(Port(port).GetPosition()));
        RunPlacementBlocks(
            host, [&](hostsim::Dialog& solutions, PlacementSolutions& block, RoutePlacePartSelection&) {
                if (c.refuse) {
                    block.LoadPlacementSolutions(tee.target, tee.at, tee.instance);
                    // Moves off the first solution, so that a label kept from before can be told
                    // from one reset by a new load.
                    solutions.child("m_nextSolution").press();
                }
                // A part is no instance to place: the builder refuses that load.
                block.LoadPlacementSolutions(tee.target, tee.at, c.refuse ? tee.part : tee.instance);
                // The group is shown even when there is nothing to step through; only the label
                // tells the user that there are no solutions.
                EXPECT_TRUE(block.GetMainGroup()->ask_visibility());
                EXPECT_EQ(Label(block), c.label);
                EXPECT_EQ(block.GetUsedPort() != NULL_TAG, c.usedPort);
            });
    }
}

// Checks the block as it stands before a load: titles, icons, layout, the settings of the click
// selection, and what the block hands to the dialog.
TEST_F(PlacementSolutionsTest, SetUpHidesTheGroupAndMakesAClickSelectionThatSelectsNothing) {
    const Tee tee(host);
    RunPlacementBlocks(host, [&](hostsim::Dialog& solutions, PlacementSolutions& block,
                                 RoutePlacePartSelection&) {
        const UICOMP_group* main = block.GetMainGroup();
        EXPECT_FALSE(main->ask_visibility());
        std::string title;
        // The order is compared too: the label, then first, previous and next, then the rotation
        // group.
        EXPECT_EQ(main->ask_members(), (std::vector<UICOMP*>{block.GetSolNumber(), block.GetFirstSolution(),
                                                             block.GetPrevSolution(), block.GetNextSolution(),
                                                             block.GetRotGroup()}));
        EXPECT_EQ(Label(block), "No Solutions");
        UString text;
        ASSERT_TRUE(UI::FW::AskStringProperty(main, "Title", &text));
        EXPECT_EQ(text.str(), "Placement Solutions");
        ASSERT_TRUE(UI::FW::AskStringProperty(block.GetRotGroup(), "Title", &text));
        EXPECT_EQ(text.str(), "Port Rotation");
        // The field has the same title as its group and text is reused between queries, so the
        // result is asserted: a query that failed could leave the group's title in place and let
        // the next check pass.
        ASSERT_TRUE(UI::FW::AskStringProperty(block.GetPortRotation(), "Title", &text));
        EXPECT_EQ(text.str(), "Port Rotation");
        EXPECT_EQ(block.GetRotGroup()->ask_members(), (std::vector<UICOMP*>{block.GetPortRotation()}));
        // The rotation group starts collapsed, so the user has to open it to reach the field.
        EXPECT_FALSE(block.GetRotGroup()->ask_group_expanded_state());

        struct Button {
            UICOMP_button* button;
            const char* icon;
        };
        for (const Button& b : {Button{block.GetPrevSolution(), "vcr_play_backwards"},
                                Button{block.GetNextSolution(), "vcr_play"},
                                Button{block.GetFirstSolution(), "vcr_previous"}}) {
            SCOPED_TRACE(b.icon);
            EXPECT_EQ(b.button->ask_icon().str(), b.icon);
            ASSERT_TRUE(UI::FW::AskStringProperty(b.button, "Title", &text));
            EXPECT_EQ(text.str(), "");
        }
        const UIFW_dialog_layout* layout = block.ask_dialog_layout();
        using L = UIFW_dialog_layout;
        // All three buttons hang from the label, which puts them in one row beneath it.
        for (UICOMP* b :
             {static_cast<UICOMP*>(block.GetFirstSolution()), static_cast<UICOMP*>(block.GetPrevSolution()),
              static_cast<UICOMP*>(block.GetNextSolution())})
            EXPECT_EQ(layout->ask_attachment(b, L::Top).target, block.GetSolNumber());
        // Neighbouring buttons are attached to each other in both directions, in the order first,
        // previous, next. The middle one, previous, is also centred and so holds the row in the
        // middle. A button added to the row needs both of its neighbours changed.
        EXPECT_EQ(layout->ask_attachment(block.GetFirstSolution(), L::Right).target, block.GetPrevSolution());
        EXPECT_EQ(layout->ask_attachment(block.GetPrevSolution(), L::Left).target, block.GetFirstSolution());
        EXPECT_EQ(layout->ask_attachment(block.GetPrevSolution(), L::Right).target, block.GetNextSolution());
        EXPECT_EQ(layout->ask_attachment(block.GetNextSolution(), L::Left).target, block.GetPrevSolution());
        EXPECT_TRUE(layout->ask_centered(block.GetPrevSolution()));

        ClickNotifier* click = block.GetHiddenSelection();
        EXPECT_EQ(click->ask_scope(), 3);
        // The click serves as a signal to step and not to pick a point, so making snap points and
        // showing a temporary point are both off, while point snapping itself stays on.
        EXPECT_FALSE(click->GetCreateDumbSnapPoints());
        EXPECT_FALSE(click->GetDisplayTemporaryPoint());
        EXPECT_TRUE(click->ask_point_snaping());
        EXPECT_EQ(click->ask_point_snap_method(), 2);
        EXPECT_EQ(click->ask_snap_mask(), 4u);
        EXPECT_EQ(click->ask_toggle_mask(), 4u);
        EXPECT_FALSE(click->ask_many());
        // The step counts as satisfied while it is empty, since no pick could ever fill it.
        EXPECT_EQ(click->step_status(nullptr), UIFW_STEP_STATUS_SATISFIED);
        // It takes no object: a pick on it is refused, and nothing is ever listed.
        EXPECT_FALSE(solutions.child("m_hiddenSelection").pick(tee.target));
        EXPECT_EQ(click->ask_count(), 0);

        // The block offers its main group as its one dialog item. That count is also what makes a
        // single struct enough for ask_dialog_items to fill.
        EXPECT_EQ(block.ask_num_dialog_items(), 1);
        UIFW_dialog_item_s item;
        block.ask_dialog_items(&item);
        EXPECT_EQ(item.component, main);
        EXPECT_EQ(item.componentType, MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}"));
        EXPECT_TRUE(block.can_focus());
    });
}

// The parent component is the work part while a step runs, and the work part the user had is
// back afterwards, also when the builder call raised.
TEST_F(PlacementSolutionsTest, TheWorkPartSwitchIsUndoneOnEveryWayOut) {
    struct Case {
        const char* name;
        bool workInComponent;
        bool raise;
    };
    // Covers each starting context, the assembly itself or a component the user works in, both
    // with a step that works and with one that raises.
    for (const Case c : {Case{"from the assembly", false, false}, Case{"from a component", true, false},
                         Case{"a raised step, from the assembly", false, true},
                         Case{"a raised step, from a component", true, true}}) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const Tee tee(host);
        // The rack becomes the parent component of the placed part. The frame is a different
        // component, so a switch to the parent cannot be mistaken for the user's own context.
        const tag_t rack = host.model().component(host.model().part("rack.prt"));
        const tag_t other = host.model().component(host.model().part("frame.prt"));
        if (c.workInComponent)
            host.model().setWork(other);
        // Read after setWork, so these two are the context the user had and the one that has to
        // come back.
        const tag_t workPart = CONTEXT_ask_work_part();
        const tag_t workOcc = CONTEXT_ask_work_occ();
        // Unlike failNext, which makes a call answer a status, this makes it throw. It is set
        // before the dialog opens and stays pending until the first NextSolution, so the load is
        // not affected.
        if (c.raise)
            host.failures().raiseNext("Routing.PlacementSolutionsBuilder.NextSolution", 1525099, "scripted");
        Routing::PlacementSolutionsBuilder* builder = nullptr;
        try {
            RunPlacementBlocks(
                host, [&](hostsim::Dialog& solutions, PlacementSolutions& block, RoutePlacePartSelection&) {
                    block.LoadPlacementSolutions(tee.target, tee.at, tee.instance);
                    builder = block.GetSolutionsBuilder();
                    // The builder remembers the work part it last placed in. That is how the test
                    // can see what was switched during a step, after the switch has already been
                    // undone.
                    EXPECT_EQ(builder->GetPlacedInPart(), workPart) << "a load switches nothing";
                    block.SetParentComponent(rack);
                    EXPECT_EQ(block.GetParentComponentTag(), rack);
                    // In the raising cases the exception leaves the user function here, passes
                    // through RunPlacementBlocks and lands in the catch below, so the checks after
                    // this line are skipped.
                    solutions.child("m_nextSolution").press();
                    EXPECT_EQ(builder->GetPlacedInPart(), OCC_ask_prototype_of_occ(rack));
                    EXPECT_EQ(CONTEXT_ask_work_part(), workPart);
                    EXPECT_EQ(CONTEXT_ask_work_occ(), workOcc);
                });
            // Reached only when no exception came out, so a raising case that gets here has lost
            // its error.
            EXPECT_FALSE(c.raise) << "the raised error was swallowed";
        } catch (const Error::Exception& e) {
            EXPECT_TRUE(c.raise) << e.Message();
            EXPECT_EQ(e.Code(), 1525099);
        }
        // For the raising cases these two checks, made after the dialog is gone, are the ones that
        // prove the restore.
        EXPECT_EQ(CONTEXT_ask_work_part(), workPart);
        EXPECT_EQ(CONTEXT_ask_work_occ(), workOcc);
    }
}

// A restore of the work part that raises still brings the work occurrence back, and its error
// is the one reported; a refresh no listed block raised switches and restores as a step does.
TEST_F(PlacementSolutionsTest, ARaisingRestoreOfTheWorkPartStillRestoresTheWorkOccurrence) {
    using Act = std::function<void(hostsim::Dialog & solutions)>;
    const Act step = [](hostsim::Dialog& s) { s.child("m_nextSolution").press(); };
    const Act refresh = [](hostsim::Dialog& s) { s.component().update(); };
    struct Case {
        const char* name;
        bool workInComponent;
        Act act;
        const char* label;
    };
    // The label shows how far the work got before the restore raised: a step has already moved to
    // 2 of 3, while a refresh alone still shows 1 of 3.
    for (const Case& c : {Case{"a step, from the assembly", false, step, "Solution 2 of 3"},
                          Case{"a step, from a component", true, step, "Solution 2 of 3"},
                          Case{"a refresh alone, from the assembly", false, refresh, "Solution 1 of 3"},
                          Case{"a refresh alone, from a component", true, refresh, "Solution 1 of 3"}}) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const Tee tee(host);
        const tag_t rack = host.model().component(host.model().part("rack.prt"));
        if (c.workInComponent)
            host.model().setWork(host.model().component(host.model().part("frame.prt")));
        const tag_t workPart = CONTEXT_ask_work_part();
        const tag_t workOcc = CONTEXT_ask_work_occ();
        RunPlacementBlocks(
            host, [&](hostsim::Dialog& solutions, PlacementSolutions& block, RoutePlacePartSelection&) {
                block.LoadPlacementSolutions(tee.target, tee.at, tee.instance);
                block.SetParentComponent(rack);
                // Set after the load and right before the act, so that the act meets it. The step
                // is expected to have reached 2 of 3 all the same, which places the raise after
                // the builder call, in the restore.
                host.failures().raiseNext("CONTEXT_set_work_part", 1525098, "scripted");
                // Caught inside the user function and not around the dialog, so that the label can
                // still be read from the living block.
                try {
                    c.act(solutions);
                    ADD_FAILURE() << "the failed restore was swallowed";
                } catch (const Error::Exception& e) {
                    EXPECT_EQ(e.Code(), 1525098);
                }
                EXPECT_EQ(Label(block), c.label);
                // The work part is expected back as well, although the call that sets it raised.
                EXPECT_EQ(CONTEXT_ask_work_part(), workPart);
                EXPECT_EQ(CONTEXT_ask_work_occ(), workOcc);
            });
    }
}

// Runs the end of a placement for each kind of location: what the block says can be locked, what
// it asks of the builder, and what the model then holds.
TEST_F(PlacementSolutionsTest, ApplyConstraintsPlacesTheLocksTheLocationAllowsAndClears) {
    struct Case {
        const char* name;
        // A function and not a tag, because each case resets the host and the location has to be
        // made in the new model.
        std::function<tag_t(hostsim::Host&)> location;
        bool engagementLockable;
        bool rotationLockable;
        bool groundedBefore;
        bool clocked = true; // the used port and the location (a port) have rotate vectors
    };
    const auto port = [](hostsim::Host& h) { return h.model().port({100, 50, 0}, {0, 1, 0}); };
    // Engagement can be locked when the location is a port with no partner yet. Rotation needs, in
    // addition, a rotate vector on both ports. A path end, a point and a connected port allow
    // neither.
    const std::vector<Case> cases = {
        {"a port", port, true, true, false},
        {"a port, the two without rotate vectors", port, true, false, false, false},
        {"a path end",
         [](hostsim::Host& h) {
             return h.model().linearPath({{100, 50, 0}, {100, 80, 0}}).start();
         },
         false, false, false},
        {"a point",
         [](hostsim::Host& h) {
             return h.model().point({100, 50, 0});
         },
         false, false, false},
        {"a port, the part fixed already", port, true, true, true},
        {"a port connected to another",
         [](hostsim::Host& h) {
             // The port already has a partner facing it when the tee is loaded, and it has to keep
             // that partner.
             const tag_t taken = h.model().port({100, 50, 0}, {0, 1, 0});
             h.ports().connect(taken, h.model().port({100, 50, 0}, {0, -1, 0}));
             return taken;
         },
         false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        const Tee tee(host);
        const tag_t location = c.location(host);
        // The lookup answers null for a path end or a point, so those cases set no rotate vectors.
        if (c.clocked && Geom::Find<ROUTE_port>(location)) {
            host.ports().setRotateVector(location, {1, 0, 0});
            // Only freePorts[0] gets a vector, because the first solution uses it and this test
            // never steps on. Each vector is perpendicular to its port's own direction.
            host.ports().setRotateVector(tee.freePorts[0], {0, 0, 1});
        }
        // Kept for the locations that cannot be engaged; applying the constraints must leave their
        // connection as it was.
        const tag_t partnerBefore = ROUTE_ask_port_connected_port(location);
        if (c.groundedBefore)
            host.model().setFixed(tee.component, true);
        RunPlacementBlocks(host, [&](hostsim::Dialog&, PlacementSolutions& block, RoutePlacePartSelection&) {
            block.LoadPlacementSolutions(location, tee.at, tee.instance);
            ExpectNear(Port(block.GetUsedPort()).GetPosition(), tee.at);
            // Each flag starts as the opposite of what is expected, so a call that writes nothing
            // fails the check. For "a port", engagement starts false and has to become true.
            bool engagement = !c.engagementLockable, rotation = !c.rotationLockable,
                 grounded = !c.groundedBefore;
            block.CanLockEngageRotation(&engagement, &rotation);
            EXPECT_EQ(engagement, c.engagementLockable);
            EXPECT_EQ(rotation, c.rotationLockable);
            block.IsPlacedObjectGrounded(&grounded);
            EXPECT_EQ(grounded, c.groundedBefore);
            EXPECT_EQ(block.GetUsedPort(), tee.freePorts[0]);

            // Both locks are requested in every case, even where the location allows neither.
            // Fixing is requested only if the part is not fixed already, so the last case types
            // also show that false does not release it.
            block.ApplyConstraintsAndClear(true, true, !c.groundedBefore);

            const std::vector<JAM::Call> applied = host.journal().calls(kSolutions, "ApplyConstraints");
            ASSERT_EQ(applied.size(), 1u);
            // The requests reach the builder as given. Which of them take effect is checked on the
            // model further down.
            EXPECT_EQ(applied[0].args[1], JAM::Value(true));
            EXPECT_EQ(applied[0].args[2], JAM::Value(true));
            EXPECT_EQ(applied[0].args[3], JAM::Value(!c.groundedBefore));
            // The block is back in the state it had before a load: the initial label and a hidden
            // group.
            EXPECT_EQ(Label(block), "No Solutions");
            EXPECT_FALSE(block.GetMainGroup()->ask_visibility());
            const auto constraints = host.model().constraints(tee.component);
            EXPECT_EQ(constraints.engagementLocked, c.engagementLockable);
            EXPECT_EQ(constraints.rotationLocked, c.rotationLockable);
            EXPECT_TRUE(constraints.fixed) << "fixed now, or still";
            // The locks are the solver's between the used port and the port it meets, which the
            // placement joins.
            const tag_t used = tee.freePorts[0];
            // The used port comes from the tee, since the block no longer reports one. An engaged
            // location is now joined to it; the others still have the partner recorded before, or
            // none.
            EXPECT_EQ(ROUTE_ask_port_connected_port(location), c.engagementLockable ? used : partnerBefore);
            EXPECT_EQ(ROUTE_qtr3_is_port_engaged(used, location), c.engagementLockable);
            // Starts null, so it stays null if the call finds no angle constraint between the two
            // ports.
            tag_t angle = NULL_TAG;
            ROUTE_qtr3_get_angle_constraint_between_ports(used, location, &angle);
            EXPECT_EQ(angle != NULL_TAG, c.rotationLockable);
            block.IsPlacedObjectGrounded(&grounded);
            EXPECT_TRUE(grounded);
            EXPECT_EQ(block.GetUsedPort(), NULL_TAG) << "no solution left";
        });
    }
}

// Creation can go wrong in two ways, by a failing status or by success without an object. Both
// raise the same message from the same source and differ only in the code.
TEST_F(PlacementSolutionsTest, ARefusedBuilderCreationRaisesCreatePlacementSolutionsBuilderFailed) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Host&)> script;
        int code;
    };
    for (const Case& c :
         {Case{"a status",
               [](hostsim::Host& h) {
                   h.failures().failNext("Routing.RouteManager.CreatePlacementSolutionsBuilder", 7);
               },
               7},
          Case{"no builder",
               [](hostsim::Host& h) {
                   h.failures().emptyNext("Routing.RouteManager.CreatePlacementSolutionsBuilder");
               },
               Geom::BadObjectCode}}) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        // Scripted after the reset and before the dialog runs, because the builder is created
        // while the block comes up and not on the first load.
        c.script(host);
        bool ran = false;
        try {
            RunPlacementBlocks(
                host, [&](hostsim::Dialog&, PlacementSolutions&, RoutePlacePartSelection&) { ran = true; });
            ADD_FAILURE() << "the block came up without its builder";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_PlacementSolutions");
            EXPECT_EQ(e.Code(), c.code);
            EXPECT_EQ(e.Message(), "Create PlacementSolutionsBuilder failed");
        }
        // The error came before the user had a chance to act, and the dialog that was being opened
        // is not left behind.
        EXPECT_FALSE(ran);
        EXPECT_EQ(host.framework().openDialogs(), 0u);
    }
}

} // namespace
