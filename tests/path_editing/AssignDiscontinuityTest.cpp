// Assign Discontinuity as the host runs it, by its registered name: simple control points where
// two segments meet, a complex one where more meet with its segment pairs as list rows, the
// switch to Complex that a complex point among the simple ones makes, what OK allows and what
// the framework's apply makes of it in the model; and the pair rows (SegmentPair) themselves.
#include "RoutingUI_AssignDiscontinuity.hpp"
#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_SegmentPair.hpp"
#include "RoutingUI_SegmentPairFactory.hpp"
#include "RoutingUI_SelectionIntent.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CommandFailures.hpp"
#include "geom/EntityTypes.hpp"
#include "om/OMState.hpp"
#include "routing/AssignDiscontinuityBuilder.hpp"
#include "routing/Corners.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using namespace Velt::RoutingUI;
using hostsim::Dialog;
using hostsim::Press;

namespace {

// One string serves three uses: queuing the scripted user, creating the command, and looking up
// the class in the registry. The script queued under it is run by the creation that uses the same
// name, so the two must not drift apart.
constexpr const char* kAssignDiscontinuity = "Velt::RoutingUI::AssignDiscontinuity";
// The two warning texts are compared word for word, after the title "Assign Discontinuity: " that
// warnings() puts in front. A change of wording in the dialog has to be made here too.
constexpr const char* kHasCorner = "Highlighted control points already have a bend or miter corner.";
constexpr const char* kOneSegment = "Highlighted control points have just one segment.";

// A path turning at T (two segments meet there); a junction J where three meet: a line from the
// west (a), one on to the east (b) and a branch to the north.
struct Scene {
    // The members below are initialised in the order they are declared, and each uses earlier
    // ones: the model needs the host, the tags need the paths, and the branch needs j. Moving a
    // member up past one it reads would use it before it exists.
    explicit Scene(hostsim::Host& h) : host(h) {}
    hostsim::Host& host;
    hostsim::Model& model = host.model();
    // Three points make two segments, so controlPoint(1) is the corner at (100, 0, 0) where
    // segment(0) ends and segment(1) starts. The points at either end have one segment each, which
    // the one-segment cases rely on.
    hostsim::Path turn = model.linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    tag_t t = turn.controlPoint(1);
    hostsim::Path through = model.linearPath({{0, 300, 0}, {100, 300, 0}, {200, 300, 0}});
    tag_t j = through.controlPoint(1);
    tag_t a = through.segment(0), b = through.segment(1);
    // The path alone gives j two segments. This line is the third and is what makes j a complex
    // point; without it the Complex picks of j would be refused.
    tag_t north = model.line(j, model.controlPoint({100, 400, 0}));

    // Queues the script first and then creates the command, because the script is called from
    // inside createCommand while the dialog is open. The reference cast throws if the component is
    // of another class, so a script never runs on the wrong dialog. The return value is the
    // framework's answer: UIFW_ACCEPTED after Press::Ok, UIFW_CANCELLED after Press::Cancel.
    int run(std::function<Press(Dialog&, AssignDiscontinuity&)> script, OM::Object* initObject = nullptr) {
        host.user().next(kAssignDiscontinuity, [script](Dialog& dlg) {
            return script(dlg, dynamic_cast<AssignDiscontinuity&>(dlg.component()));
        });
        return host.framework().createCommand(kAssignDiscontinuity, initObject);
    }
    // Reads the model, not the dialog, so it shows what a commit really left there. Each inner
    // vector holds the segments of one corner in the corner's own order, and the tests compare
    // that order as well as the content.
    std::vector<std::vector<tag_t>> discontinuitiesAt(tag_t point) const {
        int count = 0;
        tag_t* corners = nullptr;
        EXPECT_EQ(ES_ROUTE_ask_rcp_disc_corners(point, &count, &corners), 0);
        std::vector<std::vector<tag_t>> out;
        for (int i = 0; i < count; ++i)
            out.push_back(Geom::Find<Routing::MultiSegmentCorner>(corners[i])->Segments());
        // The query hands over an array the caller must free. The segments have been copied into
        // out by now, so nothing refers to it any more.
        SM_free(corners);
        return out;
    }
    // Gathers each warning the host has recorded, not just those of the latest dialog. A test that
    // opens several dialogs on one host has to note the count beforehand and compare only what
    // came after.
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& message : host.messages().all())
            if (message.kind == "warning")
                out.push_back(message.title + ": " + message.shown);
        return out;
    }
};

Routing::AssignDiscontinuityBuilder& builder(AssignDiscontinuity& ui) { return *ui.GetADBuilder(); }
// The simple point block is a collector with its own selection inside it. Picks made here go
// through that inner selection and its filter, unlike collectorDelivers(), which goes round it.
Dialog simplePicks(const Dialog& dlg) { return dlg.child("m_simplePoint").child("m_routingObjects"); }
// The user picks the two segments of a pair, one after the other.
void pickPair(const Dialog& dlg, tag_t first, tag_t second) {
    // The first pick only starts the pair; the second completes it, and that is when the pair
    // builder and the row are made. The order of the picks is kept: picking north and then a gives
    // a row, and later a discontinuity, of {north, a}.
    EXPECT_TRUE(dlg.child("m_segmentPair").pick(first));
    EXPECT_TRUE(dlg.child("m_segmentPair").pick(second));
}
// Complex type with the junction as the complex point.
void complexAt(const Dialog& dlg, tag_t junction) {
    // The type has to come first, since a control point is judged by the type the builder has at
    // that moment. Picking the junction also lists the discontinuities it already carries, so a
    // row may exist before a pair is picked.
    dlg.chooseType(Routing::AssignDiscontinuityBuilder::ComplexType);
    EXPECT_TRUE(dlg.child("m_complexPoint").pick(junction));
}
// The collector brings in a point its own selection methods found, past the dialog's filter, and
// reports the change as it does.
void collectorDelivers(AssignDiscontinuity& ui, tag_t point) {
    // Insert alone does not tell the dialog, so the change is reported by hand straight after.
    // ASSERT_TRUE leaves only this helper when it fails; the calling script carries on.
    ASSERT_TRUE(ui.GetSimplePoint()->Insert(point));
    ui.changed(ui.GetSimplePoint(), 2);
}
// Each row: its name and the segments its pair builder holds.
struct Row {
    std::string name;
    std::vector<tag_t> segments;
    // Lets EXPECT_EQ compare whole vectors of rows. Names and segments must both match, and the
    // segments in order, so {a, b} and {b, a} count as different here although the dialog treats
    // them as the same pair.
    bool operator==(const Row&) const = default;
};
// Reads the rows from the list block, while GetSegPairList() on the builder counts the pairs that
// would be committed. Tests check both, because a row and its pair builder must come and go
// together.
std::vector<Row> rows(AssignDiscontinuity& ui) {
    std::vector<Row> out;
    UICOMP_list* list = ui.GetSegPairList();
    for (int row = 0; row < list->GetSize(); ++row) {
        auto* item = dynamic_cast<SegmentPair*>(list->GetItem(row));
        // An item of another class, or a row with no builder, yields an empty segment list, and a
        // null text yields an empty name. The comparison then fails with a readable difference
        // instead of a crash.
        Routing::SegmentPairBuilder* pair = item ? item->GetSPBuilder() : nullptr;
        out.push_back({list->GetItemText(row, 0) ? list->GetItemText(row, 0) : "",
                       pair ? pair->GetSegments() : std::vector<tag_t>{}});
    }
    return out;
}

struct AssignDiscontinuityTest : ::testing::Test {
    // The host must stay declared above the scene, which is built from it. Tests that call
    // Host::reset() build a new Scene of their own afterwards, because the tags in s belong to the
    // model from before the reset.
    hostsim::Host host;
    Scene s{host};
};

