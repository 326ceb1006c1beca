// Edit Bend Angle driven as the host drives it: its set-up, the init objects it opens on (an
// occurrence standing for its prototype), the filter, the handle at the corner and after a swap,
// the angle statuses with and without a drag under way, what OK does to the model with and
// without attached geometry, the move toggle refused once the angle changed, a deselected
// corner, changes reported together, and the host's refusals.
#include "RoutingUI_EditBendAngle.hpp"

#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CurveFixtures.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/EntityTypes.hpp"
#include "geom/Geometry.hpp"
#include "routing/EditBendAngleBuilder.hpp"
#include "routing/Route.hpp"
#include "selection/SelectionFilter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using fixtures::ExpectNear;
using hostsim::Press;

namespace {

// Runs the dialog inside a simulated host and checks both what the user would see and what reached
// the builder. A test lays out a small path model, queues a script for the next dialog and starts
// the command. The script works the blocks while the dialog is open, and the button it returns
// closes it. Afterwards the journal of host calls, the shown messages and the control point
// positions tell what happened. Model, journal, messages and armed failures belong to the host, so
// the table tests reset it before a case builds its model, and failures are armed before the step
// that should meet them.
constexpr const char* kEditBendAngle = "Velt::RoutingUI::EditBendAngle";
constexpr const char* kBuilder = "Routing.EditBendAngleBuilder";
// The three texts are compared whole, with the flag appended by Warnings(), so a changed word or a
// changed flag fails the tests.
constexpr const char* kApproximated = "Unable to determine where moving side segment intersects with "
                                      "translation axis. Using approximation. Actual angle may not match "
                                      "UI reported angle.";
constexpr const char* kConstrained =
    "The bend angle cannot be changed given the current system of constraints.";
constexpr const char* kDragBegun = "Unable to add geometry after a drag has begun!";

// A bend the constraint solver holds at C = (0,0,0): the anchor comes from A = (-100,0,0) (it
// joined C first), the free segment turns a square to F = (0,60,0); beyond F a line runs on to G,
// across to (100,60,0), in line to (0,200,0), or there is none.
struct Bend {
    // What follows F decides how a new angle can be met. Across gives a line the turned free
    // segment can intersect, InLine gives one that passes through C and so offers no useful
    // intersection, and None leaves F as the end of the path.
    enum Beyond { Across, InLine, None };
    // The member initialisers have already built the path when this body runs. The optional line
    // beyond F is added first and the corner last, so the bend is constrained on the finished
    // path. With None, g stays NULL_TAG, which callers must check before asking for its position.
    explicit Bend(hostsim::Host& h, Beyond beyond = Across) : host(h) {
        if (beyond != None)
            g = model.extend(f, {beyond == Across ? Math::Point3{100, 60, 0} : Math::Point3{0, 200, 0}})
                    .end();
        corner = model.constrainedBend(c, 10.0);
    }
    // Declaration order matters from here on: members are initialised top to bottom, and model
    // needs host, path needs model, and the tags need path. Moving one above its source would read
    // it before it is set.
    hostsim::Host& host;
    hostsim::Model& model = host.model();
    hostsim::Path path = model.linearPath({{-100, 0, 0}, {0, 0, 0}, {0, 60, 0}});
    tag_t a = path.controlPoint(0);
    tag_t c = path.controlPoint(1);
    tag_t f = path.controlPoint(2);
    // The names anchor and free describe the roles before a swap. The tags stay as they are when
    // the dialog swaps the roles, so after one swap the builder's free segment is the one called
    // anchor here.
    tag_t anchor = path.segment(0);
    tag_t free = path.segment(1);
    tag_t g = NULL_TAG;
    tag_t corner = NULL_TAG;

