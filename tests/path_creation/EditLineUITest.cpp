// Edit Line Segment through the framework: the length from either end with the model it leaves,
// leaving a shared control point, the length check, the pick filter, the cues, the eccentric
// toggle with its stock notice, the preview-solid switch, suspension and a failed builder.
#include "RoutingUI_EditLineUI.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "part/Undo.hpp"
#include "routing/EditLineSegmentBuilder.hpp"
#include "routing/PathCreation.hpp"
#include "routing/PreviewSolid.hpp"
#include "routing/Route.hpp"
#include "routing/SegmentRoles.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Press;
using Velt::Math::Point3;

namespace {

// Names the dialog twice over: the scripted user is registered under it, and the framework creates
// the command by it. Both have to use the same string for the script to reach the dialog.
constexpr const char* kEditLine = "Velt::RoutingUI::EditLineUI";
constexpr const char* kSelectCue = "Select line segment.";
constexpr const char* kDefineCue = "Define new parameters for line segment.";
constexpr const char* kStockNotice = "All stocks will be deleted.";
constexpr const char* kTooShort = "The length must be greater than 0.";

// Holds a fresh host and a path of two joined segments for each test. The host is declared before
// the path because the path's initializer builds it in the host's model. A test scripts the user
// through run, then checks the model, the journal of builder calls and the messages once the
// dialog has closed.
struct EditLine : ::testing::Test {
    hostsim::Host host;
    // (0,0,0) - (100,0,0) - (100,50,0): segment 0 is 100 long, segment 1 shares its end.
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});

#ifdef VOXA_REDUCED_BUILD
    // The reduced dialog updates under the session's newest visible undo mark.
    EditLine() { UNDO_set_mark(UNDO_visible, "session"); }
#endif

    // Registers the user's script first, because createCommand plays the whole dialog before it
    // returns. The script's Press decides how the dialog ends, and the framework's answer is
    // passed back. A tag given as initObject opens the dialog on that object; NULL_TAG opens it
    // with nothing selected.
    int run(const std::function<Press(hostsim::Dialog&, EditLineUI&)>& user, tag_t initObject = NULL_TAG) {
        host.user().on(kEditLine, [&](hostsim::Dialog& dlg) {
            return user(dlg, dynamic_cast<EditLineUI&>(dlg.component()));
        });
        return host.framework().createCommand(kEditLine,
                                              initObject ? TAG_ask_pointer_of_tag(initObject) : nullptr);
    }
    // Counts exact matches among the messages shown so far. Messages add up over several runs, so
    // callers that loop compare with a count taken beforehand.
    std::size_t shownCount(const std::string& text) {
        std::size_t n = 0;
        for (const std::string& shown : host.messages().shown())
            n += shown == text;
        return n;
    }
    // Looks at the cues sent to the prompt line, which is separate from the cue the dialog itself
    // reports through ask_cue.
    bool cueOnPromptLine(const std::string& cue) {
        for (const std::string& c : host.messages().cues())
            if (c == cue)
                return true;
        return false;
    }
    // The sensitivity of the length, reverse-direction and lock fields, as "111" or "000".
    static std::string lengthFields(hostsim::Dialog& dlg) {
        std::string out;
        for (const char* field : {"m_length", "m_reverseDirection", "m_lockLength"})
            out += dlg.child(field).component().ask_sensitivity() ? '1' : '0';
        return out;
    }
};

} // namespace