// --- Opening and configuration ---------------------------------------------------------------------

TEST_F(AssignDiscontinuityTest, OpensOnItsBuilderWithTwoTypesAndTheBlocksOfSimple) {
    s.run([&](Dialog&, AssignDiscontinuity& ui) {
        EXPECT_EQ(ui.ask_title(), "Assign Discontinuity");
        EXPECT_EQ(builder(ui).GetType(), Routing::AssignDiscontinuityBuilder::SimpleType);
        EXPECT_EQ(ui.GetSimplePoint()->GetRoutingBuilder(), builder(ui).GetSimplePoint());
        auto* types = dynamic_cast<UICOMP_enum*>(ui.ask_types_block());
        // Scripts return a Press, and googletest's ASSERT macros only compile in functions
        // returning void. Hence the pattern used throughout the scripts: an EXPECT that records
        // the failure, then an if that keeps a null from being used.
        EXPECT_NE(types, nullptr);
        if (types) {
            EXPECT_EQ(types->ask_options(),
                      (std::vector<UString>{UString("Simple"), UString("##02Complex")}));
        }
        EXPECT_TRUE(ui.GetSimplePoint()->ask_visibility());
        EXPECT_FALSE(ui.GetComplexPoint()->ask_visibility());
        EXPECT_FALSE(ui.GetGroupSegSelection()->ask_visibility());
        UICOMP_list* list = ui.GetSegPairList();
        EXPECT_EQ(list->GetColumnTitles(), std::vector<UString>{UString("Segment Pair Name")});
        EXPECT_EQ(list->GetColumnWidths(), std::vector<int>{-1});
        EXPECT_TRUE(list->GetDeleteJaItemDuringDeleteItem());
        auto* seed = dynamic_cast<SegmentPair*>(list->GetSeedItem());
        EXPECT_NE(seed, nullptr) << "the template row is a pair row";
        if (seed) {
            // The seed row stands for no pair, so it has no builder, and its own selection stays
            // hidden like that of a real row.
            EXPECT_EQ(seed->GetSPBuilder(), nullptr);
            EXPECT_FALSE(seed->GetPairSegment()->ask_visibility());
        }
        return Press::Cancel;
    });
    // Opening the dialog makes its builder once through the route manager; neither the
    // configuration nor the cancel asks for a second.
    EXPECT_EQ(host.journal().calls("Routing.RouteManager", "CreateAssignDiscontinuityBuilder").size(), 1u);
}

TEST_F(AssignDiscontinuityTest, AModelObjectItStartsOnReachesTheBuilderAndAControlPointIsPicked) {
    // An object that claims the turn's tag without being the model's object of that tag.
    OM::Object stray;
    // The stray carries the turn's tag, but looking that tag up gives a different object. The case
    // therefore expects NULL_TAG: an init object counts only if the model's own object of its tag
    // is that very object.
    OM::ObjectAccess::Bind(&stray, 0, s.t, false);
    struct Case {
        const char* name;
        OM::Object* initObject;
        // Handing over and picking are separate steps. The segment reaches the route manager as
        // s.a but is not a control point, so the dialog still starts with no simple point.
        tag_t handed;              // what the route manager is given
        std::vector<tag_t> simple; // the points the dialog starts with
    };
    const Case cases[] = {
        {"a control point", TAG_ask_pointer_of_tag(s.t), s.t, {s.t}},
        {"a segment", TAG_ask_pointer_of_tag(s.a), s.a, {}},
        {"an object the model does not hold", &stray, NULL_TAG, {}},
        {"none", nullptr, NULL_TAG, {}},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.name);
        // The host is shared by all four cases, so the journal is emptied each time. Otherwise the
        // second case would already find two creations where exactly one is expected.
        host.journal().clear();
        s.run(
            [&](Dialog&, AssignDiscontinuity& ui) {
                EXPECT_EQ(builder(ui).GetSimplePoint()->GetObjects(), kase.simple);
                // OK follows from the starting points alone: the turn has two segments and no
                // corner, so it can be accepted as it is, while an empty selection keeps OK off.
                EXPECT_EQ(ui.okay(), !kase.simple.empty());
                return Press::Cancel;
            },
            kase.initObject);
        const auto made = host.journal().calls("Routing.RouteManager", "CreateAssignDiscontinuityBuilder");
        // This is the test body, not a script, so ASSERT can be used. It stops the test before
        // made[0] is read from an empty list.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].args[0], JAM::Value(JAM::TagValue{CONTEXT_ask_work_part()}));
        EXPECT_EQ(made[0].args[1], JAM::Value(JAM::TagValue{kase.handed}));
    }
}

TEST_F(AssignDiscontinuityTest, AFailedCreationRaisesAndOpensNothing) {
    // The code 7 given here must come out again in the error expected below, which shows that the
    // dialog passes the host's code on and does not replace it with one of its own.
    host.failures().failNext("Routing.RouteManager.CreateAssignDiscontinuityBuilder", 7);
    // Queued before the failing opening on purpose. If that opening did show a dialog it would use
    // up this script, and the second createCommand at the end would have none left to serve it.
    host.user().next(kAssignDiscontinuity, [](Dialog&) { return Press::Cancel; });
    fixtures::ExpectOpeningRaises(
        host, kAssignDiscontinuity, nullptr,
        {"RoutingUI_AssignDiscontinuity", 91, 7, "Create AssignDiscontinuityBuilder failed"});
    // The scripted user never saw a dialog: it serves the next opening.
    EXPECT_EQ(host.framework().createCommand(kAssignDiscontinuity), UIFW_CANCELLED);
}

// The builder refuses the type chosen: the dialog shows, and judges by, the type it still has.
TEST_F(AssignDiscontinuityTest, ATypeTheBuilderRefusesLeavesTheDialogOnTheTypeItHad) {
    struct Case {
        const char* name;
        int from, to;
    };
    const Case cases[] = {
        {"Simple to Complex", Routing::AssignDiscontinuityBuilder::SimpleType,
         Routing::AssignDiscontinuityBuilder::ComplexType},
        {"Complex to Simple", Routing::AssignDiscontinuityBuilder::ComplexType,
         Routing::AssignDiscontinuityBuilder::SimpleType},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.name);
        // Each case starts from an empty host so that corners, warnings and pending failures of
        // the last one cannot carry over. From here on only f may be used, not the fixture's s.
        hostsim::Host::reset();
        Scene f(host);
        f.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
            if (kase.from == Routing::AssignDiscontinuityBuilder::ComplexType) {
                complexAt(dlg, f.j);
                pickPair(dlg, f.a, f.b);
            }
            // Armed after the setup, because failNext hits the next SetType call whoever makes it.
            // Set earlier, it would be spent by the change to Complex inside complexAt() and the
            // choice under test would succeed.
            host.failures().failNext("Routing::AssignDiscontinuityBuilder::SetType", 9);
            // The error comes out through chooseType into the script. It is caught here so that
            // the dialog stays open and its state after the refusal can be examined.
            try {
                dlg.chooseType(kase.to);
                ADD_FAILURE() << "no error";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Code(), 9);
                EXPECT_EQ(e.Message(), "SetType failed");
            }
            // All that follows is derived from the starting type. From Complex: the complex block
            // and the pair group show, one row is listed and OK is on. From Simple: only the
            // simple block shows, there are no rows, and OK is off because nothing was picked.
            const bool complex = kase.from == Routing::AssignDiscontinuityBuilder::ComplexType;
            EXPECT_EQ(builder(ui).GetType(), kase.from);
            // The types block had already been moved by the user's choice when the builder refused
            // it. It must be set back, or the dialog would show one type while the builder works
            // with the other.
            EXPECT_EQ(dynamic_cast<UICOMP_enum*>(ui.ask_types_block())->ask_value(), kase.from);
            EXPECT_EQ(ui.GetSimplePoint()->ask_visibility(), !complex);
            EXPECT_EQ(ui.GetComplexPoint()->ask_visibility(), complex);
            EXPECT_EQ(ui.GetGroupSegSelection()->ask_visibility(), complex);
            EXPECT_EQ(rows(ui).size(), complex ? 1u : 0u) << "the pairs stay with their point";
            EXPECT_EQ(ui.okay(), complex);
            return Press::Cancel;
        });
    }
}

