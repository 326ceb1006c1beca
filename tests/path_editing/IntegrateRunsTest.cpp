// Integrate Runs as the host runs it, by its registered name: the run picks (a routing object
// standing for its run), the tree of both runs' from- and to-items with their status, the status
// buttons and the item sets they hand the builder, the run name the framework's apply commits,
// the runs that do not touch and Heal Path, which joins them.
#include "RoutingUI_HealPathSettingsUI.hpp"
#include "RoutingUI_IntegrateRuns.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CommandFailures.hpp"
#include "fixtures/DialogItems.hpp"
#include "geom/EntityTypes.hpp"
#include "om/OMState.hpp"
#include "routing/IntegrateRunsBuilder.hpp"
#include "routing/Route.hpp"
#include "routing/RoutingState.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/EasyTreeList.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;
using Math::Point3;
using RoutingUI::IntegrateRuns;

namespace {

constexpr const char* kIntegrateRuns = "Velt::RoutingUI::IntegrateRuns";
constexpr const char* kHealPath = "Velt::RoutingUI::HealPathUI";
constexpr const char* kDisjoint =
    "Selected Runs are Disjoint. Use Create Path if needed to create Continuous Run";

using Rows = std::vector<std::vector<std::string>>;

struct Connector {
    tag_t component;
    tag_t port; // its port occurrence, the port the work part keeps for it
};

struct IntegrateRunsTest : ::testing::Test {
    hostsim::Host host;
    tag_t connectorPart = NULL_TAG;
    tag_t connectorPrototype = NULL_TAG;
    // Run 1 along X from (0, 0, 0) to (200, 0, 0); Run 2 from (200, 0, 0) (joined) or from
    // (300, 100, 0) (apart) along Y.
    hostsim::Path first, second;
    tag_t run1 = NULL_TAG, run2 = NULL_TAG;

    Connector connector(const Point3& at, const std::string& referenceId) {
        if (connectorPart == NULL_TAG) {
            connectorPart = host.model().part("CONNECTOR");
            connectorPrototype = host.model().port({0, 0, 0}, {1, 0, 0}, NULL_TAG, connectorPart);
        }
        Math::Transform placement = Math::Transform::Identity();
        placement.translation = {at.x, at.y, at.z};
        const tag_t component = host.model().component(connectorPart, NULL_TAG, placement);
        if (!referenceId.empty())
            host.model().setCharacteristics(
                component,
                {{UString("REFERENCE_ID"), Routing::RouteCharacteristicValue(UString(referenceId))}});
        return {component, host.model().occurrence(connectorPrototype, component)};
    }

    // The two runs, with more members each when given.
    void makeRuns(bool joined, std::vector<tag_t> more1 = {}, std::vector<tag_t> more2 = {}) {
        first = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}});
        second = joined ? host.model().extend(first.end(), {{200, 100, 0}, {200, 200, 0}})
                        : host.model().linearPath({{300, 100, 0}, {300, 200, 0}});
        more1.insert(more1.begin(), first.segments.begin(), first.segments.end());
        more2.insert(more2.begin(), second.segments.begin(), second.segments.end());
        run1 = host.model().run(more1);
        run2 = host.model().run(more2);
        host.model().setRunIdentifier(run1, "Run 1");
        host.model().setRunIdentifier(run2, "Run 2");
    }

    int run(std::function<Press(Dialog&)> script, std::set<tag_t>* preselected = nullptr) {
        host.user().next(kIntegrateRuns, std::move(script));
        return host.framework().createCommand(kIntegrateRuns, nullptr, preselected);
    }

    static IntegrateRuns& dialog(Dialog& dlg) { return dynamic_cast<IntegrateRuns&>(dlg.component()); }
    static Routing::IntegrateRunsBuilder& builder(Dialog& dlg) { return *dialog(dlg).GetRunsBuilder(); }
    static ROUTE_EASYTL_app& tree(Dialog& dlg) { return *dialog(dlg).GetTreeApp(); }

    // Picks an object for each run, as the user does.
    void pickRuns(Dialog& dlg, tag_t forRun1, tag_t forRun2) const {
        EXPECT_TRUE(dlg.child("m_firstRun").pick(forRun1));
        EXPECT_TRUE(dlg.child("m_secondRun").pick(forRun2));
    }

    // The tree's rows in display order: the row's parent (0 for a root row), then its texts.
    static Rows rows(Dialog& dlg) {
        ROUTE_EASYTL_app& app = tree(dlg);
        Rows out;
        const TL_tree_list* list = app.TreeList();
        for (TL_item item = list->AskFirstItem(); item != TL_NULL_ITEM; item = list->AskNextItem(item)) {
            const tag_t node = app.ObjectOfItem(item);
            std::vector<std::string> row{std::to_string(app.FindNode(node)->parent)};
            for (const UString& text : app.ShownTexts(node))
                row.push_back(text.str());
            out.push_back(row);
        }
        return out;
    }

    // The status shown for an item row.
    static std::string status(Dialog& dlg, tag_t item) { return tree(dlg).ShownTexts(item).at(1).str(); }

    // The item sets of the last hand-over to the builder: From, To, Member.
    std::vector<std::vector<tag_t>> lastItemSets() {
        const std::vector<JAM::Call> calls = host.journal().calls("Routing.IntegrateRunsBuilder", "SetItems");
        std::vector<std::vector<tag_t>> sets(3);
        if (calls.size() < 3) {
            ADD_FAILURE() << "no hand-over";
            return sets;
        }
        for (std::size_t i = calls.size() - 3; i < calls.size(); ++i) {
            const auto kind = std::get<long long>(calls[i].args[3]);
            sets.at(static_cast<std::size_t>(kind)) = std::get<std::vector<tag_t>>(calls[i].args[2]);
        }
        return sets;
    }

    std::vector<std::string> shown(const std::string& kind) {
        std::vector<std::string> texts;
        for (const auto& message : host.messages().all())
            if (message.kind == kind)
                texts.push_back(message.shown);
        return texts;
    }
    // The flag of each message of the kind shown with the text.
    std::vector<bool> flags(const std::string& kind, const std::string& text) {
        std::vector<bool> out;
        for (const auto& message : host.messages().all())
            if (message.kind == kind && message.shown == text)
                out.push_back(message.flag);
        return out;
    }
    std::size_t disjointWarnings() {
        std::size_t count = 0;
        for (const std::string& text : shown("framework warning"))
            count += text == kDisjoint;
        return count;
    }

    static std::vector<tag_t> sorted(std::vector<tag_t> tags) {
        std::sort(tags.begin(), tags.end());
        return tags;
    }
};

