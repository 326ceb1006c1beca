// Connect Path through the framework: the duplicate report and its drawing, the tolerance and
// its refusal, when OK is allowed, and the merge the apply makes in the model.
//
// The remembered tolerance belongs to the library and outlives every test of the process: no test
// counts on the value another left, and its value at load is looked at in a process of its own.
#include "RoutingUI_ConnectPath.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/EntityTypes.hpp"
#include "part/Undo.hpp"
#include "routing/ConnectPathBuilder.hpp"
#include "routing/Route.hpp"
#include "selection/SelectionFilter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace Velt;
using namespace Velt::RoutingUI;
using Velt::Math::Point3;

namespace {

// The scripted user and createCommand are both given this string, so a script queued under it is
// the one that meets the dialog createCommand opens.
constexpr const char* kConnectPath = "Velt::RoutingUI::ConnectPath";
// The report is compared with this text character for character, so the run of spaces and the
// blank before the first line break count. The first number is the segments, the second the
// control points.
constexpr const char* kReportFormat =
    "Number of Duplicate Segments:                %d \n\nNumber of Duplicate Route Control Points: %d";

// A test builds its model in host, then calls run() with a callback that works the open dialog and
// names the key that ends it. GoogleTest makes a new fixture for each test, so host starts fresh
// there; loops over cases call host.reset() themselves. The remembered tolerance is static in
// ConnectPath and survives both.
struct ConnectPathHost : ::testing::Test {
    using Message = Velt::host::Message;
    hostsim::Host host;