// --- Picks -----------------------------------------------------------------------------------------

TEST_F(AssignDiscontinuityTest, PicksAreJudgedByTheTypeTheUserChose) {
    const hostsim::Path other = s.model.linearPath({{0, 600, 0}, {100, 600, 0}, {200, 600, 0}});
    const tag_t k = other.controlPoint(1);
    // The branch gives k three segments like j. It would pass as a complex point by itself, so its
    // refusal further down can only come from j being held already.
    s.model.line(k, s.model.controlPoint({100, 700, 0}));
    s.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
        EXPECT_TRUE(simplePicks(dlg).offer(s.t)) << "two segments meet";
        EXPECT_FALSE(simplePicks(dlg).offer(s.j)) << "three meet";
        EXPECT_FALSE(simplePicks(dlg).offer(s.turn.start())) << "one ends there";
        // Asked before a complex point is picked, because a pair segment is judged by whether it
        // meets that point. The same s.a is accepted once j is held.
        EXPECT_FALSE(dlg.child("m_segmentPair").offer(s.a)) << "no complex point yet";

        // The choice reaches the builder, whose type the control-point test reads.
        dlg.chooseType(Routing::AssignDiscontinuityBuilder::ComplexType);
        EXPECT_EQ(builder(ui).GetType(), Routing::AssignDiscontinuityBuilder::ComplexType);
        EXPECT_FALSE(ui.GetSimplePoint()->ask_visibility());
        EXPECT_TRUE(ui.GetComplexPoint()->ask_visibility());
        EXPECT_TRUE(ui.GetGroupSegSelection()->ask_visibility());
        // The same turn that Simple accepted is refused here, since only two segments meet at it.
        // Each type takes the points the other one turns down.
        EXPECT_FALSE(dlg.child("m_complexPoint").offer(s.t));
        EXPECT_TRUE(dlg.child("m_complexPoint").pick(s.j));
        EXPECT_EQ(builder(ui).GetComplexPoint()->GetValue(), s.j);
        EXPECT_FALSE(dlg.child("m_complexPoint").offer(k)) << "one complex point at a time";
        for (tag_t segment : {s.a, s.b, s.north})
            EXPECT_TRUE(dlg.child("m_segmentPair").offer(segment));
        EXPECT_FALSE(dlg.child("m_segmentPair").offer(other.segment(0))) << "a segment of another point";
        EXPECT_FALSE(dlg.child("m_segmentPair").offer(s.turn.segment(0)));

        dlg.chooseType(Routing::AssignDiscontinuityBuilder::SimpleType);
        // Choosing Simple again must reach the builder as well. If it kept the Complex type, the
        // turn offered on the next line would be judged by the wrong rule and refused.
        EXPECT_EQ(builder(ui).GetType(), Routing::AssignDiscontinuityBuilder::SimpleType);
        EXPECT_TRUE(simplePicks(dlg).offer(s.t));
        return Press::Cancel;
    });
}

TEST_F(AssignDiscontinuityTest, SimplePointsWithACornerOrOneSegmentAreToldAndKeepOkOff) {
    struct Case {
        const char* name;
        // A function and not a tag, because the point only exists once the case has its own fresh
        // Scene. The bodies use the comma operator: the corner is made first, then the point's tag
        // is returned.
        std::function<tag_t(Scene&)> point; // what the collector delivers, with its corner made
        const char* told;
    };
    const Case cases[] = {
        {"a bend", [](Scene& f) { return f.model.bend(f.t, 20.0), f.t; }, kHasCorner},
        {"a miter", [](Scene& f) { return f.model.miter(f.t), f.t; }, kHasCorner},
        {"a held bend", [](Scene& f) { return f.model.constrainedBend(f.t, 20.0), f.t; }, kHasCorner},
        {"a mitered bend", [](Scene& f) { return f.model.miteredBend(f.t, 3, 20.0), f.t; }, kHasCorner},
        {"one segment", [](Scene& f) { return f.turn.start(); }, kOneSegment},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.name);
        hostsim::Host::reset();
        Scene f(host);
        const tag_t point = kase.point(f);
        f.run([&](Dialog&, AssignDiscontinuity& ui) {
            // A path end is refused by the pick filter, so the point has to be delivered past it.
            // This is the way such a point can reach the dialog, and it is why the dialog checks
            // again on a change.
            collectorDelivers(ui, point);
            EXPECT_EQ(f.warnings(),
                      std::vector<std::string>{std::string("Assign Discontinuity: ") + kase.told});
            EXPECT_FALSE(ui.okay());
            EXPECT_EQ(builder(ui).GetSimplePoint()->GetObjects(), std::vector<tag_t>{point})
                << "the point stays picked";
            return Press::Cancel;
        });
    }
}

// A corner or segment query the host refuses answers none: nothing is told or listed from it.
TEST_F(AssignDiscontinuityTest, AControlPointQueryTheHostRefusesAnswersNone) {
    struct Case {
        const char* query;
        // Each corner action sets up a point that would normally be reported or listed, with its
        // bend, miter or discontinuity really there. Silence therefore comes from the refused
        // query and not from an ordinary point.
        std::function<void(Scene&, Dialog&, AssignDiscontinuity&)> act; // runs with the query refused
    };
    const Case cases[] = {
        {"ES_ROUTE_ask_rcp_segments",
         [](Scene& f, Dialog& d, AssignDiscontinuity&) {
             EXPECT_FALSE(simplePicks(d).offer(f.t)) << "no segments meet there";
         }},
        {"ES_ROUTE_ask_rcp_bend_corners",
         [](Scene& f, Dialog&, AssignDiscontinuity& ui) {
             f.model.bend(f.t, 20.0);
             collectorDelivers(ui, f.t);
         }},
        {"ES_ROUTE_ask_rcp_miter_corners",
         [](Scene& f, Dialog&, AssignDiscontinuity& ui) {
             f.model.miter(f.t);
             collectorDelivers(ui, f.t);
         }},
        {"ES_ROUTE_ask_rcp_disc_corners",
         [](Scene& f, Dialog& d, AssignDiscontinuity& ui) {
             f.model.discontinuity(f.j, {f.a, f.b});
             complexAt(d, f.j);
             EXPECT_EQ(rows(ui).size(), 0u) << "no discontinuity listed";
         }},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.query);
        hostsim::Host::reset();
        Scene f(host);
        f.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
            // Armed as late as possible, with the dialog already open, so that the refusal falls
            // on the query the action causes and not on one made while opening.
            host.failures().failNext(kase.query, 3);
            kase.act(f, dlg, ui);
            EXPECT_EQ(f.warnings(), std::vector<std::string>{});
            return Press::Cancel;
        });
    }
}

// --- The switch to Complex -------------------------------------------------------------------------

