// Remove Discontinuity as the host runs it, by its registered name: which picks it takes (a
// segment whatever the flag held, a control point only with discontinuity corners, never an
// occurrence), the preselection handed to the builder as it stands, the selection replaced by the
// builder's control points in ascending order after every change, what OK removes and Cancel
// leaves, and a refused builder creation.
#include "RoutingUI_RemoveDiscontinuity.hpp"
#include "RoutingUI_RouteSSHandler.hpp"
#include "RoutingUI_SelectionIntent.hpp"

#include "control/hostsim.hpp"
#include "fixtures/CommandFailures.hpp"
#include "fixtures/HostArrays.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "routing/Corners.hpp"
#include "routing/RemoveDiscontinuityBuilder.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;
using RoutingUI::RemoveDiscontinuity;

namespace {

constexpr const char* kRemoveDiscontinuity = "Velt::RoutingUI::RemoveDiscontinuity";

// A path of four segments, control points 0 to 4, with a branch from control point 3; a bend at
// control point 2 and three discontinuities: at 1 between segments 0 and 1, at 3 between segments
// 2 and 3, and at 3 between segment 2 and the branch.
struct RemoveDiscontinuityTest : ::testing::Test {
    hostsim::Host host;
    hostsim::Path path =
        host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {200, 100, 0}, {200, 200, 0}});
    tag_t branch = host.model().extend(path.controlPoint(3), {{300, 100, 0}}).segment(0);
    tag_t at1 = host.model().discontinuity(path.controlPoint(1), {path.segment(0), path.segment(1)});
    tag_t at3 = host.model().discontinuity(path.controlPoint(3), {path.segment(2), path.segment(3)});
    tag_t at3Branch = host.model().discontinuity(path.controlPoint(3), {path.segment(2), branch});
    tag_t bend = host.model().bend(path.controlPoint(2), 10);

    int Run(const std::function<Press(Dialog&, RemoveDiscontinuity&)>& script,
            std::set<tag_t>* preselected = nullptr) {
        host.user().next(kRemoveDiscontinuity, [&](Dialog& dialog) {
            return script(dialog, dynamic_cast<RemoveDiscontinuity&>(dialog.component()));
        });
        return host.framework().createCommand(kRemoveDiscontinuity, preselected);
    }
    static Dialog Picks(Dialog& dialog) {
        return dialog.child("m_discontinuityCorner").child("m_routingObjects");
    }
    // What the selection lists, in its order.
    static std::vector<tag_t> Shown(RemoveDiscontinuity& ui) {
        return ui.GetRemoveDiscontinuityBuilder()->GetDiscontinuitySelection()->GetObjects();
    }
    static std::vector<tag_t> Discontinuities(tag_t controlPoint) {
        return fixtures::TagsAnswered(ES_ROUTE_ask_rcp_disc_corners, controlPoint);
    }
};

} // namespace

// The dialog's layout and its selection's set-up; with no preselection the builder starts on no
// object.
TEST_F(RemoveDiscontinuityTest, OpensWithItsGroupAndAStandardWorkPartSelection) {
    Run([&](Dialog&, RemoveDiscontinuity& ui) {
        EXPECT_EQ(ui.ask_title().str(), "Remove Discontinuity");
        EXPECT_EQ(ui.GetGroupDisc()->ask_members(), std::vector<UICOMP*>{ui.GetDiscontinuityCorner()});
        UString text;
        EXPECT_TRUE(UI::FW::AskStringProperty(ui.GetGroupDisc(), "Title", &text));
        EXPECT_EQ(text.str(), "Discontinuity");
        EXPECT_TRUE(UI::FW::AskStringProperty(ui.GetDiscontinuityCorner(), "Selection Label", &text));
        EXPECT_EQ(text.str(), "Select Discontinuities");
        RoutingUI::SelectionIntent* picks = ui.GetDiscontinuityCorner()->GetRoutingObjects();
        EXPECT_EQ(picks->GetMethod(), RoutingUI::RouteMethodStandard);
        EXPECT_FALSE(picks->ask_class_selection());
        const RoutingUI::RouteSSHandler* handler = picks->GetHandler();
        EXPECT_NE(handler, nullptr);
        EXPECT_EQ(handler ? handler->GetRouteTypes() : 0, 1);
        EXPECT_EQ(ui.GetRemoveDiscontinuityBuilder()->GetDiscontinuitySelection()->GetScope(), 1);
        EXPECT_FALSE(ui.ask_editing());
        EXPECT_TRUE(Shown(ui).empty());
        return Press::Cancel;
    });
    const auto created = host.journal().calls("Routing.RouteManager", "CreateRemoveDiscontinuityBuilder");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::get<JAM::TagValue>(created[0].args[0]).value, host.model().workPart());
    EXPECT_EQ(std::get<long long>(created[0].args[1]), 0);
    EXPECT_TRUE(std::get<std::vector<tag_t>>(created[0].args[2]).empty());
}

