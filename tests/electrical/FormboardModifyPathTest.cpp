// Modify Path driven as the host drives it: a segment picked (the end nearer the pick anchored),
// the cursor moved over the graphics window (the rubber band draws the preview) and a screen pick
// handing the preview to the formboard modify-path builder, which moves the free end; the filter
// by kind, the radial geometry shown and hidden by kind, the "Z" key, Remove Radial Bend at OK,
// a spline finished by its defining points, and the picks and failures the dialog lets go.
#include "RoutingUI_FormboardModifyPath.hpp"

#include "control/hostsim.hpp"
#include "geom/Display.hpp"
#include "geom/Geometry.hpp"
#include "routing/FormboardModifyPathBuilder.hpp"
#include "routing/Route.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Press;
using Math::Point3;

namespace {

// The name both queues the script and starts the command, so the two must agree for a script to
// reach its dialog.
constexpr const char* kDialog = "Velt::RoutingUI::FormboardModifyPath";
constexpr const char* kBuilder = "Routing.FormboardModifyPathBuilder";
constexpr double kPi = 3.141592653589793;

// Looks the control point up again at each call, so it reads the position after whatever the
// builder has done to the segment.
Point3 PositionOf(tag_t controlPoint) { return Geom::Find<ROUTE_control_point>(controlPoint)->GetPosition(); }

void ExpectNear(const Point3& actual, const Point3& expected, double within = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, within);
    EXPECT_NEAR(actual.y, expected.y, within);
    EXPECT_NEAR(actual.z, expected.z, within);
}

// Runs what should end in the host error of that code and text.
void ExpectRaised(const std::function<void()>& run, int code, const std::string& message) {
    // Just the host's own exception is caught. An exception of another type leaves the helper and
    // fails the test through Googletest. The missing-error failure is not fatal, so the rest of
    // the test still runs.
    try {
        run();
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), code);
        EXPECT_EQ(e.Message(), message);
    }
}

// Runs the real dialog against a simulated host: the test queues a script, the command opens the
// dialog, and the script plays the user and returns the button that closes it. Results are then
// read from the host's journal and from the model.
class ModifyPath : public ::testing::Test {
protected:
    int Run(std::function<Press(hostsim::Dialog&, FormboardModifyPath&)> script) {
        // The script has to be queued before the command is created, because creating the command
        // is what runs it. It gets the dialog for user actions and the component behind it for its
        // state; the cast to a reference throws if the component is of another class.
        host.user().next(kDialog, [script](hostsim::Dialog& dialog) {
            return script(dialog, dynamic_cast<FormboardModifyPath&>(dialog.component()));
        });
        return host.framework().createCommand(kDialog);
    }
    // Counts the calls since the journal was last cleared, including calls that failed.
    std::size_t Calls(const std::string& operation) { return host.journal().count(kBuilder, operation); }

    hostsim::Host host;
};

// A line segment of 10 along XC: picked near its end, the end stays and the start swings round
// to the cursor's side.
TEST_F(ModifyPath, AScreenPickMakesTheLineThePreviewShows) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    Run([&](hostsim::Dialog& dialog, FormboardModifyPath& modify) {
        EXPECT_EQ(modify.ask_title().str(), "Modify Path");
        EXPECT_EQ(modify.ask_cue().str(), "Choose a branch segment.");
        // Picked at 8 of 10, the segment is anchored at its end. The cursor at (10, 5) then lies
        // straight up YC from that anchor, so the start swings to (10, 10).
        EXPECT_TRUE(dialog.child("m_selection").pick(path.segment(0), {8, 0, 0}));
        EXPECT_EQ(modify.GetAnchorEnd(), 1);
        // The dialog moves the focus to the screen pick itself and hears of it.
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), modify.GetHiddenPoint());
        EXPECT_EQ(modify.ask_cue().str(), "Pick a screen location to define geometry.");
        dialog.child("m_hiddenPoint").moveCursor({10, 5, 0});
        EXPECT_EQ(host.display().rubberBand().size(), 1u);
        dialog.child("m_hiddenPoint").pickScreen({10, 5, 0});
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), modify.GetSelection())
            << "the focus went back to the selection";
        // The selection taking the focus back empties it.
        EXPECT_EQ(modify.ask_cue().str(), "Choose a branch segment.");
        EXPECT_EQ(modify.GetSelection()->ask_count(), 0);
        // The line was made by the screen pick itself. Cancelling afterwards does not take it
        // back, as the positions below show.
        return Press::Cancel;
    });
    ASSERT_EQ(Calls("CreateLine"), 1u);
    ExpectNear(PositionOf(path.controlPoint(0)), {10, 10, 0});
    ExpectNear(PositionOf(path.controlPoint(1)), {10, 0, 0});
}