// Each run's from-items and to-items under its two root rows, with the REFERENCE_ID of the part
// occurrence an item's port occurrence belongs to (or of the item), and "Member" for an item one
// of whose port occurrences its own run owns (a port occurrence of the run is its own port). The
// builder is handed the three sets.
TEST_F(IntegrateRunsTest, RowsUnderTheFourRootRowsWithTheirStatus) {
    const Connector inRun1 = connector({0, 0, 0}, "J1");
    const Connector inRun2 = connector({200, 200, 0}, "J2");
    const Connector elsewhere = connector({500, 0, 0}, "J3");
    const tag_t freePort = host.model().port({600, 0, 0}, {1, 0, 0});
    makeRuns(true, {inRun1.port}, {inRun2.port});
    host.model().setRunItems(run1, {inRun1.component, freePort}, {inRun2.component});
    host.model().setRunItems(run2, {inRun2.port}, {elsewhere.component});

    run([&](Dialog& dlg) {
        pickRuns(dlg, first.segment(0), second.segment(1));
        const std::string r1 = std::to_string(IntegrateRuns::Run1FromRow),
                          r2 = std::to_string(IntegrateRuns::Run1ToRow),
                          r3 = std::to_string(IntegrateRuns::Run2FromRow),
                          r4 = std::to_string(IntegrateRuns::Run2ToRow);
        EXPECT_EQ(rows(dlg), (Rows{{"0", "Run1_From", ""},
                                   {r1, "J1", "Member"},
                                   {r1, "", "From"},
                                   {"0", "Run1_To", ""},
                                   {r2, "J2", "To"},
                                   {"0", "Run2_From", ""},
                                   {r3, "J2", "Member"},
                                   {"0", "Run2_To", ""},
                                   {r4, "J3", "To"}}));
        EXPECT_EQ(lastItemSets(),
                  (std::vector<std::vector<tag_t>>{{freePort},
                                                   sorted({inRun2.component, elsewhere.component}),
                                                   sorted({inRun1.component, inRun2.port})}));
        return Press::Cancel;
    });
}