#ifndef VOXA_REDUCED_BUILD
// The reduced dialog edits the length itself, without a builder, and has no reverse-direction, detach or
// eccentric field.
TEST_F(EditLine, TheLengthMovesTheEndAwayFromTheActiveOneEitherWay) {
    struct Case {
        const char* name;
        bool reverse;
        Point3 origin; // the end the length is measured from
        Point3 start, end;
    };
    // Shortening 100 to 60 keeps the origin end fixed and moves the other one. From the start, the
    // end goes from X 100 to 60. Reversed, the origin is X 100 and the start goes to 100 - 60 =
    // 40.
    const Case cases[] = {
        {"from the start", false, {0, 0, 0}, {0, 0, 0}, {60, 0, 0}},
        {"reversed, from the end", true, {100, 0, 0}, {40, 0, 0}, {100, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row committed its edit, so the model is started afresh and the path
        // rebuilt. The member path is reassigned because the script and the checks below read
        // their tags from it.
        hostsim::Host::reset();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
        const int answer = run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
            EXPECT_EQ(dialog.ask_title(), UString("Edit Line Segment"));
            EXPECT_TRUE(dlg.child("m_lineSelection").pick(path.segment(0)));
            auto& length = dynamic_cast<UICOMP_linear_dim&>(dlg.child("m_length").component());
            EXPECT_DOUBLE_EQ(length.ask_value(), 100.0) << "the dimension shows the segment's length";
            if (c.reverse)
                dlg.child("m_reverseDirection").flip();
            // The flip comes before the typed length, so the origin read here is the end that
            // stays fixed when 60 is entered.
            EXPECT_EQ(length.ask_origin(), c.origin);
            EXPECT_EQ(dialog.m_reverseDirection->ask_origin(), c.origin);
            EXPECT_TRUE(dlg.child("m_length").type(60.0));
            dlg.child("m_lockLength").toggle(true);
            return Press::Ok;
        });
        EXPECT_EQ(answer, UIFW_ACCEPTED);
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
        // One typed value gives one event, and neither the flip nor the lock toggle adds another.
        EXPECT_EQ(host.journal().count("Routing.EditLineSegmentBuilder", "LengthChangedOtherEvent"), 1u);
        EXPECT_EQ(host.model().position(path.controlPoint(0)), c.start);
        EXPECT_EQ(host.model().position(path.controlPoint(1)), c.end);
        // Segment 1 follows the moved control point at one end only. In the first row it then runs
        // from (60,0,0) to (100,50,0).
        EXPECT_EQ(host.model().position(path.controlPoint(2)), (Point3{100, 50, 0})) << "far point stays";
        EXPECT_DOUBLE_EQ(Routing::GetSegmentLength(path.segment(0)), 60.0);
        // Both segments still meet at the same control point, so the edit moved the shared point
        // rather than splitting the path.
        EXPECT_EQ(host.model().segmentsAt(path.controlPoint(1)), path.segments) << "still joined";
        EXPECT_TRUE(ROUTE_qtr3_is_length_locked(path.segment(0)));
    }
}

// Detaching replaces the active end of the picked segment with a new control point at the same
// position. The old point stays with the neighbour, so the path looks unchanged but is no longer
// joined there.
TEST_F(EditLine, DetachGivesTheSegmentItsOwnControlPoint) {
    tag_t detached = NULL_TAG;
    run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
        // Segment 1 starts at the control point it shares with segment 0.
        EXPECT_TRUE(dlg.child("m_lineSelection").pick(path.segment(1)));
        // The button is sensitive because segment 1 is edited from its start, which segment 0
        // shares.
        EXPECT_TRUE(dialog.m_detachActivePointButton->ask_sensitivity());
        dlg.child("m_detachActivePointButton").press();
        EXPECT_FALSE(dialog.m_detachActivePointButton->ask_sensitivity()) << "once is enough";
        return Press::Ok;
    });
    EXPECT_EQ(host.journal().count("Routing.EditLineSegmentBuilder", "DetachActiveControlPoint"), 1u);
    // Segment 0 keeps the original control point, and segment 1 is no longer listed there.
    EXPECT_EQ(host.model().segmentsAt(path.controlPoint(1)), std::vector<tag_t>{path.segment(0)});
    tag_t ends[2] = {NULL_TAG, NULL_TAG};
    ASSERT_EQ(ES_ROUTE_ask_segment_end_objs(path.segment(1), ends), 0);
    // The first end object is the segment's start, the end that was active when the button was
    // pressed.
    detached = ends[0];
    EXPECT_NE(detached, path.controlPoint(1));
    EXPECT_EQ(host.model().position(detached), (Point3{100, 0, 0}));
    EXPECT_EQ(ends[1], path.controlPoint(2));
    EXPECT_DOUBLE_EQ(Routing::GetSegmentLength(path.segment(1)), 50.0) << "the length stayed";
}

TEST_F(EditLine, DetachIsOfferedOnlyWhereTheActiveEndIsShared) {
    run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
        // Segment 0 starts at a control point of its own.
        dlg.child("m_lineSelection").pick(path.segment(0));
        // Control point 0 belongs to segment 0 alone, so there is nothing to detach from.
        EXPECT_FALSE(dialog.m_detachActivePointButton->ask_sensitivity());
        // Flipping makes control point 1 the active end, which segment 1 uses too. Availability
        // therefore has to be worked out again on a flip, not just on a pick.
        dlg.child("m_reverseDirection").flip();
        EXPECT_TRUE(dialog.m_detachActivePointButton->ask_sensitivity()) << "its end is shared";
        return Press::Cancel;
    });
}
#endif