    // Runs the dialog with the script, started on the object (null: no init object).
    int Run(std::function<Press(hostsim::Dialog&, EditBendAngle&)> script, tag_t initObject = NULL_TAG) {
        host.user().next(kEditBendAngle, [script](hostsim::Dialog& dialog) {
            return script(dialog, dynamic_cast<EditBendAngle&>(dialog.component()));
        });
        return host.framework().createCommand(kEditBendAngle,
                                              initObject ? TAG_ask_pointer_of_tag(initObject) : nullptr);
    }
};

// Looks the point up in the model at the time of the call, so calling it after the dialog has
// closed gives the committed position.
Math::Point3 PositionOf(tag_t controlPoint) {
    return Geom::Find<ROUTE_control_point>(controlPoint)->GetPosition();
}

UICOMP_angular_dim& AngleOf(EditBendAngle& dialog) { return *dialog.GetBendAngle(); }

// The framework warnings shown, with their flag ("text|1").
std::vector<std::string> Warnings(hostsim::Host& host) {
    std::vector<std::string> shown;
    for (const Velt::host::Message& m : host.messages().all())
        if (m.kind == "framework warning")
            shown.push_back(m.shown + (m.flag ? "|1" : "|0"));
    return shown;
}

// The coded block errors shown ("code: text").
std::vector<std::string> Errors(hostsim::Host& host) {
    std::vector<std::string> shown;
    for (const Velt::host::Message& m : host.messages().all())
        if (m.kind == "block error")
            shown.push_back(std::to_string(m.code) + ": " + m.shown);
    return shown;
}

int Status(const JAM::Call& call) { return call.status; }

struct EditBendAngleTest : ::testing::Test {
    hostsim::Host host;
};

// Runs without an init object, so the options group must start insensitive and OK must be
// unavailable.
TEST_F(EditBendAngleTest, SetsItselfUp) {
    Bend bend(host);
    bend.Run([&](hostsim::Dialog& dialog, EditBendAngle& dlg) {
        UICOMP_selection& corner = *dlg.GetCornerSelector();
        const UICOMP_group& options = *dlg.GetOptionsGroup();
        const SEL_filter_s& filter = *corner.ask_filter();
        EXPECT_EQ(dlg.ask_title().str(), "Edit Bend Angle");
        EXPECT_EQ(corner.ask_label_string().str(), "Select Corner RCP");
        EXPECT_EQ(corner.ask_cue().str(), "Select Corner RCP");
        EXPECT_TRUE(corner.ask_with_group());
        EXPECT_FALSE(corner.ask_many());
        EXPECT_EQ(corner.ask_icon().str(), "rt_path_corner");
        EXPECT_FALSE(corner.ask_class_selection());
        EXPECT_FALSE(filter.all);
        EXPECT_EQ(filter.types, std::set<int>{EntityType::ControlPoint});
        EXPECT_EQ(options.ask_title().str(), "Options");
        // The vector comparison fixes the order of the blocks in the group as well as their
        // presence.
        EXPECT_EQ(options.ask_members(),
                  (std::vector<UICOMP*>{dlg.GetBendAngle(), dlg.GetSwapButton(), dlg.GetMoveOption()}));
        EXPECT_EQ(dlg.GetBendAngle()->ask_title().str(), "Bend Angle");
        EXPECT_EQ(dlg.GetSwapButton()->ask_title().str(), "Swap Anchor Segment");
        EXPECT_EQ(dlg.GetMoveOption()->ask_title().str(), "Move Attached Geometry");
        EXPECT_FALSE(options.ask_sensitivity()) << "no corner yet";
        EXPECT_FALSE(dialog.okay());
        const std::vector<UIFW_dialog_item_s> items = dialog.dialogItems();
        const int type = MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}");
        // An ASSERT macro returns without a value and so does not compile in a lambda that must
        // return a Press. The size is expected first and then tested by hand, so that indexing the
        // items below cannot run past the end.
        EXPECT_EQ(items.size(), 2u);
        if (items.size() != 2)
            return Press::Cancel;
        EXPECT_EQ(items[0].component, dlg.GetCornerSelector());
        EXPECT_EQ(items[1].component, dlg.GetOptionsGroup());
        EXPECT_EQ(items[0].componentType, type);
        EXPECT_EQ(items[1].componentType, type);
        return Press::Cancel;
    });
}