// A line the builder refuses ends the dialog with the builder's error and leaves the segment
// where it was.
TEST_F(ModifyPath, ARefusedLineEndsTheDialogAndMovesNothing) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    // The failure waits for the next CreateLine, so picking and previewing work as usual and the
    // screen pick is what raises it. The error travels through the dialog and out of the command
    // to the helper.
    host.failures().failNext("Routing.FormboardModifyPathBuilder.CreateLine", 7);
    ExpectRaised(
        [&] {
            Run([&](hostsim::Dialog& dialog, FormboardModifyPath&) {
                EXPECT_TRUE(dialog.child("m_selection").pick(path.segment(0), {8, 0, 0}));
                dialog.child("m_hiddenPoint").moveCursor({10, 5, 0});
                dialog.child("m_hiddenPoint").pickScreen({10, 5, 0});
                return Press::Cancel;
            });
        },
        7, "CreateLine failed");
    // The refused call is in the journal all the same, so the count shows the builder was asked,
    // and the positions show that nothing moved.
    EXPECT_EQ(Calls("CreateLine"), 1u);
    ExpectNear(PositionOf(path.controlPoint(0)), {0, 0, 0});
    ExpectNear(PositionOf(path.controlPoint(1)), {10, 0, 0});
}

TEST_F(ModifyPath, ThePickAnchorsTheEndNearerToItFromTheMiddleLessTheTolerance) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    struct Case {
        // On this segment of 10 the anchor changes between 4.7 and 4.8, short of the middle. This
        // fits a tolerance of 0.0254 taken off the fraction 0.5 and not off the distance: 0.4746
        // of 10 is 4.746. A tolerance in length would leave 4.8 with the start.
        double x;
        int anchorEnd;
    } cases[] = {{0.0, 0}, {4.7, 0}, {4.8, 1}, {5.0, 1}, {10.0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Run([&](hostsim::Dialog& dialog, FormboardModifyPath& modify) {
            dialog.child("m_selection").pick(path.segment(0), {c.x, 0, 0});
            EXPECT_EQ(modify.GetAnchorEnd(), c.anchorEnd);
            return Press::Cancel;
        });
    }
}

TEST_F(ModifyPath, TheFilterTakesWhatEachKindReshapes) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {20, 0, 0}});
    const tag_t formboard = host.model().spline(path.controlPoint(0), path.controlPoint(1));
    const tag_t before = host.geometry().line({0, 0, 0}, {8, 0, 0});
    const tag_t arc = host.geometry().arc({8, 2, 0}, 2.0, -kPi / 2, 0.0);
    const tag_t after = host.geometry().line({10, 2, 0}, {10, 10, 0});
    const tag_t radialSpline =
        host.model().spline(host.model().controlPoint({30, 0, 0}), host.model().controlPoint({40, 5, 0}));
    host.model().radialGeometry(formboard, {before, arc, after, radialSpline});
    const tag_t looseLine = host.geometry().line({0, 5, 0}, {3, 5, 0});
    // A plain line segment is taken by every kind but 4. Once a segment has radial geometry it is
    // refused for 3 and 4 and its pieces stand in: the lines for 3, the arc for 4. The last
    // element is taken by none. A line that belongs to no segment is still accepted for 3.
    struct Case {
        tag_t object;
        bool accepted[6]; // kinds -1 to 4
    } cases[] = {
        {path.segment(0), {true, true, true, true, true, false}},
        {formboard, {true, true, true, true, false, false}},
        {radialSpline, {false, false, false, false, false, false}},
        {arc, {false, false, false, false, false, true}},
        {before, {false, false, false, false, true, false}},
        {looseLine, {false, false, false, false, true, false}},
    };
    for (const Case& c : cases) {
        for (int kind = -1; kind <= 4; ++kind) {
            SCOPED_TRACE(std::to_string(c.object) + " kind " + std::to_string(kind));
            // The kinds start at -1, so the column is the kind plus one.
            EXPECT_EQ(AcceptsBranchSegment(kind, c.object), c.accepted[kind + 1]);
        }
    }
}