TEST_F(EditLine, ALengthOfTwiceTheToleranceIsTheShortestTaken) {
    // With a tolerance of 0.5 the shortest length is 2 * 0.5 = 1.0. The limit itself is taken,
    // while 0.999 is refused.
    host.model().setLengthTolerance(0.5);
    struct Case {
        double typed;
        bool taken;
    };
    run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
        dlg.child("m_lineSelection").pick(path.segment(0));
        // The rows run in one dialog and build on each other. The field stays at 100 after 0.999,
        // goes to 1 with 1.0, and stays at 1 after 0 and -5.
        for (const Case& c : {Case{0.999, false}, Case{1.0, true}, Case{0.0, false}, Case{-5.0, false}}) {
            SCOPED_TRACE(c.typed);
            const double before = dialog.m_length->ask_value();
            const std::size_t refusals = shownCount(kTooShort);
            EXPECT_EQ(dlg.child("m_length").type(c.typed), c.taken);
            // A refused entry leaves the field at its previous value, and each refusal shows the
            // message exactly once.
            EXPECT_DOUBLE_EQ(dialog.m_length->ask_value(), c.taken ? c.typed : before);
            EXPECT_EQ(shownCount(kTooShort), refusals + (c.taken ? 0 : 1));
        }
        EXPECT_FALSE(dlg.child("m_length").dragValue(0.9)) << "a drag is checked too";
        return Press::Ok;
    });
    // The dragged 0.9 was refused as well, so OK commits the last length taken, 1.0.
    EXPECT_DOUBLE_EQ(Routing::GetSegmentLength(path.segment(0)), 1.0);
}

#ifndef VOXA_REDUCED_BUILD
// The reduced pick takes any routing segment.
TEST_F(EditLine, OnlyPlainSegmentsOfTheWorkPartCanBePicked) {
    // Each refused candidate breaks one condition of the pick filter, and the last row shows that
    // a segment breaking none of them gets through.
    auto& model = host.model();
    const tag_t other = model.part("other");
    const tag_t elsewhere = model.linearPath({{0, 0, 0}, {10, 0, 0}}, other).segment(0);
    const tag_t component = model.component(other);
    // The occurrence stands for the other part's segment through a component, and is refused even
    // though the underlying object is a segment.
    const tag_t occurrence = model.occurrence(elsewhere, component);
    const tag_t curve = host.geometry().line({0, 5, 0}, {10, 5, 0});
    const tag_t built = model.linearPath({{0, 9, 0}, {10, 9, 0}}).segment(0);
    // This one is an ordinary segment of the work part apart from this mark, so its refusal can
    // come from nothing else.
    model.setBuiltInPath(built, true);
    struct Case {
        const char* name;
        tag_t candidate;
        bool accepted;
    };
    const Case cases[] = {
        {"no object in the work part", elsewhere, false}, {"an occurrence", occurrence, false},
        {"a curve that is no segment", curve, false},     {"a segment built in a path", built, false},
        {"a plain segment", path.segment(0), true},
    };
    run([&](hostsim::Dialog& dlg, EditLineUI&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Offering asks the filter for its verdict without making a selection, unlike pick.
            EXPECT_EQ(dlg.child("m_lineSelection").offer(c.candidate), c.accepted);
        }
        return Press::Cancel;
    });
    // Even the accepted candidate was merely offered, so no segment reached the builder.
    EXPECT_EQ(host.journal().count("Routing.EditLineSegmentBuilder", "SetLineSegment"), 0u);
}

TEST_F(EditLine, WithoutASegmentTheLengthFieldsWaitForAPick) {
    struct Case {
        const char* name;
        tag_t initObject;
        const char* fields;
        const char* cue;
    };
    // The point shows that an object which is no segment is treated like no object at all: the
    // fields stay off and the cue still asks for a line.
    const Case cases[] = {
        {"nothing given", NULL_TAG, "000", kSelectCue},
        {"a point given", host.model().point({1, 1, 1}), "000", kSelectCue},
        {"the segment given", path.segment(1), "111", kDefineCue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The builder creation is looked up by count below, so the calls of earlier rows have to
        // go first.
        host.journal().clear();
        run(
            [&](hostsim::Dialog& dlg, EditLineUI& dialog) {
                EXPECT_EQ(lengthFields(dlg), c.fields);
                EXPECT_EQ(dialog.ask_cue(), UString(c.cue));
                return Press::Cancel;
            },
            c.initObject);
        const auto created = host.journal().calls("Routing.RouteManager", "CreateEditLineSegmentBuilder");
        ASSERT_EQ(created.size(), 1u);
        // A given segment goes to the builder at its creation. For the other rows the builder is
        // created without a line, so NULL_TAG is expected.
        const tag_t line = c.initObject == path.segment(1) ? c.initObject : NULL_TAG;
        EXPECT_EQ(std::get<JAM::TagValue>(created[0].args[1]).value, line);
    }
}

TEST_F(EditLine, RemovingThePickClearsTheSegmentAndTheCueAsksAgain) {
    run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
        const hostsim::Dialog selection = dlg.child("m_lineSelection");
        selection.pick(path.segment(0));
        EXPECT_EQ(dialog.ask_cue(), UString(kDefineCue));
        EXPECT_EQ(lengthFields(dlg), "111");
        // Picking a segment refreshes the dialog a single time, although the cue and several
        // fields change together.
        EXPECT_EQ(host.framework().refreshes(&dialog), 1);
        selection.deselect(path.segment(0));
        EXPECT_EQ(dialog.ask_cue(), UString(kSelectCue));
        EXPECT_EQ(lengthFields(dlg), "000");
        // The deselection has to reach the builder too. Otherwise it would go on editing a segment
        // the dialog no longer shows as selected.
        EXPECT_EQ(dialog.GetRoutingBuilder()->GetSelectedLine(), NULL_TAG);
        return Press::Cancel;
    });
    const auto calls = host.journal().calls("Routing.EditLineSegmentBuilder", "SetLineSegment");
    // The pick passes the segment and the deselection passes NULL_TAG through the same call, in
    // that order.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(std::get<JAM::TagValue>(calls[0].args[1]).value, path.segment(0));
    EXPECT_EQ(std::get<JAM::TagValue>(calls[1].args[1]).value, NULL_TAG);
}
#endif

