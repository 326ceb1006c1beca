// Split Run as the host runs it, by its registered name: the name proposed from the run and the
// site's suffix, the picks the two blocks take (by block, entity type and run), a part standing
// for its run, the splitting objects reduced to one object or two control points, when OK is
// allowed, the split the framework's apply commits with the run's user attributes offered in the
// host's attribute dialog (whose Cancel drops only its own edits), a name already taken, and a
// refused builder creation.
#include "RoutingUI_SplitRun.hpp"

#include "RoutingUI_RouteObjectCollector.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CommandFailures.hpp"
#include "fixtures/DialogItems.hpp"
#include "geom/Attributes.hpp"
#include "geom/Geometry.hpp"
#include "om/OMState.hpp"
#include "routing/Route.hpp"
#include "routing/SplitRunBuilder.hpp"
#include "ui/DialogLayout.hpp"
#include "ui/blocks/AttributePropertiesDialog.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;
using Math::Point3;
using RoutingUI::SplitRun;

namespace {

constexpr const char* kSplitRun = "Velt::RoutingUI::SplitRun";
constexpr const char* kAttributeDialog = "Velt::GatewayUI::AttributeProperties";
constexpr const char* kNotUnique =
    "Input run identifier is not unique.\n A run exists in the work part with the same identifier.";

// Run "R1" along X through control points 0 to 4 (segments 0 to 3, members with the control
// points), with a stock on segment 1 (a member), a connector at its start (its port a member, the connector
// the run's from-item) and one at control point 3 (its port a member); run "R2" apart, one
// segment; a segment of no run.
struct SplitRunTest : ::testing::Test {
    hostsim::Host host;
    hostsim::Path path, other, loose;
    tag_t connectorPart = NULL_TAG, connectorPort = NULL_TAG, stock = NULL_TAG;
    tag_t fromComponent = NULL_TAG, fromPort = NULL_TAG, midComponent = NULL_TAG, midPort = NULL_TAG;
    tag_t run1 = NULL_TAG, run2 = NULL_TAG;

    void SetUp() override { Build(); }
    // The model afresh, after the host was reset.
    void Build() {
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}, {400, 0, 0}});
        other = host.model().linearPath({{0, 500, 0}, {100, 500, 0}});
        loose = host.model().linearPath({{0, 900, 0}, {100, 900, 0}});
        connectorPart = host.model().part("CONNECTOR");
        connectorPort = host.model().port({0, 0, 0}, {1, 0, 0}, NULL_TAG, connectorPart);
        stock = host.model().stock({path.segment(1)});
        std::tie(fromComponent, fromPort) = connector({0, 0, 0}, path.controlPoint(0));
        std::tie(midComponent, midPort) = connector({300, 0, 0}, path.controlPoint(3));
        std::vector<tag_t> members(path.segments.begin(), path.segments.end());
        members.insert(members.end(), path.controlPoints.begin(), path.controlPoints.end());
        members.insert(members.end(), {stock, fromPort, midPort});
        run1 = host.model().run(members);
        run2 = host.model().run({other.segment(0), other.controlPoint(0), other.controlPoint(1)});
        host.model().setRunIdentifier(run1, "R1");
        host.model().setRunIdentifier(run2, "R2");
        host.model().setRunItems(run1, {fromComponent}, {});
    }

    std::pair<tag_t, tag_t> connector(const Point3& at, tag_t controlPoint) {
        Math::Transform placement = Math::Transform::Identity();
        placement.translation = {at.x, at.y, at.z};
        const tag_t component = host.model().component(connectorPart, NULL_TAG, placement);
        const tag_t port = host.model().occurrence(connectorPort, component);
        host.model().connect(port, controlPoint);
        return {component, port};
    }

    int Run(const std::function<Press(Dialog&, SplitRun&)>& script, std::set<tag_t>* preselected = nullptr) {
        host.user().next(kSplitRun, [&](Dialog& dialog) {
            return script(dialog, dynamic_cast<SplitRun&>(dialog.component()));
        });
        return host.framework().createCommand(kSplitRun, nullptr, preselected);
    }
    static Dialog SplitPicks(Dialog& dialog) {
        return dialog.child("m_splitObject").child("m_routingObjects");
    }
    static std::vector<tag_t> SplitObjects(SplitRun& ui) {
        return ui.GetSplitRunBuilder()->GetSplitObject()->GetObjects();
    }
    static std::string Name(SplitRun& ui) { return ui.GetSplitRunBuilder()->GetRunName().str(); }
    static const ROUTE_run& RunOf(tag_t run) { return *dynamic_cast<ROUTE_run*>(OM::ObjectOfTag(run)); }
    std::vector<std::string> FrameworkErrors() {
        std::vector<std::string> texts;
        for (const auto& message : host.messages().all())
            if (message.kind == "framework error")
                texts.push_back(message.shown);
        return texts;
    }
};

} // namespace

