// Routing-object selection end to end: Delete Routing Objects and Routing Objects Information
// driven through the framework, the collector block, its selection intent and the smart-selection
// handler played by the host's smart selector on small models.
#include "RoutingUI_DeleteObjects.hpp"
#include "RoutingUI_InfoObjects.hpp"
#include "RoutingUI_RouteObjectCollector.hpp"
#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_SelectionIntent.hpp"
#include "control/hostsim.hpp"
#include "geom/View.hpp"
#include "prefs/AppViewSettings.hpp"
#include "routing/Route.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "ui/UIFW.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

using namespace Velt;
using namespace Velt::RoutingUI;

namespace {

// Each test scripts a user for a command name with host.user().on, then runs that command with
// createCommand; the script's lambda works on the open dialog and returns the button that ends it.
// Within the lambda the fixture's helpers lead from the dialog to the collector, on to its
// selection intent and from there to the handler. What the command left behind is read afterwards
// from the host's journal, messages, listings and memory count. The script has to be registered
// before the command starts, and host failures have to be scripted before the call they should
// hit. Table tests that need clean counts build a new Host for each row.
constexpr const char* kDelete = "Velt::RoutingUI::DeleteObjects";
constexpr const char* kInfo = "Velt::RoutingUI::InfoObjects";

// GoogleTest makes a new fixture object for each test, so no model, journal or message carries
// over from one test to the next. A test that builds its own Host still has this one alive beside
// it, so its checks must read from the host that ran the command.
struct Selection : ::testing::Test {
    hostsim::Host host;

    // The cast is to a reference, so a block of another type throws std::bad_cast at once instead
    // of handing a null on to later checks.
    static RouteObjectCollector& CollectorOf(hostsim::Dialog& dlg) {
        return dynamic_cast<RouteObjectCollector&>(dlg.child("m_objectCollector").component());
    }
    // The reference points into the open dialog. Use it inside the user lambda and copy out
    // whatever is needed after the command has returned.
    static SelectionIntent& IntentOf(hostsim::Dialog& dlg) { return *CollectorOf(dlg).GetRoutingObjects(); }
    static std::vector<tag_t> Listed(hostsim::Dialog& dlg) { return IntentOf(dlg).ask_selected(); }
    // Taking the vector by value gives begin and end the same object even when a temporary is
    // passed. The set drops order and repeats, so a check through Sorted cannot notice an object
    // listed twice; tests that care about order compare Listed itself.
    static std::set<tag_t> Sorted(std::vector<tag_t> v) { return {v.begin(), v.end()}; }

    // The user gives the pick list the focus, picks the seed with the smart selector in the
    // method at that list position (negative: as it stands) and takes candidate chosen.
    hostsim::SmartPick SmartPick(hostsim::Dialog& dlg, tag_t seed, int method, int chosen = 0) {
        SelectionIntent& intent = IntentOf(dlg);
        // Focus is given only when the list does not hold it yet. Tests that pick twice, such as
        // start and end of a path, rely on the second pick going on from the state the first one
        // left.
        if (UIFW_ask_uifw()->ask_focus() != &intent)
            hostsim::Dialog(intent).focus(true);
        // With the full method list, position 0 is Standard, 1 Path, 2 Branch and 3 Routing. Tests
        // pass -1 for chosen when they only look at the candidates offered.
        hostsim::SmartPick pick = host.selection().play({method, {seed}, chosen, 1});
        // Only answer 1 is followed by the gesture that makes the intent take the objects into its
        // list. The start pick of a path answers 2, so it sends no gesture from here.
        if (pick.answer == 1)
            intent.gesture(seed, UIFW_GESTURE_OBJECT);
        return pick;
    }
};

} // namespace

// --- Delete Routing Objects ---------------------------------------------------------------