TEST_F(AssignDiscontinuityTest, AComplexPointAmongTheSimpleOnesTurnsTheDialogComplexWithItsPairsListed) {
    // Both discontinuities exist before the dialog opens. They are what the switch should turn
    // into rows, in the order they were made, with no pair picked by the user.
    s.model.discontinuity(s.j, {s.a, s.north});
    s.model.discontinuity(s.j, {s.north, s.b});
    s.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
        EXPECT_TRUE(simplePicks(dlg).pick(s.t));
        // j cannot be picked as a simple point, since three segments meet there. Only a delivery
        // past the filter can put it among the simple ones and set off the switch.
        collectorDelivers(ui, s.j);
        EXPECT_EQ(dynamic_cast<UICOMP_enum*>(ui.ask_types_block())->ask_value(), 1);
        EXPECT_EQ(builder(ui).GetType(), Routing::AssignDiscontinuityBuilder::ComplexType);
        EXPECT_EQ(builder(ui).GetComplexPoint()->GetValue(), s.j);
        EXPECT_EQ(ui.GetComplexPoint()->ask_selected(), std::vector<tag_t>{s.j});
        // The switch moves j and leaves the rest alone: t stays in the simple collection although
        // its block is now hidden, while j must not be held in both places.
        EXPECT_EQ(builder(ui).GetSimplePoint()->GetObjects(), std::vector<tag_t>{s.t})
            << "the complex one left";
        EXPECT_FALSE(ui.GetSimplePoint()->ask_visibility());
        EXPECT_EQ(rows(ui), (std::vector<Row>{{" Segment Pair 1", {s.a, s.north}},
                                              {" Segment Pair 2", {s.north, s.b}}}));
        EXPECT_EQ(builder(ui).GetSegPairList()->GetNumberOfPairs(), 2);
        // The point is settled and its pairs are listed, so the next thing the user can do is pick
        // another pair. The focus goes to the pair selection for that.
        EXPECT_EQ(ui.ask_framework()->ask_focus(), ui.GetSegmentPair());
        EXPECT_TRUE(ui.okay());
        return Press::Cancel;
    });
}

TEST_F(AssignDiscontinuityTest, AComplexPointWhereTwoSegmentsMeetGetsItsPairAtOnce) {
    s.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
        dlg.chooseType(Routing::AssignDiscontinuityBuilder::ComplexType);
        // The builder holds a point where only two meet (the complex pick refuses one).
        builder(ui).GetComplexPoint()->SetValue(s.t);
        // SetValue on the builder does not pass through a pick, so the dialog is told of the
        // change by hand, just as for a collector's delivery.
        ui.changed(ui.GetComplexPoint(), 2);
        // With just two segments there is only one possible pair, so the row appears without a
        // pick, with the segments in the order of the path.
        EXPECT_EQ(rows(ui), (std::vector<Row>{{" Segment Pair 1", {s.turn.segment(0), s.turn.segment(1)}}}));
        EXPECT_EQ(host.framework().updateResults(&ui).back(), 1);
        // A pair picked there too: the update answers 1.
        pickPair(dlg, s.turn.segment(1), s.turn.segment(0));
        EXPECT_EQ(host.framework().updateResults(&ui).back(), 1);
        // Taken out again: nothing more happens, and the update answers 0.
        dlg.child("m_complexPoint").deselect(s.t);
        EXPECT_EQ(host.framework().updateResults(&ui).back(), 0);
        // The reversed pick found the existing row, and taking the point out did not remove it, so
        // the count is still one.
        EXPECT_EQ(rows(ui).size(), 1u);
        return Press::Cancel;
    });
}

// Picked again, the complex point lists each discontinuity pair it carries once: the row there
// already is selected, no second one made.
TEST_F(AssignDiscontinuityTest, AComplexPointPickedAgainListsItsDiscontinuityPairsOnce) {
    s.model.discontinuity(s.j, {s.a, s.north});
    s.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
        complexAt(dlg, s.j);
        EXPECT_EQ(rows(ui), (std::vector<Row>{{" Segment Pair 1", {s.a, s.north}}}));
        pickPair(dlg, s.a, s.b);
        // The complex block holds one point at a time, so j has to be taken out before it can be
        // picked again. The rows survive that, which is what makes a second listing possible and
        // the check for duplicates necessary.
        dlg.child("m_complexPoint").deselect(s.j);
        EXPECT_TRUE(dlg.child("m_complexPoint").pick(s.j));
        EXPECT_EQ(rows(ui),
                  (std::vector<Row>{{" Segment Pair 1", {s.a, s.north}}, {" Segment Pair 2", {s.a, s.b}}}));
        // Row 1 was made last, yet row 0 ends up current: it is the one that matches the
        // discontinuity found at j, and finding it selects it.
        EXPECT_EQ(ui.GetSegPairList()->GetCurrentItem(), ui.GetSegPairList()->GetItem(0));
        // Each row holds its two segments in a hidden selection.
        for (int row = 0; row < ui.GetSegPairList()->GetSize(); ++row) {
            auto* item = dynamic_cast<SegmentPair*>(ui.GetSegPairList()->GetItem(row));
            EXPECT_TRUE(item && item->GetPairSegment() && !item->GetPairSegment()->ask_visibility()) << row;
        }
        return Press::Cancel;
    });
}

// --- Pair rows -------------------------------------------------------------------------------------

TEST_F(AssignDiscontinuityTest, APairPickedTwiceInEitherOrderIsOneRowSelectedAgain) {
    s.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
        complexAt(dlg, s.j);
        pickPair(dlg, s.a, s.b);
        pickPair(dlg, s.a, s.north);
        EXPECT_TRUE(ui.GetSegmentPair()->ask_selected().empty()) << "emptied for the next pair";
        for (const auto& again : {std::vector<tag_t>{s.b, s.a}, std::vector<tag_t>{s.a, s.b}}) {
            pickPair(dlg, again[0], again[1]);
            EXPECT_EQ(ui.GetSegPairList()->GetCurrentItem(), ui.GetSegPairList()->GetItem(0));
        }
        EXPECT_EQ(rows(ui),
                  (std::vector<Row>{{" Segment Pair 1", {s.a, s.b}}, {" Segment Pair 2", {s.a, s.north}}}));
        return Press::Cancel;
    });
    // Four pairs were picked: (a, b), (a, north), (b, a) and (a, b) again. Only the first two made
    // a builder, so a repeat is recognised before one is created, not created and then thrown
    // away.
    EXPECT_EQ(host.journal().calls("Routing.AssignDiscontinuityBuilder", "CreateSegmentPairBuilder").size(),
              2u);
}

TEST_F(AssignDiscontinuityTest, ARowGainingTheFocusHandsItToItsOwnPairSelection) {
    s.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
        complexAt(dlg, s.j);
        pickPair(dlg, s.a, s.b);
        pickPair(dlg, s.a, s.north);
        // Picking the first pair in reverse makes row 0 current. Row 1, made last, is then not the
        // current row when it is given the focus below, so the handover cannot be mistaken for a
        // state it already had.
        pickPair(dlg, s.b, s.a);
        UICOMP_list* list = ui.GetSegPairList();
        EXPECT_EQ(list->GetCurrentItem(), list->GetItem(0)) << "the first row selected again";
        if (auto* second = dynamic_cast<SegmentPair*>(list->GetItem(1))) {
            // Wrapping the row itself, not the list, sends the focus event straight to the row. It
            // should pass the focus on to its own selection, even though that block is hidden.
            Dialog(*second).focus(true);
            EXPECT_EQ(ui.ask_framework()->ask_focus(), second->GetPairSegment());
        } else {
            ADD_FAILURE() << "no second row";
        }
        return Press::Cancel;
    });
}