// The dialog as it opens: its title, groups (the attributes' one hidden), the run block's filter
// and texts, the splitting-object collector, the name field and the attribute buttons.
TEST_F(SplitRunTest, TheDialogOpensConfigured) {
    Run([&](Dialog& d, SplitRun& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Split Run");
        auto block = [&](const char* name) -> UICOMP& { return d.child(name).component(); };
        auto text = [&](const char* name, const char* property) {
            return fixtures::StringProperty(d, name, property);
        };
        struct Group {
            const char* name;
            const char* title;
            std::vector<const char*> members;
            bool visible;
        };
        const Group groups[] = {
            {"m_group", "Run", {"m_runObject"}, true},
            {"m_selectionGroup", "Splitting Object", {"m_splitObject"}, true},
            {"m_runNameGroup", "Run Name", {"m_runName", "m_nameToFrom"}, true},
            {"m_runAttrsGroup", "Run Attributes", {"m_attrsTree", "m_resetButton", "m_clearButton"}, false},
        };
        for (const Group& g : groups) {
            SCOPED_TRACE(g.name);
            EXPECT_EQ(text(g.name, "Title"), g.title);
            fixtures::ExpectGroupMembers(d, static_cast<UICOMP_group&>(block(g.name)), g.members);
            EXPECT_EQ(block(g.name).ask_visibility(), g.visible);
        }

        auto& run = static_cast<UICOMP_selection&>(block("m_runObject"));
        EXPECT_EQ(run.ask_scope(), 8);
        EXPECT_FALSE(run.ask_filter()->all);
        EXPECT_EQ(run.ask_filter()->types, (std::set<int>{3, 63, 220, 221, 224}));
        EXPECT_EQ(run.ask_filter()->subtypes, (std::set<std::pair<int, int>>{{70, 71}}));
        EXPECT_EQ(run.ask_icon().str(), "run_manage");
        EXPECT_EQ(text("m_runObject", "Label"), "Select Run");
        EXPECT_EQ(text("m_runObject", "Cue"), "Select Routing Object from a Run");
        EXPECT_EQ(run.ask_tooltip_string().str(), "Run");
        EXPECT_FALSE(run.ask_many());
        EXPECT_EQ(run.ask_settings_made(),
                  (std::vector<std::string>{"scope", "icon", "Label", "Cue", "tooltip"}));

        auto& collector = dynamic_cast<RoutingUI::RouteObjectCollector&>(block("m_splitObject"));
        EXPECT_EQ(collector.GetRoutingObjects()->GetHandler()->GetRouteTypes(), 15);
        EXPECT_EQ(collector.GetRoutingObjects()->GetHandler()->GetScope(), 8);
        EXPECT_EQ(text("m_splitObject", "Title"), "splitObject");
        // Given as "Select Routing Object (0)"; the collector shows the count itself.
        EXPECT_EQ(text("m_splitObject", "Selection Label"), "Select Routing Object");
        EXPECT_TRUE(collector.GetMultipleSelection());

        EXPECT_EQ(text("m_runName", "Title"), "Specify Name");
        EXPECT_EQ(static_cast<UICOMP_string&>(block("m_runName")).ask_field_size(), 20);
        EXPECT_EQ(text("m_nameToFrom", "Title"), "Apply to From Section");

        const UIFW_dialog_layout* layout = ui.ask_dialog_layout();
        struct Button {
            const char* name;
            const char* icon;
            const char* tooltip;
        };
        const Button buttons[] = {
            {"m_resetButton", "reset", "Reset values"},
            {"m_clearButton", "deselect_all", "Clear values"},
        };
        std::vector<const char*> column;
        for (const Button& b : buttons) {
            SCOPED_TRACE(b.name);
            EXPECT_EQ(text(b.name, "Title"), "");
            EXPECT_EQ(text(b.name, "Icon"), b.icon);
            EXPECT_EQ(text(b.name, "Tooltip"), b.tooltip);
            column.push_back(b.name);
        }
        fixtures::ExpectButtonColumn(d, *layout, "m_attrsTree", column);
        return Press::Cancel;
    });
}