// Each status button sets the selected item rows (a root row among them is left alone) and hands
// the builder the From, To and Member sets, each in ascending tag order.
TEST_F(IntegrateRunsTest, EachButtonSetsTheSelectedRowsAndHandsOverThreeAscendingSets) {
    struct Case {
        const char* button;
        const char* status;
        int kind; // of the moved items among the builder's sets
    };
    const Case cases[] = {{"m_fromItemsButton", "From", Routing::IntegrateRunsBuilder::FromItems},
                          {"m_toItemsButton", "To", Routing::IntegrateRunsBuilder::ToItems},
                          {"m_memberItemsButton", "Member", Routing::IntegrateRunsBuilder::MemberItems}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        hostsim::Host::reset();
        connectorPart = NULL_TAG;
        const Connector a = connector({0, 0, 0}, "A");
        const Connector b = connector({200, 200, 0}, "B");
        const Connector d = connector({900, 0, 0}, "D");
        makeRuns(true);
        host.model().setRunItems(run1, {b.component, a.component}, {});
        host.model().setRunItems(run2, {}, {d.component});
        run([&](Dialog& dlg) {
            pickRuns(dlg, first.segment(0), second.segment(0));
            ROUTE_EASYTL_app& app = tree(dlg);
            EXPECT_TRUE(app.Click(b.component, false));
            EXPECT_TRUE(app.Click(IntegrateRuns::Run1FromRow, true));
            EXPECT_TRUE(app.Click(d.component, true));
            host.journal().clear();
            dlg.child(c.button).press();
            EXPECT_EQ(status(dlg, b.component), c.status);
            EXPECT_EQ(status(dlg, d.component), c.status);
            EXPECT_EQ(status(dlg, a.component), "From");
            EXPECT_EQ(tree(dlg).ShownTexts(IntegrateRuns::Run1FromRow).at(0).str(), "Run1_From");
            std::vector<std::vector<tag_t>> expected(3);
            expected[Routing::IntegrateRunsBuilder::FromItems] = {a.component};
            std::vector<tag_t>& moved = expected[static_cast<std::size_t>(c.kind)];
            moved.push_back(b.component);
            moved.push_back(d.component);
            moved = sorted(moved);
            EXPECT_EQ(host.journal().count("Routing.IntegrateRunsBuilder", "SetItems"), 3u);
            EXPECT_EQ(lastItemSets(), expected);
            return Press::Cancel;
        });
    }
}

// The run name: its choices are the two runs' identifiers; empty refuses OK, either run's
// identifier or a new one is committed as the integrated run's, a third run's is told and refused.
TEST_F(IntegrateRunsTest, TheRunNameDecidesTheApply) {
    struct Case {
        const char* name;
        const char* typed;
        bool okay;
        int applied;            // what Apply answers (-1: not pressed)
        const char* identifier; // of the run left, when committed
    };
    const Case cases[] = {{"empty", "", false, -1, nullptr},
                          {"Run 1", "Run 1", true, 0, "Run 1"},
                          {"Run 2", "Run 2", true, 0, "Run 2"},
                          {"a third run", "Run 3", true, 1, nullptr},
                          {"new", "Main", true, 0, "Main"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        makeRuns(true);
        const tag_t third =
            host.model().run({host.model().linearPath({{0, 500, 0}, {10, 500, 0}}).segment(0)});
        host.model().setRunIdentifier(third, "Run 3");
        run([&](Dialog& dlg) {
            pickRuns(dlg, first.segment(0), second.segment(0));
            const auto& entries =
                static_cast<UICOMP_string&>(dlg.child("m_runName").component()).ask_entries();
            EXPECT_EQ(entries->ask_entries(), (std::vector<UString>{UString("Run 1"), UString("Run 2")}));
            EXPECT_EQ(static_cast<UICOMP_enum&>(dlg.child("m_runAttributes").component()).ask_options(),
                      (std::vector<UString>{UString("Run 1"), UString("Run 2")}));
            dlg.child("m_runName").typeText(c.typed);
            EXPECT_EQ(dlg.okay(), c.okay);
            if (c.applied >= 0) {
                EXPECT_EQ(dlg.apply(), c.applied);
            }
            return Press::Cancel;
        });
        if (c.identifier) {
            EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
            ASSERT_TRUE(host.model().exists(run1));
            EXPECT_FALSE(host.model().exists(run2));
            const auto* merged = dynamic_cast<ROUTE_run*>(OM::ObjectOfTag(run1));
            EXPECT_EQ(merged->Identifier(), c.identifier);
            EXPECT_EQ(merged->Members().size(), 4u);
            EXPECT_EQ(ROUTE_run_return_owning_run(second.segment(1)), run1);
        } else {
            EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
            EXPECT_TRUE(host.model().exists(run2));
        }
        const std::string notUnique =
            "Input run identifier is not unique.\n A run exists in the work part with the same identifier.";
        const std::vector<std::string> errors = shown("framework error");
        EXPECT_EQ(errors, std::string(c.name) == "a third run" ? std::vector<std::string>{notUnique}
                                                               : std::vector<std::string>{});
        EXPECT_EQ(flags("framework error", notUnique),
                  std::string(c.name) == "a third run" ? std::vector<bool>{true} : std::vector<bool>{});
    }
}

// The integrated run takes the attributes of the run chosen, and the From and To sets as its items.
TEST_F(IntegrateRunsTest, TheIntegratedRunTakesTheChosenRunsAttributesAndItems) {
    const Connector a = connector({0, 0, 0}, "A");
    const Connector b = connector({200, 200, 0}, "B");
    makeRuns(true);
    host.model().setRunItems(run1, {a.component}, {});
    host.model().setRunItems(run2, {}, {b.component});
    host.model().setCharacteristics(
        run2, {{UString("FLUID"), Routing::RouteCharacteristicValue(UString("WATER"))}});
    EXPECT_EQ(run([&](Dialog& dlg) {
                  pickRuns(dlg, first.segment(0), second.segment(0));
                  dlg.child("m_runName").typeText("Main");
                  dlg.child("m_runAttributes").choose(1);
                  return Press::Ok;
              }),
              UIFW_ACCEPTED);
    const auto* merged = dynamic_cast<ROUTE_run*>(OM::ObjectOfTag(run1));
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->FromItemList(), std::vector<tag_t>{a.component});
    EXPECT_EQ(merged->ToItemList(), std::vector<tag_t>{b.component});
    EXPECT_EQ(Routing::AskObjectCharacteristics(run1).at(UString("FLUID")).GetUStringValue(),
              UString("WATER"));
}