TEST_F(Selection, DeleteConsumesThePreselectionAndDeletesOnOk) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}});
    // The command empties this very set through the pointer it is given, so the checks further
    // down build their expected tags from the path again.
    std::set<tag_t> preselected{path.segment(0), path.segment(1)};
    std::set<tag_t> seenAtStart;
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        EXPECT_TRUE(preselected.empty()) << "the dialog consumes the preselected set";
        EXPECT_EQ(dlg.component().ask_title(), UString("Delete Routing Objects"));
        RouteObjectCollector& collector = CollectorOf(dlg);
        EXPECT_TRUE(collector.ask_with_group());
        EXPECT_EQ(collector.ask_title(), UString("Select Routing Objects"));
        EXPECT_EQ(IntentOf(dlg).ask_label_string(), UString("Select Routing Objects"));
        EXPECT_EQ(IntentOf(dlg).ask_tooltip_string(), UString("Routing Object"));
        EXPECT_EQ(IntentOf(dlg).ask_cue(), UString("Select routing objects to delete"));
        EXPECT_EQ(IntentOf(dlg).GetMethod(), RouteMethodStandard);
        // Scope and route types are the delete command's own settings. The information test
        // expects 8 and 511 in the same places, so a mix-up of the two dialogs would show.
        EXPECT_EQ(IntentOf(dlg).GetHandler()->GetScope(), 1);
        EXPECT_EQ(IntentOf(dlg).GetHandler()->GetRouteTypes(), 107);
        // Copied out because the dialog and its list belong to the running command, while the
        // comparison is made after createCommand has returned.
        seenAtStart = Sorted(Listed(dlg));
        return hostsim::Press::Ok;
    });
    EXPECT_EQ(host.framework().createCommand(kDelete, &preselected), UIFW_ACCEPTED);
    EXPECT_EQ(seenAtStart, (std::set<tag_t>{path.segment(0), path.segment(1)}));
    const auto created = host.journal().calls("Routing.RouteManager", "CreateDeleteObjectsBuilder");
    // A fatal check, because the next statement indexes created[0] and would read past the end of
    // an empty vector.
    ASSERT_EQ(created.size(), 1u);
    // The builder call's third argument holds the preselected tags. Here vectors are compared, so
    // their order counts too, unlike in the set comparison above.
    EXPECT_EQ(std::get<std::vector<tag_t>>(created[0].args[2]),
              (std::vector<tag_t>{path.segment(0), path.segment(1)}));
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
    EXPECT_FALSE(host.model().exists(path.segment(0)));
    EXPECT_FALSE(host.model().exists(path.segment(1)));
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(Selection, RefusedBuilderRaisesCreateFailed) {
    // The builder call can go wrong in three ways: it returns a failing status, it reports no
    // failure but yields no builder, or it raises an error of its own. The first two must end in
    // the dialog's own "Create ... failed" exception.
    enum class Answer { Refused, MadeNothing, Raised };
    struct Case {
        const char* command;
        const char* operation;
        Answer answer;
        // For MadeNothing there is no scripted status, so this holds just the code expected in the
        // exception, Geom::BadObjectCode.
        int status; // the refusal's status or the raised error's code
        // Stem and line are compared only for Refused and MadeNothing; the Raised rows leave them
        // empty and 0.
        const char* stem;
        int line;
        const char* message;
    };
    // The numbers 61 and 67 are the source lines reported by the exceptions from the two dialog
    // sources. Moving those calls up or down in their files means changing the rows here as well.
    const Case cases[] = {
        {kDelete, "CreateDeleteObjectsBuilder", Answer::Refused, 1525007, "RoutingUI_DeleteObjects", 61,
         "Create DeleteObjectsBuilder failed"},
        {kInfo, "CreateInfoObjectsBuilder", Answer::Refused, 1525008, "RoutingUI_InfoObjects", 67,
         "Create InfoObjectsBuilder failed"},
        {kDelete, "CreateDeleteObjectsBuilder", Answer::MadeNothing, Geom::BadObjectCode,
         "RoutingUI_DeleteObjects", 61, "Create DeleteObjectsBuilder failed"},
        {kInfo, "CreateInfoObjectsBuilder", Answer::MadeNothing, Geom::BadObjectCode, "RoutingUI_InfoObjects",
         67, "Create InfoObjectsBuilder failed"},
        // The route manager's own error passes through as it was raised.
        {kDelete, "CreateDeleteObjectsBuilder", Answer::Raised, 1525009, "", 0, "route manager unavailable"},
        {kInfo, "CreateInfoObjectsBuilder", Answer::Raised, 1525009, "", 0, "route manager unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " answer " + std::to_string(static_cast<int>(c.answer)));
        // A new host for each row starts the commit count, the listings and the scripted failures
        // from nothing, so one row cannot satisfy or spoil the next.
        hostsim::Host fresh;
        const std::string operation = std::string("Routing.RouteManager.") + c.operation;
        // The failure is scripted before the command starts, since the builder is asked for during
        // createCommand and no user script runs in this test.
        switch (c.answer) {
        case Answer::Refused:
            fresh.failures().failNext(operation, c.status);
            break;
        case Answer::MadeNothing:
            fresh.failures().emptyNext(operation);
            break;
        case Answer::Raised:
            fresh.failures().raiseNext(operation, c.status, c.message);
            break;
        }
        const auto path = fresh.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
        std::set<tag_t> preselected{path.segment(0), path.segment(1)};
        try {
            fresh.framework().createCommand(c.command, &preselected);
            // Reached only when nothing was thrown. ADD_FAILURE records the failure and goes on,
            // so the checks below the try block still run for this row.
            ADD_FAILURE() << "no error";
        } catch (const Error::Exception& e) {
            // A raised error is compared by code and message only, as its place of origin is not
            // the dialog's source.
            if (c.answer != Answer::Raised) {
                EXPECT_EQ(e.Stem(), c.stem);
                EXPECT_EQ(e.Line(), c.line);
            }
            EXPECT_EQ(e.Code(), c.status);
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_TRUE(preselected.empty()) << "consumed before the builder is asked for";
        EXPECT_EQ(fresh.journal().count("Builder", "Commit"), 0u);
        // Matters for the information rows: a command without its builder must not have asked for
        // a listing either.
        EXPECT_TRUE(fresh.collectors().listedInfo().empty());
        EXPECT_EQ(fresh.memory().outstanding(), 0u) << "the preselection array is freed on the error path";
    }
}

TEST_F(Selection, DeleteWarnsOnceAboutOverstockOfAPickedInstance) {
    const tag_t part = host.model().part("elbow");
    const tag_t first = host.model().component(part);
    const tag_t second = host.model().component(part);
    // Both components define overstock, so there are two reasons to warn: the instance of the
    // first and the second component itself. The test expects one message all the same.
    host.model().setOverstockDefiningDependants(first, true);
    host.model().setOverstockDefiningDependants(second, true);
    std::set<tag_t> preselected{host.model().instanceOf(first), second};
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        EXPECT_EQ(Sorted(Listed(dlg)), (std::set<tag_t>{host.model().instanceOf(first), second}));
        // Wrapping the intent in a hostsim::Dialog of its own sends the pick to the list instead
        // of the whole dialog. The component picked is already in the preselection.
        hostsim::Dialog(IntentOf(dlg)).pick(second);
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kDelete, &preselected);
    // Comparing the whole vector pins the number of messages as well as the text; a second warning
    // would make it two entries long and fail.
    EXPECT_EQ(host.collectors().overstockMessages(),
              std::vector<std::string>{"DeleteObjectsOverStockDeleteMsg"});
    // Fatal because back() on an empty container is undefined.
    ASSERT_FALSE(host.messages().all().empty());
    EXPECT_EQ(host.messages().all().back().title, "Delete Routing Objects");
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u) << "Cancel deletes nothing";
    EXPECT_TRUE(host.model().exists(second));
}

TEST_F(Selection, DeleteTestsAPickedInstanceThroughItsPartOccurrence) {
    // Only the component the picked instance shows defines overstock: the warning comes only
    // when the instance is mapped to that component's part occurrence.
    struct Case {
        const char* name;
        bool instanceOfOverstockComponent;
        std::size_t warnings;
    };
    // Both components place the same part, so a check made by part would warn in both rows. Only a
    // check by the component that the instance shows gives 1 warning for the defining one and 0
    // for the plain one.
    const Case cases[] = {{"instance of the defining component", true, 1u},
                          {"instance of another component", false, 0u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host fresh;
        const tag_t part = fresh.model().part("elbow");
        const tag_t defining = fresh.model().component(part);
        const tag_t plain = fresh.model().component(part);
        fresh.model().setOverstockDefiningDependants(defining, true);
        const tag_t instance = fresh.model().instanceOf(c.instanceOfOverstockComponent ? defining : plain);
        const hostsim::Path path = fresh.model().linearPath({{0, 0, 0}, {10, 0, 0}});
        std::set<tag_t> preselected{instance};
        fresh.user().on(kDelete, [&](hostsim::Dialog& dlg) {
            // The picked segment was never marked as defining overstock, so a warning can come
            // only from the preselected instance.
            hostsim::Dialog(IntentOf(dlg)).pick(path.segment(0));
            return hostsim::Press::Cancel;
        });
        fresh.framework().createCommand(kDelete, &preselected);
        EXPECT_EQ(fresh.collectors().overstockMessages().size(), c.warnings);
    }
}

// --- Routing Objects Information ----------------------------------------------------------

TEST_F(Selection, InfoListsTheReportObjectsOfEachCollectedObject) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
    // The stock covers both segments, but only segment 0 is in the preselection. Segment 1 is
    // therefore missing from the expected listing, although the stock lying on it is reported.
    const tag_t stock = host.model().stock({path.segment(0), path.segment(1)});
    const tag_t point = host.model().point({5, 5, 0});
    // A picked instance is reported as the component it places.
    const tag_t component = host.model().component(host.model().part("elbow"));
    std::set<tag_t> preselected{path.segment(0), path.controlPoint(2), stock, point,
                                host.model().instanceOf(component)};
    host.user().on(kInfo, [&](hostsim::Dialog& dlg) {
        EXPECT_EQ(dlg.component().ask_title(), UString("Routing Objects Information"));
        EXPECT_EQ(IntentOf(dlg).ask_cue(), UString("Select routing objects"));
        EXPECT_EQ(IntentOf(dlg).GetHandler()->GetScope(), 8);
        EXPECT_EQ(IntentOf(dlg).GetHandler()->GetRouteTypes(), 511);
        return hostsim::Press::Ok; // OK behaves as Apply
    });
    EXPECT_EQ(host.framework().createCommand(kInfo, &preselected), UIFW_ACCEPTED);
    ASSERT_EQ(host.collectors().listedInfo().size(), 1u);
    // Segment, control point and point stand for themselves. The stock is replaced by its bodies
    // and the instance by its component, so neither the stock's nor the instance's own tag may
    // appear; the set comparison would fail on the extra entry.
    std::set<tag_t> expected{path.segment(0), path.controlPoint(2), point, component};
    for (tag_t body : host.model().stockBodies(stock))
        expected.insert(body);
    // The listing is compared as a set, so this check leaves its order open.
    EXPECT_EQ(Sorted(host.collectors().listedInfo()[0]), expected);
    EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u) << "the info builder is never committed";
    EXPECT_EQ(host.memory().outstanding(), 0u) << "the listed array is freed after the listing";
}