// Adds a spline segment that carries radial geometry: a line, a quarter arc and a line as the
// bend, with a whole curve as the last element. Unlike the loose pieces of a plain drawing, these
// are attached in SetUp, so every test starts with them.
class ModifyRadialPath : public ModifyPath {
protected:
    void SetUp() override {
        const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {15, 0, 0}});
        segment = host.model().spline(path.controlPoint(0), path.controlPoint(1));
        before = host.geometry().line({0, 0, 0}, {8, 0, 0});
        arc = host.geometry().arc({8, 2, 0}, 2.0, -kPi / 2, 0.0);
        after = host.geometry().line({10, 2, 0}, {10, 10, 0});
        curve = host.geometry().splineThrough({{0, 0, 0}, {5, 1, 0}, {15, 0, 0}});
        host.model().radialGeometry(segment, {before, arc, after, curve});
        // A fixed bend radius of 1 keeps the tests independent of stock, since none is placed on
        // the segment.
        host.pathPreferences().setCornerPreference({0, false, 0.0, 1.0, ""});
    }
    // An object counts as hidden when it is both condemned and blanked, and as shown when it is
    // neither. The two tests are not opposites: an object with one mark and not the other fails
    // both, so a change that updates just one of them is noticed.
    bool Hidden(tag_t object) { return host.display().condemned(object) && ES_is_blanked(object); }
    bool Shown(tag_t object) { return !host.display().condemned(object) && !ES_is_blanked(object); }
    tag_t segment = NULL_TAG, before = NULL_TAG, arc = NULL_TAG, after = NULL_TAG, curve = NULL_TAG;
};

TEST_F(ModifyRadialPath, ARadialKindShowsTheRadialGeometryInPlaceOfTheSegmentUntilAnotherKind) {
    Run([&](hostsim::Dialog& dialog, FormboardModifyPath& modify) {
        EXPECT_TRUE(Shown(segment));
        // The pick comes before the change of kind so that there is a selection for the radial
        // kind to empty.
        EXPECT_TRUE(dialog.child("m_selection").pick(segment, {5, 1, 0}));
        dialog.child("m_modificationTypes").choose(3);
        EXPECT_EQ(FormboardModifyPath::CurrentKind(), 3);
        EXPECT_EQ(modify.GetSelection()->ask_count(), 0) << "a radial kind empties the selection";
        EXPECT_TRUE(Hidden(segment));
        for (tag_t shown : {before, arc, after})
            EXPECT_TRUE(Shown(shown));
        EXPECT_TRUE(Hidden(curve)) << "the last element stays hidden";
        // The blank status is also written to the object, and that is checked apart from what the
        // display shows.
        EXPECT_EQ(host.display().writtenBlankStatus(before), std::optional<bool>(false));
        // Going from one radial kind to the other leaves the segment hidden; returning to kind 0
        // is what swaps the segment and its pieces back.
        dialog.child("m_modificationTypes").choose(4);
        EXPECT_TRUE(Hidden(segment));
        dialog.child("m_modificationTypes").choose(0);
        EXPECT_TRUE(Shown(segment));
        for (tag_t hidden : {before, arc, after, curve})
            EXPECT_TRUE(Hidden(hidden));
        // The dialog is left while a radial kind is chosen, so the end of the dialog has to
        // restore the segment by itself.
        dialog.child("m_modificationTypes").choose(3);
        return Press::Cancel;
    });
    // The dialog's end shows the segment again.
    EXPECT_TRUE(Shown(segment));
    EXPECT_TRUE(Hidden(arc));
}