// While both runs are picked and do not touch, every update tells the user; Heal Path, opened from
// the dialog, joins them, and the telling stops.
TEST_F(IntegrateRunsTest, DisjointRunsAreToldUntilHealPathJoinsThem) {
    makeRuns(false);
    bool healed = false;
    host.user().next(kHealPath, [&](Dialog& heal) {
        heal.child("m_healPathSettings")
            .child("m_generateCurveType")
            .choose(RoutingUI::HealPathSettingsUI::Lines);
        heal.child("m_healPathSettings").child("m_healMethod").choose(RoutingUI::HealPathSettingsUI::Direct);
        heal.child("m_endPath").child("m_allowMultipleEnds").toggle(false);
        EXPECT_TRUE(heal.child("m_startPath").child("m_selection").pick(first.segment(1), {190, 0, 0}));
        heal.child("m_startPath").child("m_extension").type(0.0);
        EXPECT_TRUE(heal.child("m_endPath").child("m_selection").pick(second.segment(0), {300, 110, 0}));
        heal.child("m_endPath").child("m_extension").type(0.0);
        healed = true;
        return Press::Ok;
    });
    run([&](Dialog& dlg) {
        EXPECT_TRUE(dlg.child("m_firstRun").pick(first.segment(0)));
        EXPECT_EQ(disjointWarnings(), 0u) << "one run picked";
        EXPECT_TRUE(dlg.child("m_secondRun").pick(second.segment(0)));
        EXPECT_EQ(disjointWarnings(), 1u);
        dlg.child("m_fromItemsButton").press();
        EXPECT_EQ(disjointWarnings(), 2u) << "on every update";
        dlg.child("m_createPathButton").press();
        EXPECT_TRUE(healed);
        EXPECT_EQ(disjointWarnings(), 2u) << "joined now";
        EXPECT_TRUE(builder(dlg).CheckConnectivity(0));
        return Press::Cancel;
    });
    EXPECT_EQ(flags("framework warning", kDisjoint), (std::vector<bool>{false, false}));
}

// A pick stands for its run: a routing object of a run, a run, a component by the run of its port
// occurrence, a stock or its body by the stock's run, a port by the run that owns it; the run
// already picked for the other selection, and an object of no run, cannot be picked.
TEST_F(IntegrateRunsTest, APickStandsForTheRunThatOwnsIt) {
    const Connector inRun1 = connector({0, 0, 0}, "J1");
    const Connector inRun2 = connector({200, 200, 0}, "J2");
    makeRuns(true, {inRun1.port}, {inRun2.port});
    const tag_t stray = host.model().linearPath({{0, 900, 0}, {10, 900, 0}}).segment(0);
    const tag_t other = host.model().run({stray});
    const tag_t lone = host.model().linearPath({{0, 800, 0}, {10, 800, 0}}).segment(0);
    const tag_t stocked = host.model().linearPath({{0, 700, 0}, {10, 700, 0}}).segment(0);
    const tag_t stock = host.model().stock({stocked});
    host.model().run({stock});
    struct Case {
        const char* name;
        tag_t candidate;
        bool accepted;
    };
    const Case cases[] = {
        {"a segment of the run", second.segment(0), true},
        {"the other selection's run by its segment", first.segment(1), false},
        {"a run", other, true},
        {"a segment of no run", lone, false},
        {"a port occurrence of the run", inRun2.port, true},
        {"a component whose port the run owns", inRun2.component, true},
        {"a component whose port the other selection's run owns", inRun1.component, false},
        {"a stock of a run", stock, true},
        {"the body of a stock of a run", host.model().stockBodies(stock).front(), true},
        {"a control point of no run", second.controlPoint(1), false},
    };
    run([&](Dialog& dlg) {
        EXPECT_TRUE(dlg.child("m_firstRun").pick(first.segment(0)));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(dlg.child("m_secondRun").offer(c.candidate), c.accepted);
        }
        return Press::Cancel;
    });
}

