// Unify Path as the host runs it, by its registered name: its layout, the preselection replayed
// once the list exists, segments replaced by their stock carriers, the process group shown by the
// reducers collected, path stepping with its Yes/No confirmations, apply during a run, Cancel,
// the builder's refused creation, and the plug-in mode (the list hidden, the objects handed to
// the plug-in, its failures told).
#include "UnifyPathFixture.hpp"

#include "base/Env.hpp"
#include "fixtures/CommandFailures.hpp"
#include "geom/EntityTypes.hpp"
#include "routing/PartPlacement.hpp"
#include "routing/Plugins.hpp"
#include "routing/StockData.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/blocks/SelectionBlock.hpp"
#include "ui/blocks/ValueBlocks.hpp"

using namespace unify_path;
using Velt::RoutingUI::UnifyPathData::PathList;

namespace {

// The warning when a path is unified with values that change none of its objects.
constexpr const char* kNotChanged =
    "Some of the selected objects are not changed\nbecause no part exists for "
    "specified values or\nno change in values for objects.";

// A line with stock, a reducer and a second line with stock: the paths are the first run's
// stock, the reducer, the second run's stock.
struct TwoRunsAndAReducer : UnifyPathDialog {
    Pipe left = PipeRun(0, 2, 6.0);
    Pipe right = PipeRun(300, 1, 4.0);
    Reducer reducer = MakeReducer(left, right, 6.0, 4.0);

    // Both stocks and the reducer picked and "Start Unifying" pressed: the run begins.
    void StartRun(Dialog& dialog) const {
        Picks(dialog).pickSeveral({left.path.segment(0), reducer.component, right.path.segment(0)});
        dialog.child("m_processButton").press();
    }
    // Apply during a run, the user answering (0 Yes, 1 No) the warning that only the highlighted
    // objects are unified; answers the apply's answer.
    int ApplyAnswering(Dialog& dialog, int answer) {
        host.user().answer(answer);
        const std::size_t from = host.messages().all().size();
        const int applied = dialog.apply();
        EXPECT_EQ(
            Shown("warning", from),
            std::vector<std::string>{"Only the highlited objects will be unified\nDo you want to continue?"});
        return applied;
    }
};

} // namespace

TEST_F(UnifyPathDialog, OpensWithItsGroupsTextsAndAnEmptyList) {
    Open([&](Dialog&, UnifyPath& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Unify Path");
        EXPECT_EQ(ui.GetSelectionGroup()->ask_members(),
                  std::vector<UICOMP*>{ui.GetRouteObjectCollectorBlock()});
        EXPECT_EQ(ui.GetCharxGroup()->ask_members(),
                  (std::vector<UICOMP*>{ui.GetCharxList(), ui.GetReferenceObject()}));
        EXPECT_EQ(ui.GetProcessGroup()->ask_members(), std::vector<UICOMP*>{ui.GetProcessButton()});
        EXPECT_EQ(Property(ui.GetSelectionGroup(), "Title"), "Routing Objects");
        EXPECT_EQ(Property(ui.GetRouteObjectCollectorBlock(), "Title"), "Routing Stock or Component");
        EXPECT_EQ(Property(ui.GetRouteObjectCollectorBlock(), "Selection Label"), "Select Routing Object");
        EXPECT_EQ(Property(ui.GetCharxGroup(), "Title"), "Unify Characteristics");
        EXPECT_EQ(Property(ui.GetProcessGroup(), "Title"), "Process Paths");
        EXPECT_EQ(Property(ui.GetProcessButton(), "Title"), "Start Unifying");
        EXPECT_FALSE(ui.GetProcessButton()->ask_sensitivity());
        EXPECT_FALSE(ui.GetProcessGroup()->ask_visibility());
        EXPECT_TRUE(ui.GetCharxGroup()->ask_visibility());
        EXPECT_TRUE(ui.ask_preview_block()->ask_visibility());
        EXPECT_TRUE(Rows(ui).empty());
        EXPECT_FALSE(ui.GetIsPathProcessed());
        // The list: a name and a value column, with the host's settings as they stand.
        const ROUTE_EASYTL_app* list = ui.GetTreeApp();
        EXPECT_EQ(list->Columns().size(), 2u);
        if (list->Columns().size() == 2) {
            EXPECT_EQ(list->Columns()[0].title.str(), "Characteristics");
            EXPECT_EQ(list->Columns()[1].title.str(), "Value");
            EXPECT_EQ(list->Columns()[1].width, 100);
        }
        EXPECT_EQ(list->Options().first, 63);
        EXPECT_EQ(list->Options().second, 257);
        EXPECT_EQ(list->Options().eighthWord, 2);
        const TL_column_settings_s settings = ui.GetCharxList()->ask_tree_list()->AskColumnSettings(1);
        EXPECT_EQ(settings.first, 512);
        EXPECT_EQ(settings.bytes[41 - 4], 2);
        return Press::Cancel;
    });
    const auto creates = host.journal().calls("Routing.RouteManager", "CreateUnifyPathBuilder");
    ASSERT_EQ(creates.size(), 1u);
}