TEST_F(ModifyRadialPath, OkWithRemoveRadialBendRemovesThePickedBendWithoutAScreenPick) {
    Run([&](hostsim::Dialog& dialog, FormboardModifyPath&) {
        dialog.child("m_modificationTypes").choose(4);
        // The pick lies 1.12 from the arc's start at (8, 0) and 1.80 from its end at (10, 2), so
        // the start is anchored.
        EXPECT_TRUE(dialog.child("m_selection").pick(arc, {9, 0.5, 0}));
        return Press::Ok;
    });
    const auto calls = host.journal().calls(kBuilder, "RemoveRadialBend");
    // Asserted before indexing, since calls[0] does not exist when the builder was not asked.
    // Argument 2 is the anchored end and argument 3 the free end of the straightened line, at 8 +
    // π + 8 along XC.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<long long>(calls[0].args[2]), 0) << "the pick is nearer the arc's start";
    ExpectNear(std::get<Point3>(calls[0].args[3]), {8 + kPi + 8, 0, 0});
    EXPECT_TRUE(Shown(segment));
}

// While the point block has no graphics interaction there is no view to work the removal out in:
// OK lets the pick go and the builder is not asked.
TEST_F(ModifyRadialPath, OkWithRemoveRadialBendWhileThePointBlockHasNoInteractionIsLetGo) {
    Run([&](hostsim::Dialog& dialog, FormboardModifyPath&) {
        dialog.child("m_modificationTypes").choose(4);
        EXPECT_TRUE(dialog.child("m_selection").pick(arc, {9, 0.5, 0}));
        // Armed just before OK is returned, so that the request made while handling OK is the one
        // that comes back empty.
        host.failures().emptyNext("UICOMP_point::GetActiveGit");
        return Press::Ok;
    });
    EXPECT_EQ(host.journal().count(kBuilder, "RemoveRadialBend"), 0u);
    // An armed result that nobody used would still be listed here. The empty list shows that the
    // block was asked, so the missing builder call comes from the empty answer and not from OK
    // stopping earlier.
    EXPECT_TRUE(hostsim::Host::unusedScripts().empty()) << "the block was not asked for its interaction";
    EXPECT_TRUE(Shown(segment));
}

TEST_F(ModifyPath, ZTakesTheLastChangeBackInEitherCase) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    for (const char* key : {"Z", "z"}) {
        SCOPED_TRACE(key);
        Run([&](hostsim::Dialog& dialog, FormboardModifyPath& modify) {
            dialog.child("m_selection").pick(path.segment(0), {8, 0, 0});
            dialog.child("m_hiddenPoint").moveCursor({10, 5, 0});
            dialog.child("m_hiddenPoint").pickScreen({10, 5, 0});
            ExpectNear(PositionOf(path.controlPoint(0)), {10, 10, 0});
            // The screen pick emptied the selection, so the segment is picked again to give the
            // key something to clear.
            dialog.child("m_selection").pick(path.segment(0), {8, 0, 0});
            // The framework hands the key as it was typed.
            modify.on_accelerator(key, 1);
            EXPECT_EQ(modify.GetSelection()->ask_count(), 0);
            return Press::Cancel;
        });
        ExpectNear(PositionOf(path.controlPoint(0)), {0, 0, 0});
        EXPECT_EQ(Calls("UndoLastChange"), 1u);
        // Both keys share one host. Without clearing, the second round would count two calls; the
        // segment needs no repair, since the key has put it back to its first position.
        host.journal().clear();
    }
}