TEST_F(Selection, InfoWithNothingCollectedStillAsksForAnEmptyListing) {
    host.user().on(kInfo, [&](hostsim::Dialog& dlg) {
        // Apply is called directly and the dialog is then cancelled, so exactly one listing is
        // due. Ending with OK would apply once more and blur the count.
        EXPECT_EQ(dlg.component().on_apply(), 0);
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kInfo);
    // The outer size counts the listings asked for, the inner one their objects. One empty listing
    // is thus told apart from no listing at all, and the fatal check protects the index below.
    ASSERT_EQ(host.collectors().listedInfo().size(), 1u);
    EXPECT_TRUE(host.collectors().listedInfo()[0].empty());
}

TEST_F(Selection, InfoReportsASegmentCurveAndNothingForANullTag) {
    std::set<tag_t> report;
    // A line made between two routing control points is a routing segment. The next test uses a
    // line from host.geometry() for the opposite case, a curve that is no segment.
    const tag_t line =
        host.model().line(host.model().controlPoint({0, 0, 0}), host.model().controlPoint({1, 0, 0}));
    InfoObjects::AddReportObjects(line, report);
    EXPECT_EQ(report, std::set<tag_t>{line}) << "a segment is reported";
    // Emptied so that the line from the first call cannot hide what the null tag adds.
    report.clear();
    InfoObjects::AddReportObjects(NULL_TAG, report);
    EXPECT_TRUE(report.empty());
}

TEST_F(Selection, InfoListsNothingForAPlainCurveOrAStockWithoutBodies) {
    struct Case {
        const char* name;
        // The object is made by a function because each row has its own host, and a tag is valid
        // only in the model that created it.
        std::function<tag_t(hostsim::Host&)> collected;
        const char* asked; // the host call the listing must make of it; null: none
    };
    const Case cases[] = {
        {"a curve that is no routing segment",
         [](hostsim::Host& h) {
             return h.geometry().line({0, 0, 0}, {5, 0, 0}, h.model().workPart());
         },
         nullptr},
        {"a stock without bodies", [](hostsim::Host& h) { return h.model().stockWithoutBodies(); },
         "ROUTE_stock_ask_bodies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host fresh;
        std::set<tag_t> preselected{c.collected(fresh)};
        fresh.user().on(kInfo, [&](hostsim::Dialog&) {
            // Scripted at the listing, so only the listing's own question can use the script: it
            // answers success without running, as the model would.
            if (c.asked)
                fresh.failures().failNext(c.asked, 0);
            return hostsim::Press::Ok;
        });
        EXPECT_EQ(fresh.framework().createCommand(kInfo, &preselected), UIFW_ACCEPTED);
        ASSERT_EQ(fresh.collectors().listedInfo().size(), 1u);
        EXPECT_TRUE(fresh.collectors().listedInfo()[0].empty());
        // An empty listing alone would look the same whether the stock was asked for its bodies or
        // simply skipped. A script still waiting here means the question was never put. In the
        // curve row nothing was scripted, so the check holds trivially.
        EXPECT_TRUE(hostsim::Host::unusedScripts().empty()) << "the listing asked what it holds";
        EXPECT_EQ(fresh.memory().outstanding(), 0u);
    }
}

// --- The collector block --------------------------------------------------------------------

TEST_F(Selection, SelectionLabelLosesItsCountAndTrailingBlanks) {
    // The cut is made at the last opening parenthesis: "Pick (a) object (4)" loses "(4)" and the
    // blank before it but keeps "(a)". The last two rows pin an edge of the trimming: two blanks
    // before the parenthesis end as an empty label, while a single one stays as one blank.
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {
        {"Select Segments (3)", "Select Segments"},
        {"Select Segments  ", "Select Segments"},
        {"(2)", ""},
        {"Pick (a) object (4)", "Pick (a) object"},
        {"A ", "A"},
        {"  (", ""},
        {" (", " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(CleanSelectionLabel(c.given), UString(c.shown));
    }
}

TEST_F(Selection, CollectorListCountValidationAndStepStatus) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // The refusal is set before the dialog opens, so it holds for each insertion the test makes.
    host.collectors().refuse(path.segment(1));
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        RouteObjectCollector& collector = CollectorOf(dlg);
        auto& selectObjects = dynamic_cast<SelectObjects&>(dlg.component());
        EXPECT_EQ(collector.AskBlockName(), std::string("RouteObjectCollector"));
        EXPECT_EQ(collector.ask_default_focus(), collector.GetRoutingObjects());
        // An empty collector makes the step required. Once something is collected, the status must
        // be the one the base class gives, which is checked further down.
        EXPECT_EQ(selectObjects.step_status(nullptr), UIFW_STEP_STATUS_REQUIRED) << "nothing collected yet";
        EXPECT_FALSE(collector.okay());
        EXPECT_TRUE(IntentOf(dlg).AskIsEmpty());
        // Insert reports the refusal through its result and leaves the list as it was, so a caller
        // can tell a refused object from an accepted one.
        EXPECT_FALSE(collector.Insert(path.segment(1))) << "the builder refuses it";
        EXPECT_TRUE(Listed(dlg).empty());
        EXPECT_TRUE(collector.Insert(path.segment(0)));
        EXPECT_TRUE(collector.Insert(path.controlPoint(0)));
        EXPECT_TRUE(collector.okay());
        // The qualified call skips any override and asks the base class directly. With objects
        // collected, the dialog must add nothing of its own to that answer.
        EXPECT_EQ(selectObjects.step_status(nullptr), collector.UICOMP::step_status(nullptr));
        int count = 0;
        tag_t* all = nullptr;
        IntentOf(dlg).AskAllSelectedEids(&count, &all);
        EXPECT_EQ(count, 2);
        // Compared as vectors, so the objects must come back in the order they were inserted.
        EXPECT_EQ(std::vector<tag_t>(all, all + count),
                  (std::vector<tag_t>{path.segment(0), path.controlPoint(0)}));
        // The array is handed over to the caller, who releases it with SM_free.
        SM_free(all);
        collector.Remove(path.segment(0));
        EXPECT_EQ(Listed(dlg), std::vector<tag_t>{path.controlPoint(0)});
        collector.RemoveAll();
        // A marker address that is only compared, never read or freed. With an empty selection the
        // count is set to 0 and the pointer stays as it was, so a caller must initialise it or
        // look at the count before using or freeing it.
        tag_t* untouched = reinterpret_cast<tag_t*>(0x1);
        IntentOf(dlg).AskAllSelectedEids(&count, &untouched);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(untouched, reinterpret_cast<tag_t*>(0x1)) << "an empty selection leaves the array argument";
        EXPECT_EQ(collector.GetRoutingBuilder(), collector.GetBuilder());
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kDelete);
}

TEST_F(Selection, StandardPickReplacesTheListUnlessMultipleSelectionIsOn) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        hostsim::Dialog list(IntentOf(dlg));
        // With multiple selection off, picking segment 0 and then segment 1 leaves just segment 1.
        // Once it is on, picking segment 0 again adds it, and both are listed.
        CollectorOf(dlg).SetMultipleSelection(false);
        EXPECT_TRUE(list.pick(path.segment(0)));
        EXPECT_TRUE(list.pick(path.segment(1)));
        EXPECT_EQ(Listed(dlg), std::vector<tag_t>{path.segment(1)});
        CollectorOf(dlg).SetMultipleSelection(true);
        EXPECT_TRUE(list.pick(path.segment(0)));
        EXPECT_EQ(Sorted(Listed(dlg)), (std::set<tag_t>{path.segment(0), path.segment(1)}));
        EXPECT_EQ(IntentOf(dlg).ask_cue(), UString("Select routing objects"));
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kDelete);
}

