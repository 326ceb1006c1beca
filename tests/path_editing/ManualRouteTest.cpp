// Manual Route as the host runs it: the caller's record opens the dialog, the scripted user
// specifies, drags and deletes path locations and cycles through the alternative paths, and the
// tests read the builder's journal, the highlighted segments, the path-length display and the
// record after OK or Cancel.
#include "RoutingUI_ManualRoute.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/GeometryControl.hpp"
#include "control/hostsim.hpp"
#include "om/DeletedTags.hpp"
#include "routing/ManualRouteBuilder.hpp"
#include "ui/RoutingHighlight.hpp"
#include "ui/blocks/ListBlock.hpp"
#include "ui/blocks/PointBlock.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <functional>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Press;
using Velt::Math::Point3;

namespace {

// The same string names the class to create, keys the scripted user's turn in run() and finds the
// class record in the last tests, so the three must stay identical.
constexpr const char* kManualRoute = "Velt::RoutingUI::ManualRoute";
// Names the builder in the journal and, followed by a dot and an operation, in the failure
// scripts, for example "Routing.ManualRouteBuilder.AddLocation".
constexpr const char* kBuilder = "Routing.ManualRouteBuilder";

// What the user does in the dialog and what it shows.
struct Session {
    // Only a reference to the dialog that run() receives for the length of one script. Nothing got
    // through a Session may be used after the script returns.
    hostsim::Dialog& dlg;
    // The cast is to a reference, so a component of another class throws std::bad_cast here
    // instead of handing on a null.
    ManualRoute& ui() const { return dynamic_cast<ManualRoute&>(dlg.component()); }
    UICOMP_list* list() const { return ui().GetPointList(); }
    Routing::ManualRouteBuilder* builder() const { return ui().GetRouteBuilder(); }
    // This is the row the dialog remembers, not the last row of the list. The two usually
    // coincide, but after the list's own Add the new row is last while this still gives the
    // earlier one.
    UICOMP_point* open() const { return ui().GetLastCreatedPoint(); }
    // Gives null for an item that is no point row, unlike ui(), so tests that depend on the kind
    // of a row check the pointer first.
    UICOMP_point* row(int i) const { return dynamic_cast<UICOMP_point*>(list()->GetItem(i)); }
    // Column 0 holds the row's name. A null text becomes an empty string, because building a
    // std::string from null is undefined.
    std::string name(int i) const {
        const char* text = list()->GetItemText(i, 0);
        return text ? text : "";
    }
    // Reads the "Path: n of m " label. The trailing blank is part of the text and the tests
    // compare it exactly. If the property cannot be read the result is empty, which matches no
    // expected title.
    std::string title() const {
        UString text;
        UI::FW::AskStringProperty(ui().GetCurrentPath(), "Title", &text);
        return text.str();
    }
    // The user types a location into the open row.
    void specify(const Point3& at) const { hostsim::Dialog(*open()).typePoint(at); }
    // Presses the button as the user would, so both the builder's ButtonAction and the dialog's
    // own cycling run, not just the latter.
    void cycle() const { dlg.child("m_cyclePaths").press(); }
};

// Three alternatives between (0,0,0) and (100,0,0): straight along X (one segment), and round by
// Y +50 or Y -50 (three segments each). The start lies on all three, (50,0,0) on the straight one
// only, (50,50,0) on the one by +50 only.
struct ManualRouteTest : ::testing::Test {
    // Must stay the first member: members are initialised in the order they are declared, and the
    // paths and tags below are made through this host's model.
    hostsim::Host host;
    // Its length is 100. The two detours below measure 50 + 100 + 50 = 200, which lets the length
    // display tell a detour from the straight path.
    hostsim::Path straight = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
    hostsim::Path north = host.model().linearPath({{0, 0, 0}, {0, 50, 0}, {100, 50, 0}, {100, 0, 0}});
    hostsim::Path south = host.model().linearPath({{0, 0, 0}, {0, -50, 0}, {100, -50, 0}, {100, 0, 0}});
    // The order of these three registrations counts: straight, north, south is the order in which
    // the dialog numbers and cycles the alternatives, and the first one that fits the locations
    // becomes current.
    tag_t straightPath = host.model().routeAlternative(straight.segments);
    tag_t northPath = host.model().routeAlternative(north.segments);
    tag_t southPath = host.model().routeAlternative(south.segments);
    // A segment of no alternative.
    tag_t stray = host.model().linearPath({{0, 0, 500}, {10, 0, 500}}).segment(0);
    // Shared by every run() within one test, and OK writes into it. Tests that loop over cases
    // therefore set its points again at the start of a case.
    ManualRouteData record;