// With nothing to take back the builder asks for no new pick: the selection stays.
TEST_F(ModifyPath, ZWithNothingToTakeBackKeepsTheSelection) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    Run([&](hostsim::Dialog& dialog, FormboardModifyPath& modify) {
        dialog.child("m_selection").pick(path.segment(0), {8, 0, 0});
        // The builder is asked even though there is no change to undo, and its answer decides
        // whether the selection is dropped.
        modify.on_accelerator("Z", 1);
        EXPECT_EQ(modify.GetSelection()->ask_count(), 1);
        return Press::Cancel;
    });
    EXPECT_EQ(Calls("UndoLastChange"), 1u);
}

TEST_F(ModifyPath, ASplineIsFinishedOnceItsDefiningPointsReachTheLength) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    Run([&](hostsim::Dialog& dialog, FormboardModifyPath& modify) {
        dialog.child("m_modificationTypes").choose(2);
        dialog.child("m_selection").pick(path.segment(0), {1, 0, 0});
        // The first point is 4.47 from the anchor, short of 10. The second adds a chord of 6.40,
        // and 10.87 is past the length. While the cursor merely hovers over (8, 7) the point does
        // not count yet; the pick is what adds it.
        dialog.child("m_hiddenPoint").moveCursor({4, 2, 0});
        dialog.child("m_hiddenPoint").pickScreen({4, 2, 0});
        EXPECT_EQ(Calls("CreateSpline"), 0u);
        EXPECT_EQ(modify.GetSplineDefiningPoints()->size(), 1u);
        dialog.child("m_hiddenPoint").moveCursor({8, 7, 0});
        dialog.child("m_hiddenPoint").pickScreen({8, 7, 0});
        EXPECT_EQ(Calls("CreateSpline"), 0u);
        // The two points give the length: the next motion finishes the spline.
        dialog.child("m_hiddenPoint").moveCursor({9, 6, 0});
        EXPECT_EQ(Calls("CreateSpline"), 1u);
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), modify.GetSelection());
        EXPECT_TRUE(modify.GetSplineDefiningPoints()->empty()) << "the selection taking the focus drops them";
        EXPECT_EQ(modify.GetSelection()->ask_count(), 0);
        return Press::Cancel;
    });
    const auto calls = host.journal().calls(kBuilder, "CreateSpline");
    ASSERT_EQ(calls.size(), 1u);
    // The defining points follow seven fixed arguments, so two points make nine. The cursor of the
    // finishing motion, (9, 6), is not among them.
    ASSERT_EQ(calls[0].args.size(), 9u);
    ExpectNear(std::get<Point3>(calls[0].args[7]), {4, 2, 0});
    ExpectNear(std::get<Point3>(calls[0].args[8]), {8, 7, 0});
}

TEST_F(ModifyPath, APickOrTheAnchorButtonBeforeAnyPreviewIsLetGo) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    Run([&](hostsim::Dialog& dialog, FormboardModifyPath& modify) {
        dialog.child("m_selection").pick(path.segment(0), {8, 0, 0});
        // There is no preview yet, so this press changes nothing. Had it been remembered, the
        // second press below would have returned the anchor to the end and the finished line would
        // start from (10, 0, 0).
        dialog.child("m_flipAnchorButton").press();
        dialog.child("m_hiddenPoint").pickScreen({10, 5, 0});
        EXPECT_EQ(modify.ask_cue().str(), "Pick a screen location to define geometry.");
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), modify.GetHiddenPoint());
        EXPECT_EQ(modify.GetSelection()->ask_count(), 1);
        // The anchor button swaps the anchor of the preview once there is one.
        dialog.child("m_hiddenPoint").moveCursor({0, 5, 0});
        dialog.child("m_flipAnchorButton").press();
        // This motion draws the preview from the new anchor at the origin before the pick takes
        // it, so the end lands at (0, 10, 0).
        dialog.child("m_hiddenPoint").moveCursor({0, 5, 0});
        dialog.child("m_hiddenPoint").pickScreen({0, 5, 0});
        return Press::Cancel;
    });
    EXPECT_EQ(Calls("CreateLine"), 1u);
    ExpectNear(PositionOf(path.controlPoint(0)), {0, 0, 0});
    ExpectNear(PositionOf(path.controlPoint(1)), {0, 10, 0});
}