TEST_F(EditLine, TheCueGoesToThePromptLineOnlyWhileTheDialogLacksTheFocus) {
    run([&](hostsim::Dialog& dlg, EditLineUI&) {
        const hostsim::Dialog selection = dlg.child("m_lineSelection");
        selection.pick(path.segment(0));
        // With the focus in the dialog, the new cue appears there and the prompt line is left
        // alone.
        EXPECT_FALSE(cueOnPromptLine(kDefineCue));
        // The focus has to be gone before the deselection, because the cue is sent when the
        // selection changes.
        dlg.setDialogFocus(false);
        selection.deselect(path.segment(0));
        EXPECT_TRUE(cueOnPromptLine(kSelectCue));
        return Press::Cancel;
    });
}

#ifndef VOXA_REDUCED_BUILD
TEST_F(EditLine, EccentricOnlyForASegmentOutsideCornersAndParts) {
    auto& model = host.model();
    const hostsim::Path cornered = model.linearPath({{0, 20, 0}, {10, 20, 0}, {10, 30, 0}});
    // The corner sits on the middle control point, so segment 0 belongs to it through its end.
    model.corner(cornered.controlPoint(1), Routing::BendCornerCode);
    const tag_t valve = model.part("valve");
    const tag_t component = model.component(valve);
    const hostsim::Path through = model.linearPath({{0, 40, 0}, {10, 40, 0}});
    // Both ends are connected to ports of the same component, which is what makes this segment run
    // through a part.
    model.connect(model.port({0, 40, 0}, {-1, 0, 0}, component), through.start());
    model.connect(model.port({10, 40, 0}, {1, 0, 0}, component), through.end());
    struct Case {
        const char* name;
        tag_t segment;
        bool sensitive;
    };
    const Case cases[] = {
        {"a plain segment", path.segment(0), true},
        {"a segment of a corner", cornered.segment(0), false},
        {"a segment through a part", through.segment(0), false},
    };
    // Every segment is tried twice, picked in an open dialog and given at the start, because the
    // toggle has to be set correctly on both paths. Cancelling leaves the model as it is for the
    // next row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
            EXPECT_FALSE(dialog.m_convertEccentricSegment->ask_sensitivity()) << "nothing picked yet";
            dlg.child("m_lineSelection").pick(c.segment);
            EXPECT_EQ(dialog.m_convertEccentricSegment->ask_sensitivity(), c.sensitive);
            return Press::Cancel;
        });
        run(
            [&](hostsim::Dialog&, EditLineUI& dialog) {
                EXPECT_EQ(dialog.m_convertEccentricSegment->ask_sensitivity(), c.sensitive)
                    << "given at start";
                return Press::Cancel;
            },
            c.segment);
    }
}