// The dialog's own decision on a pick, whichever block asks and whatever the flag held when it was
// asked: a segment is taken even after an earlier step refused it; a control point only with a
// discontinuity; an occurrence, an object outside the work part, another kind of object and
// nothing are refused. With a component as the work occurrence, the occurrences of its part's
// objects are judged as those objects. The corners' array the host answers for a control point is
// freed.
TEST_F(RemoveDiscontinuityTest, EachPickIsDecidedWhateverTheFlagHeld) {
    const tag_t otherPart = host.model().part("OTHER");
    const hostsim::Path elsewhere = host.model().linearPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, otherPart);
    host.model().discontinuity(elsewhere.controlPoint(1));
    const tag_t component = host.model().component(otherPart);
    const tag_t occurrence = host.model().occurrence(elsewhere.controlPoint(1), component);
    const tag_t segmentOccurrence = host.model().occurrence(elsewhere.segment(0), component);
    const tag_t port = host.model().port({300, 0, 0}, {1, 0, 0});
    struct Case {
        const char* name;
        tag_t candidate;
        bool flagOnEntry;
        bool accepted;
        bool inComponent = false; // the component is the work occurrence, its part the work part
    };
    const Case cases[] = {
        {"a segment an earlier step refused", path.segment(1), false, true},
        {"a segment", path.segment(1), true, true},
        {"a segment without a discontinuity", path.segment(3), true, true},
        {"a control point with a discontinuity, refused before", path.controlPoint(1), false, true},
        {"a control point with two discontinuities", path.controlPoint(3), true, true},
        {"a control point with a bend", path.controlPoint(2), true, false},
        {"a path end without a corner", path.controlPoint(0), true, false},
        {"an occurrence of a control point with a discontinuity", occurrence, true, false},
        {"a discontinuity", at1, true, false},
        {"a port", port, true, false},
        {"nothing", NULL_TAG, true, false},
        {"a segment of another part", elsewhere.segment(0), true, false},
        {"a control point with a discontinuity in another part", elsewhere.controlPoint(1), true, false},
        // The work part's own objects, seen through the work occurrence, are taken as themselves.
        {"an occurrence, in the work occurrence, of a control point with a discontinuity", occurrence, false,
         true, true},
        {"an occurrence of a segment in the work occurrence", segmentOccurrence, false, true, true},
        {"a control point with a discontinuity outside the work part", path.controlPoint(1), true, false,
         true},
        {"a segment outside the work part", path.segment(1), true, false, true},
    };
    for (const bool inComponent : {false, true}) {
        host.model().setWork(inComponent ? component : NULL_TAG);
        Run([&](Dialog& dialog, RemoveDiscontinuity& ui) {
            UICOMP* selection = &Picks(dialog).component();
            for (const Case& c : cases) {
                if (c.inComponent != inComponent)
                    continue;
                SCOPED_TRACE(c.name);
                for (UICOMP* requester : {selection, static_cast<UICOMP*>(&ui)}) {
                    bool flag = c.flagOnEntry;
                    const std::size_t before = host.memory().outstanding();
                    ui.filter(requester, c.candidate, &flag);
                    EXPECT_EQ(flag, c.accepted);
                    EXPECT_EQ(host.memory().outstanding(), before);
                }
                EXPECT_EQ(Picks(dialog).offer(c.candidate), c.accepted) << "offered to the selection";
            }
            return Press::Cancel;
        });
    }
}