TEST_F(AssignDiscontinuityTest, DeletingARowTakesItsBuilderAndLeavesTheOtherNamesAsTheyWere) {
    s.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
        complexAt(dlg, s.j);
        pickPair(dlg, s.a, s.b);
        pickPair(dlg, s.a, s.north);
        // Tag taken before the deletion, as the row can no longer be asked for its builder
        // afterwards. The tag can still be tested against the model once the object is gone.
        const tag_t first = builder(ui).GetSegPairList()->Pairs().at(0);
        EXPECT_TRUE(dlg.child("m_segPairList").deleteRow(0));
        EXPECT_FALSE(s.model.exists(first)) << "the row's pair builder went with it";
        EXPECT_EQ(builder(ui).GetSegPairList()->GetNumberOfPairs(), 1);
        // Names come from the row count when a row is made: they repeat after a deletion.
        pickPair(dlg, s.b, s.north);
        // One row was left when the new one was made, so the new one is number 1 + 1 = 2, the same
        // as the row that stayed. The name is a label only; nothing may use it to tell rows apart.
        EXPECT_EQ(rows(ui), (std::vector<Row>{{" Segment Pair 2", {s.a, s.north}},
                                              {" Segment Pair 2", {s.b, s.north}}}));

        EXPECT_TRUE(dlg.child("m_segPairList").deleteRow(1));
        EXPECT_EQ(ui.GetSegPairList()->GetItemInFocus(), ui.GetSegPairList()->GetItem(0))
            << "the row left takes the focus";
        EXPECT_TRUE(dlg.child("m_segPairList").deleteRow(0));
        EXPECT_FALSE(ui.GetSegPairList()->ask_sensitivity()) << "an empty list";
        EXPECT_EQ(builder(ui).GetSegPairList()->GetNumberOfPairs(), 0);
        // No row is left and j carries no discontinuity in the model, so there is nothing to
        // accept. With a discontinuity already at the point, OK would stay on even with an empty
        // list.
        EXPECT_FALSE(ui.okay());
        return Press::Cancel;
    });
}

// The focus goes to the last row left, searched from the end past the row deleted, and that row
// refreshes the dialog.
TEST_F(AssignDiscontinuityTest, DeletingARowFocusesTheLastRowLeft) {
    struct Case {
        const char* name;
        int deleted;
        int focused; // of the three rows as they stood
    };
    // With rows 0, 1 and 2, deleting 0 or 1 leaves 2 as the last one. Deleting 2 itself makes the
    // search pass over it and stop at 1.
    const Case cases[] = {{"the first", 0, 2}, {"the middle", 1, 2}, {"the last", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
            complexAt(dlg, s.j);
            pickPair(dlg, s.a, s.b);
            pickPair(dlg, s.a, s.north);
            pickPair(dlg, s.b, s.north);
            EXPECT_EQ(ui.GetSegPairList()->GetSize(), 3);
            // The row is remembered by pointer, because indexes shift: after row 0 is deleted, the
            // old row 2 sits at index 1.
            UICOMP* focused = ui.GetSegPairList()->GetItem(c.focused);
            // Building the three rows may already have refreshed the dialog, so the count is taken
            // just before the deletion. Only the increase matters, not how many refreshes there
            // are.
            const int refreshes = host.framework().refreshes(&ui);
            EXPECT_TRUE(dlg.child("m_segPairList").deleteRow(c.deleted));
            EXPECT_EQ(ui.GetSegPairList()->GetItemInFocus(), focused);
            EXPECT_GT(host.framework().refreshes(&ui), refreshes);
            return Press::Cancel;
        });
    }
}

// A pair builder made for a row that no list took goes with the row: left in the builder's list,
// it would count as a pair and keep OK on with no row listed.
TEST_F(AssignDiscontinuityTest, APairRowThatIsNotListedLeavesNoPairBuilder) {
    struct Case {
        const char* name;
        std::function<void(hostsim::Host&)> script;
        const char* raised; // the error's message; null: none
    };
    const Case cases[] = {
        {"the pair builder is refused",
         [](hostsim::Host& h) {
             h.failures().failNext("Routing.AssignDiscontinuityBuilder.CreateSegmentPairBuilder", 4);
         },
         "CreateSegmentPairBuilder failed"},
        {"no row is made",
         [](hostsim::Host& h) { h.failures().emptyNext("OM::ObjectFactory::CreateObject"); }, nullptr},
        {"the list refuses the row",
         [](hostsim::Host& h) { h.failures().raiseNext("UICOMP_list::InsertItem", 4, "No room"); },
         "No room"},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.name);
        hostsim::Host::reset();
        Scene f(host);
        f.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
            complexAt(dlg, f.j);
            // The first pick is made while all still works. The failure is armed between the two
            // picks, so it strikes the making of the row, which begins with the second one.
            EXPECT_TRUE(dlg.child("m_segmentPair").pick(f.a));
            kase.script(host);
            std::string raised;
            try {
                dlg.child("m_segmentPair").pick(f.b);
            } catch (const Error::Exception& e) {
                // Where a case raises, both kinds of failure were armed with code 4, so one check
                // serves both. In the case with no row made nothing is thrown, raised stays empty
                // and this is not reached.
                raised = e.Message();
                EXPECT_EQ(e.Code(), 4);
            }
            EXPECT_EQ(raised, kase.raised ? kase.raised : "");
            // List and builder are checked separately. When the list refuses the row, the pair
            // builder has already been made, so an empty list alone would not show that the
            // builder was cleaned up too.
            EXPECT_EQ(ui.GetSegPairList()->GetSize(), 0);
            EXPECT_EQ(builder(ui).GetSegPairList()->GetNumberOfPairs(), 0);
            EXPECT_FALSE(ui.okay());
            return Press::Cancel;
        });
    }
}

TEST_F(AssignDiscontinuityTest, BackToSimpleTheRowsGo) {
    s.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
        complexAt(dlg, s.j);
        pickPair(dlg, s.a, s.b);
        // The builder's list is emptied by the change of type, so the tag has to be read first to
        // show that the pair object itself is gone and not merely unlisted.
        const tag_t pair = builder(ui).GetSegPairList()->Pairs().at(0);
        dlg.chooseType(Routing::AssignDiscontinuityBuilder::SimpleType);
        EXPECT_EQ(ui.GetSegPairList()->GetSize(), 0);
        EXPECT_FALSE(s.model.exists(pair));
        return Press::Cancel;
    });
}

TEST_F(AssignDiscontinuityTest, ARowThatGoesTakesTheHighlightsOfItsSegmentsWithIt) {
    struct Case {
        const char* name;
        std::function<void(Dialog&)> removal;
        // A plain function pointer is enough, as these lambdas capture nothing. The expected tags
        // have to be worked out from the case's own scene, which does not exist yet when the table
        // is built.
        std::set<tag_t> (*left)(const Scene&); // highlighted afterwards
    };
    const Case cases[] = {
        {"the first row deleted", [](Dialog& d) { EXPECT_TRUE(d.child("m_segPairList").deleteRow(0)); },
         [](const Scene& f) {
             // Row 0 held a and b, row 1 holds a and north. Deleting row 0 puts out only b: a is
             // still lit for row 1, and j for the complex selection. Clearing both segments of the
             // deleted row outright would wrongly darken a.
             return std::set<tag_t>{f.j, f.a, f.north};
         }},
        {"back to Simple", [](Dialog& d) { d.chooseType(Routing::AssignDiscontinuityBuilder::SimpleType); },
         [](const Scene& f) { return std::set<tag_t>{f.j}; }},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.name);
        hostsim::Host::reset();
        Scene f(host);
        f.run([&](Dialog& dlg, AssignDiscontinuity&) {
            complexAt(dlg, f.j);
            pickPair(dlg, f.a, f.b);
            pickPair(dlg, f.a, f.north);
            kase.removal(dlg);
            const std::vector<tag_t> lit = host.display().highlightedObjects();
            // Compared as sets, because the order in which objects were highlighted does not
            // matter here, only which ones are lit.
            EXPECT_EQ(std::set<tag_t>(lit.begin(), lit.end()), kase.left(f));
            return Press::Cancel;
        });
        // Checked once the dialog is closed: whatever was still lit at the cancel, the junction
        // included, must be dark again.
        EXPECT_EQ(host.display().highlightedObjects(), std::vector<tag_t>{});
    }
}