TEST_F(EditLine, TheStockNoticeRepeatsWhileTheConversionWouldDeleteStock) {
    auto& model = host.model();
    // The stocked and the eccentric segment both carry stock, so the difference in their notices
    // comes from the second one being eccentric already.
    const hostsim::Path stocked = model.linearPath({{0, 20, 0}, {50, 20, 0}});
    const tag_t stock = model.stock({stocked.segment(0)});
    const hostsim::Path eccentric = model.linearPath({{0, 30, 0}, {50, 30, 0}});
    model.stock({eccentric.segment(0)});
    host.pathCreation().setEccentric(eccentric.segment(0), path.segment(0));
    struct Case {
        const char* name;
        tag_t segment;
        std::size_t notices;
    };
    // Two notices are expected for the stocked segment: one for switching the toggle on and one
    // for the later length update. A segment without stock has nothing to lose and gives none.
    const Case cases[] = {
        {"a segment with stock", stocked.segment(0), 2},
        {"an eccentric segment already", eccentric.segment(0), 0},
        {"a segment without stock", path.segment(0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = shownCount(kStockNotice);
        run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
            dlg.child("m_lineSelection").pick(c.segment);
            // The toggle follows the picked segment and is already on for the eccentric one. It is
            // switched only where it is off, so that all rows reach the length update with it on.
            if (!dialog.m_convertEccentricSegment->ask_value())
                dlg.child("m_convertEccentricSegment").toggle(true);
            dlg.child("m_length").type(40.0); // a later update
            return Press::Cancel;
        });
        EXPECT_EQ(shownCount(kStockNotice) - before, c.notices);
    }
    // The notice is a warning. The stock is deleted when the edit is committed, not when the
    // toggle is set.
    EXPECT_TRUE(model.exists(stock)) << "cancelled: nothing deleted";
}

TEST_F(EditLine, ConvertingDeletesTheStockAndMakesTheSegmentEccentric) {
    const tag_t stock = host.model().stock({path.segment(1)});
    // The overstock is laid over the same segment as the stock, so it cannot stay once that stock
    // is deleted.
    const tag_t tape =
        host.overstock().lay({path.segment(1)}, host.overstock().data(hostsim::OverstockPart{}));
    run(
        [&](hostsim::Dialog& dlg, EditLineUI&) {
            dlg.child("m_convertEccentricSegment").toggle(true);
            return Press::Ok;
        },
        path.segment(1));
    EXPECT_FALSE(host.model().exists(stock));
    EXPECT_FALSE(host.model().exists(tape)) << "the overstock over it goes as well";
    EXPECT_TRUE(host.overstock().piggyBackSegments().empty());
    EXPECT_TRUE(ROUTE_IsEccentricLineSegment(path.segment(1)));
    // The parent is the neighbour joined to the start of the converted segment. The user does not
    // pick one.
    EXPECT_EQ(ROUTE_ask_eccentric_parent_segment(path.segment(1)), path.segment(0));
}

TEST_F(EditLine, TheEditIsUndoneAsOne) {
    host.model().stock({path.segment(1)});
    // Taken after the stock is added, so the undo has to bring the stock back as well as the
    // length, the lock, the join and the plain segment.
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    host.user().on(kEditLine, [&](hostsim::Dialog& dlg) {
        dlg.child("m_length").type(20.0);
        dlg.child("m_detachActivePointButton").press();
        dlg.child("m_lockLength").toggle(true);
        dlg.child("m_convertEccentricSegment").toggle(true);
        return Press::Ok;
    });
    // Goes through the framework's undo command instead of run, because the undo mark for the
    // whole edit is what is tested.
    EXPECT_EQ(host.framework().editWithUndoCommand(kEditLine, TAG_ask_pointer_of_tag(path.segment(1))),
              UIFW_ACCEPTED);
    // Shows that the edit really changed the model. Without it, an edit that did nothing would
    // pass the comparison after the undo.
    EXPECT_NE(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    ASSERT_FALSE(host.undoMarks().empty());
    // Going back to the newest mark has to reverse all four changes. An extra mark set between
    // them would leave some in place.
    EXPECT_EQ(UNDO_undo_to_mark(host.undoMarks().back().id), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
}

// The reduced dialog leaves the preview-solid switch alone.
TEST_F(EditLine, ThePreviewSolidsFollowThePreviewOptionAndShowForTheApply) {
    // Reads the switch afresh at each call, since the dialog changes it between the checks.
    const auto flag = [] { return Routing::GetPreviewSolidManagerModuleRoot()->GetPreviewFlag(); };
    run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
        auto* preview = dynamic_cast<UICOMP_preview*>(dialog.ask_preview_block());
        EXPECT_TRUE(preview->ask_visibility());
        EXPECT_FALSE(preview->ask_option(2));
        EXPECT_TRUE(flag()) << "the preview option is on";
        dlg.setPreviewOption(1, false);
        EXPECT_FALSE(flag());
        // A pick triggers an update, which must not switch the preview solids on again while the
        // option is off.
        dlg.child("m_lineSelection").pick(path.segment(0));
        EXPECT_FALSE(flag()) << "every update follows the option";
        dlg.apply();
        // The option is still off here, so the apply itself raised the switch.
        EXPECT_TRUE(flag()) << "forced on for the apply";
        return Press::Cancel;
    });
    // The apply commits once, and the cancel that follows adds no commit.
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
}