// The reference pick takes only entity type 63 of subtype 71, in scope 4, as an optional step
// without a count; the preview block is shown with its first switch off and its second on, and
// starts collapsed.
TEST_F(UnifyPathDialog, TheReferencePickAndThePreviewAreSetUp) {
    Open([&](Dialog&, UnifyPath& ui) {
        UICOMP_selection* reference = ui.GetReferenceObject();
        const SEL_filter_s* filter = reference->ask_filter();
        EXPECT_TRUE(SEL_test_type(filter, 63, 71, 0));
        for (const auto& [type, subtype] :
             {std::pair{63, 72}, std::pair{63, 0}, std::pair{70, 0}, std::pair{EntityType::Line, 0}}) {
            EXPECT_FALSE(SEL_test_type(filter, type, subtype, 0)) << type << "/" << subtype;
        }
        EXPECT_EQ(reference->ask_scope(), 4);
        int step = 0;
        EXPECT_TRUE(UI::FW::AskIntegerProperty(reference, "StepStatus", &step));
        EXPECT_EQ(step, 1);
        EXPECT_FALSE(reference->GetShowCount());
        EXPECT_EQ(Property(reference, "Label"), "Select Reference Object");
        EXPECT_EQ(Property(reference, "ToolTip"), "Routing Object");
        auto* preview = dynamic_cast<UICOMP_preview*>(ui.ask_preview_block());
        EXPECT_NE(preview, nullptr);
        if (preview) {
            EXPECT_FALSE(preview->ask_option(1));
            EXPECT_TRUE(preview->ask_option(2));
            EXPECT_FALSE(preview->ask_group_expanded_state());
        }
        return Press::Cancel;
    });
}

// The builder refused: the host's status and "Create UnifyPathBuilder failed"; the preselection
// set is already empty.
TEST_F(UnifyPathDialog, ARefusedBuilderRaisesCreateFailedWithTheHostStatus) {
    Pipe run = PipeRun(0, 1);
    std::set<tag_t> preselected{run.path.segment(0)};
    host.failures().failNext("Routing.RouteManager.CreateUnifyPathBuilder", 1525013);
    fixtures::ExpectOpeningOnRaises(host, kUnifyPath, &preselected,
                                    {"RoutingUI_UnifyPath", 287, 1525013, "Create UnifyPathBuilder failed"});
    EXPECT_TRUE(preselected.empty());
    host.takeScriptErrors();
}