// The selection holds the run a pick stands for; a run given as the pick stays itself.
TEST_F(IntegrateRunsTest, ASelectionHoldsTheRunOfItsPick) {
    const Connector inRun2 = connector({200, 200, 0}, "J2");
    makeRuns(true, {}, {inRun2.port});
    run([&](Dialog& dlg) {
        EXPECT_TRUE(dlg.child("m_firstRun").pick(inRun2.component));
        const auto& selection = static_cast<UICOMP_selection&>(dlg.child("m_firstRun").component());
        EXPECT_EQ(selection.ask_selected(), std::vector<tag_t>{run2});
        EXPECT_EQ(dialog(dlg).FirstRun(), run2);
        return Press::Cancel;
    });
    std::set<tag_t> preselected{run1};
    run(
        [&](Dialog& dlg) {
            EXPECT_EQ(dialog(dlg).FirstRun(), run1);
            const auto& entries =
                static_cast<UICOMP_string&>(dlg.child("m_runName").component()).ask_entries()->ask_entries();
            EXPECT_EQ(entries, (std::vector<UString>{UString("Run 1"), UString()}));
            return Press::Cancel;
        },
        &preselected);
}

// The preselection's first two objects, in tag order, are the two runs' picks; the caller's set is
// left as it was. With one run picked, the name offers its identifier and an empty entry.
TEST_F(IntegrateRunsTest, ThePreselectionGivesTheRunPicksAndStaysTheCallers) {
    struct Case {
        const char* name;
        int objects; // of second.segment(0), first.segment(0), in that order
        std::vector<std::string> labels;
    };
    const Case cases[] = {{"none", 0, {"", ""}}, {"one", 1, {"Run 2", ""}}, {"two", 2, {"Run 1", "Run 2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        makeRuns(true);
        std::set<tag_t> preselected;
        if (c.objects > 0)
            preselected.insert(second.segment(0));
        if (c.objects > 1)
            preselected.insert(first.segment(0));
        const std::set<tag_t> given = preselected;
        run(
            [&](Dialog& dlg) {
                std::vector<std::string> labels;
                for (const UString& entry : static_cast<UICOMP_string&>(dlg.child("m_runName").component())
                                                .ask_entries()
                                                ->ask_entries())
                    labels.push_back(entry.str());
                EXPECT_EQ(labels, c.labels);
                EXPECT_EQ(dialog(dlg).FirstRun(), c.objects == 0 ? NULL_TAG : c.objects == 1 ? run2 : run1);
                EXPECT_EQ(dialog(dlg).SecondRun(), c.objects == 2 ? run2 : NULL_TAG);
                return Press::Cancel;
            },
            &preselected);
        EXPECT_EQ(preselected, given);
        const std::vector<JAM::Call> created =
            host.journal().calls("Routing.RouteManager", "CreateIntegrateRunsBuilder");
        ASSERT_EQ(created.size(), 1u);
        std::vector<tag_t> picks(given.begin(), given.end());
        picks.resize(2, NULL_TAG);
        EXPECT_EQ(std::get<JAM::TagValue>(created[0].args[1]).value, picks[0]);
        EXPECT_EQ(std::get<JAM::TagValue>(created[0].args[2]).value, picks[1]);
    }
}

TEST_F(IntegrateRunsTest, TheWholeClassIsExported) {
    EXPECT_EQ(&IntegrateRuns::ThisClassId, &RoutingUI::IntegrateRunsClassId);
    EXPECT_NE(RoutingUI::IntegrateRunsClassId, 0);
}

TEST_F(IntegrateRunsTest, AFailedCreationRaisesAndOpensNothing) {
    makeRuns(true);
    std::set<tag_t> preselected{first.segment(0), second.segment(0)};
    host.failures().failNext("Routing.RouteManager.CreateIntegrateRunsBuilder", 77);
    fixtures::ExpectOpeningRaises(host, kIntegrateRuns, &preselected,
                                  {"RoutingUI_IntegrateRuns", 135, 77, "Create IntegrateRunsBuilder failed"});
    for (OM::Object* object : OM::LiveObjects()) {
        EXPECT_EQ(dynamic_cast<IntegrateRuns*>(object), nullptr) << "the dialog is left";
        EXPECT_EQ(dynamic_cast<Routing::IntegrateRunsBuilder*>(object), nullptr) << "a builder is left";
    }
    EXPECT_EQ(host.journal().count("Routing.IntegrateRunsBuilder", "SetItems"), 0u);
    EXPECT_TRUE(host.model().exists(run1));
    EXPECT_TRUE(host.model().exists(run2));
    EXPECT_EQ(preselected, (std::set<tag_t>{first.segment(0), second.segment(0)}));
}

// A REFERENCE_ID that does not fit the dialog's text of 257 characters is not shown cut short:
// its row has none and the user is told.
TEST_F(IntegrateRunsTest, AReferenceIdTooLongForTheTextIsToldNotCut) {
    const Connector fits = connector({0, 0, 0}, std::string(257, 'F'));
    const Connector tooLong = connector({10, 0, 0}, std::string(258, 'L'));
    makeRuns(true);
    host.model().setRunItems(run1, {fits.component, tooLong.component}, {});
    run([&](Dialog& dlg) {
        pickRuns(dlg, first.segment(0), second.segment(0));
        EXPECT_EQ(tree(dlg).ShownTexts(fits.component).at(0).str(), std::string(257, 'F'));
        EXPECT_EQ(tree(dlg).ShownTexts(tooLong.component).at(0).str(), "");
        EXPECT_EQ(status(dlg, tooLong.component), "From");
        return Press::Cancel;
    });
    const std::vector<std::string> warnings = shown("framework warning");
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.front(),
              "A REFERENCE_ID longer than 257 characters cannot be shown: its item is listed without it.");
}

// The item arrays handed to the builder are freed also when the host raises on the hand-over (the
// end check finds any left).
TEST_F(IntegrateRunsTest, AHandOverTheHostRefusesLeavesNoArray) {
    const Connector a = connector({0, 0, 0}, "A");
    makeRuns(true);
    host.model().setRunItems(run1, {a.component}, {});
    run([&](Dialog& dlg) {
        EXPECT_TRUE(dlg.child("m_firstRun").pick(first.segment(0)));
        host.failures().raiseNext("Routing.IntegrateRunsBuilder.SetItems", 99, "refused");
        EXPECT_THROW(dlg.child("m_memberItemsButton").press(), Error::Exception);
        return Press::Cancel;
    });
}

// In a model of many objects every item keeps its own row under its root row, and the four root
// rows, added first, stay the tree's only top-level rows: no item is lost or takes a root row's
// place, whatever its tag.
TEST_F(IntegrateRunsTest, EveryItemOfAModelOfManyObjectsHasItsRowUnderItsRootRow) {
    std::vector<tag_t> components, ports;
    for (int i = 0; i < 120; ++i) {
        const Connector c = connector({1000.0 + 10 * i, 500, 0}, "C" + std::to_string(i));
        components.push_back(c.component);
        ports.push_back(c.port);
    }
    makeRuns(true);
    host.model().setRunItems(run1, components, {});
    host.model().setRunItems(run2, {}, ports);
    run([&](Dialog& dlg) {
        pickRuns(dlg, first.segment(0), second.segment(0));
        const std::string r1 = std::to_string(IntegrateRuns::Run1FromRow),
                          r4 = std::to_string(IntegrateRuns::Run2ToRow);
        Rows expected{{"0", "Run1_From", ""}};
        for (int i = 0; i < 120; ++i)
            expected.push_back({r1, "C" + std::to_string(i), "From"});
        expected.push_back({"0", "Run1_To", ""});
        expected.push_back({"0", "Run2_From", ""});
        expected.push_back({"0", "Run2_To", ""});
        for (int i = 0; i < 120; ++i)
            expected.push_back({r4, "C" + std::to_string(i), "To"});
        EXPECT_EQ(rows(dlg), expected);
        EXPECT_EQ(lastItemSets(), (std::vector<std::vector<tag_t>>{sorted(components), sorted(ports), {}}));
        return Press::Cancel;
    });
}

// A row the tree refuses (a root row or an item's row or status) is raised, not left out: the
// builder would be handed item sets without the item.
TEST_F(IntegrateRunsTest, ARowTheTreeRefusesIsRaised) {
    const char* const refusals[] = {"UI_ROUTE_add_node_to_easytl", "UI_ROUTE_add_row_to_easytl",
                                    "UI_ROUTE_set_node_column_values_easytl"};
    for (const char* refused : refusals) {
        SCOPED_TRACE(refused);
        hostsim::Host::reset();
        connectorPart = NULL_TAG;
        const Connector a = connector({0, 0, 0}, "A");
        makeRuns(true);
        host.model().setRunItems(run1, {a.component}, {});
        run([&](Dialog& dlg) {
            host.failures().failNext(refused, 7);
            try {
                dlg.child("m_firstRun").pick(first.segment(0));
                ADD_FAILURE() << "no error";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Stem(), "RoutingUI_IntegrateRuns");
                EXPECT_EQ(e.Code(), 7);
                EXPECT_EQ(e.Message(), std::string(refused) + " failed");
            }
            return Press::Cancel;
        });
    }
}