// The name proposed when the dialog opens: the identifier of the run of the first preselected
// object (in set order), then the site's suffix. The set is emptied and only its first object
// starts the builder.
TEST_F(SplitRunTest, TheProposedNameIsTheRunsIdentifierAndTheSitesSuffix) {
    struct Case {
        const char* name;
        bool preselect;
        const char* suffix; // null: the site defines no "RTE_SplitRunName"
        const char* proposed;
    };
    const Case cases[] = {
        {"no preselection, no suffix", false, nullptr, ""},
        {"no preselection, a suffix", false, "_B", "_B"},
        {"a preselected segment, no suffix", true, nullptr, "R1"},
        {"a preselected segment, a suffix", true, "_B", "R1_B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Build();
        if (c.suffix)
            host.customerDefaults().set("RTE_SplitRunName", c.suffix);
        std::set<tag_t> preselected;
        if (c.preselect)
            preselected = {path.segment(2), other.segment(0)};
        const tag_t first = c.preselect ? *preselected.begin() : NULL_TAG;
        Run(
            [&](Dialog& d, SplitRun& ui) {
                EXPECT_EQ(Name(ui), c.proposed);
                EXPECT_EQ(ui.GetRunName()->ask_value().str(), c.proposed);
                EXPECT_EQ(ui.CurrentRun(), c.preselect ? ROUTE_run_return_owning_run(first) : NULL_TAG);
                EXPECT_FALSE(d.okay()) << "OK waits for a splitting object";
                return Press::Cancel;
            },
            &preselected);
        EXPECT_TRUE(preselected.empty());
        const std::vector<JAM::Call> created =
            host.journal().calls("Routing.RouteManager", "CreateSplitRunBuilder");
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(std::get<JAM::TagValue>(created[0].args[1]).value, first);
    }
}

// What each block takes. The run block: an object of any run (a stock body or a stock by its
// stock's run, a part by a port of it that a run owns). The splitting block: an object of the
// current run, a part only by a port that is no from- or to-item of the run. A port itself, an
// object of no run and picks of other blocks are refused.
TEST_F(SplitRunTest, EachBlockTakesObjectsByTypeAndRun) {
    // Run "R4": a bend, and a spline from the bend's far end.
    const hostsim::Path bent = host.model().linearPath({{0, 1300, 0}, {100, 1300, 0}, {100, 1400, 0}});
    const tag_t corner = host.model().corner(bent.controlPoint(1), Routing::BendCornerCode);
    const tag_t end = host.model().controlPoint({200, 1500, 0});
    const tag_t spline = host.model().spline(bent.controlPoint(2), end);
    std::vector<tag_t> members(bent.segments.begin(), bent.segments.end());
    members.insert(members.end(), bent.controlPoints.begin(), bent.controlPoints.end());
    members.insert(members.end(), {corner, spline, end});
    host.model().run(members);
    const tag_t inR4 = bent.segment(0);

    struct Case {
        const char* name;
        std::function<tag_t(SplitRunTest&)> candidate;
        bool inRunBlock;
        bool inSplitBlock; // with R1 the current run, or R4 where it says so
        bool r4Current = false;
    };
    const Case cases[] = {
        {"a segment of R1", [](SplitRunTest& t) { return t.path.segment(2); }, true, true},
        {"a control point of R1", [](SplitRunTest& t) { return t.path.controlPoint(2); }, true, true},
        {"a segment of R2", [](SplitRunTest& t) { return t.other.segment(0); }, true, false},
        {"a segment of no run", [](SplitRunTest& t) { return t.loose.segment(0); }, false, false},
        {"the stock on R1", [](SplitRunTest& t) { return t.stock; }, true, true},
        {"the stock's body", [](SplitRunTest& t) { return t.host.model().stockBodies(t.stock).at(0); }, true,
         true},
        {"a part R1 owns a port of", [](SplitRunTest& t) { return t.midComponent; }, true, true},
        {"a part R1 runs from", [](SplitRunTest& t) { return t.fromComponent; }, true, false},
        {"a port of R1", [](SplitRunTest& t) { return t.midPort; }, false, false},
        {"a spline of R4, R1 current", [&](SplitRunTest&) { return spline; }, true, false},
        {"a corner of R4, R1 current", [&](SplitRunTest&) { return corner; }, true, false},
        {"a spline of R4, R4 current", [&](SplitRunTest&) { return spline; }, true, true, true},
        {"a corner of R4, R4 current", [&](SplitRunTest&) { return corner; }, true, true, true},
    };
    Run([&](Dialog& d, SplitRun&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_TRUE(d.child("m_runObject").pick(c.r4Current ? inR4 : path.segment(0)));
            const tag_t candidate = c.candidate(*this);
            EXPECT_EQ(d.child("m_runObject").offer(candidate), c.inRunBlock);
            EXPECT_EQ(SplitPicks(d).offer(candidate), c.inSplitBlock);
            EXPECT_FALSE(d.child("m_runName").offer(candidate)) << "no other block takes picks";
        }
        return Press::Cancel;
    });
}