TEST_F(EditBendAngleTest, OpensOnTheControlPointOfABendCornerOnly) {
    enum Start { Nothing, Corner, Occurrence, Segment, PlainControlPoint, PlainBend };
    struct Case {
        const char* name;
        Start start;
        // Stands for the whole opened state: a selected corner goes together with sensitive
        // options, an available OK and a visible handle, while a start that is not taken leaves
        // the four off.
        bool selected;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"no init object", Nothing, false, {}},
        {"the corner's control point", Corner, true, {}},
        {"an occurrence of it", Occurrence, true, {}},
        {"a segment", Segment, false, {}},
        {"a control point without a corner", PlainControlPoint, false, {}},
        // A bend the solver does not hold: offered to the builder, which refuses it.
        {"a bend by radius", PlainBend, false, {"1525745: The control point carries no constrained bend"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below expect exactly one builder per case. Without the reset, the journal
        // would still hold the calls of the cases before.
        hostsim::Host::reset();
        tag_t part = NULL_TAG;
        tag_t component = NULL_TAG;
        // Just the occurrence case needs a part and a component. Elsewhere part stays NULL_TAG and
        // is passed on like that when the path is made.
        if (c.start == Occurrence) {
            part = host.model().part("bends");
            component = host.model().component(part);
        }
        const hostsim::Path path = host.model().linearPath({{-100, 0, 0}, {0, 0, 0}, {0, 60, 0}}, part);
        const tag_t cp = path.controlPoint(1);
        // A second path at z = 50, clear of the first. Its middle point is a plain control point
        // unless the PlainBend case puts a bend by radius on it.
        const tag_t other = host.model().linearPath({{0, 0, 50}, {10, 0, 50}, {10, 10, 50}}).controlPoint(1);
        // The constrained corner exists in each case, including those that start elsewhere. An
        // empty selection therefore shows that the start object was turned down, not that the
        // model had no corner to offer.
        host.model().constrainedBend(cp, 10.0);
        if (c.start == PlainBend)
            host.model().bend(other, 2.0);
        tag_t start = NULL_TAG;
        switch (c.start) {
        case Nothing:
            break;
        case Corner:
            start = cp;
            break;
        case Occurrence:
            start = host.model().occurrence(cp, component);
            break;
        case Segment:
            start = path.segment(0);
            break;
        case PlainControlPoint:
        case PlainBend:
            start = other;
            break;
        }
        host.user().next(kEditBendAngle, [&](hostsim::Dialog& dialog) {
            auto& dlg = dynamic_cast<EditBendAngle&>(dialog.component());
            // For the occurrence the expected selection is cp itself, so the selector must hold
            // the prototype and not the occurrence it was started on.
            const std::vector<tag_t> expected = c.selected ? std::vector<tag_t>{cp} : std::vector<tag_t>{};
            EXPECT_EQ(dlg.GetCornerSelector()->ask_selected(), expected);
            EXPECT_EQ(dlg.GetOptionsGroup()->ask_sensitivity(), c.selected);
            EXPECT_EQ(dialog.okay(), c.selected);
            EXPECT_EQ(AngleOf(dlg).ask_has_handle(), c.selected);
            return Press::Cancel;
        });
        host.framework().createCommand(kEditBendAngle, start ? TAG_ask_pointer_of_tag(start) : nullptr);
        const auto made = host.journal().calls("Routing.RouteManager", "CreateEditBendAngleBuilder");
        // Fatal on purpose, since made[0] is read next. With no init object, start is still
        // NULL_TAG, and the builder is expected to be created with that tag.
        ASSERT_EQ(made.size(), 1u);
        // The builder is made for the prototype of an occurrence.
        EXPECT_EQ(std::get<JAM::TagValue>(made[0].args[1]).value, c.start == Occurrence ? cp : start);
        const auto set = host.journal().calls(kBuilder, "SetCorner");
        // The condition groups as (selected or PlainBend) ? 1 : 0. The plain bend counts 1
        // although the builder refuses it, because the journal records refused calls too; the
        // segment and the bare control point must not reach SetCorner.
        EXPECT_EQ(set.size(), c.selected || c.start == PlainBend ? 1u : 0u);
        const auto move = host.journal().calls(kBuilder, "SetMoveAttachedGeometry");
        ASSERT_EQ(move.size(), 1u) << "the builder follows the toggle from the start";
        EXPECT_EQ(std::get<bool>(move[0].args[1]), false);
        EXPECT_EQ(Errors(host), c.errors);
    }
}

TEST_F(EditBendAngleTest, TheFilterTakesControlPointsThatAConstrainedBendRefersTo) {
    Bend bend(host);
    const tag_t part = host.model().part("bends");
    const tag_t component = host.model().component(part);
    const hostsim::Path inPart = host.model().linearPath({{-100, 0, 0}, {0, 0, 0}, {0, 60, 0}}, part);
    // The bend sits on the prototype inside the part, while the candidate in the table is its
    // occurrence, so the filter has to get from the one to the other to accept it.
    host.model().constrainedBend(inPart.controlPoint(1), 5.0);
    const tag_t plainBend = host.model().linearPath({{0, 0, 50}, {10, 0, 50}, {10, 10, 50}}).controlPoint(1);
    host.model().bend(plainBend, 2.0);
    // A host object of another class referring to a control point does not make it a corner.
    const tag_t referred = host.model().linearPath({{0, 0, 90}, {10, 0, 90}}).controlPoint(1);
    host.model().referencingObject(Routing::SplinePathExtension::ClassId(), {referred});
    struct Case {
        const char* name;
        tag_t candidate;
        bool accepted;
    };
    const Case cases[] = {
        {"the constrained bend's control point", bend.c, true},
        {"an occurrence of one", host.model().occurrence(inPart.controlPoint(1), component), true},
        {"a control point without a corner", bend.a, false},
        {"a control point of a plain bend", plainBend, false},
        {"a control point another class refers to", referred, false},
        {"a segment", bend.free, false},
        {"the corner object", bend.corner, false},
    };
    bend.Run([&](hostsim::Dialog& dialog, EditBendAngle& dlg) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The flag is both input and output. Starting at true shows whether the filter itself
            // refuses, and starting at false shows that it does not overrule an earlier refusal,
            // even for a good corner.
            bool accept = true;
            dlg.filter(dlg.GetCornerSelector(), c.candidate, &accept);
            EXPECT_EQ(accept, c.accepted);
            // A refusal made before stays one.
            accept = false;
            dlg.filter(dlg.GetCornerSelector(), c.candidate, &accept);
            EXPECT_FALSE(accept);
        }
        // The calls above go straight to the filter. This pick takes the user's way through the
        // selector, to show that a valid corner can also be chosen there.
        EXPECT_TRUE(dialog.child("m_cornerSelector").pick(bend.c));
        return Press::Cancel;
    });
}