// A preselected segment reaches the builder and, once the list exists, is replaced in the
// collector by its stock's bodies; the rows are those of the stock.
TEST_F(UnifyPathDialog, APreselectedSegmentIsReplacedByItsStockBodies) {
    Pipe run = PipeRun(0, 2, 3.0);
    std::set<tag_t> preselected{run.path.segment(0)};
    Open(
        [&](Dialog&, UnifyPath& ui) {
            EXPECT_EQ(Sorted(Collected(ui)), Sorted(run.bodies));
            EXPECT_EQ(Rows(ui), std::vector<std::string>{"NPS|"});
            EXPECT_EQ(*ui.GetMemberObjects(), (std::set<tag_t>{run.path.segment(0), run.path.segment(1)}));
            return Press::Cancel;
        },
        &preselected);
    EXPECT_TRUE(preselected.empty());
}

// A stock body is a pick only while the work part does not model stock as components; a solid
// that is no stock body never is.
TEST_F(UnifyPathDialog, SolidBodiesPassOnlyAsStockBodies) {
    Pipe run = PipeRun(0, 1);
    const tag_t plain = host.model().body();
    // With the work part's stock shown as components, a stock body is no longer picked.
    for (const bool componentMode : {false, true}) {
        SCOPED_TRACE(componentMode ? "stock as components" : "stock as bodies");
        host.stock().setComponentMode(CONTEXT_ask_work_part(), componentMode);
        Open([&](Dialog& dialog, UnifyPath&) {
            EXPECT_EQ(Picks(dialog).offer(run.bodies.front()), !componentMode);
            EXPECT_FALSE(Picks(dialog).offer(plain));
            EXPECT_TRUE(Picks(dialog).offer(run.path.segment(0)));
            return Press::Cancel;
        });
    }
}