// A pick in the run block is replaced by its run (a part's: the run of its first port that has
// one), the name is proposed again, and the splitting objects of the run before are let go.
TEST_F(SplitRunTest, ARunPickBecomesItsRunAndEmptiesTheSplittingObjects) {
    host.customerDefaults().set("RTE_SplitRunName", "_B");
    Run([&](Dialog& d, SplitRun& ui) {
        EXPECT_TRUE(d.child("m_runObject").pick(midComponent));
        EXPECT_EQ(ui.GetRunObject()->ask_selected(), std::vector<tag_t>{run1});
        EXPECT_EQ(ui.CurrentRun(), run1);
        EXPECT_EQ(Name(ui), "R1_B");
        EXPECT_TRUE(SplitPicks(d).pick(path.segment(2)));
        EXPECT_EQ(SplitObjects(ui), std::vector<tag_t>{path.segment(2)});

        EXPECT_TRUE(d.child("m_runObject").pick(other.segment(0)));
        EXPECT_EQ(ui.CurrentRun(), run2);
        EXPECT_EQ(Name(ui), "R2_B");
        EXPECT_TRUE(SplitObjects(ui).empty());
        return Press::Cancel;
    });
}

// The splitting objects are one object, or two control points: a segment, stock or part replaces
// what was there; a control point after a control point joins it, a third keeps the last two; a
// control point after anything else stands alone.
TEST_F(SplitRunTest, TheSplittingObjectsAreOneObjectOrTheLastTwoControlPoints) {
    struct Case {
        const char* name;
        std::vector<std::function<tag_t(SplitRunTest&)>> picks;
        std::vector<std::function<tag_t(SplitRunTest&)>> kept;
    };
    auto segment = [](std::size_t i) { return [i](SplitRunTest& t) { return t.path.segment(i); }; };
    auto point = [](std::size_t i) { return [i](SplitRunTest& t) { return t.path.controlPoint(i); }; };
    auto theStock = [](SplitRunTest& t) { return t.stock; };
    auto part = [](SplitRunTest& t) { return t.midComponent; };
    const Case cases[] = {
        {"a second segment replaces the first", {segment(0), segment(2)}, {segment(2)}},
        {"a stock after a control point", {point(1), theStock}, {theStock}},
        {"a part after a segment", {segment(0), part}, {part}},
        {"two control points", {point(1), point(2)}, {point(1), point(2)}},
        {"a third control point keeps the last two", {point(1), point(2), point(3)}, {point(2), point(3)}},
        {"a control point after a segment", {segment(0), point(2)}, {point(2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](Dialog& d, SplitRun& ui) {
            EXPECT_TRUE(d.child("m_runObject").pick(path.segment(0)));
            for (const auto& pick : c.picks)
                EXPECT_TRUE(SplitPicks(d).pick(pick(*this)));
            std::vector<tag_t> kept;
            for (const auto& k : c.kept)
                kept.push_back(k(*this));
            EXPECT_EQ(SplitObjects(ui), kept);
            return Press::Cancel;
        });
    }
}

// OK needs a run, a splitting object and a name, and no control point alone or beside another
// object; nothing is told while it waits.
TEST_F(SplitRunTest, OkWaitsForARunASplittingObjectAndAName) {
    struct Case {
        const char* name;
        std::vector<std::function<tag_t(SplitRunTest&)>> picks;
        const char* typed; // null: the name proposed ("R1")
        bool okay;
    };
    auto segment = [](std::size_t i) { return [i](SplitRunTest& t) { return t.path.segment(i); }; };
    auto point = [](std::size_t i) { return [i](SplitRunTest& t) { return t.path.controlPoint(i); }; };
    const Case cases[] = {
        {"a segment", {segment(2)}, nullptr, true},
        {"no splitting object", {}, nullptr, false},
        {"a lone control point", {point(2)}, nullptr, false},
        {"two control points", {point(1), point(2)}, nullptr, true},
        {"an empty name", {segment(2)}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run([&](Dialog& d, SplitRun&) {
            EXPECT_FALSE(d.okay()) << "no run yet";
            EXPECT_TRUE(d.child("m_runObject").pick(path.segment(0)));
            for (const auto& pick : c.picks)
                EXPECT_TRUE(SplitPicks(d).pick(pick(*this)));
            if (c.typed)
                d.child("m_runName").typeText(c.typed);
            EXPECT_EQ(d.okay(), c.okay);
            return Press::Cancel;
        });
        EXPECT_TRUE(host.messages().all().empty());
    }
}

// OK splits R1 at the splitting object: the section beyond it (or, applied to the from section,
// the section before it) becomes the new run under the name, with its items; the rest stays R1.
// The new run carries R1's user attributes, copied onto the builder's holder (whose own go first)
// and offered in the host's attribute dialog before the commit.
TEST_F(SplitRunTest, OkSplitsTheRunAndTheNewRunTakesItsAttributes) {
    struct Case {
        const char* name;
        std::vector<std::function<tag_t(SplitRunTest&)>> picks;
        bool toFrom;
        std::vector<std::function<tag_t(SplitRunTest&)>> moved;
    };
    auto segment = [](std::size_t i) { return [i](SplitRunTest& t) { return t.path.segment(i); }; };
    auto point = [](std::size_t i) { return [i](SplitRunTest& t) { return t.path.controlPoint(i); }; };
    auto theMidPort = [](SplitRunTest& t) { return t.midPort; };
    const Case cases[] = {
        {"at a segment", {segment(2)}, false, {segment(2), segment(3), point(3), point(4), theMidPort}},
        {"between two control points",
         {point(2), point(3)},
         false,
         {segment(2), segment(3), point(2), point(3), point(4), theMidPort}},
        {"at a segment, named the from section",
         {segment(2)},
         true,
         {segment(0), segment(1), point(0), point(1), point(2), [](SplitRunTest& t) { return t.stock; },
          [](SplitRunTest& t) { return t.fromPort; }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Build();
        Attr::SetUserAttributes(run1, {{"SPOOL", 7}});
        std::vector<tag_t> openedOn;
        tag_t holder = NULL_TAG;
        host.user().next(kAttributeDialog, [&](Dialog& d) {
            openedOn = dynamic_cast<GatewayUI::AttributeProperties&>(d.component()).Objects();
            EXPECT_EQ(host.model().userAttributes(holder), (Attr::UserAttributes{{"SPOOL", 7}}));
            EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u) << "before the commit";
            return Press::Ok;
        });
        const int answer = Run([&](Dialog& d, SplitRun& ui) {
            EXPECT_TRUE(d.child("m_runObject").pick(path.segment(0)));
            for (const auto& pick : c.picks)
                EXPECT_TRUE(SplitPicks(d).pick(pick(*this)));
            d.child("m_runName").typeText("R3");
            d.child("m_nameToFrom").toggle(c.toFrom);
            holder = ui.GetSplitRunBuilder()->GetAttributeHolder();
            Attr::SetUserAttributes(holder, {{"LEFT_OVER", 1}});
            return Press::Ok;
        });
        EXPECT_EQ(answer, UIFW_ACCEPTED);
        EXPECT_EQ(openedOn, std::vector<tag_t>{holder});
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
        std::vector<tag_t> moved;
        for (const auto& m : c.moved)
            moved.push_back(m(*this));
        const tag_t made = ROUTE_run_return_owning_run(moved.front());
        ASSERT_NE(made, run1);
        ASSERT_NE(made, NULL_TAG);
        EXPECT_EQ(RunOf(made).Identifier(), "R3");
        EXPECT_EQ(std::set<tag_t>(RunOf(made).Members().begin(), RunOf(made).Members().end()),
                  std::set<tag_t>(moved.begin(), moved.end()));
        EXPECT_EQ(RunOf(run1).Identifier(), "R1");
        EXPECT_EQ(RunOf(run1).Members().size() + moved.size(), 12u);
        EXPECT_EQ(RunOf(made).FromItemList(),
                  c.toFrom ? std::vector<tag_t>{fromComponent} : std::vector<tag_t>{});
        EXPECT_EQ(RunOf(run1).FromItemList(),
                  c.toFrom ? std::vector<tag_t>{} : std::vector<tag_t>{fromComponent});
        EXPECT_EQ(host.model().userAttributes(made), (Attr::UserAttributes{{"SPOOL", 7}}));
    }
}

// The attribute dialog edits the holder in place. After its OK the new run carries the edits;
// after its Cancel the split goes on all the same, and the new run carries the run's attributes
// without the dialog's edits.
TEST_F(SplitRunTest, TheAttributeDialogsCancelKeepsTheSplitAndDropsOnlyItsEdits) {
    struct Case {
        const char* name;
        Press press;
        Attr::UserAttributes carried;
    };
    const Case cases[] = {
        {"OK", Press::Ok, {{"SPOOL", 12}, {"ZONE", 3}}},
        {"Cancel", Press::Cancel, {{"SPOOL", 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hostsim::Host::reset();
        Build();
        Attr::SetUserAttributes(run1, {{"SPOOL", 7}});
        host.user().next(kAttributeDialog, [&](Dialog& d) {
            d.child("m_attributeTitle").typeText("SPOOL");
            d.child("m_attributeValue").type(12);
            d.child("m_attributeTitle").typeText("ZONE");
            d.child("m_attributeValue").type(3);
            return c.press;
        });
        const int answer = Run([&](Dialog& d, SplitRun&) {
            EXPECT_TRUE(d.child("m_runObject").pick(path.segment(0)));
            EXPECT_TRUE(SplitPicks(d).pick(path.segment(2)));
            d.child("m_runName").typeText("R3");
            return Press::Ok;
        });
        EXPECT_EQ(answer, UIFW_ACCEPTED);
        const tag_t made = ROUTE_run_return_owning_run(path.segment(3));
        ASSERT_NE(made, run1);
        EXPECT_EQ(RunOf(made).Identifier(), "R3");
        EXPECT_EQ(host.model().userAttributes(made), c.carried);
        EXPECT_EQ(host.model().userAttributes(run1), (Attr::UserAttributes{{"SPOOL", 7}}));
    }
}

// A name a run of the work part has (the run's own proposed one, or another run's) is refused at
// OK with the framework's error, committing nothing; the dialog stays up with its values, and
// the user's next name goes through.
TEST_F(SplitRunTest, ANameARunHasIsRefusedAndTheDialogStaysUp) {
    for (const char* taken : {"R1", "R2"}) {
        SCOPED_TRACE(taken);
        hostsim::Host::reset();
        Build();
        host.user().next(kAttributeDialog, [](Dialog&) { return Press::Ok; });
        host.user().next(kSplitRun, [&](Dialog& d) {
            EXPECT_TRUE(d.child("m_runObject").pick(path.segment(0)));
            EXPECT_TRUE(SplitPicks(d).pick(path.segment(2)));
            d.child("m_runName").typeText(taken);
            return Press::Ok;
        });
        host.user().next(kSplitRun, [&](Dialog& d) {
            EXPECT_EQ(FrameworkErrors(), std::vector<std::string>{kNotUnique});
            EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
            EXPECT_EQ(RunOf(run1).Members().size(), 12u);
            EXPECT_EQ(SplitObjects(dynamic_cast<SplitRun&>(d.component())),
                      std::vector<tag_t>{path.segment(2)});
            d.child("m_runName").typeText("R3");
            return Press::Ok;
        });
        const int answer = host.framework().createCommand(kSplitRun);
        EXPECT_EQ(answer, UIFW_ACCEPTED);
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 1u);
        EXPECT_EQ(RunOf(ROUTE_run_return_owning_run(path.segment(3))).Identifier(), "R3");
    }
}

// A copy of the run's attributes the host refuses is told on the dialog and refuses the apply:
// nothing is committed and the attribute dialog does not open. So is a keeping of what the holder
// carried before the attribute dialog opens (without it a Cancel could not be undone), and a
// putting back after its Cancel (the cancelled edits would reach the new run): the dialog stays up.
TEST_F(SplitRunTest, ARefusedAttributeCopyIsToldAndCommitsNothing) {
    struct Case {
        const char* call;
        bool attributeDialogOpens;
    };
    const Case cases[] = {
        {"Attr::RemoveUserAttributes", false},
        {"Attr::CopyUserAttributes", false},
        {"Attr::AskUserAttributes", false},
        {"Attr::SetUserAttributes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        hostsim::Host::reset();
        Build();
        Attr::SetUserAttributes(run1, {{"SPOOL", 7}});
        host.failures().failNext(c.call, Geom::BadObjectCode);
        bool opened = false;
        if (c.attributeDialogOpens)
            host.user().next(kAttributeDialog, [&](Dialog& d) {
                opened = true;
                d.child("m_attributeTitle").typeText("SPOOL");
                d.child("m_attributeValue").type(12);
                return Press::Cancel;
            });
        host.user().next(kSplitRun, [&](Dialog& d) {
            EXPECT_TRUE(d.child("m_runObject").pick(path.segment(0)));
            EXPECT_TRUE(SplitPicks(d).pick(path.segment(2)));
            d.child("m_runName").typeText("R3");
            return Press::Ok;
        });
        int shownCode = 0;
        host.user().next(kSplitRun, [&](Dialog&) {
            for (const auto& message : host.messages().all())
                if (message.kind == "block error")
                    shownCode = message.code;
            return Press::Cancel;
        });
        const int answer = host.framework().createCommand(kSplitRun);
        EXPECT_EQ(answer, UIFW_CANCELLED);
        EXPECT_EQ(opened, c.attributeDialogOpens);
        EXPECT_EQ(shownCode, Geom::BadObjectCode);
        EXPECT_EQ(host.journal().count("Builder", "Commit"), 0u);
        EXPECT_EQ(ROUTE_run_return_owning_run(path.segment(3)), run1);
        EXPECT_EQ(RunOf(run1).Members().size(), 12u);
        EXPECT_EQ(host.model().userAttributes(run1), (Attr::UserAttributes{{"SPOOL", 7}}));
    }
}

// A refused creation raises "Create SplitRunBuilder failed" with the host's status; the caller's
// set is emptied and the tag array made of it freed all the same.
TEST_F(SplitRunTest, ARefusedCreationRaisesAndFreesThePreselection) {
    std::set<tag_t> preselected{path.segment(1), path.segment(2)};
    host.failures().failNext("Routing.RouteManager.CreateSplitRunBuilder", 9);
    fixtures::ExpectOpeningRaises(host, kSplitRun, &preselected,
                                  {"RoutingUI_SplitRun", 106, 9, "Create SplitRunBuilder failed"});
    EXPECT_TRUE(preselected.empty());
}

// A splitting object that leaves the run whole (its first segment: nothing lies before it) is
// refused by the host's commit, which the framework's apply raises; the run stays as it was.
TEST_F(SplitRunTest, ASplitThatLeavesTheRunWholeIsRefusedByTheCommit) {
    host.user().next(kAttributeDialog, [](Dialog&) { return Press::Ok; });
    try {
        Run([&](Dialog& d, SplitRun&) {
            EXPECT_TRUE(d.child("m_runObject").pick(path.segment(1)));
            EXPECT_TRUE(SplitPicks(d).pick(path.segment(0)));
            d.child("m_runName").typeText("R3");
            return Press::Ok;
        });
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Code(), ROUTE_ERR_RUN_NOT_DIVIDED);
        EXPECT_EQ(e.Message(), "Commit failed");
    }
    EXPECT_EQ(RunOf(run1).Members().size(), 12u);
    EXPECT_FALSE(ROUTE_run_does_run_exist("R3", NULL_TAG, nullptr));
}