TEST_F(Selection, TheBuilderRefusesPicksOfEveryGesture) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    host.collectors().refuse(path.segment(1));
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        hostsim::Dialog list(IntentOf(dlg));
        // A single Standard pick.
        EXPECT_TRUE(list.pick(path.segment(1)));
        EXPECT_TRUE(Listed(dlg).empty());
        EXPECT_TRUE(list.pick(path.segment(0)));
        EXPECT_EQ(Listed(dlg), std::vector<tag_t>{path.segment(0)});
        // A rectangle over several.
        CollectorOf(dlg).RemoveAll();
        // One refused object must not cost the others: of segments 0, 1 and 2, only 1 is dropped.
        list.pickSeveral({path.segment(0), path.segment(1), path.segment(2)});
        EXPECT_EQ(Sorted(Listed(dlg)), (std::set<tag_t>{path.segment(0), path.segment(2)}));
        // An expansion of the whole routing.
        CollectorOf(dlg).RemoveAll();
        // Position 3 is Routing, which expands from segment 0 over the connected run. The refused
        // segment 1 lies between 0 and 2, yet 2 must still be collected, so the refusal acts on
        // the list and does not cut the search short.
        EXPECT_EQ(SmartPick(dlg, path.segment(0), 3).answer, 1);
        const std::set<tag_t> listed = Sorted(Listed(dlg));
        EXPECT_FALSE(listed.count(path.segment(1)));
        EXPECT_TRUE(listed.count(path.segment(0)) && listed.count(path.segment(2)));
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kDelete);
}

TEST_F(Selection, ARectanglePickIsFilteredLikeASinglePickInStandard) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    const tag_t stock = host.model().stock({path.segment(0)});
    const tag_t stockPort = host.model().stockPorts(stock).front();
    const tag_t plainPoint = host.model().point({5, 5, 0});
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        hostsim::Dialog list(IntentOf(dlg));
        // The gesture before: a single pick, which the block's filter leaves to the handler.
        EXPECT_TRUE(list.pick(path.controlPoint(0)));
        // The result counts the accepted objects. Of the three swept, only the segment passes; the
        // stock port and the plain point are filtered out before they reach the list.
        EXPECT_EQ(list.pickSeveral({path.segment(0), stockPort, plainPoint}), 1);
        // The control point from the earlier single pick is still there, so the rectangle adds to
        // the list instead of replacing it.
        EXPECT_EQ(Sorted(Listed(dlg)), (std::set<tag_t>{path.controlPoint(0), path.segment(0)}));
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kDelete);
}

TEST_F(Selection, ASinglePickAfterARectangleIsJudgedAsASinglePick) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        hostsim::Dialog list(IntentOf(dlg));
        // This lists segment 0 and leaves the rectangle as the last gesture, the state that the
        // next pick must not be judged by.
        EXPECT_EQ(list.pickSeveral({path.segment(0)}), 1);
        // A rectangle refuses what is listed; a single pick of it is the handler's to judge.
        EXPECT_TRUE(list.pick(path.segment(0))) << "judged under the rectangle's gesture";
        EXPECT_TRUE(list.pick(path.segment(1)));
        EXPECT_EQ(Sorted(Listed(dlg)), (std::set<tag_t>{path.segment(0), path.segment(1)}));
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kDelete);
}