// --- OK --------------------------------------------------------------------------------------------

TEST_F(AssignDiscontinuityTest, OkIsAllowedByTypeWhatIsPickedAndWhatThePointCarries) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Dialog&)> act;
        bool allowed;
    };
    const Case cases[] = {
        {"Simple, nothing picked", [](Scene&, Dialog&) {}, false},
        {"Simple, a turn", [](Scene& f, Dialog& d) { EXPECT_TRUE(simplePicks(d).pick(f.t)); }, true},
        {"Simple, a bent turn",
         [](Scene& f, Dialog& d) {
             // The pick filter counts segments and does not look at corners, so the bent turn is
             // accepted as a pick. It is the OK check that turns it down afterwards.
             f.model.bend(f.t, 20.0);
             EXPECT_TRUE(simplePicks(d).pick(f.t));
         },
         false},
        {"Complex, no point", [](Scene&, Dialog& d) { d.chooseType(1); }, false},
        {"Complex, a point and no pair", [](Scene& f, Dialog& d) { complexAt(d, f.j); }, false},
        {"Complex, a point and a pair",
         [](Scene& f, Dialog& d) {
             complexAt(d, f.j);
             pickPair(d, f.a, f.north);
         },
         true},
        {"Complex, no pair listed but a discontinuity there",
         [](Scene& f, Dialog& d) {
             // Picking j lists this discontinuity as row 0. Deleting the row takes away the pair
             // builder but not the discontinuity in the model, and that is what keeps OK on.
             f.model.discontinuity(f.j, {f.a, f.b});
             complexAt(d, f.j);
             EXPECT_TRUE(d.child("m_segPairList").deleteRow(0));
         },
         true},
        // The simple points are hidden in Complex and not committed: they do not keep OK off.
        {"Complex after a bent simple point",
         [](Scene& f, Dialog& d) {
             f.model.bend(f.t, 20.0);
             // This same pick keeps OK off in the bent turn case above. The point is still in the
             // simple collection here, so the result shows that the OK check looks at the type
             // first.
             EXPECT_TRUE(simplePicks(d).pick(f.t));
             complexAt(d, f.j);
             pickPair(d, f.a, f.north);
         },
         true},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.name);
        hostsim::Host::reset();
        Scene f(host);
        f.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
            kase.act(f, dlg);
            EXPECT_EQ(ui.okay(), kase.allowed);
            return Press::Cancel;
        });
    }
}

TEST_F(AssignDiscontinuityTest, OkMakesADiscontinuityAtEachSimplePoint) {
    // A second turn at a height of 50, apart from the first, so that one OK has two unrelated
    // points to deal with.
    const hostsim::Path second = s.model.linearPath({{0, 0, 50}, {50, 0, 50}, {50, 50, 50}});
    const int answer = s.run([&](Dialog& dlg, AssignDiscontinuity&) {
        EXPECT_TRUE(simplePicks(dlg).pick(s.t));
        EXPECT_TRUE(simplePicks(dlg).pick(second.controlPoint(1)));
        return Press::Ok;
    });
    EXPECT_EQ(answer, UIFW_ACCEPTED);
    // Both points are handled by one builder in one commit; two calls would mean each point was
    // applied on its own.
    EXPECT_EQ(host.journal().calls("Builder", "Commit").size(), 1u);
    EXPECT_EQ(s.discontinuitiesAt(s.t),
              (std::vector<std::vector<tag_t>>{{s.turn.segment(0), s.turn.segment(1)}}));
    EXPECT_EQ(s.discontinuitiesAt(second.controlPoint(1)),
              (std::vector<std::vector<tag_t>>{{second.segment(0), second.segment(1)}}));
    // The junction was never picked, so the commit must leave it without a discontinuity.
    EXPECT_EQ(s.discontinuitiesAt(s.j), std::vector<std::vector<tag_t>>{});
}

TEST_F(AssignDiscontinuityTest, OkMakesTheNewPairsOfTheComplexPointAndKeepsTheOnesThere) {
    s.model.discontinuity(s.j, {s.a, s.b});
    s.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
        complexAt(dlg, s.j);
        pickPair(dlg, s.north, s.a);
        // One row comes from the discontinuity already at j, the other from the pick.
        EXPECT_EQ(rows(ui).size(), 2u);
        return Press::Ok;
    });
    // The listed pair is not made a second time by the commit, so there are two discontinuities
    // and not three. The new one keeps the order of its picks, north before a.
    EXPECT_EQ(s.discontinuitiesAt(s.j), (std::vector<std::vector<tag_t>>{{s.a, s.b}, {s.north, s.a}}));
}

TEST_F(AssignDiscontinuityTest, CancelLeavesTheModelAsItWas) {
    s.run([&](Dialog& dlg, AssignDiscontinuity&) {
        complexAt(dlg, s.j);
        pickPair(dlg, s.a, s.b);
        pickPair(dlg, s.b, s.north);
        return Press::Cancel;
    });
    EXPECT_EQ(s.discontinuitiesAt(s.j), std::vector<std::vector<tag_t>>{});
    // Two pair builders existed while the dialog was open, but they are only a preparation.
    // Without a commit none of them becomes a discontinuity.
    EXPECT_EQ(host.journal().calls("Builder", "Commit").size(), 0u);
}

// --- The pair row class ----------------------------------------------------------------------------

TEST_F(AssignDiscontinuityTest, ARowFromTheFactoryHasASelectionAndNoBuilder) {
    SegmentPair* row = SegmentPairFactory::Create();
    ASSERT_NE(row, nullptr);
    UICOMP_selection* pair = row->GetPairSegment();
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(row->GetSPBuilder(), nullptr);
    EXPECT_FALSE(pair->ask_many()) << "the row's own selection, made for one object at a time";
    EXPECT_FALSE(row->ask_editing());
    // Another kind of init object attaches nothing and raises nothing.
    row->init(TAG_ask_pointer_of_tag(s.t));
    EXPECT_EQ(row->GetBuilder(), nullptr);
    // Destroyed, the row takes its selection and its highlights with it.
    pair->insert(s.a);
    // Kept because the selection ends together with the row. After that the pointer must not be
    // used, and only the tag can be asked about.
    const tag_t pairTag = pair->Tag();
    host.framework().end(row);
    EXPECT_FALSE(s.model.exists(pairTag));
    EXPECT_FALSE(host.display().highlighted(s.a));
}

// The row's cascade_destroy itself deletes its selection, before the row goes: nothing is left
// to end twice when the row is then ended.
TEST_F(AssignDiscontinuityTest, ARowsCascadeDestroyDeletesItsSelectionAtOnce) {
    SegmentPair* row = SegmentPairFactory::Create();
    ASSERT_NE(row, nullptr);
    UICOMP_selection* pair = row->GetPairSegment();
    ASSERT_NE(pair, nullptr);
    pair->insert(s.a);
    const tag_t pairTag = pair->Tag();
    row->cascade_destroy();
    EXPECT_FALSE(s.model.exists(pairTag));
    // The pointer is cleared along with the deletion. Ending the row afterwards therefore finds no
    // selection to delete, and the count of bad frees stays at zero.
    EXPECT_EQ(row->GetPairSegment(), nullptr);
    EXPECT_FALSE(host.display().highlighted(s.a));
    host.framework().end(row);
    EXPECT_EQ(host.memory().badFrees(), 0u);
}