// Preselected objects of any kind reach the builder as they stand, in ascending order, and the
// caller's set is emptied; the array they were handed in is freed; the selection shows them until
// the first change, and from then on exactly the builder's objects.
TEST_F(RemoveDiscontinuityTest, ThePreselectionReachesTheBuilderAndTheFirstChangeShowsTheBuildersSet) {
    const tag_t port = host.model().port({300, 0, 0}, {1, 0, 0});
    std::set<tag_t> preselected{path.controlPoint(1), path.controlPoint(2), port, path.segment(3)};
    const std::vector<tag_t> handed(preselected.begin(), preselected.end());
    const std::size_t before = host.memory().outstanding();
    Run(
        [&](Dialog& dialog, RemoveDiscontinuity& ui) {
            EXPECT_TRUE(ui.ask_editing());
            EXPECT_EQ(Shown(ui), handed);
            EXPECT_TRUE(Picks(dialog).pick(path.segment(0)));
            EXPECT_EQ(Shown(ui), (std::vector<tag_t>{at1, at3}));
            return Press::Cancel;
        },
        &preselected);
    EXPECT_EQ(host.memory().outstanding(), before) << "the array handed over is freed";
    EXPECT_TRUE(preselected.empty());
    const auto created = host.journal().calls("Routing.RouteManager", "CreateRemoveDiscontinuityBuilder");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::get<long long>(created[0].args[1]), 4);
    EXPECT_EQ(std::get<std::vector<tag_t>>(created[0].args[2]), handed);
}

// After every change the selection lists the builder's set in ascending order, whatever the order
// of the picks: here a segment stands for the discontinuities it is one of, a control point for
// every one there.
TEST_F(RemoveDiscontinuityTest, AfterEachChangeTheSelectionShowsTheBuildersSetAscending) {
    Run([&](Dialog& dialog, RemoveDiscontinuity& ui) {
        EXPECT_TRUE(Picks(dialog).pick(branch));
        EXPECT_EQ(Shown(ui), std::vector<tag_t>{at3Branch});
        EXPECT_TRUE(Picks(dialog).pick(path.segment(1)));
        EXPECT_EQ(Shown(ui), (std::vector<tag_t>{at1, at3Branch}));
        EXPECT_TRUE(Picks(dialog).pick(path.controlPoint(3)));
        EXPECT_EQ(Shown(ui), (std::vector<tag_t>{at1, at3, at3Branch}));
        Picks(dialog).deselect(at3);
        EXPECT_EQ(Shown(ui), (std::vector<tag_t>{at1, at3Branch}));
        return Press::Cancel;
    });
}

// OK removes the discontinuities shown and nothing else; Cancel leaves the model as it was.
TEST_F(RemoveDiscontinuityTest, OkRemovesTheDiscontinuitiesShownAndCancelNothing) {
    host.views().work(); // the view a pick is made in, made before the model is compared
    for (const Press press : {Press::Cancel, Press::Ok}) {
        SCOPED_TRACE(press == Press::Ok ? "OK" : "Cancel");
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        host.journal().clear();
        Run([&](Dialog& dialog, RemoveDiscontinuity&) {
            EXPECT_TRUE(Picks(dialog).pick(path.segment(3)));
            return press;
        });
        EXPECT_EQ(host.journal().count("Builder", "Commit"), press == Press::Ok ? 1u : 0u);
        if (press == Press::Cancel) {
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
            continue;
        }
        EXPECT_EQ(Discontinuities(path.controlPoint(3)), std::vector<tag_t>{at3Branch});
        EXPECT_EQ(Discontinuities(path.controlPoint(1)), std::vector<tag_t>{at1});
        tag_t corner = NULL_TAG;
        EXPECT_EQ(ES_ROUTE_ask_rcp_corner(path.controlPoint(2), &corner, nullptr), 0);
        EXPECT_EQ(corner, bend);
    }
}

// A refused creation raises with the host's status, after the caller's set was emptied; the tag
// array handed over is freed.
TEST_F(RemoveDiscontinuityTest, ARefusedCreationRaisesCreateFailedAndFreesTheArray) {
    std::set<tag_t> preselected{path.segment(0), path.controlPoint(1)};
    host.failures().failNext("Routing.RouteManager.CreateRemoveDiscontinuityBuilder", 9);
    fixtures::ExpectOpeningOnRaises(
        host, kRemoveDiscontinuity, &preselected,
        {"RoutingUI_RemoveDiscontinuity", 81, 9, "Create RemoveDiscontinuityBuilder failed"});
    EXPECT_TRUE(preselected.empty());
    EXPECT_EQ(host.journal().count("Routing.RouteManager", "CreateRemoveDiscontinuityBuilder"), 1u);
}