// The component that joins the runs is a to-item of Run 1 and a from-item of Run 2: it has one row,
// under Run1_To (the first root row listing it), with the status Run 1 gives it ("To": its port is
// Run 2's), and the builder is handed it once.
TEST_F(IntegrateRunsTest, AnItemInTwoListsHasOneRowUnderTheFirst) {
    const Connector joint = connector({200, 0, 0}, "JOINT");
    const Connector end = connector({200, 200, 0}, "END");
    makeRuns(true, {}, {joint.port});
    host.model().setRunItems(run1, {}, {joint.component});
    host.model().setRunItems(run2, {joint.component}, {end.component});
    run([&](Dialog& dlg) {
        pickRuns(dlg, first.segment(0), second.segment(0));
        const std::string r2 = std::to_string(IntegrateRuns::Run1ToRow),
                          r4 = std::to_string(IntegrateRuns::Run2ToRow);
        EXPECT_EQ(rows(dlg), (Rows{{"0", "Run1_From", ""},
                                   {"0", "Run1_To", ""},
                                   {r2, "JOINT", "To"},
                                   {"0", "Run2_From", ""},
                                   {"0", "Run2_To", ""},
                                   {r4, "END", "To"}}));
        EXPECT_EQ(lastItemSets(),
                  (std::vector<std::vector<tag_t>>{{}, sorted({joint.component, end.component}), {}}));
        return Press::Cancel;
    });
}