TEST_F(ModifyPath, APickAfterAPreviewThatDrewNothingIsLetGo) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {20, 0, 0}});
    host.pathPreferences().setCornerPreference({0, false, 0.0, 2.0, ""});
    Run([&](hostsim::Dialog& dialog, FormboardModifyPath&) {
        dialog.child("m_modificationTypes").choose(3);
        dialog.child("m_selection").pick(path.segment(0), {10, 0, 0});
        // A bend that can be made is previewed first, so the record holds a usable result when the
        // next motion draws nothing. The pick must go by the missing drawing and not by that
        // leftover record.
        dialog.child("m_hiddenPoint").moveCursor({10, 10, 0});
        // On the line itself the fillet cannot be made: nothing is shown and the pick is let go.
        dialog.child("m_hiddenPoint").moveCursor({15, 0, 0});
        EXPECT_TRUE(host.display().rubberBand().empty());
        dialog.child("m_hiddenPoint").pickScreen({15, 0, 0});
        EXPECT_EQ(Calls("CreateRadialBend"), 0u);
        dialog.child("m_hiddenPoint").moveCursor({10, 10, 0});
        dialog.child("m_hiddenPoint").pickScreen({10, 10, 0});
        return Press::Cancel;
    });
    EXPECT_EQ(Calls("CreateRadialBend"), 1u);
}

TEST_F(ModifyPath, ABuilderTheFactoryDoesNotMakeIsAFailedCreation) {
    host.failures().emptyNext("Routing::FormboardModifyPathBuilderFactory::Create");
    try {
        // No script is queued, because the command fails while it is being set up and the dialog
        // is not reached.
        host.framework().createCommand(kDialog);
        FAIL() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Message(), "Create FormboardModifyPathBuilder failed");
        EXPECT_EQ(e.Stem(), "RoutingUI_FormboardModifyPath");
    }
}

TEST_F(ModifyPath, OneDialogItemHoldsTheGroupAndZIsTheAccelerator) {
    Run([&](hostsim::Dialog&, FormboardModifyPath& modify) {
        EXPECT_EQ(modify.ask_num_dialog_items(), 1);
        UIFW_dialog_item_s item;
        modify.ask_dialog_items(&item);
        // Both out arguments are checked against the group, as the framework finds the dialog's
        // single item through this component and its type.
        EXPECT_EQ(item.component, modify.GetTypeGroup());
        EXPECT_EQ(item.componentType, MT_ask_component_type("{5194F025-6225-4b13-B20B-6BA5046E3438}"));
        int count = 0;
        char** names = nullptr;
        int* types = nullptr;
        modify.ask_accelerator(&count, &names, &types);
        EXPECT_EQ(count, 1);
        EXPECT_STREQ(names[0], "Z");
        // The type is the same value the tests pass with the key when they call the accelerator.
        EXPECT_EQ(types[0], 1);
        // The caller owns the string, the array of names and the array of types, so the string is
        // freed before the array that holds it.
        SM_free(names[0]);
        SM_free(names);
        SM_free(types);
        // Option 2 is the kind the spline test chooses. The text is compared whole, with its
        // prefix.
        EXPECT_EQ(modify.GetModificationTypes()->ask_option(2).str(), "##29Spline");
        return Press::Cancel;
    });
}

} // namespace