TEST_F(EditLine, AnotherCommandSuspendsTheEdit) {
    run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
        dlg.suspend();
        EXPECT_TRUE(dialog.GetRoutingBuilder()->IsSuspended());
        dlg.resume();
        EXPECT_FALSE(dialog.GetRoutingBuilder()->IsSuspended());
        return Press::Cancel;
    });
    const auto calls = host.journal().calls("Routing.EditLineSegmentBuilder");
    // Nothing is picked or typed, so suspending and resuming are the only calls the builder
    // receives.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].operation, "SuspendEdit");
    EXPECT_EQ(calls[1].operation, "ResumeEdit");
}

TEST_F(EditLine, AFailedBuilderCreationRaisesAndLeavesNothing) {
    // Armed before the command starts, because the builder is created while the dialog is being
    // set up.
    host.failures().failNext("Routing.RouteManager.CreateEditLineSegmentBuilder", 1525101);
    host.user().on(kEditLine, [](hostsim::Dialog&) { return Press::Ok; });
    // Measured just before the command, so the comparison at the end covers only what the failed
    // dialog allocated.
    const std::size_t memory = host.memory().outstanding();
    try {
        host.framework().createCommand(kEditLine, TAG_ask_pointer_of_tag(path.segment(0)));
        // Reached only if nothing was thrown. Without it, a swallowed error would let the test
        // pass.
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        // The code is the one the builder creation failed with, while the message and the stem are
        // the dialog's own.
        EXPECT_EQ(e.Code(), 1525101);
        EXPECT_EQ(e.Message(), "Create EditLineSegmentBuilder failed");
        EXPECT_EQ(e.Stem(), "RoutingUI_EditLineUI");
    }
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    EXPECT_EQ(host.memory().outstanding(), memory);
}