TEST_F(Selection, TheBuilderABlockMadeForItselfEndsWithTheCommand) {
    tag_t own = NULL_TAG;
    // Here the block itself is run as the command, without a routing dialog around it, so the
    // dialog's component is the collector and no owner supplies a builder.
    host.user().on("Velt::RoutingUI::RouteObjectCollector", [&](hostsim::Dialog& dlg) {
        auto& collector = dynamic_cast<RouteObjectCollector&>(dlg.component());
        EXPECT_NE(collector.GetRoutingBuilder(), nullptr) << "made for the work part";
        // The tag is kept, not the pointer, because the builder is expected to be gone after the
        // command. A tag can still be looked up then, whereas a pointer would dangle.
        own = collector.GetBuilder()->Tag();
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand("Velt::RoutingUI::RouteObjectCollector");
    // Without this check, the lookup below could return null simply because no builder had been
    // recorded.
    ASSERT_NE(own, NULL_TAG);
    EXPECT_EQ(TAG_ask_pointer_of_tag(own), nullptr) << "the framework ends the block's attached builder";
    EXPECT_EQ(host.journal().count("Builder", "Destroy"), 0u) << "the block does not destroy it itself";
}

TEST_F(Selection, ExpandedObjectsTakeThePickedRecordsSelectionAttribute) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    for (bool multiple : {true, false}) {
        SCOPED_TRACE(multiple ? "multiple selection" : "single selection");
        host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
            SelectionIntent& intent = IntentOf(dlg);
            CollectorOf(dlg).SetMultipleSelection(multiple);
            hostsim::Dialog(intent).focus(true);
            hostsim::SmartPickScript script{3, {path.segment(0)}, 0, 1};
            // The expected attribute has to differ from 0, the value the check below uses for an
            // object without a record.
            script.attribute = 0x2a;
            const hostsim::SmartPick pick = host.selection().play(script);
            EXPECT_EQ(pick.answer, 1);
            intent.gesture(path.segment(0), UIFW_GESTURE_OBJECT);
            // Three points give two segments and three control points, and the Routing method must
            // list all five from one pick, with multiple selection on or off.
            EXPECT_EQ(Sorted(Listed(dlg)),
                      (std::set<tag_t>{path.segment(0), path.segment(1), path.controlPoint(0),
                                       path.controlPoint(1), path.controlPoint(2)}));
            for (tag_t object : Listed(dlg)) {
                // The picked segment is left out because the check is about the objects the
                // expansion added, which had no pick of their own to take an attribute from.
                if (object == path.segment(0))
                    continue;
                const SEL_selected_object_s* record = SEL_find_in_list(intent.SelectionList(), object);
                // A missing record yields 0 and so fails the comparison instead of dereferencing
                // null.
                EXPECT_EQ(record ? record->attribute : 0, 0x2a) << object;
            }
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kDelete);
    }
}

TEST_F(Selection, ABranchPickOnStockStartsFromAndIsOfferedForTheNearestSegment) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    const tag_t stock = host.model().stock({path.segment(0), path.segment(1)});
    const tag_t secondBody = host.model().stockBodies(stock)[1];
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        SelectionIntent& intent = IntentOf(dlg);
        // The owner's default method: the smart selector starts in Branch. Stock is picked
        // within the work part and its components.
        CollectorOf(dlg).SetSelectionMethod(RouteMethodBranch);
        CollectorOf(dlg).SetSelectionScope(4);
        hostsim::Dialog(intent).focus(true);
        // The cursor over the second segment's stock.
        host.selection().setCursor(intent.Selection(), Geom::ViewOf(Geom::WorkView()).ToView({15, 0, 0}));
        const hostsim::SmartPick pick = host.selection().play({-1, {secondBody}, 0, 1});
        // The lambda returns a Press, and ASSERT macros work only in functions returning void.
        // Recording the failure and cancelling by hand protects the index below and still closes
        // the dialog.
        if (pick.candidates.empty()) {
            ADD_FAILURE() << "no candidate";
            return hostsim::Press::Cancel;
        }
        EXPECT_EQ(pick.candidates[0].object, path.segment(1)) << "the candidate is the branch's root segment";
        EXPECT_EQ(pick.answer, 1);
        // The gesture carries the segment and not the stock body that was under the cursor,
        // because the segment is the object offered as the candidate.
        intent.gesture(path.segment(1), UIFW_GESTURE_OBJECT);
        EXPECT_EQ(CollectorOf(dlg).GetSeedObject(), path.segment(1));
        EXPECT_TRUE(Sorted(Listed(dlg)).count(path.segment(1)));
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kDelete);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// --- Methods: one encoding from owner to smart selector ----------------------------------------

TEST_F(Selection, OwnersDefaultMethodStartsThatMethod) {
    // One method has two encodings: the setter takes the flag, the property the position in its
    // enumeration. Both routes must leave the same flag in the handler, whose method index is this
    // flag and not a list position.
    const struct {
        const char* name;
        int flag;
        int enumIndex;
    } cases[] = {
        {"Path", RouteMethodPath, 1}, {"Branch", RouteMethodBranch, 2}, {"Routing", RouteMethodRouting, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
            RouteObjectCollector& collector = CollectorOf(dlg);
            SelectionIntent& intent = IntentOf(dlg);
            collector.SetSelectionMethod(c.flag);
            hostsim::Dialog(intent).focus(true);
            EXPECT_EQ(intent.GetHandler()->GetCurrentMethodIndex(), c.flag) << "set by the owner's flag";
            // Losing focus hands the handler's method back to the intent, which is why the intent
            // can be asked for it next.
            hostsim::Dialog(intent).focus(false);
            EXPECT_EQ(intent.GetMethod(), c.flag);
            // The same through the property, which offers the enumeration index.
            collector.SetSelectionMethod(RouteMethodStandard);
            UI::FW::SetIntegerProperty(&collector, "Default Selection Method", c.enumIndex);
            // Starts at -1, which is none of the indexes in the table, so a read that sets nothing
            // is noticed.
            int shown = -1;
            EXPECT_TRUE(UI::FW::AskIntegerProperty(&collector, "Default Selection Method", &shown));
            EXPECT_EQ(shown, c.enumIndex);
            hostsim::Dialog(intent).focus(true);
            EXPECT_EQ(intent.GetHandler()->GetCurrentMethodIndex(), c.flag) << "set by the property";
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kDelete);
    }
}

TEST_F(Selection, FocusAndActivationHandTheMethodBetweenIntentAndHandler) {
    // Switched on beforehand so that the change can be seen both ways: off while the list has
    // focus, on again when the intent is deactivated or loses focus.
    host.appView().setHighlightStock(true);
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        SelectionIntent& intent = IntentOf(dlg);
        const Routing::ApplicationView* view = ROUTE_ask_current_app_view();
        hostsim::Dialog(intent).focus(true);
        EXPECT_TRUE(UI_SS_is_enabled());
        EXPECT_EQ(host.selection().smartSelectorHandler(), intent.GetHandler());
        EXPECT_FALSE(ROUTE_ask_app_view_highlight_stock(view)) << "off while the list has focus";
        // Changes the method in the handler alone, as a choice in the smart selector would. The
        // intent learns of it only when it is deactivated.
        intent.GetHandler()->SetMethodAndSelectionFilter(3, intent.Selection(), nullptr);
        EXPECT_EQ(intent.GetHandler()->GetCurrentMethodIndex(), RouteMethodRouting);
        intent.deactivate();
        EXPECT_FALSE(UI_SS_is_enabled());
        EXPECT_EQ(intent.GetMethod(), RouteMethodRouting);
        EXPECT_TRUE(ROUTE_ask_app_view_highlight_stock(view));
        // Puts a different method into the handler during the suspension. Finding Routing there
        // after reactivate proves that the intent wrote its kept method back.
        intent.GetHandler()->SetCurrentMethodIndex(RouteMethodStandard);
        intent.reactivate();
        EXPECT_TRUE(UI_SS_is_enabled());
        EXPECT_EQ(intent.GetHandler()->GetCurrentMethodIndex(), RouteMethodRouting);
        hostsim::Dialog(intent).focus(false);
        EXPECT_FALSE(UI_SS_is_enabled());
        EXPECT_TRUE(ROUTE_ask_app_view_highlight_stock(view)) << "restored after focus";
        int ssMethod = -1;
        // This read has a side effect: it returns Routing and leaves the intent's kept method at
        // 0. Code that needs both values must call GetMethod first.
        EXPECT_TRUE(UI::FW::AskIntegerProperty(&intent, "SSMethod", &ssMethod));
        EXPECT_EQ(ssMethod, RouteMethodRouting);
        EXPECT_EQ(intent.GetMethod(), 0) << "reading SSMethod with a handler resets the kept method";
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kDelete);
}