namespace {

// A formboard segment of a component's part edited in the context of the displayed assembly: the
// blank status is written into the part and the occurrences in the displayed part are blanked.
TEST_F(ModifyPath, InContextTheOccurrencesAreBlankedAndTheBlankStatusWritten) {
    const tag_t part = host.model().part("harness");
    const tag_t component = host.model().component(part);
    const tag_t from = host.model().controlPoint({0, 0, 0}, part);
    const tag_t to = host.model().controlPoint({15, 0, 0}, part);
    const tag_t segment = host.model().spline(from, to);
    const tag_t line = host.geometry().line({0, 0, 0}, {8, 0, 0}, part);
    const tag_t last = host.geometry().line({0, 0, 0}, {15, 0, 0}, part);
    host.model().radialGeometry(segment, {line, host.geometry().line({8, 0, 0}, {9, 1, 0}, part),
                                          host.geometry().line({9, 1, 0}, {15, 0, 0}, part), last});
    // The displayed assembly shows the part's objects through occurrences. The test keeps both
    // tags because the display marks sit on different ones.
    const tag_t segmentShown = host.model().occurrence(segment, component);
    const tag_t lineShown = host.model().occurrence(line, component);
    // At rest the radial geometry is hidden in the assembly too.
    DSS_ATTR_blank_objects(1, &lineShown);
    // The work part has to be the component before the dialog opens; the assertion after it stops
    // the test if the model is not in context, as the checks below would then mean something else.
    host.model().setWork(component);
    ASSERT_TRUE(CONTEXT_ask_in_context());
    Run([&](hostsim::Dialog& dialog, FormboardModifyPath&) {
        dialog.child("m_modificationTypes").choose(3);
        // Condemning and the written status are read from the part's own object, blanking from its
        // occurrence. The last element stays condemned under the radial kind here too.
        EXPECT_TRUE(host.display().condemned(segment));
        EXPECT_EQ(host.display().writtenBlankStatus(segment), std::optional<bool>(true));
        EXPECT_TRUE(ES_is_blanked(segmentShown));
        EXPECT_FALSE(ES_is_blanked(segment)) << "in context the occurrence is blanked, not the object";
        EXPECT_FALSE(host.display().condemned(line));
        EXPECT_EQ(host.display().writtenBlankStatus(line), std::optional<bool>(false));
        EXPECT_FALSE(ES_is_blanked(lineShown));
        EXPECT_TRUE(host.display().condemned(last));
        dialog.child("m_modificationTypes").choose(0);
        EXPECT_FALSE(host.display().condemned(segment));
        EXPECT_FALSE(ES_is_blanked(segmentShown));
        EXPECT_TRUE(host.display().condemned(line));
        EXPECT_TRUE(ES_is_blanked(lineShown));
        return Press::Cancel;
    });
    // The work part is set back once the dialog has closed, so the context does not outlast the
    // part of the test that needs it.
    host.model().setWork(NULL_TAG);
}

} // namespace

namespace {

TEST_F(ModifyRadialPath, ARefusedChangeEndsTheDialogWithTheSegmentsShownAgain) {
    // The refusal comes while kind 3 is chosen, so the segment is hidden and its pieces are
    // visible when the error leaves the dialog. The checks at the end show that the display is
    // restored on this way out as well as on a normal close.
    host.failures().failNext("Routing.FormboardModifyPathBuilder.CreateRadialBend", 7);
    ExpectRaised(
        [&] {
            Run([&](hostsim::Dialog& dialog, FormboardModifyPath&) {
                dialog.child("m_modificationTypes").choose(3);
                EXPECT_TRUE(Hidden(segment));
                // The line piece is picked, since the segment itself is hidden under this kind. At
                // 6 of 8 the pick is nearer the line's end, which becomes the anchor, and the bend
                // is drawn as three curves.
                EXPECT_TRUE(dialog.child("m_selection").pick(before, {6, 0, 0}));
                dialog.child("m_hiddenPoint").moveCursor({4, 5, 0});
                EXPECT_EQ(host.display().rubberBand().size(), 3u);
                dialog.child("m_hiddenPoint").pickScreen({4, 5, 0});
                return Press::Cancel;
            });
        },
        7, "CreateRadialBend failed");
    EXPECT_TRUE(Shown(segment));
    for (tag_t hidden : {before, arc, after, curve})
        EXPECT_TRUE(Hidden(hidden));
}

} // namespace
