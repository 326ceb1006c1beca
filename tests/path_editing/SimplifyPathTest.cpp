// Simplify Path as the host runs it, by its registered name: the preselection offered to the
// dialog's own filter in the set's order (plain segments only reach the builder), the set emptied,
// the filter's questions and their order, what OK simplifies and Cancel leaves, and a refused
// builder creation.
#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_SelectionIntent.hpp"
#include "RoutingUI_SimplifyPathUI.hpp"

#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "routing/RouteObjectCollectorBuilder.hpp"
#include "routing/SimplifyPathBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;
using RoutingUI::SimplifyPathUI;

namespace {

constexpr const char* kSimplifyPath = "Velt::RoutingUI::SimplifyPathUI";

// A straight run of three segments (control points 0 to 3 along X) turning up at control point 3
// into a fourth; segment 1 is flexed, and a line branching from control point 1 is eccentric.
struct SimplifyPathTest : ::testing::Test {
    hostsim::Host host;
    hostsim::Path path =
        host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {30, 10, 0}});
    tag_t eccentric = host.model().extend(path.controlPoint(1), {{10, 10, 0}}).segment(0);
    tag_t component = host.model().component(host.model().part("VALVE"));

    SimplifyPathTest() { host.pathCreation().setEccentric(eccentric, path.segment(0)); }

    int Run(const std::function<Press(Dialog&, SimplifyPathUI&)>& script,
            std::set<tag_t>* preselected = nullptr) {
        host.user().next(kSimplifyPath, [&](Dialog& dialog) {
            return script(dialog, dynamic_cast<SimplifyPathUI&>(dialog.component()));
        });
        return host.framework().createCommand(kSimplifyPath, preselected);
    }
    static Dialog Picks(Dialog& dialog) {
        return dialog.child("m_segmentCollector").child("m_routingObjects");
    }
    std::vector<tag_t> Created() {
        const auto created = host.journal().calls("Routing.RouteManager", "CreateSimplifyPathBuilder");
        EXPECT_EQ(created.size(), 1u);
        if (created.empty())
            return {};
        EXPECT_EQ(std::get<JAM::TagValue>(created[0].args[0]).value, host.model().workPart());
        const auto objects = std::get<std::vector<tag_t>>(created[0].args[2]);
        EXPECT_EQ(std::get<long long>(created[0].args[1]), static_cast<long long>(objects.size()));
        return objects;
    }
};

} // namespace

// What reaches the builder of each preselection: the plain segments, in the set's order; the set
// is emptied whatever it held, and the array handed over is freed. Without an init object the
// builder is made on nothing and the blocks are built for a new object.
TEST_F(SimplifyPathTest, OnlyPlainPreselectedSegmentsReachTheBuilderInSetOrder) {
    host.model().setFlexed(path.segment(1), 32);
    struct Case {
        const char* name;
        std::set<tag_t> preselected;
        std::vector<tag_t> reaching;
    };
    const Case cases[] = {
        {"plain segments", {path.segment(3), path.segment(0)}, {path.segment(0), path.segment(3)}},
        {"a flexed segment among them",
         {path.segment(0), path.segment(1), path.segment(2)},
         {path.segment(0), path.segment(2)}},
        {"an eccentric line segment among them", {eccentric, path.segment(2)}, {path.segment(2)}},
        {"a control point, a part and a flexed segment",
         {path.controlPoint(2), component, path.segment(1)},
         {}},
        {"an empty set", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.journal().clear();
        std::set<tag_t> preselected = c.preselected;
        const std::size_t before = host.memory().outstanding();
        Run(
            [&](Dialog&, SimplifyPathUI& ui) {
                EXPECT_TRUE(ui.ask_editing());
                EXPECT_EQ(dynamic_cast<Routing::SimplifyPathBuilder*>(ui.GetBuilder())
                              ->GetSegmentSelection()
                              ->GetObjects(),
                          c.reaching);
                return Press::Cancel;
            },
            &preselected);
        EXPECT_EQ(Created(), c.reaching);
        EXPECT_TRUE(preselected.empty());
        EXPECT_EQ(host.memory().outstanding(), before);
    }
    host.journal().clear();
    Run([&](Dialog&, SimplifyPathUI& ui) {
        EXPECT_FALSE(ui.ask_editing());
        return Press::Cancel;
    });
    EXPECT_TRUE(Created().empty());
}

// The dialog's own decision on a pick, whichever block asks: a plain segment keeps the flag, any
// other object loses it; an object an earlier filter refused stays refused and the host is asked
// nothing about it (a question would raise here). A null flag is a broken invariant.
TEST_F(SimplifyPathTest, APickKeepsTheFlagOnlyAsAPlainSegment) {
    const tag_t flexed = host.model().extend(path.end(), {{30, 20, 0}}).segment(0);
    host.model().setFlexed(flexed, 32 | 1);
    const tag_t otherFlex = host.model().extend(path.start(), {{-10, 0, 0}}).segment(0);
    host.model().setFlexed(otherFlex, 1);
    struct Case {
        const char* name;
        tag_t candidate;
        bool accepted;
    };
    const Case cases[] = {
        {"a plain segment", path.segment(2), true},
        {"a segment flexed in another kind", otherFlex, true},
        {"a flexed segment", flexed, false},
        {"an eccentric line segment", eccentric, false},
        {"a control point", path.controlPoint(1), false},
        {"a part", component, false},
        {"nothing", NULL_TAG, false},
    };
    Run([&](Dialog& dialog, SimplifyPathUI& ui) {
        UICOMP* selection = &Picks(dialog).component();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (UICOMP* requester : {selection, static_cast<UICOMP*>(&ui), static_cast<UICOMP*>(nullptr)}) {
                bool flag = true;
                ui.filter(requester, c.candidate, &flag);
                EXPECT_EQ(flag, c.accepted);
            }
            EXPECT_EQ(Picks(dialog).offer(c.candidate), c.accepted) << "offered to the selection";
        }
        for (const char* question :
             {"ROUTE_is_segment", "ROUTE_is_object_flexed", "ROUTE_IsEccentricLineSegment"})
            host.failures().raiseAlways(question, 7, "asked after a refusal");
        bool flag = false;
        EXPECT_NO_THROW(ui.filter(selection, path.segment(2), &flag));
        EXPECT_FALSE(flag);
        host.failures().clear();
        host.setCheckingLevel(1);
        EXPECT_THROW(ui.filter(selection, path.segment(2), nullptr), Error::Exception);
        host.setCheckingLevel(0);
        return Press::Cancel;
    });
}