TEST_F(AssignDiscontinuityTest, ARowInitialisedWithAPairBuilderShowsItsSegments) {
    // The builder is made directly, with no dialog around it, so the row's dealings with a pair
    // builder can be seen without a list or callbacks taking part.
    auto* made = new Routing::AssignDiscontinuityBuilder(CONTEXT_ask_work_part(), NULL_TAG);
    tag_t pairTag = NULL_TAG;
    ASSERT_EQ(made->CreateSegmentPairBuilder(&pairTag), 0);
    auto* pair = dynamic_cast<Routing::SegmentPairBuilder*>(TAG_ask_pointer_of_tag(pairTag));
    // Created through the object factory and not SegmentPairFactory, because the row has to get
    // its pair builder from the init call below.
    auto* row = dynamic_cast<SegmentPair*>(OM::ObjectFactory::CreateObject(SegmentPairClassId, 1, nullptr));
    ASSERT_NE(row, nullptr);
    row->init(static_cast<OM::Object*>(pair));
    EXPECT_EQ(row->GetSPBuilder(), pair);
    // Its blocks are built from the pair builder to edit what that builder holds.
    EXPECT_TRUE(row->ask_editing());
    ASSERT_NE(row->GetPairSegment(), nullptr);
    EXPECT_TRUE(row->GetPairSegment()->ask_editing());
    row->GetPairSegment()->insert(s.b);
    row->GetPairSegment()->insert(s.a);
    // The segments go in as b and then a and are held in that order, which shows that inserting
    // into the row's selection writes straight through to the pair builder.
    EXPECT_EQ(pair->GetSegments(), (std::vector<tag_t>{s.b, s.a}));
    host.framework().end(row);
    EXPECT_EQ(made->GetSegPairList()->GetNumberOfPairs(), 1)
        << "the row's end leaves the builder to its maker";
    // Its maker takes it along when it goes.
    OM::DeleteObject(made);
    EXPECT_FALSE(s.model.exists(pairTag));
}

TEST_F(AssignDiscontinuityTest, BothClassesExportTheirIdentifiersAndNamedCreateCallbacks) {
    struct Case {
        const char* name;
        // The two members are addresses, not values. The test first requires both to point at the
        // same variable, then that this variable holds the id the registry gave the class; equal
        // numbers in two separate variables would not do.
        int* id;
        int* thisId;
        const char* callback;
    };
    const Case cases[] = {
        {kAssignDiscontinuity, &AssignDiscontinuityClassId, &AssignDiscontinuity::ThisClassId,
         "CreateAssignDiscontinuityCallback"},
        {"Velt::RoutingUI::SegmentPair", &SegmentPairClassId, &SegmentPair::ThisClassId,
         "CreateSegmentPairCallback"},
    };
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.name);
        const OM::ClassInfo* cls = OM::FindClass(kase.name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(kase.thisId, kase.id);
        EXPECT_EQ(*kase.id, cls->id);
        Dl_info info{};
        // dladdr finds the name of the symbol at a code address and returns 0 if the address
        // belongs to no loaded object. The name itself can still be null when no exported symbol
        // matches, as with a file-local function, so both are checked before it is read.
        ASSERT_NE(dladdr(reinterpret_cast<void*>(cls->create), &info), 0);
        ASSERT_NE(info.dli_sname, nullptr);
        // A C++ function's symbol name is mangled, with its namespace and parameter types around
        // it, so the callback's name is searched for inside it instead of being compared whole.
        EXPECT_NE(std::string(info.dli_sname).find(kase.callback), std::string::npos) << info.dli_sname;
        EXPECT_EQ(cls->create(nullptr, 0, nullptr), nullptr) << "no storage, no object";
    }
}

// --- Configuration and occurrences -----------------------------------------------------------------

TEST_F(AssignDiscontinuityTest, ItsBlocksCarryTheirTextsFiltersAndListSettings) {
    s.run([&](Dialog&, AssignDiscontinuity& ui) {
        struct Text {
            UICOMP* block;
            const char* property;
            const char* value;
        };
        const Text texts[] = {
            {ui.GetGroupPntSelection(), "Title", "Routing Control Point"},
            {ui.GetSimplePoint(), "Selection Label", "Select Routing Control Points"},
            {ui.GetSimplePoint(), "Selection Cue", "Select Routing control points to assign discontinuity"},
            {ui.GetComplexPoint(), "Cue", "Select Routing control point to assign discontinuity"},
            {ui.GetComplexPoint(), "Icon", "rt_select_route_control_point"},
            {ui.GetComplexPoint(), "Label", "Select Routing Control Point"},
            {ui.GetGroupSegSelection(), "Title", "Segment Pair"},
            {ui.GetSegmentPair(), "Cue", "Select segments pair to assign discontinuity"},
            {ui.GetSegmentPair(), "Label", "Select Segments"},
            {ui.GetSegmentPair(), "ToolTip", "Select Segments"},
            {ui.GetSegPairList(), "Title", ""},
        };
        for (const Text& t : texts) {
            SCOPED_TRACE(std::string(t.property) + " " + t.value);
            // Starts with a text no block uses. The list's title is expected to be empty, and an
            // empty start value would pass even if the property had never been read.
            UString value("unset");
            EXPECT_TRUE(UI::FW::AskStringProperty(t.block, t.property, &value));
            EXPECT_EQ(value.str(), t.value);
        }
        struct Logical {
            const char* property;
            bool value;
        };
        for (const Logical& l :
             {Logical{"Show reorder controls", false}, Logical{"Show column headings", true},
              Logical{"Allow Only One Item", false}, Logical{"Show Add New Set", false}}) {
            SCOPED_TRACE(l.property);
            // Starts as the opposite of what is expected, so a query that succeeds without writing
            // its answer is still noticed.
            bool value = !l.value;
            EXPECT_TRUE(UI::FW::AskLogicalProperty(ui.GetSegPairList(), l.property, &value));
            EXPECT_EQ(value, l.value);
        }
        int columns = 0;
        EXPECT_TRUE(UI::FW::AskIntegerProperty(ui.GetSegPairList(), "Number of columns", &columns));
        EXPECT_EQ(columns, 1);
        EXPECT_TRUE(ui.GetSegPairList()->ask_with_group());
        // Creation and deletion of rows both get the dialog itself as client data, which lets a
        // callback find its way back from the list to the builder.
        EXPECT_EQ(ui.GetSegPairList()->GetCreationClientData(), &ui);
        EXPECT_EQ(ui.GetSegPairList()->GetDeleteClientData(), &ui);

        // Both blocks belong to the group all the time, in this order; choosing a type only
        // changes which of the two is visible.
        EXPECT_EQ(ui.GetGroupPntSelection()->ask_members(),
                  (std::vector<UICOMP*>{ui.GetSimplePoint(), ui.GetComplexPoint()}));
        EXPECT_EQ(ui.GetGroupSegSelection()->ask_members(),
                  (std::vector<UICOMP*>{ui.GetSegmentPair(), ui.GetSegPairList()}));

        RouteSSHandler* handler = ui.GetSimplePoint()->GetRoutingObjects()->GetHandler();
        EXPECT_EQ(handler->GetRouteTypes(), 1);
        EXPECT_EQ(handler->GetScope(), 1);
        // The scope is held twice, by the handler and by the builder's simple points, and both are
        // expected to be 1.
        EXPECT_EQ(ui.GetSimplePoint()->GetRoutingBuilder()->GetScope(), 1);

        UICOMP_selection* complex = ui.GetComplexPoint();
        EXPECT_EQ(complex->ask_scope(), 1);
        // The filter decides by kind only. How many segments meet at a control point is a separate
        // test, as the refusal of the turn in Complex shows.
        EXPECT_TRUE(SEL_test_type(complex->ask_filter(), EntityType::ControlPoint, 0, 0));
        EXPECT_FALSE(SEL_test_type(complex->ask_filter(), EntityType::Line, 0, 0)) << "all else disabled";

        UICOMP_selection* pair = ui.GetSegmentPair();
        EXPECT_EQ(pair->ask_scope(), 1);
        EXPECT_TRUE(pair->ask_many());
        struct Kind {
            const char* name;
            int type, subtype, detail;
            bool taken;
        };
        // Segments are recognised by their detail alone, with type and subtype left at 0, while
        // components and solids go by their type. Passing this filter is not enough for a pair: a
        // line that does not meet the complex point is still refused when offered.
        for (const Kind& k : {Kind{"a component", EntityType::Component, 0, 0, true},
                              Kind{"a line segment", 0, 0, EntityDetail::LineSegment, true},
                              Kind{"an arc segment", 0, 0, EntityDetail::ArcSegment, true},
                              Kind{"a solid body", EntityType::Solid, 0, 0, true}}) {
            SCOPED_TRACE(k.name);
            EXPECT_EQ(SEL_test_type(pair->ask_filter(), k.type, k.subtype, k.detail), k.taken);
        }

        // The array has room for two entries and ask_types fills it without being told its size,
        // so it must never be smaller than ask_num_types, which is checked below.
        UICOMP_type_s types[2];
        ui.ask_types(types);
        EXPECT_STREQ(types[0].text, "Simple");
        EXPECT_STREQ(types[0].icon, "rt_path_discontinuity");
        EXPECT_STREQ(types[1].text, "##02Complex");
        EXPECT_STREQ(types[1].icon, "rt_assign_discontinuity");
        EXPECT_EQ(ui.ask_num_types(), 2);
        return Press::Cancel;
    });
}