// A stock, and a body, stand for the stock the host gives for them, and that stock for its run; a
// stock or body the host gives none for, and a body of no stock, cannot be picked.
TEST_F(IntegrateRunsTest, AStockOrBodyStandsForTheStockTheHostGivesForIt) {
    makeRuns(true);
    const tag_t stocked = host.model().linearPath({{0, 700, 0}, {10, 700, 0}}).segment(0);
    const tag_t stock = host.model().stock({stocked});
    host.model().run({stock});
    const tag_t body = host.model().stockBodies(stock).front();
    const tag_t plainBody = host.model().body();
    struct Case {
        const char* name;
        tag_t candidate;
        bool noStock; // the host gives no stock for it
        bool accepted;
    };
    const Case cases[] = {
        {"a stock of a run", stock, false, true},
        {"a stock the host gives no stock for", stock, true, false},
        {"the body of a stock of a run", body, false, true},
        {"a stock body the host gives no stock for", body, true, false},
        {"a body of no stock", plainBody, false, false},
    };
    run([&](Dialog& dlg) {
        EXPECT_TRUE(dlg.child("m_firstRun").pick(first.segment(0)));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.noStock)
                host.failures().emptyNext("ROUTE_ask_object_stock");
            EXPECT_EQ(dlg.child("m_secondRun").offer(c.candidate), c.accepted);
        }
        return Press::Cancel;
    });
    EXPECT_EQ(ROUTE_ask_object_stock(stock), stock);
}