TEST_F(EditLine, ARefusedBuilderCallRaisesInsteadOfLookingDone) {
    struct Case {
        const char* operation;
        std::function<void(hostsim::Dialog&)> act;
        const char* message;
    };
    // Each row names a builder call and the user action that leads to it. The dialog opens on
    // segment 1, whose start is shared, so detaching is possible at once and picking segment 0 is
    // a real change.
    const Case cases[] = {
        {"SetLineSegment", [&](hostsim::Dialog& dlg) { dlg.child("m_lineSelection").pick(path.segment(0)); },
         "Set line segment failed"},
        {"DetachActiveControlPoint",
         [&](hostsim::Dialog& dlg) { dlg.child("m_detachActivePointButton").press(); },
         "Detach active control point failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Fails the next call of that operation. A segment given at the start reaches the builder
        // through its creation and not through SetLineSegment, so the failure waits for the user's
        // pick.
        host.failures().failNext(std::string("Routing.EditLineSegmentBuilder.") + c.operation, 1525002);
        try {
            run(
                [&](hostsim::Dialog& dlg, EditLineUI&) {
                    c.act(dlg);
                    return Press::Ok;
                },
                path.segment(1));
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Code(), 1525002);
            EXPECT_EQ(e.Stem(), "RoutingUI_EditLineUI");
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // The error ends the script before it returns OK, so neither row commits anything.
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
}

TEST_F(EditLine, TheDialogIsSetUpForOneLineAndItsLength) {
    run([&](hostsim::Dialog&, EditLineUI& dialog) {
        // The filter starts from nothing and then allows lines, so no other entity type can be
        // selected.
        const SEL_filter_s& filter = *dialog.m_lineSelection->ask_filter();
        EXPECT_FALSE(filter.all) << "every type off first";
        EXPECT_EQ(filter.types, std::set<int>{EntityType::Line});
        EXPECT_EQ(dialog.m_lineSelection->ask_scope(), 1);
        EXPECT_EQ(dialog.m_lineSelection->ask_git()->ask_mask(), 4);
        EXPECT_FALSE(dialog.m_lineSelection->ask_many()) << "driven by its \"Many\" property";
        struct Text {
            UICOMP* block;
            const char* property;
            const char* text;
        };
        for (const Text& t : {Text{dialog.m_lineSelection, "Title", "Select Line Segment"},
                              Text{dialog.m_lineSelection, "LabelString", "Select Line Segment"},
                              Text{dialog.m_group0, "Title", "Line To Edit"}}) {
            SCOPED_TRACE(t.property);
            UString shown;
            // The return value tells whether the block has the property at all, and the text is
            // checked separately below.
            EXPECT_TRUE(UI::FW::AskStringProperty(t.block, t.property, &shown));
            EXPECT_EQ(shown, UString(t.text));
        }
        struct Number {
            const char* property;
            int value;
        };
        for (const Number& n : {Number{"Many", 0}, Number{"EntityType", EntityType::Line}}) {
            SCOPED_TRACE(n.property);
            // Starts at a value that differs from the expected 0 of "Many", so a read that leaves
            // it untouched is noticed.
            int value = -1;
            EXPECT_TRUE(UI::FW::AskIntegerProperty(dialog.m_lineSelection, n.property, &value));
            EXPECT_EQ(value, n.value);
        }
        struct Title {
            UICOMP* block;
            const char* title;
        };
        for (const Title& t : {Title{dialog.m_lengthGroup, "Settings"}, Title{dialog.m_length, "Length"},
                               Title{dialog.m_lockLength, "Lock Length"},
                               Title{dialog.m_convertEccentricSegment, "Eccentric Branch Segment"},
                               Title{dialog.m_detachActivePointButton, "Detach Active Control Point"}}) {
            SCOPED_TRACE(t.title);
            EXPECT_EQ(t.block->ask_title(), UString(t.title));
        }
        // The members are compared as ordered lists, so moving a block within its group or into
        // another one fails here.
        EXPECT_EQ(dialog.m_group0->ask_members(), std::vector<UICOMP*>{dialog.m_lineSelection});
        EXPECT_EQ(dialog.m_lengthGroup->ask_members(),
                  (std::vector<UICOMP*>{dialog.m_length, dialog.m_reverseDirection, dialog.m_lockLength,
                                        dialog.m_convertEccentricSegment, dialog.m_detachActivePointButton}));
        // Starts as true so that the false below has to come from the property.
        bool withScale = true;
        EXPECT_TRUE(UI::FW::AskLogicalProperty(dialog.m_length, "WithScale", &withScale));
        EXPECT_FALSE(withScale);
        EXPECT_TRUE(dialog.m_length->ask_expression_observer()->GetJournalEachExpEdit());
        // The dimension is tied to the separate reverse-direction block, which is why a flip there
        // also moves the origin of the length.
        EXPECT_EQ(dialog.m_length->GetReverseDirectionButton(), dialog.m_reverseDirection);
        return Press::Cancel;
    });
}

TEST_F(EditLine, ADragAndATypedLengthReachTheBuilderAsTheirOwnEvents) {
    run(
        [&](hostsim::Dialog& dlg, EditLineUI& dialog) {
            Routing::EditLineSegmentBuilder& builder = *dialog.GetRoutingBuilder();
            EXPECT_TRUE(dlg.child("m_length").dragValue(70.0));
            EXPECT_TRUE(builder.IsDragging());
            // Segment 1 starts at (100,0,0) and runs along +Y, so a length of 70 puts the preview
            // end at (100,70,0).
            EXPECT_EQ(builder.GetPreviewEnd(), (Point3{100, 70, 0})) << "segment 1 from its start";
            EXPECT_TRUE(dlg.child("m_length").type(30.0));
            // A typed value ends the dragging state left by the drag before it.
            EXPECT_FALSE(builder.IsDragging());
            EXPECT_EQ(builder.GetPreviewEnd(), (Point3{100, 30, 0}));
            return Press::Cancel;
        },
        path.segment(1));
    std::vector<std::string> events;
    for (const auto& call : host.journal().calls("Routing.EditLineSegmentBuilder"))
        events.push_back(call.operation);
    // The whole list is compared, so the drag and the typed value give one event each, in that
    // order, and opening on a given segment adds no call.
    EXPECT_EQ(events, (std::vector<std::string>{"LengthChangedEvent1", "LengthChangedOtherEvent"}));
}

// The direction belongs to the picked segment and not to the dialog. If it were carried over from
// segment 0, the second flip would turn segment 1 back to its start instead of reversing it.
TEST_F(EditLine, EveryFlipReversesTheSegmentPickedLast) {
    run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
        const hostsim::Dialog selection = dlg.child("m_lineSelection");
        selection.pick(path.segment(0));
        dlg.child("m_reverseDirection").flip();
        EXPECT_TRUE(dialog.GetRoutingBuilder()->IsReversed());
        selection.pick(path.segment(1));
        EXPECT_FALSE(dialog.GetRoutingBuilder()->IsReversed()) << "a new pick is edited from its start";
        EXPECT_FALSE(dialog.m_reverseDirection->ask_flipped()) << "and the button shows it";
        dlg.child("m_reverseDirection").flip();
        EXPECT_TRUE(dialog.GetRoutingBuilder()->IsReversed());
        // Reversed, segment 1 is measured from its far end, (100,50,0), instead of from the shared
        // corner point.
        EXPECT_EQ(dialog.m_length->ask_origin(), (Point3{100, 50, 0}));
        return Press::Cancel;
    });
}