// The process group shows, with the button sensitive, for two reducers or one with a member.
TEST_F(UnifyPathDialog, TheProcessGroupShowsForTwoReducersOrOneWithAMember) {
    Pipe a = PipeRun(0, 1);
    Pipe b = PipeRun(200, 1);
    Pipe third = PipeRun(400, 1);
    Reducer first = MakeReducer(a, b, 4, 2);
    Reducer second = MakeReducer(b, third, 2, 1);
    struct Case {
        const char* name;
        std::vector<tag_t> picked;
        bool shown;
    };
    const Case cases[] = {
        {"no reducer", {a.path.segment(0), b.path.segment(0)}, false},
        {"one reducer alone", {first.component}, false},
        {"one reducer with a member", {first.component, a.path.segment(0)}, true},
        {"two reducers", {first.component, second.component}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open([&](Dialog& dialog, UnifyPath& ui) {
            Picks(dialog).pickSeveral(c.picked);
            EXPECT_EQ(ui.GetProcessGroup()->ask_visibility(), c.shown);
            EXPECT_EQ(ui.GetProcessButton()->ask_sensitivity(), c.shown);
            return Press::Cancel;
        });
    }
}

// Apply without a run judges what the builder's values would do to the collected valves: none
// changes (also with none collected) or none has a part is asked, Yes accepting without a commit;
// some changing commits, after a warning when others do not; the valves that change take the
// value.
TEST_F(UnifyPathDialog, ApplyAsksOrCommitsByWhatTheValuesWouldChange) {
    LibraryPart("VALVE-4", {{"SIZE", Value(4)}});
    const tag_t two = Valve("VALVE-2A", {{"SIZE", Value(2)}});
    const tag_t other = Valve("VALVE-2B", {{"SIZE", Value(2)}}, {100, 0, 0});
    const tag_t four = Valve("VALVE-4A", {{"SIZE", Value(4)}}, {200, 0, 0});
    struct Case {
        const char* name;
        std::vector<tag_t> picked;
        const char* size; // typed into the row SIZE; null: nothing typed
        int button;       // the answer to the question; -1: none asked
        const char* asked;
        bool warned;
        int applied;
        std::vector<tag_t> madeFour;
    };
    const Case cases[] = {
        {"nothing collected",
         {},
         nullptr,
         0,
         "No change in values for object\nAccept the changes?",
         false,
         0,
         {}},
        {"no value, No",
         {two, other},
         nullptr,
         1,
         "No change in values for object\nAccept the changes?",
         false,
         1,
         {}},
        {"the value each has",
         {four},
         "4",
         0,
         "No change in values for object\nAccept the changes?",
         false,
         0,
         {}},
        {"no part", {two}, "3", 0, "No part exists for specified values\nAccept the changes?", false, 0, {}},
        {"all change", {two, other}, "4", -1, nullptr, false, 0, {two, other}},
        {"some change", {two, four}, "4", -1, nullptr, true, 0, {two}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.model().setCharacteristics(two, {{"SIZE", Value(2)}});
        host.model().setCharacteristics(other, {{"SIZE", Value(2)}});
        Open([&](Dialog& dialog, UnifyPath& ui) {
            if (!c.picked.empty())
                Picks(dialog).pickSeveral(c.picked);
            if (c.size) {
                EXPECT_TRUE(Type(ui, "SIZE", c.size));
            }
            if (c.button >= 0)
                host.user().answer(c.button);
            const std::size_t from = host.messages().all().size();
            const std::size_t commits = host.journal().calls("Builder", "Commit").size();
            EXPECT_EQ(dialog.apply(), c.applied);
            EXPECT_EQ(Shown("warning", from),
                      c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{});
            for (const auto& message : host.messages().all())
                if (message.kind == "warning" && message.buttons.size() > 0) {
                    EXPECT_EQ(message.buttons, (std::vector<std::string>{"&Yes", "&No"}));
                }
            EXPECT_EQ(Shown("block warning", from),
                      c.warned ? std::vector<std::string>{kNotChanged} : std::vector<std::string>{});
            EXPECT_EQ(host.journal().calls("Builder", "Commit").size() - commits,
                      c.madeFour.empty() ? 0u : 1u);
            return Press::Cancel;
        });
        for (tag_t valve : {two, other}) {
            Routing::CharxMap now;
            ROUTE_AskAllCharx(valve, 6, &now);
            const bool madeFour = std::count(c.madeFour.begin(), c.madeFour.end(), valve) != 0;
            EXPECT_EQ(now.at(UString("SIZE")), Value(madeFour ? 4 : 2)) << valve;
        }
    }
}

// Three paths stepped: each press shows the next path in the collector, highlighted; a No keeps
// the path on screen; after the last the button reads "Start Unifying" again, insensitive, and
// the collector is free.
TEST_F(TwoRunsAndAReducer, ThreePathsAreSteppedWithYesAndNo) {
    Open([&](Dialog& dialog, UnifyPath& ui) {
        Picks(dialog).pickSeveral({left.path.segment(0), reducer.component, right.path.segment(0)});
        const Dialog button = dialog.child("m_processButton");
        button.press();
        EXPECT_EQ(ui.GetNumPaths(), 3);
        EXPECT_EQ(ui.GetProcessingIndex(), 1);
        EXPECT_EQ(Property(ui.GetProcessButton(), "Title"), "Unify");
        EXPECT_FALSE(ui.GetRouteObjectCollectorBlock()->ask_sensitivity());
        EXPECT_TRUE(ui.GetCharxList()->ask_sensitivity());
        EXPECT_EQ(Collected(ui), std::vector<tag_t>{left.stock});
        EXPECT_TRUE(host.display().highlighted(left.stock));
        // No value given: nothing changes, the user is asked; No keeps the path.
        const std::size_t from = host.messages().all().size();
        host.user().answer(1);
        button.press();
        EXPECT_EQ(ui.GetProcessingIndex(), 1);
        EXPECT_EQ(Collected(ui), std::vector<tag_t>{left.stock});
        host.user().answer(0);
        const std::size_t highlights = host.display().routingHighlights().size();
        button.press();
        EXPECT_EQ(ui.GetProcessingIndex(), 2);
        EXPECT_EQ(Collected(ui), std::vector<tag_t>{reducer.component});
        // The path shown before is unhighlighted as routing objects, then the next highlighted.
        const auto& calls = host.display().routingHighlights();
        EXPECT_EQ(
            std::vector<host::RoutingHighlightCall>(
                calls.begin() + static_cast<std::ptrdiff_t>(std::min(highlights, calls.size())), calls.end()),
            (std::vector<host::RoutingHighlightCall>{{false, left.stock}, {true, reducer.component}}));
        EXPECT_TRUE(host.display().highlighted(reducer.component));
        EXPECT_FALSE(host.display().highlighted(left.stock));
        host.user().answer(0);
        button.press();
        EXPECT_EQ(ui.GetProcessingIndex(), 3);
        EXPECT_EQ(Collected(ui), std::vector<tag_t>{right.stock});
        EXPECT_EQ(Shown("warning", from),
                  std::vector<std::string>(3, "No change in values for object\nProceed to next path?"));
        EXPECT_EQ(Property(ui.GetProcessButton(), "Title"), "Start Unifying");
        EXPECT_FALSE(ui.GetProcessButton()->ask_sensitivity());
        EXPECT_TRUE(ui.GetRouteObjectCollectorBlock()->ask_sensitivity());
        EXPECT_TRUE(ui.GetIsPathProcessed());
        // The last path on screen: apply asks whether to accept.
        const std::size_t last = host.messages().all().size();
        host.user().answer(0);
        EXPECT_EQ(dialog.apply(), 0);
        EXPECT_EQ(Shown("warning", last),
                  std::vector<std::string>{"No change in values for object\nAccept the changes?"});
        EXPECT_TRUE(host.journal().calls("Builder", "Commit").empty());
        return Press::Cancel;
    });
}

// Each change the dialog watches answers that it was handled, the pick and every press of the
// process button alike.
TEST_F(TwoRunsAndAReducer, EveryWatchedChangeAnswersHandled) {
    Open([&](Dialog& dialog, UnifyPath& ui) {
        const auto last = [&] {
            const std::vector<int> results = host.framework().updateResults(&ui);
            return results.empty() ? -1 : results.back();
        };
        Picks(dialog).pickSeveral({left.path.segment(0), reducer.component, right.path.segment(0)});
        EXPECT_EQ(last(), 1) << "the pick";
        const Dialog button = dialog.child("m_processButton");
        button.press();
        EXPECT_EQ(last(), 1) << "Start Unifying";
        host.user().answer(1);
        button.press();
        EXPECT_EQ(last(), 1) << "Unify answered No";
        host.user().answer(0);
        button.press();
        EXPECT_EQ(last(), 1) << "Unify answered Yes";
        return Press::Cancel;
    });
}

// A run of a single path ends with the press that shows it: the collector is not left locked.
// A reducer of three ports adds no path, so a part beside it makes the one path.
TEST_F(UnifyPathDialog, ARunOfOnePathFreesTheCollectorAtOnce) {
    const tag_t threePorts = host.model().component(host.model().part("TEE_REDUCER"));
    host.model().setCharacteristics(threePorts, {{"PLibPartType", Value(10)}, {"NPS", Value(4)}});
    for (double x : {0.0, 10.0, 20.0})
        host.model().port({x, 0, 0}, {1, 0, 0}, threePorts);
    const tag_t valve = host.model().component(host.model().part("VALVE"));
    host.model().port({500, 0, 0}, {1, 0, 0}, valve);
    Open([&](Dialog& dialog, UnifyPath& ui) {
        Picks(dialog).pickSeveral({threePorts, valve});
        EXPECT_TRUE(ui.GetProcessButton()->ask_sensitivity());
        dialog.child("m_processButton").press();
        EXPECT_EQ(ui.Paths(), PathList{{valve}});
        EXPECT_EQ(Collected(ui), std::vector<tag_t>{valve});
        EXPECT_EQ(Property(ui.GetProcessButton(), "Title"), "Start Unifying");
        EXPECT_FALSE(ui.GetProcessButton()->ask_sensitivity());
        EXPECT_TRUE(ui.GetRouteObjectCollectorBlock()->ask_sensitivity());
        return Press::Cancel;
    });
}

// Apply in the middle of a run first says that only the highlighted objects are unified; No
// refuses the apply and commits nothing.
TEST_F(TwoRunsAndAReducer, ApplyDuringARunAnsweredNoRefusesTheApply) {
    Open([&](Dialog& dialog, UnifyPath&) {
        StartRun(dialog);
        EXPECT_EQ(ApplyAnswering(dialog, 1), 1);
        EXPECT_EQ(host.journal().calls("Builder", "Commit").size(), 0u);
        return Press::Cancel;
    });
}

// Apply in the middle of a run answered Yes goes on to the path on screen: a size that the
// other run's stock data have lays the first run's stock from them, committed at once.
TEST_F(TwoRunsAndAReducer, ApplyDuringARunAnsweredYesCommitsThePathOnScreen) {
    const tag_t rightData = Routing::GetStockData(right.stock);
    Open([&](Dialog& dialog, UnifyPath& ui) {
        StartRun(dialog);
        EXPECT_EQ(Collected(ui), std::vector<tag_t>{left.stock});
        EXPECT_TRUE(Type(ui, "NPS", "4"));
        EXPECT_EQ(ApplyAnswering(dialog, 0), 0);
        EXPECT_EQ(host.journal().calls("Builder", "Commit").size(), 1u);
        return Press::Cancel;
    });
    EXPECT_EQ(Routing::GetStockData(left.stock), rightData);
}

// Cancel ends the run: idle again, the path list emptied.
TEST_F(TwoRunsAndAReducer, CancelReturnsToIdle) {
    UnifyPath* seen = nullptr;
    Open([&](Dialog& dialog, UnifyPath& ui) {
        StartRun(dialog);
        EXPECT_EQ(ui.on_cancel(), 1);
        EXPECT_FALSE(ui.GetIsPathProcessed());
        EXPECT_EQ(ui.GetNumPaths(), 0);
        EXPECT_EQ(ui.GetProcessingIndex(), 0);
        EXPECT_TRUE(ui.Paths().empty());
        seen = &ui;
        return Press::Cancel;
    });
    EXPECT_NE(seen, nullptr);
}

// The builder answers no collector: the dialog raises the host's bad-object error naming the
// call wherever it would read the collection (opening on a preselection, a pick, a press of the
// process button) instead of reading through nothing.
TEST_F(TwoRunsAndAReducer, ACollectorTheBuilderDoesNotAnswerRaises) {
    enum class When { Opening, Picking, Pressing };
    for (When when : {When::Opening, When::Picking, When::Pressing}) {
        SCOPED_TRACE(static_cast<int>(when));
        std::set<tag_t> preselected{left.path.segment(0)};
        const auto expectRaised = [](const std::function<void()>& act) {
            try {
                act();
                ADD_FAILURE() << "no error";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Stem(), "RoutingUI_UnifyPath");
                EXPECT_EQ(e.Code(), Geom::BadObjectCode);
                EXPECT_EQ(e.Message(), "Routing::UnifyPathBuilder::GetRouteObjectCollector failed");
            }
        };
        if (when == When::Opening) {
            host.failures().emptyNext("Routing::UnifyPathBuilder::GetRouteObjectCollector");
            // Raised before the dialog shows: no user acts in it.
            expectRaised([&] { host.framework().createCommand(kUnifyPath, &preselected); });
            host.takeScriptErrors();
            continue;
        }
        Open([&](Dialog& dialog, UnifyPath&) {
            if (when == When::Picking) {
                host.failures().emptyNext("Routing::UnifyPathBuilder::GetRouteObjectCollector");
                expectRaised([&] { Picks(dialog).pickSeveral({reducer.component}); });
            } else {
                Picks(dialog).pickSeveral({left.path.segment(0), reducer.component, right.path.segment(0)});
                host.failures().emptyNext("Routing::UnifyPathBuilder::GetRouteObjectCollector");
                expectRaised([&] { dialog.child("m_processButton").press(); });
            }
            return Press::Cancel;
        });
        host.takeScriptErrors();
    }
}

namespace {

// A collected reducer of three ports (it cuts no path), standing beside the model.
tag_t ThreePortReducer(hostsim::Host& host, double y) {
    const tag_t reducer = host.model().component(host.model().part("TEE_REDUCER"));
    host.model().setCharacteristics(reducer, {{"PLibPartType", Value(10)}, {"NPS", Value(4)}});
    for (double x : {0.0, 10.0, 20.0})
        host.model().port({x, y, 0}, {1, 0, 0}, reducer);
    return reducer;
}

} // namespace

// Reducers that cut no path show the button, but a press starts no run: the collection stays as
// the user made it, the user is told and the button is greyed out until the collection changes.
TEST_F(UnifyPathDialog, ReducersThatCutNoPathKeepTheCollection) {
    const tag_t first = ThreePortReducer(host, 0);
    const tag_t second = ThreePortReducer(host, 50);
    Open([&](Dialog& dialog, UnifyPath& ui) {
        Picks(dialog).pickSeveral({first, second});
        EXPECT_TRUE(ui.GetProcessButton()->ask_sensitivity());
        const std::size_t from = host.messages().all().size();
        dialog.child("m_processButton").press();
        EXPECT_EQ(Sorted(Collected(ui)), Sorted({first, second}));
        EXPECT_EQ(Shown("error", from),
                  std::vector<std::string>{"The collected objects make no path to unify."});
        EXPECT_FALSE(ui.GetIsPathProcessed());
        EXPECT_FALSE(ui.GetProcessButton()->ask_sensitivity());
        EXPECT_TRUE(ui.GetRouteObjectCollectorBlock()->ask_sensitivity());
        EXPECT_EQ(Property(ui.GetProcessButton(), "Title"), "Start Unifying");
        return Press::Cancel;
    });
}

// After a run has shown its last path, collecting again makes the button sensitive, and a press
// starts a new run over what is collected now.
TEST_F(UnifyPathDialog, APressAfterAFinishedRunStartsANewRun) {
    const tag_t reducer = ThreePortReducer(host, 0);
    const tag_t valve = host.model().component(host.model().part("VALVE"));
    host.model().port({500, 0, 0}, {1, 0, 0}, valve);
    const tag_t other = host.model().component(host.model().part("VALVE"));
    host.model().port({700, 0, 0}, {1, 0, 0}, other);
    Open([&](Dialog& dialog, UnifyPath& ui) {
        Picks(dialog).pickSeveral({reducer, valve});
        const Dialog button = dialog.child("m_processButton");
        button.press();
        EXPECT_EQ(ui.GetProcessingIndex(), ui.GetNumPaths());
        Picks(dialog).pickSeveral({reducer, other});
        EXPECT_TRUE(ui.GetProcessButton()->ask_sensitivity());
        button.press();
        EXPECT_TRUE(ui.GetIsPathProcessed());
        EXPECT_EQ(ui.GetNumPaths(), 2);
        EXPECT_EQ(ui.GetProcessingIndex(), 1);
        EXPECT_EQ(Collected(ui), std::vector<tag_t>{valve});
        EXPECT_EQ(Property(ui.GetProcessButton(), "Title"), "Unify");
        return Press::Cancel;
    });
}

// Stepping with a value typed: the press commits the path on screen (after the warning when some
// of its objects do not change) and shows the next path; a refused commit raises "Commit failed"
// with the host's status and keeps the path on screen.
TEST_F(TwoRunsAndAReducer, APressWithAValueCommitsThePathAndShowsTheNext) {
    // A stock already of the size typed, beyond the first run's start.
    const hostsim::Path beyond = host.model().extend(left.path.start(), {{-100, 0, 0}});
    const tag_t sized = host.model().stock({beyond.segment(0)});
    const tag_t rightData = Routing::GetStockData(right.stock);
    host.stock().layFrom(sized, rightData);
    const tag_t leftData = Routing::GetStockData(left.stock);
    struct Case {
        const char* name;
        bool withSized; // the stock already of the size is in the path
        int refusal;    // the status the commit answers; 0: taken
        bool warned;
    };
    const Case cases[] = {
        {"every object changes", false, 0, false},
        {"one already of the size", true, 0, true},
        {"the commit refused", false, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.stock().layFrom(left.stock, leftData);
        Open([&](Dialog& dialog, UnifyPath& ui) {
            std::vector<tag_t> picked{left.path.segment(0), reducer.component, right.path.segment(0)};
            if (c.withSized)
                picked.push_back(beyond.segment(0));
            Picks(dialog).pickSeveral(picked);
            const Dialog button = dialog.child("m_processButton");
            button.press();
            const std::vector<tag_t> first = Collected(ui);
            EXPECT_TRUE(Type(ui, "NPS", "4"));
            const std::size_t from = host.messages().all().size();
            const std::size_t commits = host.journal().calls("Builder", "Commit").size();
            if (c.refusal != 0) {
                host.failures().failNext("Builder.Commit", c.refusal);
                try {
                    button.press();
                    ADD_FAILURE() << "no error";
                } catch (const Error::Exception& e) {
                    EXPECT_EQ(e.Message(), "Commit failed");
                    EXPECT_EQ(e.Code(), c.refusal);
                }
                EXPECT_EQ(ui.GetProcessingIndex(), 1);
                EXPECT_EQ(Collected(ui), first);
                return Press::Cancel;
            }
            button.press();
            EXPECT_EQ(host.journal().calls("Builder", "Commit").size() - commits, 1u);
            // Told from the button's update, the warning is the block's.
            EXPECT_EQ(Shown("block warning", from),
                      c.warned ? std::vector<std::string>{kNotChanged} : std::vector<std::string>{});
            EXPECT_EQ(ui.GetProcessingIndex(), 2);
            EXPECT_EQ(Collected(ui), std::vector<tag_t>{reducer.component});
            return Press::Cancel;
        });
        EXPECT_EQ(Routing::GetStockData(left.stock), c.refusal == 0 ? rightData : leftData);
        host.takeScriptErrors();
    }
}

// A finished run leaves the last path's stock in the collector. Collecting a second reducer and
// the run beyond it then starts a run in which that stock stands for its segments, as a stock
// body does: it is a member and lands in the path on the second reducer's main end.
TEST_F(TwoRunsAndAReducer, ASecondRunTakesTheStockLeftInTheCollector) {
    Pipe far = PipeRun(600, 1, 2.0);
    Reducer second = MakeReducer(right, far, 4.0, 2.0);
    Open([&](Dialog& dialog, UnifyPath& ui) {
        Picks(dialog).pickSeveral({left.path.segment(0), reducer.component, right.path.segment(0)});
        const Dialog button = dialog.child("m_processButton");
        button.press();
        for (int i = 0; i < 2; ++i) {
            host.user().answer(0);
            button.press();
        }
        EXPECT_EQ(Collected(ui), std::vector<tag_t>{right.stock});
        Picks(dialog).pickSeveral({second.component, far.path.segment(0)});
        EXPECT_EQ(*ui.GetReducerVector(), std::vector<tag_t>{second.component});
        EXPECT_EQ(*ui.GetMemberObjects(), (std::set<tag_t>{right.path.segment(0), far.path.segment(0)}));
        button.press();
        EXPECT_EQ(ui.Paths(), (PathList{{right.stock}, {second.component}, {far.stock}}));
        EXPECT_EQ(Collected(ui), std::vector<tag_t>{right.stock});
        return Press::Cancel;
    });
}