    // Runs the command with the user's actions; answers the command's answer.
    int run(const std::function<hostsim::Press(hostsim::Dialog&, ConnectPath&)>& user) {
        // The queued lambda holds user by reference, so it is good only until run() returns;
        // createCommand has to use it up within this call. The cast to a reference throws
        // std::bad_cast if the dialog's component is of another class.
        host.user().next(kConnectPath, [&](hostsim::Dialog& dlg) {
            return user(dlg, dynamic_cast<ConnectPath&>(dlg.component()));
        });
        return host.framework().createCommand(kConnectPath);
    }
    static std::string report(ConnectPath& dialog) { return dialog.GetLabel()->ask_text().str(); }
    // Gives the builder's own copy of the settings, so that a test can check it against what the
    // blocks show. A builder of another class ends in std::bad_cast, not in a null pointer.
    static ConnectPathBuilder& builder(ConnectPath& dialog) {
        return dynamic_cast<ConnectPathBuilder&>(*dialog.GetBuilder());
    }
    // The groups drawn in temporary display, in the order drawn.
    std::vector<std::vector<tag_t>> drawn() {
        // The checks inside the loop make each call also a test of how the groups are drawn. The
        // result is empty when nothing is drawn, and comparing two results compares the order of
        // groups and of the tags in them.
        std::vector<std::vector<tag_t>> groups;
        for (const auto& item : host.display().previews()) {
            EXPECT_EQ(item.kind, "objects");
            EXPECT_EQ(item.style, -1) << "drawn in their own colour";
            groups.push_back(item.objects);
        }
        return groups;
    }
    // Collects the block errors out of the host's whole message list, which grows until
    // host.reset(). A test expecting exactly one must therefore ask before it provokes another.
    std::vector<Message> blockErrors() {
        std::vector<Message> errors;
        for (const auto& m : host.messages().all()) {
            if (m.kind == "block error")
                errors.push_back(m);
        }
        return errors;
    }
};

// Each case opens a new dialog, types a value to be refused, checks that block, builder and
// remembered value agree on the old one, then types 0.5. The second case only works after the
// first: its 1e-11 must be answered with the 0.5 accepted there.
TEST_F(ConnectPathHost, AToleranceNotAboveZeroIsRefusedAndTheLastAcceptedOneComesBackInEveryInstance) {
    // The first restored value is read while the array is built, before anything is typed, so it
    // holds whatever earlier tests left. 1e-11 shows that a value just above zero is refused too.
    struct Case {
        const char* name;
        double typed;
        double restored;
    };
    // In order: whatever was accepted before this test, then 0.5 (accepted by an earlier instance).
    const Case cases[] = {{"zero", 0.0, ConnectPath::LastAcceptedTolerance()},
                          {"tiny after 0.5", 1e-11, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run([&](hostsim::Dialog& dlg, ConnectPath& dialog) {
            // type() answers true for a refused value as well; the refusal shows in the restored
            // value and in the message.
            EXPECT_TRUE(dlg.child("m_tolerance").type(c.typed));
            EXPECT_DOUBLE_EQ(dialog.GetTolerance()->ask_value(), c.restored);
            EXPECT_DOUBLE_EQ(builder(dialog).GetTolerance(), c.restored) << "the builder follows the block";
            EXPECT_DOUBLE_EQ(ConnectPath::LastAcceptedTolerance(), c.restored);
            const auto errors = blockErrors();
            EXPECT_EQ(errors.size(), 1u);
            // EXPECT_EQ does not stop the test, so the size is checked again before errors[0] is
            // read.
            if (!errors.empty()) {
                EXPECT_EQ(errors[0].code, 1525267);
                EXPECT_EQ(errors[0].shown, "Tolerance should be a real value greater than 0");
                EXPECT_EQ(errors[0].block, &dialog);
            }
            // The next instance brings this one back on a refusal.
            EXPECT_TRUE(dlg.child("m_tolerance").type(0.5));
            // Cancel does not take an accepted tolerance back: the next case opens after the
            // cancel and the reset and still expects 0.5.
            EXPECT_DOUBLE_EQ(ConnectPath::LastAcceptedTolerance(), 0.5);
            return hostsim::Press::Cancel;
        });
        // Without the reset, the refusal of this case would still be in the message list and the
        // next case would count two errors.
        host.reset();
    }
}

// Before any tolerance was accepted a refusal brings back the value the library loads with. The
// library is fresh only in a process of its own: the death test's child runs this test alone.
TEST_F(ConnectPathHost, BeforeAnyToleranceWasAcceptedARefusalBringsBackTheLoadedOne) {
    // In the threadsafe style the child starts the test program again and runs up to this
    // statement. The fast style only forks, and the child would inherit a tolerance accepted by an
    // earlier test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in the child process, whose variables and failed expectations the parent does not see.
    // The values are therefore gathered here and sent out as one line of text on stderr.
    const auto refuseZeroAndExit = [&] {
        double shown = 0, built = 0;
        std::size_t errors = 0;
        run([&](hostsim::Dialog& dlg, ConnectPath& dialog) {
            dlg.child("m_tolerance").type(0.0);
            shown = dialog.GetTolerance()->ask_value();
            built = builder(dialog).GetTolerance();
            errors = blockErrors().size();
            return hostsim::Press::Cancel;
        });
        std::fprintf(stderr, "shown %g, built %g, remembered %g, errors %zu\n", shown, built,
                     ConnectPath::LastAcceptedTolerance(), errors);
        // std::_Exit runs no destructors or exit handlers and need not flush streams, so the line
        // is pushed out first.
        std::fflush(stderr);
        std::_Exit(0);
    };
    // Both must hold: exit code 0 and a stderr text in which the pattern is found. The dots are
    // escaped because the pattern is a regular expression, where a bare dot would match other
    // characters as well.
    EXPECT_EXIT(refuseZeroAndExit(), ::testing::ExitedWithCode(0),
                "shown 0\\.0254, built 0\\.0254, remembered 0\\.0254, errors 1");
}

TEST_F(ConnectPathHost, ItOpensOnRouteControlPointsOfTheWorkPartWithItsPreviewOptionsSet) {
    run([&](hostsim::Dialog&, ConnectPath& dialog) {
        SEL_filter_s* filter = dialog.GetSelection()->ask_filter();
        // The filter is tested from both sides, since one that let everything through would pass
        // the first check alone.
        EXPECT_TRUE(SEL_test_type(filter, EntityType::ControlPoint, 0, 0));
        EXPECT_FALSE(SEL_test_type(filter, EntityType::Line, 0, 0));
        EXPECT_EQ(dialog.GetSelection()->ask_scope(), 1);
        EXPECT_EQ(dialog.GetSelection()->ask_label().str(), "Select Routing Control Point ");
        EXPECT_EQ(dialog.GetSelection()->ask_icon().str(), "rt_select_route_control_point");
        EXPECT_EQ(dialog.GetSelection()->ask_cue().str(),
                  "Select routing control points to merge to connect paths");
        EXPECT_EQ(dialog.ask_title().str(), "Connect Path");
        EXPECT_EQ(dialog.GetSelectionGroup()->ask_title().str(), "Routing Control Points To Merge");
        EXPECT_EQ(dialog.GetListGroup()->ask_title().str(), "Merge");
        EXPECT_EQ(dialog.GetTolerance()->ask_title().str(), "Tolerance");
        // Members are compared as ordered lists of pointers, so a block added to a group, or the
        // tolerance and the label changing places, fails here.
        EXPECT_EQ(dialog.GetSelectionGroup()->ask_members(), (std::vector<UICOMP*>{dialog.GetSelection()}));
        EXPECT_EQ(dialog.GetListGroup()->ask_members(),
                  (std::vector<UICOMP*>{dialog.GetTolerance(), dialog.GetLabel()}));
        auto* preview = dynamic_cast<UICOMP_preview*>(dialog.ask_preview_block());
        EXPECT_NE(preview, nullptr);
        // The ASSERT macros return without a value and so cannot be used in a lambda that returns
        // a Press. A null block is reported by EXPECT_NE and then skipped here.
        if (preview) {
            EXPECT_EQ(
                (std::vector<bool>{preview->ask_option(1), preview->ask_option(2), preview->ask_option(3)}),
                (std::vector<bool>{false, true, true}));
            EXPECT_TRUE(preview->ask_visibility());
            EXPECT_FALSE(preview->ask_group_expanded_state());
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(ConnectPathHost, TheReportCountsAndDrawsEachKindOfDuplicate) {
    // The counts are of members, while groups is the number of sets drawn. For two separate paths
    // over each other, the two segments make one group and the four control points make two pairs,
    // so 2 and 4 give 3 groups.
    struct Case {
        const char* name;
        std::function<void(hostsim::Model&)> build;
        int segments, points;
        std::size_t groups;
    };
    const Case cases[] = {
        {"none",
         [](hostsim::Model& m) {
             m.linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
         },
         0, 0, 0},
        {"segments only: two segments on the same two control points",
         [](hostsim::Model& m) {
             // The second line reuses the path's own two control points in reverse order. The
             // segments are therefore duplicates while no control point has a double.
             const hostsim::Path path = m.linearPath({{0, 0, 0}, {100, 0, 0}});
             m.line(path.end(), path.start());
         },
         2, 0, 1},
        {"control points only: two paths meeting at a point",
         [](hostsim::Model& m) {
             // The ends at (100, 0, 0) and (100, 0.01, 0) are 0.01 apart and belong to different
             // paths. That makes two duplicate points in one group, with no segment doubled.
             m.linearPath({{0, 0, 0}, {100, 0, 0}});
             m.linearPath({{100, 0.01, 0}, {100, 50, 0}});
         },
         0, 2, 1},
        {"both: two separate paths over each other",
         [](hostsim::Model& m) {
             // The second path runs the other way, so the case also shows that direction does not
             // keep two segments from being duplicates.
             m.linearPath({{0, 0, 0}, {100, 0, 0}});
             m.linearPath({{100, 0, 0}, {0, 0, 0}});
         },
         2, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.build(host.model());
        run([&](hostsim::Dialog&, ConnectPath& dialog) {
            // The sentence for no duplicates stands unless one of the two counts is above zero; a
            // report with one count at zero still uses the format.
            char expected[133] = "No duplicates within specified tolerance";
            if (c.segments + c.points > 0)
                std::snprintf(expected, sizeof expected, kReportFormat, c.segments, c.points);
            EXPECT_EQ(report(dialog), expected);
            // The list holds the format with its %d still in place, so translation has to come
            // before the numbers are filled in. A count of exactly 1 also shows that opening the
            // dialog makes the report once.
            const auto& translated = host.messages().translated();
            EXPECT_EQ(std::count(translated.begin(), translated.end(), kReportFormat), c.groups > 0 ? 1 : 0)
                << "the format goes through translation";
            EXPECT_EQ(drawn().size(), c.groups);
            // This count is static in the class, so it is read without the dialog and has to match
            // the report just made.
            EXPECT_EQ(ConnectPath::DuplicateSegmentNumber(), c.segments);
            return hostsim::Press::Cancel;
        });
        // Checked after run() has returned, when the dialog has ended, and before the reset.
        EXPECT_TRUE(host.display().previews().empty()) << "cancel erases what was drawn";
        host.reset();
    }
}

TEST_F(ConnectPathHost, TheDrawingIsRedrawnForANewToleranceAndErasedWhateverEndsTheDialog) {
    // Control points 0.1 apart: duplicates within 0.2, none within the default.
    auto build = [&] {
        // The end of a and the start of b are 0.1 apart. They are returned in that order, which is
        // the order expected inside the drawn group.
        const hostsim::Path a = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        const hostsim::Path b = host.model().linearPath({{100.1, 0, 0}, {100, 50, 0}});
        return std::vector<tag_t>{a.end(), b.start()};
    };
    {
        SCOPED_TRACE("tolerance change");
        const std::vector<tag_t> pair = build();
        run([&](hostsim::Dialog& dlg, ConnectPath& dialog) {
            EXPECT_TRUE(drawn().empty());
            // 0.1 lies within 0.2, so the pair is drawn; it does not lie within 0.05, so the
            // second entry has to clear the drawing and bring back the sentence for no duplicates.
            dlg.child("m_tolerance").type(0.2);
            EXPECT_EQ(drawn(), (std::vector<std::vector<tag_t>>{pair}));
            dlg.child("m_tolerance").type(0.05);
            EXPECT_TRUE(drawn().empty()) << "the groups of the old tolerance are erased";
            EXPECT_EQ(report(dialog), "No duplicates within specified tolerance");
            return hostsim::Press::Cancel;
        });
        host.reset();
    }
    struct Case {
        const char* name;
        hostsim::Press press;
        bool apply;
    };
    // The three ways out share one script: draw the pair, pick it, optionally apply, then press
    // the key. The pick gives OK and apply something to merge, as this model has no duplicate
    // segments.
    for (const Case& c :
         {Case{"cancel", hostsim::Press::Cancel, false}, Case{"ok", hostsim::Press::Ok, false},
          Case{"apply, then cancel", hostsim::Press::Cancel, true}}) {
        SCOPED_TRACE(c.name);
        const std::vector<tag_t> pair = build();
        run([&](hostsim::Dialog& dlg, ConnectPath& dialog) {
            dlg.child("m_tolerance").type(0.2);
            EXPECT_FALSE(drawn().empty());
            dlg.child("m_selection").pickSeveral(pair);
            if (c.apply) {
                // Apply merges but leaves the dialog open, so the report is made again on the
                // changed model. The picked pair is now one point, hence an empty drawing and an
                // OK that is no longer allowed.
                dlg.apply();
                EXPECT_TRUE(drawn().empty()) << "nothing left to draw after the merge";
                EXPECT_EQ(report(dialog), "No duplicates within specified tolerance");
                EXPECT_FALSE(dialog.okay()) << "nothing is left to merge";
            }
            return c.press;
        });
        EXPECT_TRUE(host.display().previews().empty());
        host.reset();
    }
}

TEST_F(ConnectPathHost, OkAndCancelEraseTheDrawingBeforeTheyReturn) {
    struct Case {
        const char* name;
        // A pointer to member lets both handlers be called directly on the open dialog, so the
        // drawing can be looked at before the framework closes anything.
        int (ConnectPath::*press)();
        int answer;
        std::size_t commits;
    };
    for (const Case& c :
         {Case{"ok", &ConnectPath::on_okay, 0, 1}, Case{"cancel", &ConnectPath::on_cancel, 1, 0}}) {
        SCOPED_TRACE(c.name);
        // Two paths over each other give duplicate segments, so on_okay has something to commit
        // although nothing is picked.
        host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        host.model().linearPath({{100, 0, 0}, {0, 0, 0}});
        run([&](hostsim::Dialog&, ConnectPath& dialog) {
            EXPECT_FALSE(drawn().empty());
            // As the framework calls it; the dialog is ended only afterwards.
            EXPECT_EQ((dialog.*c.press)(), c.answer);
            EXPECT_TRUE(host.display().previews().empty());
            return hostsim::Press::Cancel;
        });
        // The script itself ends with Cancel in both cases, so the single commit of the first case
        // can only come from the direct call of on_okay.
        EXPECT_EQ(host.journal().count("Builder", "Commit"), c.commits);
        host.reset();
    }
}

TEST_F(ConnectPathHost, AReportFailingAfterApplyIsShownAndTheMergeStands) {
    const hostsim::Path a = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const hostsim::Path b = host.model().linearPath({{100, 0.01, 0}, {100, 50, 0}});
    run([&](hostsim::Dialog& dlg, ConnectPath& dialog) {
        EXPECT_EQ(dlg.child("m_selection").pickSeveral({a.end(), b.start()}), 2);
        // Armed only now because opening the dialog calls the same function for its first report.
        // Set earlier, the failure would hit the opening and not the report that follows the
        // commit.
        host.failures().failNext("ROUTE_find_duplicate_segs", 9);
        EXPECT_EQ(dlg.apply(), 0) << "the apply succeeded";
        const auto errors = blockErrors();
        EXPECT_EQ(errors.size(), 1u);
        if (!errors.empty()) {
            EXPECT_EQ(errors[0].code, 9);
            EXPECT_EQ(errors[0].shown, "ROUTE_find_duplicate_segs failed");
            EXPECT_EQ(errors[0].block, &dialog);
        }
        EXPECT_TRUE(host.display().previews().empty()) << "nothing of the report is left drawn";
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    // The tag of a point that was merged away no longer leads to an object. It is checked here
    // because an apply that had rolled back would still have b.start().
    EXPECT_EQ(TAG_ask_pointer_of_tag(b.start()), nullptr) << "the merge was made";
}

TEST_F(ConnectPathHost, DuplicateSegmentsRunningOppositeWaysOverAShortSpanMergeIntoOne) {
    // Shorter than the tolerance: each end lies within it of both ends of the other.
    const hostsim::Path a = host.model().linearPath({{0, 0, 0}, {0.02, 0, 0}});
    // Drawn between the same two control points in reverse, so the two segments share both ends
    // and only the segments are duplicates.
    const tag_t b = host.model().line(a.end(), a.start());
    host.views().work();
    // No point is picked: the duplicate segments alone are enough for OK to go through and commit.
    run([&](hostsim::Dialog&, ConnectPath&) { return hostsim::Press::Ok; });
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    EXPECT_TRUE(ROUTE_is_segment(a.segment(0))) << "the one kept";
    EXPECT_FALSE(ROUTE_is_segment(b));
    // Both ends must still exist as points of their own, although they are only 0.02 apart, and
    // each must list the kept segment once. A leftover entry for the removed one would make the
    // lists differ.
    for (tag_t end : {a.start(), a.end()}) {
        const auto* point = Geom::Find<ROUTE_control_point>(end);
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->AskSegments(), (std::vector<tag_t>{a.segment(0)}));
    }
}

TEST_F(ConnectPathHost, OkIsAllowedWhenPickedPointsFormAGroupOrTheReportFoundDuplicateSegments) {
    struct Case {
        const char* name;
        std::vector<std::size_t> picked; // indices into the points of the model below
        bool duplicateSegments;
        bool allowed;
    };
    // Picked points are judged only among themselves: point 1 alone is not enough, although point
    // 2 lies on it in the model. Duplicate segments allow OK whatever is picked, as the last case
    // shows with two points that form no group.
    const Case cases[] = {
        {"nothing picked, no duplicate segments", {}, false, false},
        {"one of a coincident pair", {1}, false, false},
        {"two far apart", {0, 3}, false, false},
        {"a coincident pair", {1, 2}, false, true},
        {"nothing picked, duplicate segments", {}, true, true},
        {"two far apart, duplicate segments", {0, 3}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Points 1 and 2 coincide; 0 and 3 are far from everything.
        const hostsim::Path a = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        const hostsim::Path b = host.model().linearPath({{100, 0, 0}, {100, 50, 0}});
        if (c.duplicateSegments)
            host.model().line(b.end(), b.start());
        // The order fixes the indices used in picked: 0 and 1 are the ends of a, 2 and 3 those of
        // b, so 1 and 2 are the pair at (100, 0, 0).
        const std::vector<tag_t> points = {a.start(), a.end(), b.start(), b.end()};
        run([&](hostsim::Dialog& dlg, ConnectPath& dialog) {
            // The block takes one point per click: several come in one gesture.
            std::vector<tag_t> picked;
            for (std::size_t i : c.picked)
                picked.push_back(points[i]);
            if (!picked.empty()) {
                EXPECT_EQ(dlg.child("m_selection").pickSeveral(picked), static_cast<int>(picked.size()));
            }
            // okay() is asked directly and the dialog then cancelled, so no case changes the model
            // through a commit.
            EXPECT_EQ(dialog.okay(), c.allowed);
            return hostsim::Press::Cancel;
        });
        host.reset();
    }
}

TEST_F(ConnectPathHost, ApplyMergesThePickedPointsAndTheDuplicateSegmentsUndoably) {
    // Two paths meeting at (100, 0, 0), and a segment laid twice over the second one's far end.
    const hostsim::Path a = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const hostsim::Path b = host.model().linearPath({{100, 0.01, 0}, {100, 40, 0}});
    // c and d cover the same span in opposite directions, each with its own control points. They
    // begin 10 away from the end of b at (100, 40, 0) and are not picked, so their merge comes
    // from the duplicate segments alone.
    const hostsim::Path c = host.model().linearPath({{100, 50, 0}, {200, 50, 0}});
    const hostsim::Path d = host.model().linearPath({{200, 50, 0}, {100, 50, 0}});
    host.views().work(); // the view the picks are made in is no part of the model
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    // The mark is set after the snapshot and before the command, so that undoing to it takes back
    // the whole apply and should land on the state of the snapshot.
    const int mark = UNDO_set_mark(UNDO_visible, "connect");
    run([&](hostsim::Dialog& dlg, ConnectPath&) {
        EXPECT_EQ(dlg.child("m_selection").pickSeveral({a.end(), b.start()}), 2);
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    EXPECT_EQ(TAG_ask_pointer_of_tag(b.start()), nullptr) << "merged into the first of its group";
    auto* joint = Geom::Find<ROUTE_control_point>(a.end());
    ASSERT_NE(joint, nullptr);
    // The kept point carries both segments, its own first and then the one taken over from
    // b.start().
    EXPECT_EQ(joint->AskSegments(), (std::vector<tag_t>{a.segment(0), b.segment(0)}));
    tag_t ends[2] = {};
    // The other direction of the same link: the segment of b must now name a.end() as its first
    // end. Checking only the point's list would miss a segment still holding the removed point.
    ASSERT_EQ(ES_ROUTE_ask_segment_end_objs(b.segment(0), ends), 0);
    EXPECT_EQ(ends[0], a.end());
    EXPECT_FALSE(ROUTE_is_segment(d.segment(0))) << "the duplicate segment is gone";
    EXPECT_TRUE(ROUTE_is_segment(c.segment(0)));
    for (tag_t end : {c.start(), c.end()})
        EXPECT_EQ(Geom::Find<ROUTE_control_point>(end)->AskSegments(), (std::vector<tag_t>{c.segment(0)}));
    EXPECT_EQ(TAG_ask_pointer_of_tag(d.start()), nullptr)
        << "the duplicate's ends joined those of the one kept";
    EXPECT_EQ(TAG_ask_pointer_of_tag(d.end()), nullptr);
    // If the undo itself fails, the comparison below means nothing, so this one stops the test.
    ASSERT_EQ(UNDO_undo_to_mark(mark), 0);
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
}

// Each case arms one failing call before the command starts and lets the user press OK, so that
// failures while opening and failures while committing go through the same checks. The two paths
// over each other supply both kinds of duplicates.
TEST_F(ConnectPathHost, FailuresRaiseAndLeaveNothingBehind) {
    struct Case {
        const char* name;
        const char* call;
        int status;
        const char* stem;
        const char* message;
    };
    const Case cases[] = {
        {"builder creation", "Routing.RouteManager.CreateConnectPathBuilder", 7, "RoutingUI_ConnectPath",
         "Create ConnectPathBuilder failed"},
        {"duplicate control points", "ROUTE_ask_part_duplicate_rcps", 9, "RoutingUI_ConnectPath",
         "ROUTE_ask_part_duplicate_rcps failed"},
        {"duplicate segments", "ROUTE_find_duplicate_segs", 11, "RoutingUI_ConnectPath",
         "ROUTE_find_duplicate_segs failed"},
        {"part segments", "ROUTE_ask_part_segs", 10, "RoutingUI_ConnectPath", "ROUTE_ask_part_segs failed"},
        {"duplicates among the picked", "ROUTE__find_duplicate_rcps", 12, "RoutingUI_ConnectPath",
         "ROUTE__find_duplicate_rcps failed"},
        {"commit", "Builder.Commit", 13, "uicomp", "Commit failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const hostsim::Path a = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        const hostsim::Path b = host.model().linearPath({{100, 0, 0}, {0, 0, 0}});
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        host.failures().failNext(c.call, c.status);
        host.user().on(kConnectPath, [&](hostsim::Dialog&) { return hostsim::Press::Ok; });
        try {
            host.framework().createCommand(kConnectPath);
            // Records the failure without leaving the test, so the checks for leftovers below
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            // The exception must carry the status of the failed call unchanged. The stem tells
            // which module raised it: the commit case expects uicomp, the others the dialog's own.
            EXPECT_EQ(e.Code(), c.status);
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.Stem(), c.stem);
            // Only this case fixes the line as well, so a change that alters what Line() answers
            // for this error has to be matched here.
            if (std::string(c.name) == "builder creation") {
                EXPECT_EQ(e.Line(), 60);
            }
        }
        EXPECT_EQ(host.framework().openDialogs(), 0u);
        EXPECT_TRUE(host.display().previews().empty());
        // An empty difference means that the model is as it was, also when the failure came as
        // late as the commit.
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        host.reset();
    }
}

TEST_F(ConnectPathHost, ValueIsTheToleranceAsARealProperty) {
    run([&](hostsim::Dialog&, ConnectPath& dialog) {
        // Setting the property has to reach both the block and the builder, the same pair a typed
        // tolerance is checked against.
        dialog.set_property({UString("Value"), 0.3});
        EXPECT_DOUBLE_EQ(dialog.GetTolerance()->ask_value(), 0.3);
        EXPECT_DOUBLE_EQ(builder(dialog).GetTolerance(), 0.3);
        UI::FW::PropertyList properties;
        dialog.ask_properties(properties);
        // The list may also hold entries of the base, so the search takes the first one with a
        // class id other than zero. Its name is checked afterwards, which shows that it is the
        // right one.
        const auto value = std::find_if(properties.begin(), properties.end(),
                                        [](const UI::FW::Property& p) { return p.classId != 0; });
        EXPECT_NE(value, properties.end());
        if (value == properties.end())
            return hostsim::Press::Cancel;
        EXPECT_EQ(value->privateName.str(), "Value");
        // Compared exactly, since the value should pass through without any arithmetic. std::get
        // throws if the property holds something other than a double.
        EXPECT_EQ(std::get<double>(value->value), 0.3);
        EXPECT_EQ(value->classId, OM::FindClass("Velt::UICOMP_double")->id);
        EXPECT_EQ(value->mask, 4u);
        // 2.0 would be an acceptable tolerance, so an unchanged 0.3 shows that the name decides
        // and not the value.
        dialog.set_property({UString("Other"), 2.0});
        EXPECT_DOUBLE_EQ(dialog.GetTolerance()->ask_value(), 0.3) << "other names go to the base";
        return hostsim::Press::Cancel;
    });
}

} // namespace

// The fixture lives in the unnamed namespace above but can be used here, as its names are visible
// in the rest of this source file. The model is changed behind the open dialog, so a report made
// again at the wrong moment would show by finding the new pair.
TEST_F(ConnectPathHost, OnlyAToleranceEventRedrawsTheReport) {
    // Control points 0.1 apart: one duplicate pair within 0.2.
    const hostsim::Path a = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    const hostsim::Path b = host.model().linearPath({{100.1, 0, 0}, {100, 50, 0}});
    run([&](hostsim::Dialog& dlg, ConnectPath& dialog) {
        dlg.child("m_tolerance").type(0.2);
        const std::string before = report(dialog);
        const auto drawnBefore = drawn();
        EXPECT_EQ(drawnBefore.size(), 1u);
        // A second pair appears; a pick on the point block leaves report and drawing as they were.
        const hostsim::Path c = host.model().linearPath({{0, 200, 0}, {100, 200, 0}});
        // This pair lies 200 away from the first and is also 0.1 apart, so within 0.2 it forms a
        // second group.
        const hostsim::Path d = host.model().linearPath({{100.1, 200, 0}, {100, 250, 0}});
        EXPECT_TRUE(dlg.child("m_selection").pick(a.end()));
        // A report made again on the pick would now find four points in two groups, so equal text
        // and drawing mean that the pick did not start one.
        EXPECT_EQ(report(dialog), before);
        EXPECT_EQ(drawn(), drawnBefore);
        // The tolerance's own event finds both pairs.
        dlg.child("m_tolerance").type(0.2);
        // Typing the same 0.2 again still counts as an event. The report goes from two duplicate
        // points to four, and the drawing from one group to two.
        EXPECT_NE(report(dialog), before);
        EXPECT_EQ(drawn().size(), 2u);
        (void)b;
        (void)c;
        (void)d;
        return hostsim::Press::Cancel;
    });
}