TEST_F(EditLine, TheLockAndEccentricChoicesFollowThePickedSegment) {
    auto& model = host.model();
    const hostsim::Path locked = model.linearPath({{0, 20, 0}, {40, 20, 0}});
    model.setLengthLocked(locked.segment(0), true);
    const hostsim::Path eccentric = model.linearPath({{0, 30, 0}, {40, 30, 0}});
    host.pathCreation().setEccentric(eccentric.segment(0), path.segment(0));
    struct Case {
        const char* name;
        std::vector<tag_t> picks; // the last one is edited
        bool lockShown, eccentricShown;
    };
    // The rows with two picks go from a marked segment to a plain one, to show that the toggles
    // are cleared by the second pick and not left on from the first.
    const Case cases[] = {
        {"a locked segment", {locked.segment(0)}, true, false},
        {"a locked, then a plain segment", {locked.segment(0), path.segment(0)}, false, false},
        {"an eccentric segment", {eccentric.segment(0)}, false, true},
        {"an eccentric, then a plain segment", {eccentric.segment(0), path.segment(0)}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run([&](hostsim::Dialog& dlg, EditLineUI& dialog) {
            for (tag_t pick : c.picks)
                dlg.child("m_lineSelection").pick(pick);
            EXPECT_EQ(dialog.m_lockLength->ask_value(), c.lockShown);
            EXPECT_EQ(dialog.m_convertEccentricSegment->ask_value(), c.eccentricShown);
            // OK is pressed on purpose. A toggle left on from an earlier pick would now be written
            // to the plain segment, which the checks below would catch.
            return Press::Ok;
        });
        // All four states are checked after each row, since the rows share one model and a wrong
        // commit would also disturb the later ones.
        EXPECT_TRUE(ROUTE_qtr3_is_length_locked(locked.segment(0))) << "left as it was";
        EXPECT_FALSE(ROUTE_qtr3_is_length_locked(path.segment(0)));
        EXPECT_TRUE(ROUTE_IsEccentricLineSegment(eccentric.segment(0)));
        EXPECT_FALSE(ROUTE_IsEccentricLineSegment(path.segment(0)));
    }
    run(
        [&](hostsim::Dialog&, EditLineUI& dialog) {
            EXPECT_TRUE(dialog.m_convertEccentricSegment->ask_value()) << "given at start";
            return Press::Cancel;
        },
        eccentric.segment(0));
}

TEST_F(EditLine, DetachThenReverseLeavesTheNeighbourInPlace) {
    run([&](hostsim::Dialog& dlg, EditLineUI&) {
        dlg.child("m_lineSelection").pick(path.segment(1));
        // Detaching comes before the flip because it acts on the active end. At this point that is
        // the start shared with segment 0; after the flip it would be the other end.
        dlg.child("m_detachActivePointButton").press();
        dlg.child("m_reverseDirection").flip();
        EXPECT_TRUE(dlg.child("m_length").type(30.0));
        return Press::Ok;
    });
    // Segment 1's start moves when the length changes. Had it still been shared, it would have
    // taken the end of segment 0 with it and changed that segment's length of 100.
    EXPECT_EQ(host.model().position(path.controlPoint(1)), (Point3{100, 0, 0}));
    EXPECT_DOUBLE_EQ(Routing::GetSegmentLength(path.segment(0)), 100.0);
    EXPECT_EQ(host.model().segmentsAt(path.controlPoint(1)), std::vector<tag_t>{path.segment(0)});
    tag_t ends[2] = {NULL_TAG, NULL_TAG};
    ASSERT_EQ(ES_ROUTE_ask_segment_end_objs(path.segment(1), ends), 0);
    EXPECT_NE(ends[0], path.controlPoint(1));
    // Measured back from (100,50,0), a length of 30 puts the detached start at Y 50 - 30 = 20.
    EXPECT_EQ(host.model().position(ends[0]), (Point3{100, 20, 0}));
    EXPECT_EQ(ends[1], path.controlPoint(2));
    EXPECT_DOUBLE_EQ(Routing::GetSegmentLength(path.segment(1)), 30.0);
}

TEST_F(EditLine, CancelGivesThePreviewSolidSwitchBackAsItWas) {
    Routing::PreviewSolidManagerModuleRoot& root = *Routing::GetPreviewSolidManagerModuleRoot();
    // Both starting values are needed. With just one, a dialog that left the switch at a fixed
    // value on closing could pass.
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        root.SetPreviewFlag(before);
        run([&](hostsim::Dialog& dlg, EditLineUI&) {
            // The option is set to the opposite of the starting value, so the switch has really
            // changed and the cancel has something to restore.
            dlg.setPreviewOption(1, !before);
            EXPECT_EQ(root.GetPreviewFlag(), !before);
            return Press::Cancel;
        });
        EXPECT_EQ(root.GetPreviewFlag(), before);
    }
}
#endif