// A control point the collector brings in as an occurrence is judged as the control point it
// shows; a segment offered for a pair as an occurrence, as its segment.
TEST_F(AssignDiscontinuityTest, OccurrencesAreJudgedAsTheObjectsTheyShow) {
    const tag_t piping = s.model.part("PIPING");
    // The geometry lives in the other part and is seen here only through the component. Each
    // occurrence is a separate tag that stands for one of these objects.
    const hostsim::Path bent = s.model.linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, piping);
    s.model.bend(bent.controlPoint(1), 2.0);
    const hostsim::Path through = s.model.linearPath({{0, 50, 0}, {10, 50, 0}, {20, 50, 0}}, piping);
    const tag_t junction = through.controlPoint(1);
    const tag_t branch = s.model.line(junction, s.model.controlPoint({10, 60, 0}, piping));
    const tag_t component = s.model.component(piping);
    const auto occurrence = [&](tag_t prototype) { return s.model.occurrence(prototype, component); };
    struct Case {
        const char* name;
        tag_t delivered;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {"a bent turn",
         occurrence(bent.controlPoint(1)),
         {std::string("Assign Discontinuity: ") + kHasCorner}},
        {"a path end", occurrence(bent.start()), {std::string("Assign Discontinuity: ") + kOneSegment}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is not reset between the cases, so the second one starts with the first one's
        // warning on record. Only what comes after this count belongs to the case.
        const std::size_t before = s.warnings().size();
        s.run([&](Dialog&, AssignDiscontinuity& ui) {
            collectorDelivers(ui, c.delivered);
            const std::vector<std::string> warnings = s.warnings();
            EXPECT_EQ(std::vector<std::string>(warnings.begin() + static_cast<long>(before), warnings.end()),
                      c.told);
            EXPECT_FALSE(ui.okay());
            return Press::Cancel;
        });
    }
    s.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
        collectorDelivers(ui, occurrence(junction));
        EXPECT_EQ(builder(ui).GetType(), Routing::AssignDiscontinuityBuilder::ComplexType);
        // What was delivered is the occurrence, but the builder must hold the junction itself. The
        // segments offered below are likewise traced back to their originals before they are
        // matched with it.
        EXPECT_EQ(builder(ui).GetComplexPoint()->GetValue(), junction) << "the control point it shows";
        for (tag_t segment : {through.segment(0), through.segment(1), branch}) {
            EXPECT_TRUE(dlg.child("m_segmentPair").offer(occurrence(segment)));
        }
        // An occurrence from the same component is not enough: the segment behind it belongs to
        // the bent path, which does not touch the junction.
        EXPECT_FALSE(dlg.child("m_segmentPair").offer(occurrence(bent.segment(0))))
            << "a segment of another control point";
        return Press::Cancel;
    });
}

TEST_F(AssignDiscontinuityTest, ACornerIsToldBeforeASingleSegmentAndOnlyTheFirstComplexPointIsTaken) {
    s.model.bend(s.t, 20.0);
    const hostsim::Path other = s.model.linearPath({{0, 600, 0}, {100, 600, 0}, {200, 600, 0}});
    const tag_t k = other.controlPoint(1);
    s.model.line(k, s.model.controlPoint({100, 700, 0}));
    const tag_t lone = s.model.controlPoint({500, 500, 0});
    s.run([&](Dialog&, AssignDiscontinuity& ui) {
        collectorDelivers(ui, lone);
        EXPECT_EQ(s.warnings(), std::vector<std::string>{}) << "a point on nothing has no single segment";
        // The single-segment warning is given here. After the next delivery both faults are among
        // the picked points, and the last warning must be the one about the corner although the
        // path end was there first.
        collectorDelivers(ui, s.turn.start());
        collectorDelivers(ui, s.t);
        EXPECT_EQ(s.warnings().back(), std::string("Assign Discontinuity: ") + kHasCorner);
        // Both complex points go in before the change is reported, so a single event meets two of
        // them. The first inserted, j, becomes the complex point and leaves the simple ones; k
        // stays where it was.
        EXPECT_TRUE(ui.GetSimplePoint()->Insert(s.j));
        EXPECT_TRUE(ui.GetSimplePoint()->Insert(k));
        ui.changed(ui.GetSimplePoint(), 2);
        EXPECT_EQ(builder(ui).GetComplexPoint()->GetValue(), s.j);
        const std::vector<tag_t> left = builder(ui).GetSimplePoint()->GetObjects();
        EXPECT_NE(std::find(left.begin(), left.end(), k), left.end()) << "a later complex point stays";
        EXPECT_EQ(std::find(left.begin(), left.end(), s.j), left.end());
        return Press::Cancel;
    });
}

TEST_F(AssignDiscontinuityTest, TheListIsSensitiveAgainOnceARowComesBack) {
    s.run([&](Dialog& dlg, AssignDiscontinuity& ui) {
        complexAt(dlg, s.j);
        pickPair(dlg, s.a, s.b);
        EXPECT_TRUE(dlg.child("m_segPairList").deleteRow(0));
        // Deleting the only row makes the list insensitive. The next pair has to bring it back, or
        // the new row would be listed but could not be selected or deleted.
        EXPECT_FALSE(ui.GetSegPairList()->ask_sensitivity());
        // The list cannot be worked while insensitive; its rows come from the pair selection.
        pickPair(dlg, s.a, s.north);
        EXPECT_TRUE(ui.GetSegPairList()->ask_sensitivity());
        return Press::Cancel;
    });
}

} // namespace