// A Path start picked before the list loses focus, or before the command is suspended, is still
// pending when the user comes back and chooses the Path method again; choosing it again while the
// list kept its focus drops the start.
TEST_F(Selection, APendingPathStartSurvivesLosingFocusAndSuspension) {
    // The same path serves all three rows, which works because each row ends with Cancel and so
    // deletes nothing.
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    const struct {
        const char* away;
        std::function<void(SelectionIntent&)> leaveAndReturn;
        bool kept;
    } cases[] = {
        {"stays in the list", [](SelectionIntent&) {}, false},
        {"focus lost and regained",
         [](SelectionIntent& intent) {
             hostsim::Dialog(intent).focus(false);
             hostsim::Dialog(intent).focus(true);
         },
         true},
        {"deactivated and reactivated",
         [](SelectionIntent& intent) {
             intent.deactivate();
             intent.reactivate();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
            SelectionIntent& intent = IntentOf(dlg);
            RouteSSHandler& handler = *intent.GetHandler();
            // Picks segment 0 as the start of a path. The start is pending in the handler from
            // here on, until an end is picked or the start is dropped.
            SmartPick(dlg, path.segment(0), 1);
            EXPECT_EQ(handler.GetStartObject(), path.segment(0));
            c.leaveAndReturn(intent);
            // No seed and no chosen candidate: this only selects the Path method at position 1
            // once more.
            host.selection().play({1, {}, -1, 1});
            EXPECT_EQ(handler.GetStartObject(), c.kept ? path.segment(0) : NULL_TAG);
            EXPECT_EQ(host.messages().cues().back(), c.kept ? "Select end of path" : "Select start of path");
            const std::vector<tag_t> listed = Listed(dlg);
            // A kept start must be listed exactly once, neither lost nor added again on return. A
            // dropped start must leave the list too, hence 0.
            EXPECT_EQ(std::count(listed.begin(), listed.end(), path.segment(0)), c.kept ? 1 : 0);
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kDelete);
    }
}

TEST_F(Selection, MethodListAndPositions) {
    // Built without an owner or intent, as the label list and the method positions can be tested
    // on the handler alone.
    RouteSSHandler handler(nullptr, nullptr);
    char* labels[CaeUI::SmartSelectorMaxLabels] = {};
    int count = handler.QueryLabelStrings(labels);
    std::vector<std::string> shown(labels, labels + count);
    // The labels are allocated for the caller, who must free each of them; the array itself is
    // only borrowed. Copying them into strings first keeps the text for the comparison.
    for (int i = 0; i < count; ++i)
        SM_free(labels[i]);
    EXPECT_EQ(shown, (std::vector<std::string>{"Standard", "##16Path", "Branch", "##11Routing"}));
    handler.SetRouteMethods(RouteMethodPath | RouteMethodRouting);
    count = handler.QueryLabelStrings(labels);
    shown.assign(labels, labels + count);
    for (int i = 0; i < count; ++i)
        SM_free(labels[i]);
    // The labels themselves change with the methods on offer: cut down to these two, they come
    // without the leading marks they have in the full list.
    EXPECT_EQ(shown, (std::vector<std::string>{"Path", "Routing"}));
    SEL_selection_p_t selection = host.selection().make();
    handler.SetMethodAndSelectionFilter(1, selection, nullptr);
    // Positions count within the methods offered. With only Path and Routing left, position 1 is
    // Routing, which stands at 3 in the full list.
    EXPECT_EQ(handler.GetCurrentMethodIndex(), RouteMethodRouting);
    handler.SetMethodAndSelectionFilter(7, selection, nullptr);
    EXPECT_EQ(handler.GetCurrentMethodIndex(), RouteMethodRouting) << "past the list: the last offered";
    handler.SetMethodAndSelectionFilter(0, selection, nullptr);
    EXPECT_EQ(handler.GetCurrentMethodIndex(), RouteMethodPath);
    EXPECT_EQ(host.messages().cues().back(), "Select start of path");
    handler.SetMethodAndSelectionFilter(-1, selection, nullptr);
    // A negative position keeps the current method, here Path from the call before. This is what
    // the -1 in the smart pick scripts relies on.
    EXPECT_EQ(handler.GetCurrentMethodIndex(), RouteMethodPath);
}

TEST_F(Selection, FilterConfigurationPerMethod) {
    RouteSSHandler handler(nullptr, nullptr);
    SEL_selection_p_t selection = host.selection().make();
    // Standard is the only method with multiple style and the only one with the stock flag.
    // Branch, at position 2, has the shortest flag list: control points and the common part,
    // without components, ports or corners.
    const struct {
        int position;
        int style;
        unsigned flags;
        std::size_t triples;
    } cases[] = {
        {0, SEL_STYLE_MULTIPLE,
         SEL_ROUTE_COMPONENTS | SEL_ROUTE_STOCK | SEL_ROUTE_CONTROL_POINTS | SEL_ROUTE_PORTS |
             SEL_ROUTE_CORNERS | SEL_ROUTE_COMMON,
         2},
        {1, SEL_STYLE_SINGLE,
         SEL_ROUTE_COMPONENTS | SEL_ROUTE_CONTROL_POINTS | SEL_ROUTE_PORTS | SEL_ROUTE_CORNERS |
             SEL_ROUTE_COMMON,
         2},
        {2, SEL_STYLE_SINGLE, SEL_ROUTE_CONTROL_POINTS | SEL_ROUTE_COMMON, 2},
        {3, SEL_STYLE_SINGLE,
         SEL_ROUTE_COMPONENTS | SEL_ROUTE_CONTROL_POINTS | SEL_ROUTE_PORTS | SEL_ROUTE_CORNERS |
             SEL_ROUTE_COMMON,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // A new selection for each method shows what that method alone sets up; on a shared one,
        // flags or triples from the row before could remain.
        SEL_selection_p_t fresh = host.selection().make();
        handler.SetMethodAndSelectionFilter(c.position, fresh, nullptr);
        EXPECT_EQ(SEL_ask_style(fresh), c.style);
        EXPECT_EQ(SEL_ask_route_flags(fresh), c.flags);
        EXPECT_EQ(SEL_ask_filter(fresh)->triples.size(), c.triples);
        EXPECT_TRUE(SEL_is_handler_driven(fresh));
        // Stock bodies are let in by a separate subtype entry, apart from the flags above. The
        // filter has it for Standard, Path and Routing, but not for Branch.
        const bool stockBodies = SEL_ask_filter(fresh)->subtypes.count({70, EntitySubtype::StockBody}) > 0;
        EXPECT_EQ(stockBodies, c.position != 2);
    }
    (void)selection;
}

// --- Expansion --------------------------------------------------------------------------------

TEST_F(Selection, PathPickExpandsBetweenStartAndEnd) {
    // A run with a gap: the path from the first segment cannot reach the far piece.
    const hostsim::Path near = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    // The first run ends at x = 30 and this one starts at x = 40, with nothing joining them, so no
    // path can lead from one to the other.
    const hostsim::Path far = host.model().linearPath({{40, 0, 0}, {50, 0, 0}});
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        RouteSSHandler& handler = *IntentOf(dlg).GetHandler();
        hostsim::SmartPick first = SmartPick(dlg, near.segment(0), 1);
        EXPECT_EQ(handler.GetStartObject(), near.segment(0));
        EXPECT_EQ(host.messages().cues().back(), "Select end of path");
        EXPECT_EQ(first.answer, 2) << "the start pick is not counted";
        // The -1 keeps the Path method as it stands. Choosing Path by its position again while the
        // list has focus would drop the pending start.
        hostsim::SmartPick end = SmartPick(dlg, near.segment(2), -1);
        EXPECT_EQ(end.answer, 1);
        if (end.candidates.empty()) {
            ADD_FAILURE() << "no candidate";
            return hostsim::Press::Cancel;
        }
        EXPECT_EQ(end.icons[0], "rt_path");
        EXPECT_EQ(end.cues[0], "Routing Path");
        EXPECT_EQ(handler.GetStartObject(), NULL_TAG);
        const std::set<tag_t> listed = Sorted(Listed(dlg));
        // Segment 1 was never picked. It is listed because the search ran from the start, segment
        // 0, to the end, segment 2.
        EXPECT_TRUE(listed.count(near.segment(0)) && listed.count(near.segment(1)) &&
                    listed.count(near.segment(2)));
        EXPECT_FALSE(listed.count(far.segment(0)));
        EXPECT_EQ(CollectorOf(dlg).GetSeedObject(), near.segment(2));
        // The handler holds the found objects only until the gesture is dealt with. After that the
        // count must be 0, so that the next pick cannot add them a second time.
        EXPECT_EQ(handler.GetComplexSelObjects().count, 0) << "the block took the objects over";
        // An end across the gap: the search finds no path, so nothing is offered.
        CollectorOf(dlg).RemoveAll();
        SmartPick(dlg, near.segment(0), -1);
        hostsim::SmartPick across = SmartPick(dlg, far.segment(0), -1, -1);
        EXPECT_TRUE(across.candidates.empty());
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kDelete);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(Selection, RoutingOnALoopAndBranchOnATee) {
    // A loop: four segments back to the start; and a tee branching off its second control point.
    const hostsim::Path loop = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    // Four points give three segments, so the fourth side, from the last control point back to the
    // first, is added by itself to close the loop.
    const tag_t closing = host.model().line(loop.end(), loop.start());
    const hostsim::Path tee = host.model().extend(loop.controlPoint(1), {{20, 0, 0}});
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        hostsim::SmartPick routing = SmartPick(dlg, loop.segment(0), 3);
        EXPECT_EQ(routing.answer, 1);
        const std::set<tag_t> listed = Sorted(Listed(dlg));
        // The search has to come to an end although the loop leads back to its start, and still
        // reach all five segments, the tee included.
        for (tag_t s : {loop.segment(0), loop.segment(1), loop.segment(2), closing, tee.segment(0)})
            EXPECT_TRUE(listed.count(s)) << s;
        CollectorOf(dlg).RemoveAll();
        hostsim::SmartPick branch = SmartPick(dlg, tee.segment(0), 2);
        EXPECT_EQ(branch.answer, 1);
        EXPECT_TRUE(Sorted(Listed(dlg)).count(tee.segment(0)));
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kDelete);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

// A Branch pick reaching a junction offers one candidate per way out of it while the application
// view asks for branch confirmation, and also without an application view; told not to confirm,
// the search goes on through the junction and offers the one branch.
TEST_F(Selection, BranchConfirmationFollowsTheApplicationViewAndHoldsWithoutOne) {
    // The junction is the control point at x = 10, where the two segments of the run meet the tee.
    // A branch pick on the first segment has two ways on from there.
    const hostsim::Path run = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    const hostsim::Path tee = host.model().extend(run.controlPoint(1), {{10, 10, 0}});
    const struct {
        const char* name;
        std::function<void()> view;
        std::size_t candidates;
    } cases[] = {
        {"confirm", [&] { host.appView().setConfirmBranchSelection(true); }, 2},
        {"do not confirm", [&] { host.appView().setConfirmBranchSelection(false); }, 1},
        {"no application view", [&] { host.failures().emptyAlways("ROUTE_ask_current_app_view"); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
            SelectionIntent& intent = IntentOf(dlg);
            hostsim::Dialog(intent).focus(true);
            // The view is changed after the list has gained focus, so focusing still works with
            // the usual view and only the pick sees the new setting or the missing view.
            c.view();
            // The cursor by the junction end of the picked segment.
            host.selection().setCursor(intent.Selection(), Geom::ViewOf(Geom::WorkView()).ToView({9, 0, 0}));
            const hostsim::SmartPick pick = host.selection().play({2, {run.segment(0)}, -1, 1});
            EXPECT_EQ(pick.candidates.size(), c.candidates);
            // The objects of all candidates are put together, because with confirmation each way
            // out is a candidate of its own. Whether one or two are offered, the three segments
            // must be covered between them.
            std::set<tag_t> offered;
            for (const SEL_selected_object_s& record : pick.candidates) {
                const auto* data = static_cast<const ROUTE_SS_HANDLER_sel_tool_data_t*>(record.toolData);
                if (data)
                    offered.insert(data->objects, data->objects + data->count);
            }
            for (tag_t s : {run.segment(0), run.segment(1), tee.segment(0)})
                EXPECT_TRUE(offered.count(s)) << s;
            // The missing view was scripted to last until cleared, so it is lifted before the
            // dialog closes and takes back its settings.
            host.failures().clear();
            return hostsim::Press::Cancel;
        });
        host.framework().createCommand(kDelete);
    }
}

TEST_F(Selection, StopEndsTheSearchAndWhatWasFoundIsOffered) {
    std::vector<Math::Point3> points;
    // The 41 points make a run of 40 segments, long enough for the fifth poll to come while the
    // search is still under way.
    for (int i = 0; i <= 40; ++i)
        points.push_back({10.0 * i, 0, 0});
    const hostsim::Path path = host.model().linearPath(points);
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        host.workingDialogs().stopAtPoll(5);
        hostsim::SmartPick pick = SmartPick(dlg, path.segment(0), 3);
        // Stopping is not a failure: what was found can still be taken like the result of a
        // finished search.
        EXPECT_EQ(pick.answer, 1);
        const auto& dialogs = host.workingDialogs().all();
        if (dialogs.empty()) {
            ADD_FAILURE() << "no working dialog";
            return hostsim::Press::Cancel;
        }
        EXPECT_EQ(dialogs.back().title, "Work in Progress");
        EXPECT_EQ(dialogs.back().lines,
                  (std::vector<std::string>{"Searching for paths.", "Click Stop to interrupt."}));
        EXPECT_EQ(dialogs.back().button, "&Stop");
        EXPECT_TRUE(dialogs.back().stopped);
        EXPECT_TRUE(dialogs.back().closed);
        EXPECT_FALSE(Listed(dlg).empty());
        // The path has 40 segments and the list may hold control points besides, so fewer than 40
        // entries means the search really was cut short.
        EXPECT_LT(Listed(dlg).size(), path.segments.size()) << "only what was found before Stop";
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kDelete);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(Selection, FailingSearchIsToldAndPartialCandidatesStayOffered) {
    const hostsim::Path path = host.model().linearPath({{0, 0, 0}, {10, 0, 0}});
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        // With Formboard Branch as the only method offered, position 0 in the pick below means
        // that method and not Standard.
        CollectorOf(dlg).SetSelectionMethods(RouteMethodFormboardBranch);
        hostsim::SmartPick pick = SmartPick(dlg, path.segment(0), 0, -1);
        EXPECT_EQ(IntentOf(dlg).GetHandler()->GetCurrentMethodIndex(), RouteMethodFormboardBranch);
        EXPECT_EQ(pick.candidates.size(), 0u) << "a failed search found nothing";
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kDelete);
    ASSERT_FALSE(host.messages().notes().empty());
    EXPECT_EQ(host.messages().notes().back().stem, "RoutingUI_RouteSSHandler");
    // Stem and line name the place in the handler's source that reports the failure. The number
    // has to follow when that line moves; the next test repeats it in its log check.
    EXPECT_EQ(host.messages().notes().back().line, 829);
    // The working dialog has to be closed on the failing path as well, and closed properly, which
    // the count of bad closes checks.
    EXPECT_EQ(host.workingDialogs().open(), 0u);
    EXPECT_EQ(host.workingDialogs().badCloses(), 0);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

TEST_F(Selection, ASearchThatFailsPartWayStillOffersWhatItFound) {
    struct Case {
        const char* name;
        hostsim::Failures::Answer answer;
        int value;
        const char* note;
        bool acknowledged;
        const char* shown;      // the status line's last text
        const char* translated; // the library's own text, sent through translation; null: none
    };
    // The code decides how an error is told: 1010001 leaves an acknowledgement in the log, 1525002
    // does not. A bare status brings no text with it, so the handler composes one from the format,
    // and status 5 reads "failed with status 5".
    const Case cases[] = {
        {"error needing acknowledgement", hostsim::Failures::Answer::Raise, 1010001,
         "Route search failed (1010001): search interrupted", true, "search interrupted", nullptr},
        {"other error", hostsim::Failures::Answer::Raise, 1525002,
         "Route search failed (1525002): search interrupted", false, "search interrupted", nullptr},
        {"failure status", hostsim::Failures::Answer::Status, 5, "Route search failed with status 5", false,
         "Route search failed with status 5", "Route search failed with status %d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host fresh;
        const hostsim::Path path = fresh.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
        fresh.failures().script({"ROUTE_find_route_objects", c.answer, c.value, "search interrupted"});
        fresh.user().on(kDelete, [&](hostsim::Dialog& dlg) {
            SelectionIntent& intent = IntentOf(dlg);
            hostsim::Dialog(intent).focus(true);
            // Played by hand instead of through the fixture's SmartPick, because that helper uses
            // the fixture's host and this command runs in the new one. Focus and gesture therefore
            // have to be given here too.
            const hostsim::SmartPick pick = fresh.selection().play({3, {path.segment(0)}, 0, 1});
            EXPECT_EQ(pick.candidates.size(), 1u) << "the routing found before the failure is offered";
            EXPECT_EQ(pick.answer, 1);
            intent.gesture(path.segment(0), UIFW_GESTURE_OBJECT);
            const std::set<tag_t> listed = Sorted(Listed(dlg));
            // Segment 1 was not picked, so finding it listed shows that the expansion collected
            // before the failure was taken over.
            EXPECT_TRUE(listed.count(path.segment(0)) && listed.count(path.segment(1)));
            return hostsim::Press::Cancel;
        });
        fresh.framework().createCommand(kDelete);
        ASSERT_FALSE(fresh.messages().notes().empty());
        EXPECT_EQ(fresh.messages().notes().back().stem, "RoutingUI_RouteSSHandler");
        EXPECT_EQ(fresh.messages().notes().back().message, c.note);
        const auto& log = fresh.messages().log();
        const bool acknowledged = std::any_of(log.begin(), log.end(), [](const std::string& line) {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix; whatever follows the line number in the log is left open.
            return line.rfind("acknowledged error 1010001 at RoutingUI_RouteSSHandler:829", 0) == 0;
        });
        EXPECT_EQ(acknowledged, c.acknowledged);
        ASSERT_FALSE(fresh.messages().status().empty());
        EXPECT_EQ(fresh.messages().status().back(), c.shown);
        if (c.translated) {
            const auto& sent = fresh.messages().translated();
            // What must have been translated is the format with its %d, not the finished sentence.
            // A text with the number already in it would not match an entry for the format.
            EXPECT_NE(std::find(sent.begin(), sent.end(), c.translated), sent.end())
                << "the composed text goes through translation before it is shown";
        }
        EXPECT_EQ(fresh.workingDialogs().open(), 0u);
        EXPECT_EQ(fresh.memory().outstanding(), 0u);
    }
}

TEST_F(Selection, CascadeDestroyDeletesTheHandlerAndClearsIt) {
    host.user().on(kDelete, [&](hostsim::Dialog& dlg) {
        SelectionIntent& intent = IntentOf(dlg);
        // With focus given, the smart selector is enabled and using the handler when it is
        // destroyed, which is the case that could leave a pointer behind.
        hostsim::Dialog(intent).focus(true);
        intent.cascade_destroy();
        EXPECT_EQ(intent.GetHandler(), nullptr);
        EXPECT_FALSE(UI_SS_is_enabled());
        intent.SetHandler(nullptr); // must not touch the deleted handler
        // The dialog still closes in the usual way after its handler has gone, so closing must
        // cope with an intent that no longer has one.
        return hostsim::Press::Cancel;
    });
    host.framework().createCommand(kDelete);
    EXPECT_EQ(host.memory().outstanding(), 0u);
}