TEST_F(EditBendAngleTest, TheHandleIsAThirdOfTheFreeSegmentAndFollowsItAfterASwap) {
    Bend bend(host);
    bend.Run(
        [&](hostsim::Dialog& dialog, EditBendAngle& dlg) {
            UICOMP_angular_dim& angle = AngleOf(dlg);
            // The anchor enters C along +X, the free segment leaves it along +Y: a square turn
            // about +Z, the handle 60 / 3 long and pointing along the free segment.
            EXPECT_TRUE(angle.ask_has_handle());
            EXPECT_TRUE(angle.ask_handle_visibility(0));
            EXPECT_NEAR(angle.ask_value(), 90.0, 1e-9);
            EXPECT_NEAR(angle.ask_handle_value(), 20.0, 1e-9);
            ExpectNear(angle.ask_position(), {0, 0, 0});
            ExpectNear(angle.ask_reference(), {1, 0, 0});
            ExpectNear(angle.ask_axis(), {0, 0, 1});
            ExpectNear(angle.ask_handle_direction(), {0, 1, 0});
            // Read just before the swap, so that the later check counts the redraw caused by the
            // swap and leaves out those made while opening.
            const int refreshes = angle.ask_git()->ask_refresh_count();

            dialog.child("m_swapButton").press();
            // Now the segment from F stays: it enters C along -Y, and the free one leaves for A.
            EXPECT_EQ(dlg.GetEditBendAngleBuilder()->GetFreeSegment(), bend.anchor);
            // The free segment is now the one from C to A, 100 long, so a third of it is 33.33
            // where it was 20 before. Both directions change with the roles, yet the turn between
            // (0,-1,0) and (-1,0,0) is still 90 degrees.
            EXPECT_NEAR(angle.ask_handle_value(), 100.0 / 3.0, 1e-9);
            ExpectNear(angle.ask_reference(), {0, -1, 0});
            ExpectNear(angle.ask_handle_direction(), {-1, 0, 0});
            EXPECT_NEAR(angle.ask_value(), 90.0, 1e-9);
            EXPECT_EQ(angle.ask_git()->ask_refresh_count(), refreshes + 1) << "the framework redraws it";
            return Press::Cancel;
        },
        bend.c);
    EXPECT_EQ(host.journal().count(kBuilder, "SwapAnchorSegment"), 1u);
}