// The dialog as it opens: titles, cues, labels, icons and tooltips, what the run selections offer,
// the buttons beside the tree, the tree list's set-up and columns, and the tree's heights.
TEST_F(IntegrateRunsTest, TheDialogOpensConfigured) {
    run([&](Dialog& dlg) {
        IntegrateRuns& ui = dialog(dlg);
        EXPECT_EQ(ui.ask_title().str(), "Integrate Runs");
        auto block = [&](const char* name) -> UICOMP& { return dlg.child(name).component(); };
        auto text = [&](const char* name, const char* property) {
            return fixtures::StringProperty(dlg, name, property);
        };
        auto integer = [&](const char* name, const char* property) {
            int value = -1;
            EXPECT_TRUE(UI::FW::AskIntegerProperty(&block(name), property, &value))
                << name << " " << property;
            return value;
        };
        auto logical = [&](const char* name, const char* property) {
            bool value = false;
            EXPECT_TRUE(UI::FW::AskLogicalProperty(&block(name), property, &value))
                << name << " " << property;
            return value;
        };

        // The groups: their titles and members.
        struct Group {
            const char* name;
            const char* title;
            std::vector<const char*> members;
        };
        const Group groups[] = {
            {"m_selectRuns", "Runs", {"m_firstRun", "m_secondRun"}},
            {"m_runItemsGroup",
             "Specify From/To Items",
             {"m_fromItemsTreecontrol", "m_toItemsButton", "m_fromItemsButton", "m_memberItemsButton"}},
            {"m_pathGroup", "Path", {"m_createPathButton"}},
            {"m_runNameGroup", "Run Name", {"m_runName"}},
            {"m_runAttributesGroup", "Run Attributes", {"m_runAttributes"}},
        };
        for (const Group& g : groups) {
            SCOPED_TRACE(g.name);
            EXPECT_EQ(text(g.name, "Title"), g.title);
            fixtures::ExpectGroupMembers(dlg, static_cast<UICOMP_group&>(block(g.name)), g.members);
        }

        // The run selections.
        struct Selection {
            const char* name;
            const char* cue;
            const char* label;
        };
        const Selection selections[] = {
            {"m_firstRun", "Select a Routing object from Run 1 to select the Run", "Select Run1"},
            {"m_secondRun", "Select a Routing object from Run 2 to select the Run", "Select Run2"},
        };
        for (const Selection& c : selections) {
            SCOPED_TRACE(c.name);
            const auto& selection = static_cast<UICOMP_selection&>(block(c.name));
            EXPECT_EQ(text(c.name, "Cue"), c.cue);
            EXPECT_EQ(text(c.name, "Label"), c.label);
            EXPECT_EQ(selection.ask_tooltip_string().str(), "Routing Object");
            EXPECT_EQ(selection.ask_icon().str(), "run_manage");
            EXPECT_EQ(selection.ask_scope(), 1);
            // The settings in the dialog's own order: the scope after the filter, then the texts
            // and the icon last.
            EXPECT_EQ(selection.ask_settings_made(),
                      (std::vector<std::string>{"scope", "Cue", "Label", "tooltip", "icon"}));
            const SEL_filter_s* filter = const_cast<UICOMP_selection&>(selection).ask_filter();
            EXPECT_FALSE(filter->all);
            EXPECT_EQ(filter->types, (std::set<int>{3, 63, 220, 221, 224}));
            EXPECT_EQ(filter->subtypes, (std::set<std::pair<int, int>>{{70, 71}}));
            EXPECT_TRUE(filter->triples.empty());
        }

        // The status buttons beside the tree, one below the other, and Heal Path.
        const UIFW_dialog_layout* layout = ui.ask_dialog_layout();
        struct Button {
            const char* name;
            const char* icon;
            const char* tooltip;
        };
        const Button buttons[] = {
            {"m_fromItemsButton", "run_from_items_lc", "From Items"},
            {"m_toItemsButton", "run_to_items_lc", "To Items"},
            {"m_memberItemsButton", "run_members_lc", "Member Items"},
        };
        std::vector<const char*> column;
        for (const Button& b : buttons) {
            SCOPED_TRACE(b.name);
            const auto& button = static_cast<UICOMP_button&>(block(b.name));
            EXPECT_EQ(text(b.name, "Title"), "");
            EXPECT_EQ(button.ask_icon().str(), b.icon);
            EXPECT_EQ(button.ask_tooltip().str(), b.tooltip);
            column.push_back(b.name);
        }
        fixtures::ExpectButtonColumn(dlg, *layout, "m_fromItemsTreecontrol", column);
        EXPECT_EQ(text("m_createPathButton", "Title"), "Heal Path");
        EXPECT_EQ(static_cast<UICOMP_button&>(block("m_createPathButton")).ask_icon().str(), "rt_path_heal");

        // The run name and the run whose attributes the integrated run takes.
        EXPECT_EQ(text("m_runName", "Title"), "Specify Name");
        EXPECT_EQ(integer("m_runName", "PresentationStyle"), 3);
        EXPECT_FALSE(static_cast<UICOMP_string&>(block("m_runName")).GetTranslated());
        EXPECT_EQ(text("m_runAttributes", "Title"), "Runs");
        EXPECT_FALSE(static_cast<UICOMP_enum&>(block("m_runAttributes")).GetTranslated());

        // The tree control and the tree list on it.
        EXPECT_FALSE(logical("m_fromItemsTreecontrol", "Group"));
        EXPECT_EQ(integer("m_fromItemsTreecontrol", "InitialHeight"), 175);
        EXPECT_EQ(integer("m_fromItemsTreecontrol", "MinimumHeight"), 0);
        EXPECT_EQ(integer("m_fromItemsTreecontrol", "MaximumHeight"), 0);
        EXPECT_TRUE(logical("m_fromItemsTreecontrol", "CanStretchHeight"));
        const ROUTE_EASYTL_app& app = tree(dlg);
        EXPECT_EQ(app.TreeList(),
                  static_cast<UICOMP_tree_control&>(block("m_fromItemsTreecontrol")).ask_tree_list());
        EXPECT_EQ(app.UserData(), &ui);
        EXPECT_TRUE(app.HasCallbackRecord());
        const ROUTE_EASYTL_fns_s& fns = app.Callbacks();
        EXPECT_TRUE(!fns.backgroundPopup && !fns.backgroundAction && !fns.nodePopup && !fns.cellMenu &&
                    !fns.nodeAction && !fns.cellAction && !fns.nodeEvent && !fns.labelEditAllowed &&
                    !fns.labelEditAccepted && !fns.cellEdited);
        EXPECT_EQ(app.Options().first, 63);
        EXPECT_EQ(app.Options().second, 257);
        EXPECT_EQ(app.Options().third, 1);
        EXPECT_EQ(fns.firstColumnWidth, 140);
        EXPECT_EQ(app.Columns().size(), 2u);
        if (app.Columns().size() != 2)
            return Press::Cancel;
        EXPECT_EQ(app.Columns()[0].title.str(), "Previous Status");
        EXPECT_EQ(app.Columns()[1].title.str(), "New Status");
        EXPECT_EQ(app.Columns()[1].width, 140);
        const std::vector<std::string>& translated = host.messages().translated();
        for (const char* title : {"Previous Status", "New Status"})
            EXPECT_NE(std::find(translated.begin(), translated.end(), title), translated.end()) << title;
        return Press::Cancel;
    });
}

} // namespace