// The dialog's title and its segment collector's set-up: in a group, picking by path among the
// work part's segments.
TEST_F(SimplifyPathTest, OpensWithItsCollectorSetUpToPickPaths) {
    Run([&](Dialog&, SimplifyPathUI& ui) -> Press {
        EXPECT_EQ(ui.ask_title().str(), "Simplify Path");
        RoutingUI::RouteObjectCollector* collector = ui.GetSegmentCollector();
        EXPECT_EQ(collector->ask_title().str(), "Segments to Simplify");
        RoutingUI::SelectionIntent* picks = collector->GetRoutingObjects();
        EXPECT_EQ(picks->GetMethod(), RoutingUI::RouteMethodPath);
        EXPECT_EQ(picks->ask_label_string().str(), "Select Routing Path");
        EXPECT_EQ(picks->ask_tooltip_string().str(), "Routing Object");
        const RoutingUI::RouteSSHandler* handler = picks->GetHandler();
        EXPECT_NE(handler, nullptr);
        EXPECT_EQ(handler ? handler->GetRouteTypes() : 0, 2);
        EXPECT_EQ(handler ? handler->GetScope() : 0, 1);
        const Routing::RouteObjectCollectorBuilder* picked =
            dynamic_cast<const Routing::RouteObjectCollectorBuilder*>(collector->GetBuilder());
        EXPECT_EQ(picked ? picked->GetScope() : 0, 1);
        EXPECT_EQ(picks->ask_cue().str(), "Select routing segments");
        EXPECT_TRUE(collector->ask_with_group());
        EXPECT_FALSE(ui.okay()) << "nothing to simplify yet";
        return Press::Cancel;
    });
}

// OK joins the straight run of picked segments into one segment and takes out its inner control
// points; the turn and the branch stay. Cancel leaves the model as it was.
TEST_F(SimplifyPathTest, OkJoinsTheStraightRunAndCancelLeavesTheModel) {
    host.views().work();
    for (const Press press : {Press::Cancel, Press::Ok}) {
        SCOPED_TRACE(press == Press::Ok ? "OK" : "Cancel");
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        host.journal().clear();
        std::set<tag_t> preselected{path.segment(0), path.segment(1), path.segment(2), path.segment(3)};
        Run(
            [&](Dialog&, SimplifyPathUI& ui) {
                EXPECT_TRUE(ui.okay());
                return press;
            },
            &preselected);
        EXPECT_EQ(host.journal().count("Builder", "Commit"), press == Press::Ok ? 1u : 0u);
        if (press == Press::Cancel) {
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
            continue;
        }
        EXPECT_TRUE(host.model().exists(path.controlPoint(1))) << "the eccentric branch holds it";
        EXPECT_FALSE(host.model().exists(path.controlPoint(2)));
        EXPECT_FALSE(host.model().exists(path.segment(1)));
        EXPECT_FALSE(host.model().exists(path.segment(2)));
        EXPECT_TRUE(host.model().exists(path.segment(0)));
        EXPECT_TRUE(host.model().exists(path.segment(3)));
        const std::vector<tag_t> atEnd = host.model().segmentsAt(path.controlPoint(3));
        ASSERT_EQ(atEnd.size(), 2u);
        const std::vector<tag_t> atOne = host.model().segmentsAt(path.controlPoint(1));
        EXPECT_EQ(atOne.size(), 3u);
    }
}

// A refused creation raises with the host's status, after the caller's set was emptied; the tag
// array is freed.
TEST_F(SimplifyPathTest, ARefusedCreationRaisesCreateFailedAndFreesTheArray) {
    std::set<tag_t> preselected{path.segment(0), path.segment(2)};
    host.failures().failNext("Routing.RouteManager.CreateSimplifyPathBuilder", 11);
    const std::size_t before = host.memory().outstanding();
    try {
        host.framework().createCommand(kSimplifyPath, &preselected);
        ADD_FAILURE() << "no error";
    } catch (const Error::Exception& e) {
        EXPECT_EQ(e.Stem(), "RoutingUI_SimplifyPathUI");
        EXPECT_EQ(e.Line(), 55);
        EXPECT_EQ(e.Code(), 11);
        EXPECT_EQ(e.Message(), "Create SimplifyPathBuilder failed");
    }
    EXPECT_TRUE(preselected.empty());
    EXPECT_EQ(host.memory().outstanding(), before);
}