// The rows come in pairs with and without a drag. Just the forbidden pair differs in what is
// shown: typing 200 puts the dimension back to the builder's 90, whereas during a drag it keeps
// the 200 under the user's hand. An approximated angle counts as taken, so 45 stays in both of its
// rows.
TEST_F(EditBendAngleTest, EachAngleStatusIsToldAndTheDimensionShowsTheBuildersAngleUnlessADragIsUnderWay) {
    struct Case {
        const char* name;
        Bend::Beyond beyond;
        double typed;
        bool dragging;
        int status;
        std::vector<std::string> warnings;
        double shown;
    };
    // The expected flags differ: 0 for the approximation, where the angle is still taken, and 1
    // for the constrained refusal.
    const std::string approximated = std::string(kApproximated) + "|0";
    const std::string constrained = std::string(kConstrained) + "|1";
    const Case cases[] = {
        {"taken", Bend::Across, 45, false, 0, {}, 45},
        {"taken while dragging", Bend::Across, 45, true, 0, {}, 45},
        {"approximated", Bend::InLine, 45, false, ROUTE_ERR_BEND_ANGLE_APPROXIMATED, {approximated}, 45},
        {"approximated while dragging",
         Bend::InLine,
         45,
         true,
         ROUTE_ERR_BEND_ANGLE_APPROXIMATED,
         {approximated},
         45},
        {"forbidden", Bend::Across, 200, false, ROUTE_ERR_BEND_ANGLE_CONSTRAINED, {constrained}, 90},
        {"forbidden while dragging",
         Bend::Across,
         200,
         true,
         ROUTE_ERR_BEND_ANGLE_CONSTRAINED,
         {constrained},
         200},
        {"another status, untold", Bend::Across, 45, false, 7, {}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Bend bend(host, c.beyond);
        // Status 7 is injected, since it stands for a status the dialog has no text for. The other
        // statuses come from the builder's own answer to the geometry and the typed value.
        if (c.status == 7)
            host.failures().failNext("Routing.EditBendAngleBuilder.SetAngle", 7);
        bend.Run(
            [&](hostsim::Dialog& dialog, EditBendAngle& dlg) {
                hostsim::Dialog angle = dialog.child("m_bendAngle");
                // The dialog's own interaction tells a drag under way, not the dimension's.
                dialog.setDragState(c.dragging);
                if (c.dragging)
                    angle.dragValue(c.typed);
                else
                    angle.type(c.typed);
                EXPECT_NEAR(AngleOf(dlg).ask_value(), c.shown, 1e-9);
                return Press::Cancel;
            },
            bend.c);
        const auto set = host.journal().calls(kBuilder, "SetAngle");
        // Exactly one call also proves that writing the builder's angle back into the dimension
        // does not come round as a second SetAngle. The value is compared exactly, as the dialog
        // must hand on the number unconverted.
        ASSERT_EQ(set.size(), 1u);
        EXPECT_EQ(std::get<double>(set[0].args[1]), c.typed);
        EXPECT_EQ(Status(set[0]), c.status);
        EXPECT_EQ(Warnings(host), c.warnings);
    }
}

TEST_F(EditBendAngleTest, OkTurnsTheFreeSideAndCancelLeavesTheModel) {
    // The sine and cosine of 45 degrees. A free segment of length 60 turned to 45 degrees from +X
    // ends at (60r, 60r), about (42.43, 42.43).
    const double r = std::sqrt(0.5);
    struct Case {
        const char* name;
        Bend::Beyond beyond;
        bool moveAttached;
        Math::Point3 f;
        Math::Point3 g;
    };
    const Case cases[] = {
        // F slides along the line to G to where the free segment turned by 45 degrees meets it.
        {"sliding along the line beyond", Bend::Across, false, {60, 60, 0}, {100, 60, 0}},
        // The line beyond runs through C: F turns keeping the free segment's length.
        {"approximated", Bend::InLine, false, {60 * r, 60 * r, 0}, {0, 200, 0}},
        {"nothing beyond", Bend::None, false, {60 * r, 60 * r, 0}, {}},
        // The whole side turns about C.
        {"with attached geometry", Bend::Across, true, {60 * r, 60 * r, 0}, {160 * r, -40 * r, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Bend bend(host, c.beyond);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        const auto script = [&](hostsim::Dialog& dialog, EditBendAngle&) {
            // The toggle must come before the angle, because the builder refuses it once the angle
            // has changed.
            dialog.child("m_moveOption").toggle(c.moveAttached);
            dialog.child("m_bendAngle").type(45);
            return Press::Cancel;
        };
        EXPECT_EQ(bend.Run(script, bend.c), UIFW_CANCELLED);
        EXPECT_EQ(fixtures::SnapshotModel(), before) << "Cancel changes nothing";

        // The same steps run again on the same model, this time ending with OK. The Press that the
        // shared script returns is dropped here, so the only difference between the two runs is
        // the button.
        EXPECT_EQ(bend.Run(
                      [&](hostsim::Dialog& dialog, EditBendAngle& dlg) {
                          script(dialog, dlg);
                          return Press::Ok;
                      },
                      bend.c),
                  UIFW_ACCEPTED);
        ExpectNear(PositionOf(bend.f), c.f);
        ExpectNear(PositionOf(bend.a), {-100, 0, 0});
        ExpectNear(PositionOf(bend.c), {0, 0, 0});
        if (bend.g != NULL_TAG)
            ExpectNear(PositionOf(bend.g), c.g);
        const auto commits = host.journal().calls("Builder", "Commit");
        // The journal covers both runs, so a single commit also shows that Cancel made none. Its
        // result is the corner that was there before, so the bend is edited and not replaced.
        ASSERT_EQ(commits.size(), 1u);
        EXPECT_EQ(std::get<JAM::TagValue>(commits[0].results[0]).value, bend.corner);
    }
}

TEST_F(EditBendAngleTest, TheMoveToggleIsRefusedOnceTheAngleChanged) {
    Bend bend(host);
    bend.Run(
        [&](hostsim::Dialog& dialog, EditBendAngle& dlg) {
            hostsim::Dialog move = dialog.child("m_moveOption");
            UIFW_git& angle = *AngleOf(dlg).ask_git();
            // Before an angle is entered the toggle may go on and off freely. Leaving it off here
            // makes the later attempt a real change that the dialog has to undo.
            move.toggle(true);
            move.toggle(false);
            EXPECT_TRUE(Warnings(host).empty());
            dialog.child("m_bendAngle").type(60);
            // Taken after the angle was typed, so the redraw for the typing is not counted and the
            // one extra refresh belongs to the refused toggle.
            const int refreshes = angle.ask_refresh_count();
            move.toggle(true);
            EXPECT_FALSE(dlg.GetMoveOption()->ask_value()) << "the toggle turns back";
            EXPECT_FALSE(dlg.GetEditBendAngleBuilder()->MovesAttachedGeometry());
            EXPECT_EQ(Warnings(host), std::vector<std::string>{std::string(kDragBegun) + "|0"});
            EXPECT_EQ(angle.ask_refresh_count(), refreshes + 1);
            return Press::Ok;
        },
        bend.c);
    const auto move = host.journal().calls(kBuilder, "SetMoveAttachedGeometry");
    // One call when the dialog opens, two for the accepted changes and one for the refused one,
    // which makes move[3] the call whose status is checked.
    ASSERT_EQ(move.size(), 4u);
    EXPECT_EQ(Status(move[3]), ROUTE_ERR_BEND_ANGLE_CHANGED);
    // Only the free segment's far end moved: G stays where it was.
    ExpectNear(PositionOf(bend.g), {100, 60, 0});
}

// Two changes reaching the dialog in one report must both be acted on. Handling just the first
// would leave the second block showing a state the builder never heard of.
TEST_F(EditBendAngleTest, ChangesReportedTogetherAreEachHandled) {
    enum First { Angle, Swap };
    struct Case {
        const char* name;
        First first;
        // What the builder answers the toggle: the angle is handled first, and once it changed
        // the toggle is refused.
        int toggleStatus;
        bool moves;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"an angle and the move toggle",
         Angle,
         ROUTE_ERR_BEND_ANGLE_CHANGED,
         false,
         {std::string(kDragBegun) + "|0"}},
        {"the swap and the move toggle", Swap, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Bend bend(host);
        bend.Run(
            [&](hostsim::Dialog& dialog, EditBendAngle& dlg) {
                // The changes are made inside the callback and checked after it returns, when the
                // dialog has been told of them. An angle makes the toggle that comes with it too
                // late, while a swap does not count as a changed angle and leaves the toggle
                // accepted.
                host.framework().together([&] {
                    if (c.first == Angle)
                        EXPECT_TRUE(dialog.child("m_bendAngle").type(45));
                    else
                        dialog.child("m_swapButton").press();
                    dialog.child("m_moveOption").toggle(true);
                });
                EXPECT_EQ(dlg.GetMoveOption()->ask_value(), c.moves);
                EXPECT_EQ(dlg.GetEditBendAngleBuilder()->MovesAttachedGeometry(), c.moves);
                EXPECT_EQ(Warnings(host), c.warnings);
                return Press::Cancel;
            },
            bend.c);
        EXPECT_EQ(host.journal().count(kBuilder, c.first == Angle ? "SetAngle" : "SwapAnchorSegment"), 1u);
        const auto move = host.journal().calls(kBuilder, "SetMoveAttachedGeometry");
        ASSERT_EQ(move.size(), 2u) << "at the start and for the toggle";
        // The builder is asked with true in both cases, also where it refuses. The dialog thus
        // leaves the decision to the builder and turns its toggle back from the status.
        EXPECT_EQ(std::get<bool>(move[1].args[1]), true);
        EXPECT_EQ(Status(move[1]), c.toggleStatus);
    }
}

TEST_F(EditBendAngleTest, DeselectingTheCornerClearsTheBuildersCornerAndTheOptions) {
    Bend bend(host);
    bend.Run([&](hostsim::Dialog& dialog, EditBendAngle& dlg) {
        hostsim::Dialog corner = dialog.child("m_cornerSelector");
        EXPECT_TRUE(corner.pick(bend.c));
        EXPECT_TRUE(dlg.GetOptionsGroup()->ask_sensitivity());
        // Corner() gives the control point that was picked, not the tag of the bend object.
        EXPECT_EQ(dlg.GetEditBendAngleBuilder()->Corner(), bend.c);
        corner.deselect(bend.c);
        EXPECT_FALSE(dlg.GetOptionsGroup()->ask_sensitivity());
        EXPECT_EQ(dlg.GetEditBendAngleBuilder()->Corner(), NULL_TAG);
        EXPECT_FALSE(dialog.okay());
        return Press::Cancel;
    });
    // The dialog opens without an object here, so neither clear comes from an init object. The
    // pick clears before it sets, and the deselection clears without setting again, which keeps
    // SetCorner at one.
    EXPECT_EQ(host.journal().count(kBuilder, "ClearCorner"), 2u) << "before the pick and on the deselection";
    EXPECT_EQ(host.journal().count(kBuilder, "SetCorner"), 1u);
}

TEST_F(EditBendAngleTest, ARefusedCreationOrCommitRaises) {
    struct Case {
        const char* name;
        const char* failing;
        const char* message;
    };
    const Case cases[] = {
        {"creation", "Routing.RouteManager.CreateEditBendAngleBuilder", "Create EditBendAngleBuilder failed"},
        {"commit", "Builder.Commit", "Commit failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Bend bend(host);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        host.failures().failNext(c.failing, 7);
        // A script is queued just for the commit case. When creation fails, the command is
        // expected to throw before a dialog could use one.
        if (std::string(c.name) == "commit")
            host.user().next(kEditBendAngle, [](hostsim::Dialog& dialog) {
                dialog.child("m_bendAngle").type(45);
                return Press::Ok;
            });
        try {
            host.framework().createCommand(kEditBendAngle, TAG_ask_pointer_of_tag(bend.c));
            // Reached when the command returns normally. This records a failure without throwing,
            // so the handler below does not swallow it; an exception of another type is not caught
            // there and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_EditBendAngle");
            EXPECT_EQ(e.Code(), 7);
            EXPECT_EQ(e.Message(), c.message);
        }
        // Holds for the commit case too, where 45 had already been typed: a failed commit must
        // leave no trace of the new angle in the model.
        EXPECT_EQ(fixtures::SnapshotModel(), before);
    }
}

TEST_F(EditBendAngleTest, TheBuildersRefusalsAreToldWithTheHostsText) {
    enum Step { Pick, Swap };
    struct Case {
        const char* name;
        const char* failing;
        Step step;
        std::vector<std::string> errors;
        // Tells whether the corner is still chosen after the refusal. A refused clear does not
        // stop the pick, as SetCorner follows and succeeds, and a refused swap leaves the corner
        // and its roles as they were.
        bool cornerKept;
    };
    const Case cases[] = {
        {"a refused corner",
         "Routing.EditBendAngleBuilder.SetCorner",
         Pick,
         {"1525700: A corner needs two line segments meeting at an angle"},
         false},
        {"a refused clear",
         "Routing.EditBendAngleBuilder.ClearCorner",
         Pick,
         {"1525745: The control point carries no constrained bend"},
         true},
        {"a refused swap",
         "Routing.EditBendAngleBuilder.SwapAnchorSegment",
         Swap,
         {"1525745: The control point carries no constrained bend"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Bend bend(host);
        const int code = c.step == Pick && std::string(c.name) == "a refused corner"
                             ? ROUTE_ERR_CORNER_NOT_AT_TURN
                             : ROUTE_ERR_NO_CONSTRAINED_BEND;
        bend.Run([&](hostsim::Dialog& dialog, EditBendAngle& dlg) {
            // A swap needs a corner first, so it is picked before the failure is armed. In the
            // pick cases the failure must be armed beforehand, since the pick itself makes the
            // failing call.
            if (c.step == Swap)
                dialog.child("m_cornerSelector").pick(bend.c);
            host.failures().failNext(c.failing, code);
            if (c.step == Pick)
                dialog.child("m_cornerSelector").pick(bend.c);
            else
                dialog.child("m_swapButton").press();
            EXPECT_EQ(Errors(host), c.errors);
            // A refused corner is not chosen: the pick goes and OK stays unavailable.
            EXPECT_EQ(dialog.okay(), c.cornerKept);
            EXPECT_EQ(dlg.GetOptionsGroup()->ask_sensitivity(), c.cornerKept);
            // For the refused swap this is the original free segment, so the roles did not change.
            // With no corner kept, the builder has no free segment to give.
            EXPECT_EQ(dlg.GetEditBendAngleBuilder()->GetFreeSegment(), c.cornerKept ? bend.free : NULL_TAG);
            return Press::Cancel;
        });
    }
}

TEST_F(EditBendAngleTest, WithoutAFreeSegmentTheHandleIsHiddenButTheAngleShown) {
    Bend bend(host);
    // Armed before the dialog starts, so the empty answer meets the first request for the free
    // segment, made while the dialog opens on the corner.
    host.failures().emptyNext("Routing::EditBendAngleBuilder::GetFreeSegment");
    bend.Run(
        [&](hostsim::Dialog&, EditBendAngle& dlg) {
            EXPECT_FALSE(AngleOf(dlg).ask_handle_visibility(0));
            EXPECT_FALSE(AngleOf(dlg).ask_has_handle());
            EXPECT_NEAR(AngleOf(dlg).ask_value(), 90.0, 1e-9)
                << "the corner's angle, not the one shown before";
            return Press::Cancel;
        },
        bend.c);
    // The angle's geometry is still asked for once although there is no segment to size a handle
    // from, and that is where the 90 degrees come from.
    EXPECT_EQ(host.journal().count(kBuilder, "AskAngleGeometry"), 1u);
}

} // namespace