    // Queues the script for the next dialog of this class, then creates the command, which does
    // not return until the script has run and the press was given. The result is the command's
    // answer, -2 after OK and -3 after Cancel. An ASSERT_ that fails inside a script leaves only
    // the script: the press still follows and the test goes on after run().
    int run(const std::function<void(Session&)>& script, Press press = Press::Cancel) {
        // The script and the press are copied into the queued action, while the fixture is reached
        // through this. The action thus does not depend on run()'s parameters.
        host.user().next(kManualRoute, [&, script, press](hostsim::Dialog& dlg) {
            Session session{dlg};
            script(session);
            return press;
        });
        // The record goes in by address, so what the dialog writes on OK is seen in the fixture
        // afterwards.
        return host.framework().createCommand(kManualRoute, &record);
    }
    std::vector<tag_t> highlighted() { return host.display().highlightedObjects(); }
    // Takes a copy, so that the path's own segment list keeps its order along the route. Expected
    // highlights of several segments pass through here because the display's list is compared in
    // ascending tag order.
    static std::vector<tag_t> sorted(std::vector<tag_t> tags) {
        std::sort(tags.begin(), tags.end());
        return tags;
    }
    // Returns what was journalled since the last clear, including calls made while the dialog
    // opened. A test that counts calls across several cases has to clear the journal first.
    std::vector<JAM::Call> calls(const char* operation) { return host.journal().calls(kBuilder, operation); }
};

// The type must be exactly the one the journal stored, hence long long for whole numbers and
// TagValue for single tags. A wrong type or a missing index throws, which fails the test instead
// of comparing garbage.
template <class T> T Arg(const JAM::Call& call, std::size_t i) { return std::get<T>(call.args.at(i)); }

// --- Opening and ending ------------------------------------------------------------------------

TEST_F(ManualRouteTest, TheModeChoosesTheBuilderKindAndTheReferenceGoesWithIt) {
    struct Case {
        int mode;
        long long kind;
    };
    // Modes 3, 4 and 5 map to kinds 0, 1 and 2, and mode 7 to kind 3. Mode 6 lies inside that
    // range but has no kind of its own, so like 0 and -1 it falls back to kind 0.
    const Case cases[] = {{3, 0}, {4, 1}, {5, 2}, {7, 3}, {0, 0}, {6, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Without this the second case would find two creation calls and the check for exactly one
        // would fail.
        host.journal().clear();
        record.mode = c.mode;
        record.reference = straight.start();
        // An empty script is enough: the builder is created while the dialog opens, before the
        // user does anything.
        run([](Session&) {});
        const auto made = host.journal().calls("Routing.RouteManager", "CreateManualRouteBuilder");
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(Arg<long long>(made[0], 1), c.kind);
        EXPECT_EQ(Arg<JAM::TagValue>(made[0], 2).value, straight.start());
    }
}

TEST_F(ManualRouteTest, ARecordWithoutPointsListsOnlyTheNewPointRow) {
    run([&](Session& s) {
        ASSERT_EQ(s.list()->GetSize(), 1);
        EXPECT_EQ(s.row(0), s.open());
        EXPECT_EQ(s.name(0), "New Point");
        EXPECT_EQ(s.open()->ask_point_tag(), NULL_TAG);
        EXPECT_FALSE(s.open()->ask_has_gwif());
        // With no location nothing is solved, so both numbers are 0, although the model does hold
        // three alternatives.
        EXPECT_EQ(s.title(), "Path: 0 of 0 ");
        EXPECT_FALSE(s.dlg.okay()) << "no route to lay";
        EXPECT_TRUE(s.ui().ask_ui_options()->GetHideApply());
        EXPECT_TRUE(highlighted().empty());
    });
    // measurementsShown() keeps a history, so reading it after the dialog has ended still proves
    // that no length was displayed at any moment of the run.
    EXPECT_TRUE(host.display().measurementsShown().empty());
}

TEST_F(ManualRouteTest, TheRecordsPointsBecomeListedLocationsOnTheSolvedPath) {
    // (0,0,0) lies on all three alternatives and (50,0,0) on the straight one alone, so the solve
    // leaves one path and the title must read "1 of 1".
    record.points = {{0, 0, 0}, {50, 0, 0}};
    run([&](Session& s) {
        ASSERT_EQ(s.list()->GetSize(), 3);
        EXPECT_EQ(s.name(0), "Point 1");
        EXPECT_EQ(s.name(1), "Point 2");
        EXPECT_EQ(s.name(2), "New Point");
        EXPECT_EQ(s.open(), s.row(2));
        Point3 at;
        ASSERT_TRUE(s.row(1)->ask_point(&at));
        EXPECT_EQ(at, (Point3{50, 0, 0}));
        // The builder holds the very points the rows hold, in row order. The open row has no point
        // yet and contributes nothing.
        EXPECT_EQ(s.builder()->Locations(),
                  (std::vector<tag_t>{s.row(0)->ask_point_tag(), s.row(1)->ask_point_tag()}));
        // The route goes the straight way, the only one through both.
        EXPECT_EQ(s.builder()->CurrentPath(), straightPath);
        EXPECT_EQ(s.builder()->PathObjects(), straight.segments);
        EXPECT_EQ(s.title(), "Path: 1 of 1 ");
        EXPECT_EQ(highlighted(), straight.segments);
        EXPECT_TRUE(host.display().measurementDisplayed());
    });
}

TEST_F(ManualRouteTest, OkWritesTheListedLocationsIntoTheRecordCancelLeavesItAsGiven) {
    struct Case {
        const char* name;
        Press press;
        std::vector<Point3> points;
        std::size_t commits;
    };
    // Both cases start with one point and specify (50,50,0). After OK the record holds the two
    // listed locations and not the empty open row. After Cancel it still holds the one it came
    // with.
    const Case cases[] = {
        {"OK", Press::Ok, {{0, 0, 0}, {50, 50, 0}}, 1},
        {"Cancel", Press::Cancel, {{0, 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.journal().clear();
        // Needed in each pass, since the OK case leaves two points in the record.
        record.points = {{0, 0, 0}};
        const int answer = run([&](Session& s) { s.specify({50, 50, 0}); }, c.press);
        // The command's answer for OK is -2 and for Cancel -3.
        EXPECT_EQ(answer, c.press == Press::Ok ? -2 : -3);
        EXPECT_EQ(record.points, c.points);
        EXPECT_EQ(host.journal().count("Builder", "Commit"), c.commits);
        if (c.commits) {
            // The commit lays the path current at OK: the one through the new location.
            const auto commits = host.journal().calls("Builder", "Commit");
            // Guards the access below: back() and results[0] are undefined on empty containers.
            ASSERT_FALSE(commits.back().results.empty());
            EXPECT_EQ(std::get<JAM::TagValue>(commits.back().results[0]).value, northPath);
        }
        // Either way the path's highlights and its length display go with the dialog.
        EXPECT_TRUE(highlighted().empty());
        EXPECT_FALSE(host.display().measurementDisplayed());
    }
}

TEST_F(ManualRouteTest, WithoutARecordTheDialogDoesNotOpen) {
    try {
        host.framework().createCommand(kManualRoute);
        ADD_FAILURE() << "opened without its record";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_ManualRoute");
        // The error's line is compared as exactly as its text, so a change to where this error
        // reports itself from shows up here.
        EXPECT_EQ(e.Line(), 120);
        EXPECT_EQ(e.Code(), 0);
        EXPECT_EQ(e.Message(),
                  "Structure ManualRouteData is required to be passed externally for ManualRoute dialog.");
    }
    // The record is checked before the builder is asked for, so the refusal has nothing to undo.
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateManualRouteBuilder"), 0u);
    EXPECT_EQ(host.framework().openDialogs(), 0u);
}

TEST_F(ManualRouteTest, ARefusedBuilderCreationRaisesCreateManualRouteBuilderFailed) {
    // Arms one failure: the next creation call answers status 7, which must come through as the
    // error's code under the dialog's own message.
    host.failures().failNext("Routing.RouteManager.CreateManualRouteBuilder", 7);
    record.points = {{0, 0, 0}};
    try {
        host.framework().createCommand(kManualRoute, &record);
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_ManualRoute");
        EXPECT_EQ(e.Code(), 7);
        EXPECT_EQ(e.Message(), "Create ManualRouteBuilder failed");
    }
    // The error has to stop the opening at once. An InitialSolve in the journal would mean that
    // the dialog went on without a builder.
    EXPECT_TRUE(calls("InitialSolve").empty());
    EXPECT_EQ(record.points, (std::vector<Point3>{{0, 0, 0}}));
    EXPECT_EQ(host.framework().openDialogs(), 0u);
    // Whatever the dialog had allocated before the builder was refused must have been freed while
    // the error passed through.
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(ManualRouteTest, TheDialogsTextsPropertiesAndLocationRowsAreSetAsTheHostShowsThem) {
    record.points = {{0, 0, 0}};
    run([&](Session& s) {
        ManualRoute& ui = s.ui();
        // These three helpers turn a property into text and give "(none)" when it cannot be read.
        // An unreadable property thus differs from one that holds an empty, false or zero value.
        auto text = [](const UICOMP* block, const char* name) {
            UString value;
            return UI::FW::AskStringProperty(block, name, &value) ? value.str() : "(none)";
        };
        auto logical = [](const UICOMP* block, const char* name) {
            bool value = false;
            return UI::FW::AskLogicalProperty(block, name, &value) ? (value ? "true" : "false") : "(none)";
        };
        auto integer = [](const UICOMP* block, const char* name) {
            int value = 0;
            return UI::FW::AskIntegerProperty(block, name, &value) ? std::to_string(value) : "(none)";
        };
        auto yes = [](bool on) { return std::string(on ? "true" : "false"); };
        // A location's row made now (the list holds two rows) and an open row.
        UICOMP_point* seed = dynamic_cast<UICOMP_point*>(s.list()->GetSeedItem());
        ASSERT_NE(seed, nullptr);
        // 5 is a marker value. Making a row for a location must leave it alone, while making an
        // open row must reset it to 0, and the two readings below tell these apart.
        s.list()->SetSetting(1, 5);
        int locationNames = 0;
        char** location = nullptr;
        // Called directly, as the list's creation callback would call it. A point object gives a
        // location's row and null gives an open row. The number in the name follows the rows
        // present: Point 1 and New Point make two, so this one is "Point 2".
        UICOMP_point* made =
            ui.CreatePointListItem(TAG_ask_pointer_of_tag(straight.start()), &locationNames, &location);
        const std::optional<int> settingAfterLocation = s.list()->AskSetting(1);
        int openNames = 0;
        char** open = nullptr;
        UICOMP_point* madeOpen = ui.CreatePointListItem(nullptr, &openNames, &open);
        const std::optional<int> settingAfterOpen = s.list()->AskSetting(1);
        // The name is read only if exactly one came back. Otherwise it stays empty and the table
        // below reports the mismatch.
        const std::string locationName = location && locationNames == 1 ? location[0] : "";
        const std::string openName = open && openNames == 1 ? open[0] : "";
        // The caller owns both the array and the string in it. The string goes first because its
        // address is stored in the array. The copies in locationName and openName outlive both.
        for (char** names : {location, open}) {
            SM_free(names[0]);
            SM_free(names);
        }

        // Each check is reduced to two strings and a label, so a failure names the setting and
        // shows both values. The EXPECT_ in the loop below lets the remaining rows be checked
        // after a mismatch.
        struct Row {
            const char* what;
            std::string shown;
            std::string expected;
        };
        const Row rows[] = {
            {"dialog title", ui.ask_title().str(), "Manual Route"},
            {"path location group", text(ui.GetPathLocationGroup(), "Title"), "Path Locations"},
            {"path location group members",
             yes(ui.GetPathLocationGroup()->ask_members() == std::vector<UICOMP*>{s.list()}), "true"},
            {"alternative path group", text(ui.GetAlternatePathGroup(), "Title"), "Alternative Paths"},
            {"alternative path group members",
             yes(ui.GetAlternatePathGroup()->ask_members() ==
                 std::vector<UICOMP*>{ui.GetCyclePaths(), ui.GetCurrentPath()}),
             "true"},
            {"cycle button", text(ui.GetCyclePaths(), "Title"), "Cycle Available Paths"},
            {"cycle icon", text(ui.GetCyclePaths(), "Icon"), "cycle_solutions"},
            {"list shown with its group", yes(s.list()->ask_with_group()), "true"},
            {"list name", s.list()->GetListName().str(), "ManualRouteBuilder::pointList"},
            {"list add new set", logical(s.list(), "Show Add New Set"), "false"},
            {"list layout", integer(s.list(), "Layout"), "0"},
            {"list expanded", logical(s.list(), "ListExpanded"), "true"},
            {"list column titles",
             std::to_string(s.list()->GetColumnTitles().size()) + ":" +
                 (s.list()->GetColumnTitles().empty() ? "" : s.list()->GetColumnTitles()[0].str()),
             "1:"},
            {"list deletes a row's builder", yes(s.list()->GetDeleteJaItemDuringDeleteItem()), "true"},
            {"list creation callback",
             yes(s.list()->GetCreationCallback() == &ManualRoute::CreatePointListItemStatic &&
                 s.list()->GetCreationClientData() == &ui),
             "true"},
            {"list delete callback",
             yes(s.list()->GetDeleteCallback() == &ManualRoute::DeletePointListItemStatic &&
                 s.list()->GetDeleteClientData() == &ui),
             "true"},
            {"cycle press callback", yes(ui.GetCyclePaths()->GetPressCallback() != nullptr), "true"},
            {"apply hidden", yes(ui.ask_ui_options()->GetHideApply()), "true"},
            // Every row, the list's template among them.
            {"seed title", seed->ask_title().str(), "Specify Path Location"},
            {"seed point", std::to_string(seed->ask_point_tag()), "0"},
            {"seed graphics", yes(seed->ask_has_gwif()), "false"},
            {"row title", made->ask_title().str(), "Specify Path Location"},
            {"row point", yes(made->ask_point_tag() == straight.start()), "true"},
            {"row update option", std::to_string(made->ask_update_option()), "1"},
            {"row toggle mask", std::to_string(made->ask_toggle_mask()), "1024"},
            {"row gesture override", yes(made->GetGestureMethodOverride()), "true"},
            {"row graphics", yes(made->ask_has_gwif()), "false"},
            {"row name", locationName, "Point 2"},
            {"list setting after a location's row",
             settingAfterLocation ? std::to_string(*settingAfterLocation) : "unset", "5"},
            {"open row point", std::to_string(madeOpen->ask_point_tag()), "0"},
            {"open row update option", std::to_string(madeOpen->ask_update_option()), "1"},
            {"open row toggle mask", std::to_string(madeOpen->ask_toggle_mask()), "1024"},
            {"open row gesture override", yes(madeOpen->GetGestureMethodOverride()), "true"},
            {"open row name", openName, "New Point"},
            {"list setting after an open row", settingAfterOpen ? std::to_string(*settingAfterOpen) : "unset",
             "0"},
        };
        for (const Row& row : rows)
            EXPECT_EQ(row.shown, row.expected) << row.what;
        // These two rows were never inserted into the list, so the list will not delete them when
        // the dialog ends.
        OM::DeleteObject(made);
        OM::DeleteObject(madeOpen);
    });
}

// --- Locations ---------------------------------------------------------------------------------

TEST_F(ManualRouteTest, ASpecifiedLocationIsListedBeforeTheOpenRowOnlyWhenTheBuilderTakesIt) {
    struct Case {
        const char* name;
        Point3 at;
        bool taken;
        tag_t current; // after the pick
    };
    // (50,50,0) lies on the long side of the +50 detour, so the route moves there. (50,20,0) lies
    // on none of the three, so the builder refuses it and the route through the start stays the
    // straight one.
    const Case cases[] = {
        {"on the path by +50", {50, 50, 0}, true, northPath},
        {"on no alternative", {50, 20, 0}, false, straightPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.points = {{0, 0, 0}};
        run([&](Session& s) {
            // Kept from before the pick to show that the open row is reused: the location gets a
            // row of its own, and the same block goes on waiting for input.
            UICOMP_point* open = s.open();
            s.specify(c.at);
            EXPECT_EQ(s.open(), open) << "the open row stays the last created";
            EXPECT_EQ(open->ask_point_tag(), NULL_TAG) << "the open row is emptied for the next location";
            // One given location and the open row make two rows. A location that is taken adds a
            // third, in front of the open row.
            ASSERT_EQ(s.list()->GetSize(), c.taken ? 3 : 2);
            EXPECT_EQ(s.list()->GetItem(s.list()->GetSize() - 1), open);
            if (c.taken) {
                Point3 at;
                ASSERT_TRUE(s.row(1)->ask_point(&at));
                EXPECT_EQ(at, c.at);
                EXPECT_EQ(s.name(1), "Point 2");
                EXPECT_EQ(s.list()->GetCurrentItem(), open);
            }
            EXPECT_EQ(s.builder()->CurrentPath(), c.current);
            // A refused pick must not disturb the display, so the straight path is still expected
            // to be highlighted then.
            EXPECT_EQ(highlighted(), sorted(c.current == northPath ? north.segments : straight.segments));
        });
    }
}

TEST_F(ManualRouteTest, TheOpenRowAndAnotherRowChangedInOneRefreshAreBothTaken) {
    // The open row's change is asked of the open row itself, the other row's of the list, which
    // names the first row changed.
    record.points = {{0, 0, 0}, {50, 0, 0}};
    run([&](Session& s) {
        UICOMP_point* open = s.open();
        hostsim::Dialog changed(*s.row(1));
        // Pick type 0 makes this a plain change and not a drag, so the row goes through
        // AddLocation and can be counted together with the open row's.
        changed.setPickType(0);
        // Both edits reach the dialog in one refresh. Made one after the other they would cause
        // two updates, and a dialog that handles only the first changed row would pass unnoticed.
        host.framework().together([&] {
            changed.typePoint({50, 0, 0});
            s.specify({100, 0, 0});
        });
        const auto added = calls("AddLocation");
        ASSERT_EQ(added.size(), 2u);
        // The open row's location first, listed before it; then the changed row's.
        ASSERT_EQ(s.list()->GetSize(), 4);
        EXPECT_EQ(s.open(), open);
        EXPECT_EQ(s.row(3), open);
        EXPECT_EQ(Arg<JAM::TagValue>(added[0], 1).value, s.row(2)->ask_point_tag());
        EXPECT_EQ(Arg<JAM::TagValue>(added[1], 1).value, s.row(1)->ask_point_tag());
        Point3 at;
        ASSERT_TRUE(s.row(2)->ask_point(&at));
        EXPECT_EQ(at, (Point3{100, 0, 0}));
        EXPECT_EQ(open->ask_point_tag(), NULL_TAG);
    });
}

TEST_F(ManualRouteTest, AddMakesOneOpenRowThroughTheCreationCallback) {
    // The list appends the row the callback makes: once, named "New Point", with no location,
    // and the setting a new open row reset set again.
    record.points = {{0, 0, 0}};
    run([&](Session& s) {
        UICOMP_point* open = s.open();
        const std::vector<tag_t> held = s.builder()->Locations();
        // The opening's calls are dropped, so the empty lists checked below speak of the added row
        // alone.
        host.journal().clear();
        // Making an open row sets this to 0, and the list is expected to show 1 in the end.
        // Starting from 5 rules out that the value was simply left as it was.
        s.list()->SetSetting(1, 5);
        UICOMP* made = s.dlg.child("m_pointList").addRow();
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(s.list()->GetSize(), 3);
        EXPECT_EQ(s.list()->GetItem(2), made);
        EXPECT_EQ(s.list()->GetItem(1), open);
        EXPECT_EQ(s.name(2), "New Point");
        ASSERT_NE(s.row(2), nullptr);
        EXPECT_EQ(s.row(2)->ask_point_tag(), NULL_TAG);
        EXPECT_EQ(s.row(2)->ask_title().str(), "Specify Path Location");
        EXPECT_EQ(s.list()->AskSetting(1), std::optional<int>(1));
        // The added row does not become the last created point. Later picks are still tied to the
        // row that the dialog itself opened.
        EXPECT_EQ(s.open(), open);
        EXPECT_TRUE(calls("AddLocation").empty());
        EXPECT_TRUE(calls("SolveFromLocations").empty());
        // An empty row is no location, so adding one must neither change what the builder holds
        // nor start a solve.
        EXPECT_EQ(s.builder()->Locations(), held);
    });
}

TEST_F(ManualRouteTest, ADraggedLocationIsSolvedWithTheOthersAtItsNewPlace) {
    // Only a drag's event codes re-solve; any other change adds the location again. The solve is
    // given the other locations: the builder reads the dragged one from the list bound to its
    // point list.
    struct Case {
        int pickType;
        bool drag;
    };
    // Pick types 16, 17 and 30 count as a drag. 0 and 21 do not, and 21 shows that the test is for
    // those codes and not for anything above a limit.
    const Case cases[] = {{30, true}, {16, true}, {17, true}, {0, false}, {21, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pickType);
        host.journal().clear();
        record.points = {{0, 0, 0}, {50, 0, 0}};
        run([&](Session& s) {
            ASSERT_EQ(s.builder()->CurrentPath(), straightPath);
            const tag_t start = s.row(0)->ask_point_tag();
            hostsim::Dialog dragged(*s.row(1));
            dragged.setPickType(c.pickType);
            dragged.typePoint({50, 50, 0});
            // Read after the edit, because the builder has to be compared with the point the row
            // holds now.
            const tag_t moved = s.row(1)->ask_point_tag();
            if (!c.drag) {
                EXPECT_TRUE(calls("SolveFromLocations").empty());
                ASSERT_EQ(calls("AddLocation").size(), 1u);
                EXPECT_EQ(Arg<JAM::TagValue>(calls("AddLocation")[0], 1).value, moved);
                // Ends this case's script only. The checks that follow apply to a re-solve, which
                // a plain change must not cause.
                return;
            }
            ASSERT_EQ(calls("SolveFromLocations").size(), 1u);
            // The solve names only the start, yet the builder ends up with both locations. Passing
            // the dragged point as well would give it to the builder twice, once here and once
            // through the bound list.
            EXPECT_EQ(Arg<std::vector<tag_t>>(calls("SolveFromLocations")[0], 2),
                      (std::vector<tag_t>{start}));
            EXPECT_EQ(s.builder()->Locations(), (std::vector<tag_t>{start, moved}));
            // The route now goes by +50, through the location where it was dragged to.
            EXPECT_EQ(s.builder()->CurrentPath(), northPath);
            EXPECT_EQ(s.builder()->PathObjects(), north.segments);
            EXPECT_EQ(highlighted(), sorted(north.segments));
            EXPECT_EQ(s.title(), "Path: 1 of 1 ");
        });
    }
}

TEST_F(ManualRouteTest, AChangedLocationTheBuilderCannotAddIsClearedAndTheOpenRowSelected) {
    record.points = {{0, 0, 0}, {50, 0, 0}};
    run([&](Session& s) {
        const tag_t start = s.row(0)->ask_point_tag();
        // Typed into the second row, off every alternative: no drag, the builder refuses it.
        hostsim::Dialog(*s.row(1)).typePoint({50, 20, 0});
        ASSERT_EQ(calls("AddLocation").size(), 1u);
        // The call itself succeeded and answered that the location was not taken. That is another
        // matter than an error status, which is reported to the user as a message.
        EXPECT_EQ(calls("AddLocation")[0].results.at(0), JAM::Value{false});
        EXPECT_TRUE(calls("SolveFromLocations").empty());
        ASSERT_EQ(s.list()->GetSize(), 3);
        // The row stays in the list but loses its point, so the count is still three and the row
        // can be specified again.
        EXPECT_EQ(s.row(1)->ask_point_tag(), NULL_TAG);
        EXPECT_EQ(s.list()->GetCurrentItem(), s.open());
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), s.open());
        // The route goes on through the start alone: every alternative, the straight one current.
        EXPECT_EQ(s.builder()->Locations(), (std::vector<tag_t>{start}));
        // Without the second location only the start restricts the route, and it lies on all three
        // alternatives, hence 3 instead of the earlier 1.
        EXPECT_EQ(s.title(), "Path: 1 of 3 ");
        EXPECT_EQ(highlighted(), straight.segments);
    });
}

TEST_F(ManualRouteTest, AStatusTheBuilderRefusesIsToldWithTheHostsText) {
    // 1525055 is a status of the host's catalogue; the user is told its text.
    constexpr int kRefused = 1525055;
    const std::string kText = "Invalid input for the healing path";
    struct Case {
        const char* operation;
        std::function<void(Session&)> act;
        int rows;          // after the act
        tag_t current;     // after the act
        std::string title; // after the act
    };
    // The state afterwards depends on which call fails. A failed AddLocation lists nothing, and a
    // failed SetCurrentPath leaves the straight path current. A failed ButtonAction is reported
    // but does not stop the cycling, so the second path becomes current all the same.
    const Case cases[] = {
        {"AddLocation",
         [](Session& s) {
             s.specify({50, 50, 0});
         },
         2, straightPath, "Path: 1 of 3 "},
        {"SetCurrentPath", [](Session& s) { s.cycle(); }, 2, straightPath, "Path: 1 of 3 "},
        {"ButtonAction", [](Session& s) { s.cycle(); }, 2, northPath, "Path: 2 of 3 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        host.journal().clear();
        record.points = {{0, 0, 0}};
        // The message list grows over all cases of this host, so the check is for exactly one more
        // than before and not for a total.
        const std::size_t messages = host.messages().all().size();
        run([&](Session& s) {
            // Armed only once the dialog is up, so that it hits the call made by the act and not
            // one made while opening.
            host.failures().failNext(std::string(kBuilder) + "." + c.operation, kRefused);
            c.act(s);
            const auto& all = host.messages().all();
            ASSERT_EQ(all.size(), messages + 1);
            EXPECT_EQ(all.back().kind, "block error");
            EXPECT_EQ(all.back().code, kRefused);
            EXPECT_EQ(all.back().shown, kText);
            EXPECT_EQ(s.list()->GetSize(), c.rows);
            EXPECT_EQ(s.builder()->CurrentPath(), c.current);
            EXPECT_EQ(s.title(), c.title);
        });
    }
}

TEST_F(ManualRouteTest, ADeletionTheBuilderRefusesKeepsTheRow) {
    record.points = {{0, 0, 0}, {50, 0, 0}};
    run([&](Session& s) {
        // The tags before the attempt. After the refusal the builder must hold the same points in
        // the same order, and the row must still hold its own.
        const std::vector<tag_t> held = s.builder()->Locations();
        // Deleting solves again without the row's location. With that solve refused, the deletion
        // as a whole must be turned down, or the list and the builder would disagree about the
        // route.
        host.failures().failNext(std::string(kBuilder) + ".SolveFromLocations", 1525055);
        EXPECT_FALSE(s.dlg.child("m_pointList").deleteRow(1));
        ASSERT_EQ(s.list()->GetSize(), 3);
        EXPECT_EQ(s.row(1)->ask_point_tag(), held[1]);
        EXPECT_EQ(s.builder()->Locations(), held);
        ASSERT_FALSE(host.messages().all().empty());
        EXPECT_EQ(host.messages().all().back().shown, "Invalid input for the healing path");
    });
}

TEST_F(ManualRouteTest, AStatusRefusedWhileTheDialogOpensRaisesTheHostsText) {
    // These calls belong to the opening. With no dialog up yet, their refusal ends the command as
    // an error, where the same status during the dialog is only told as a message.
    for (const char* operation : {"GetPointList", "InitialSolve", "SetPathObjects"}) {
        SCOPED_TRACE(operation);
        record.points = {{0, 0, 0}};
        host.failures().failNext(std::string(kBuilder) + "." + operation, 1525055);
        try {
            host.framework().createCommand(kManualRoute, &record);
            ADD_FAILURE() << "opened";
        } catch (const Error::Exception& e) {
            EXPECT_EQ(e.Stem(), "RoutingUI_ManualRoute");
            EXPECT_EQ(e.Code(), 1525055);
            EXPECT_EQ(e.Message(), "Invalid input for the healing path");
        }
        // The three passes share one host, so a dialog left open by one of them would be noticed
        // here.
        EXPECT_EQ(host.framework().openDialogs(), 0u);
        EXPECT_EQ(host.memory().outstanding(), 0u);
    }
}

TEST_F(ManualRouteTest, AHostCallRaisingWhileRowsAreMadeLeavesNothingBehind) {
    // What raises, and when: as the dialog opens, or as a specified location is listed. The
    // end check finds whatever the dialog left (memory, rows no list took).
    struct Case {
        const char* name;
        Velt::host::ScriptedFailure script;
        bool whileUp;
    };
    using Kind = Velt::host::ScriptedKind;
    // Chooses which call of the operation raises. The open row is inserted first and the given
    // locations after it, so the second InsertItem is the one for the record's point.
    auto nth = [](Velt::host::ScriptedFailure f, int n) {
        f.nth = n;
        return f;
    };
    const Case cases[] = {
        {"the initial solve", {"Routing.ManualRouteBuilder.InitialSolve", Kind::Raise, 9, "solve"}, false},
        {"the open row's insertion", {"UICOMP_list::InsertItem", Kind::Raise, 9, "insert"}, false},
        {"a given location's insertion", nth({"UICOMP_list::InsertItem", Kind::Raise, 9, "insert"}, 2),
         false},
        {"a specified location's insertion", {"UICOMP_list::InsertItem", Kind::Raise, 9, "insert"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.points = {{0, 0, 0}};
        try {
            // A script runs only after the dialog has opened. A failure meant for the opening must
            // therefore be armed outside, before the command is created.
            if (c.whileUp) {
                run([&](Session& s) {
                    host.failures().script(c.script);
                    s.specify({50, 50, 0});
                });
            } else {
                host.failures().script(c.script);
                host.framework().createCommand(kManualRoute, &record);
            }
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            // All cases raise with code 9, so another code would mean that a different error
            // replaced the scripted one on the way out.
            EXPECT_EQ(e.Code(), 9);
        }
        EXPECT_EQ(host.framework().openDialogs(), 0u);
        EXPECT_EQ(host.memory().outstanding(), 0u);
        EXPECT_TRUE(highlighted().empty());
    }
}

TEST_F(ManualRouteTest, TheOpenRowKeepsTheFocusWhileOnlyItsOwnHandleReportsADrag) {
    // The update drops the open row's focus only for an interaction of the dialog's under way,
    // the same state a change is told a drag by.
    record.points = {{0, 0, 0}, {50, 0, 0}};
    run([&](Session& s) {
        hostsim::Dialog open(*s.open());
        open.focus(true);
        ASSERT_EQ(UIFW_ask_uifw()->ask_focus(), s.open());
        // Sets the drag state on the open row's own handle, not on the dialog's. IsDragEvent
        // without an event asks the dialog and must still say no.
        open.setDragState(true);
        EXPECT_FALSE(s.ui().IsDragEvent(nullptr));
        hostsim::Dialog row(*s.row(1));
        // With pick type 0 the change itself tells no drag, so only the drag state could turn it
        // into one.
        row.setPickType(0);
        row.typePoint({50, 50, 0});
        EXPECT_EQ(calls("AddLocation").size(), 1u) << "a change, no drag";
        EXPECT_TRUE(calls("SolveFromLocations").empty());
        EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), s.open());
        // Put back before the dialog ends, so that the handle is not left dragging.
        open.setDragState(false);
    });
}

TEST_F(ManualRouteTest, WhileTheDialogsInteractionDragsTheOpenRowLosesTheFocusAndAChangeReSolves) {
    // A change whose own record tells no drag (pick type 0) is one while the dialog drags.
    for (const bool dragging : {false, true}) {
        SCOPED_TRACE(dragging ? "dragging" : "not dragging");
        // The call counts below are per pass, and the first pass leaves an AddLocation in the
        // journal.
        host.journal().clear();
        record.points = {{0, 0, 0}, {50, 0, 0}};
        run([&](Session& s) {
            hostsim::Dialog(*s.open()).focus(true);
            s.dlg.setDragState(dragging);
            // Without an event to judge by, the answer depends on the dialog's interaction alone.
            EXPECT_EQ(s.ui().IsDragEvent(nullptr), dragging);
            hostsim::Dialog row(*s.row(1));
            row.setPickType(0);
            row.typePoint({50, 50, 0});
            // The two outcomes exclude each other: while dragging there is one solve and no add,
            // otherwise one add and no solve.
            EXPECT_EQ(calls("SolveFromLocations").size(), dragging ? 1u : 0u);
            EXPECT_EQ(calls("AddLocation").size(), dragging ? 0u : 1u);
            EXPECT_EQ(UIFW_ask_uifw()->ask_focus(), dragging ? nullptr : s.open());
            s.dlg.setDragState(false);
        });
    }
}

TEST_F(ManualRouteTest, DeletingALocationSolvesWithoutItAndTheOpenRowCannotGo) {
    record.points = {{0, 0, 0}, {50, 0, 0}};
    run([&](Session& s) {
        const int openRow = s.list()->GetSize() - 1;
        // Asked directly, the callback answers 1525001 for the open row. Asked through the list on
        // the next line, the same refusal shows as a deletion that did not happen.
        EXPECT_EQ(ManualRoute::DeletePointListItemStatic(s.list(), s.open(), openRow, &s.ui()), 1525001);
        EXPECT_FALSE(s.dlg.child("m_pointList").deleteRow(openRow));
        ASSERT_EQ(s.list()->GetSize(), 3);

        const tag_t start = s.row(0)->ask_point_tag();
        ASSERT_TRUE(s.dlg.child("m_pointList").deleteRow(1));
        ASSERT_EQ(s.list()->GetSize(), 2);
        // Exactly one solve in the whole run: neither attempt on the open row reached the builder,
        // only the deletion of row 1 did.
        ASSERT_EQ(calls("SolveFromLocations").size(), 1u);
        EXPECT_EQ(Arg<std::vector<tag_t>>(calls("SolveFromLocations")[0], 2), (std::vector<tag_t>{start}));
        // Every alternative passes the start: three paths, the straight one still current.
        EXPECT_EQ(s.title(), "Path: 1 of 3 ");
        EXPECT_EQ(highlighted(), straight.segments);
    });
}

TEST_F(ManualRouteTest, DeletingTheOnlyLocationClearsThePathAndEveryHighlight) {
    record.points = {{50, 0, 0}};
    run([&](Session& s) {
        UI_ROUTE_highlight_tags(1, &stray); // another command's highlight goes too
        ASSERT_TRUE(s.dlg.child("m_pointList").deleteRow(0));
        EXPECT_EQ(s.list()->GetSize(), 1);
        EXPECT_EQ(s.row(0), s.open());
        // The opening calls SetPathObjects too, so the last call is the one that belongs to the
        // deletion. Its count of 0 empties the path.
        const auto cleared = calls("SetPathObjects");
        ASSERT_FALSE(cleared.empty());
        EXPECT_EQ(Arg<long long>(cleared.back(), 1), 0);
        // The journal was not cleared, so a count of one also shows that opening the dialog does
        // not go through SetCurrentPath.
        ASSERT_EQ(calls("SetCurrentPath").size(), 1u);
        EXPECT_EQ(Arg<JAM::TagValue>(calls("SetCurrentPath")[0], 1).value, NULL_TAG);
        // With no location left there is nothing to solve through. The path is cleared directly,
        // where deleting one of several locations would solve again.
        EXPECT_TRUE(calls("SolveFromLocations").empty());
        EXPECT_EQ(s.builder()->CurrentPath(), NULL_TAG);
        EXPECT_TRUE(s.builder()->Locations().empty());
        EXPECT_TRUE(highlighted().empty());
        EXPECT_EQ(s.title(), "Path: 0 of 0 ");
        EXPECT_FALSE(s.dlg.okay());
    });
}

// --- Alternative paths -------------------------------------------------------------------------

TEST_F(ManualRouteTest, CyclingStepsThroughTheAvailablePathsAndWrapsToTheFirst) {
    record.points = {{0, 0, 0}};
    run([&](Session& s) {
        struct Step {
            const char* title;
            tag_t current;
            const hostsim::Path* path;
        };
        // The first entry is the state after opening and the other three follow one press each.
        // The last equals the first, which is the wrap from path 3 back to path 1.
        const Step steps[] = {{"Path: 1 of 3 ", straightPath, &straight},
                              {"Path: 2 of 3 ", northPath, &north},
                              {"Path: 3 of 3 ", southPath, &south},
                              {"Path: 1 of 3 ", straightPath, &straight}};
        for (std::size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(i);
            // Step 0 checks the dialog as opened, so four steps make three presses.
            if (i > 0)
                s.cycle();
            EXPECT_EQ(s.title(), steps[i].title);
            EXPECT_EQ(s.builder()->CurrentPath(), steps[i].current);
            EXPECT_EQ(highlighted(), sorted(steps[i].path->segments));
            ASSERT_FALSE(host.display().measurementsShown().empty());
            const host::MeasurementShown& shown = host.display().measurementsShown().back();
            EXPECT_EQ(shown.itemCount, static_cast<int>(steps[i].path->segments.size()));
            // Steps 0 and 3 show the straight path of length 100. Steps 1 and 2 show the detours,
            // 50 + 100 + 50 = 200 each.
            EXPECT_DOUBLE_EQ(shown.value, i % 3 == 0 ? 100.0 : 200.0);
        }
        // The button's own action reaches the builder at every press, before the cycling.
        EXPECT_EQ(s.builder()->ButtonActions().size(), 3u);
    });
}

TEST_F(ManualRouteTest, TheFilterTakesSegmentsOfTheAvailableOrCandidatePathsAndAnyInModeSeven) {
    struct Case {
        const char* name;
        int mode;
        std::vector<Point3> points;
        std::vector<std::pair<const char*, bool>> picks; // "straight", "north", "stray", "point"
    };
    // (50,0,0) lies on the straight path alone, so that path is then the only one available and a
    // segment of the detour is refused. Mode 7 widens the choice to the stray segment only while
    // no location is given, and even then a point is refused.
    const Case cases[] = {
        // No location: every alternative is a candidate; mode 7 takes any segment besides.
        {"no location", 3, {}, {{"straight", true}, {"north", true}, {"stray", false}, {"point", false}}},
        {"no location, mode 7", 7, {}, {{"straight", true}, {"stray", true}, {"point", false}}},
        // A path available: only its segments, whatever the mode.
        {"available", 3, {{50, 0, 0}}, {{"straight", true}, {"north", false}, {"stray", false}}},
        {"available, mode 7", 7, {{50, 0, 0}}, {{"straight", true}, {"north", false}, {"stray", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.mode = c.mode;
        record.points = c.points;
        run([&](Session& s) {
            for (const auto& [what, accepted] : c.picks) {
                SCOPED_TRACE(what);
                const std::string kind = what;
                // The second segment of the +50 detour is its long side. A kind that is none of
                // the three names falls through to the straight path's start point, which stands
                // for an object that is no segment.
                const tag_t candidate = kind == "straight" ? straight.segment(0)
                                        : kind == "north"  ? north.segment(1)
                                        : kind == "stray"  ? stray
                                                           : straight.start();
                // Offered to the open row, since the filter works on what the user may pick there.
                // The result says whether the candidate was accepted.
                EXPECT_EQ(hostsim::Dialog(*s.open()).offer(candidate), accepted);
            }
        });
    }
}

// --- The path display ----------------------------------------------------------------------------

TEST_F(ManualRouteTest, HighlightPathShowsTheCurrentPathsSegmentsAndLengthOnly) {
    struct Case {
        const char* name;
        std::vector<Point3> points;
        bool removeSegment; // the current path's segment deleted before the call
        std::vector<tag_t> highlighted;
        bool shown;
        int itemCount;
        double length;
    };
    // A path whose only segment is gone still counts as a current path: its length is shown, as 0
    // over 0 items. Without a current path nothing is shown at all.
    const Case cases[] = {
        {"a path of one segment", {{50, 0, 0}}, false, {}, true, 1, 100.0},
        {"a path without segments", {{50, 0, 0}}, true, {}, true, 0, 0.0},
        {"no current path", {}, false, {}, false, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record.points = c.points;
        // Made anew for each case, because one case removes the segment. Removing it from the
        // fixture's straight path would spoil the cases that follow.
        hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}});
        // This case's own straight alternative comes first.
        host.model().routeAlternative(path.segments);
        auto& alternatives = host::routing().manualRouteAlternatives;
        // Moves the alternative just appended to the front, so [straight, north, south, own]
        // becomes [own, straight, north, south]. The solve then makes it current ahead of the
        // fixture's path along the same line.
        std::rotate(alternatives.begin(), alternatives.end() - 1, alternatives.end());
        run([&](Session& s) {
            if (c.removeSegment)
                host.model().remove(path.segment(0));
            UI_ROUTE_highlight_tags(1, &stray); // highlighted by someone else before
            // The opening has already shown a length where there is a path, so the calls below are
            // counted from here.
            const std::size_t shownBefore = host.display().measurementsShown().size();
            s.ui().HighlightPath();
            s.ui().HighlightPath(); // twice: the same once
            const std::vector<tag_t> expected =
                c.shown && !c.removeSegment ? path.segments : std::vector<tag_t>{};
            EXPECT_EQ(highlighted(), expected);
            const auto& shown = host.display().measurementsShown();
            // Two calls show the length twice, or not at all without a current path. The
            // highlights in contrast must not pile up.
            ASSERT_EQ(shown.size(), shownBefore + (c.shown ? 2u : 0u));
            if (!c.shown)
                return;
            EXPECT_EQ(shown.back(), shown[shown.size() - 2]);
            EXPECT_EQ(shown.back().itemCount, c.itemCount);
            EXPECT_DOUBLE_EQ(shown.back().value, c.length);
            EXPECT_EQ(shown.back().measurementType, 6);
            EXPECT_EQ(shown.back().first, 0);
            EXPECT_EQ(shown.back().unit, "MilliMeter");
        });
    }
}

TEST_F(ManualRouteTest, ACurrentPathDeletedMeanwhileRaisesTheHostsDeletedTagError) {
    // The highlights are gone by then and the length display shows what it showed; raised out of
    // the dialog, the error ends the command and the display and every highlight go with it.
    for (const bool raisedOut : {false, true}) {
        SCOPED_TRACE(raisedOut ? "raised out of the dialog" : "caught while the dialog is up");
        record.points = {{50, 0, 0}};
        // This case's own straight alternative comes first, to be deleted.
        const tag_t deleted =
            host.model().routeAlternative(host.model().linearPath({{0, 0, 0}, {100, 0, 0}}).segments);
        auto& alternatives = host::routing().manualRouteAlternatives;
        std::rotate(alternatives.begin(), alternatives.end() - 1, alternatives.end());
        // Stays 0 if nothing is raised, which the comparison after the try block then reports in
        // both variants.
        int code = 0;
        try {
            run([&](Session& s) {
                ASSERT_EQ(s.builder()->CurrentPath(), deleted);
                UI_ROUTE_highlight_tags(1, &stray); // another command's highlight
                const std::string title = s.title();
                const std::size_t shown = host.display().measurementsShown().size();
                OM::DeleteObject(TAG_ask_pointer_of_tag(deleted));
                if (raisedOut) {
                    // Not caught in the script, so the error passes through the dialog and out of
                    // the command to the outer handler.
                    s.ui().HighlightPath();
                    return;
                }
                try {
                    s.ui().HighlightPath();
                } catch (const Error::Exception& e) {
                    code = e.Code();
                }
                EXPECT_TRUE(highlighted().empty());
                // The error comes after the highlights were cleared but before the length is shown
                // again, so the history has no new entry and the title is as it was.
                EXPECT_EQ(host.display().measurementsShown().size(), shown);
                EXPECT_TRUE(host.display().measurementDisplayed());
                EXPECT_EQ(s.title(), title);
            });
            // Reached only when run() returned normally, which is right for the caught variant
            // alone.
            EXPECT_FALSE(raisedOut) << "no error";
        } catch (const Error::Exception& e) {
            code = e.Code();
        }
        EXPECT_EQ(code, OM::DeletedTagCode);
        EXPECT_TRUE(highlighted().empty());
        EXPECT_FALSE(host.display().measurementDisplayed());
        EXPECT_EQ(host.framework().openDialogs(), 0u);
        EXPECT_EQ(host.memory().outstanding(), 0u);
    }
}

TEST_F(ManualRouteTest, TheDialogsEndFreesTheMeasurementRecordAndItsValues) {
    record.points = {{50, 0, 0}};
    std::size_t during = 0;
    run([&](Session& s) {
        ASSERT_NE(s.ui().GetMeasurementData(), nullptr);
        // Taken while the dialog is up, to show that memory is held then. Without it, the zero at
        // the end would also hold for a dialog that allocated nothing.
        during = host.memory().outstanding();
    });
    // At least two blocks, the measurement record and its values. It is a lower bound, because
    // other allocations of the dialog may be counted too.
    EXPECT_GE(during, 2u);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(ManualRouteTest, AnErrorWhileTheDialogIsUpTakesThePathDisplayWithIt) {
    record.points = {{0, 0, 0}};
    // This raises out of the call instead of answering a status, so the dialog does not turn it
    // into a message and the command ends. Opening makes no AddLocation call, so the failure waits
    // for the specify below.
    host.failures().raiseNext("Routing.ManualRouteBuilder.AddLocation", 9, "refused");
    try {
        run([&](Session& s) {
            // Makes sure there is a highlight to lose, or the empty list after the error would
            // prove nothing.
            ASSERT_FALSE(highlighted().empty());
            s.specify({50, 50, 0});
        });
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), 9);
    }
    EXPECT_TRUE(highlighted().empty());
    EXPECT_FALSE(host.display().measurementDisplayed());
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// --- The class ------------------------------------------------------------------------------------

TEST_F(ManualRouteTest, TheClassExportsItsIdentifierAndItsNamedCreateCallback) {
    const OM::ClassInfo* cls = OM::FindClass(kManualRoute);
    ASSERT_NE(cls, nullptr);
    // Compares addresses and not values: the class's identifier must be the exported variable
    // itself, not a copy of it.
    EXPECT_EQ(&ManualRoute::ThisClassId, &ManualRouteClassId);
    EXPECT_EQ(ManualRoute::ThisClassId, cls->id);
    Dl_info info{};
    // dladdr finds a name only for a symbol that the dynamic linker can see. A callback with
    // internal linkage would leave dli_sname null, and the next check would fail.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(cls->create), &info), 0);
    ASSERT_NE(info.dli_sname, nullptr);
    // Searched for as a part, since the name of a C++ function comes back mangled.
    EXPECT_NE(std::string(info.dli_sname).find("CreateManualRouteCallback"), std::string::npos)
        << info.dli_sname;
    EXPECT_EQ(cls->create(nullptr, 0, nullptr), nullptr) << "no storage, no object";
}

TEST_F(ManualRouteTest, ClearingTheLastCreatedPointIsLoggedAndCanBeUndone) {
    run([&](Session& s) {
        UICOMP_point* open = s.open();
        const std::size_t logged = host.om().undoLog().size();
        s.ui().SetLastCreatedPoint(nullptr);
        EXPECT_EQ(s.ui().GetLastCreatedPoint(), nullptr);
        // The write must go through the logged setter. A plain assignment would also give null
        // above, but would leave no entry to undo.
        EXPECT_GT(host.om().undoLog().size(), logged);
        // Undone, the reference is the open row again.
        host.om().undoWritesSince(logged);
        EXPECT_EQ(s.ui().GetLastCreatedPoint(), open);
    });
}

} // namespace
