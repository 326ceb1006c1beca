// View Cableways Layout as the host runs it, by its registered name: its layout and pick, finding
// or creating a segment's layout view and showing its placement, moving it with the manipulator,
// reversing its direction, the single-harness rule, an invalid view, and what OK and Cancel leave.
#include "RoutingUI_Electrical_CablewaysLayout.hpp"

#include "control/cableways_control.hpp"
#include "control/hostsim.hpp"
#include "fixtures/CommandFailures.hpp"
#include "fixtures/Diagnostics.hpp"
#include "routing/Cableways.hpp"
#include "routing/ControlPointServices.hpp"
#include "ui/BitsProperty.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Velt;
using hostsim::Dialog;
using hostsim::Press;
using RoutingUI::Electrical::CablewaysLayout;
namespace Electrical = Routing::Electrical;

namespace {

constexpr const char* kLayout = "Velt::RoutingUI::Electrical::CablewaysLayout";
constexpr const char* kSingleHarness =
    "Cableways Layout only supports a segment that is part of a single harness.";
constexpr const char* kInvalid = "Invalid Cableways Layout. Delete the layout and reselect the segment.";

// A quarter turn about Z: the view's X axis along the model's Y.
const Math::Matrix3 kTurned = Math::Matrix3::FromRows({0, 1, 0}, {-1, 0, 0}, {0, 0, 1});

// A path of two segments; segment 0 is a harness segment with a cable tray and a device over it.
struct CablewaysLayoutTest : ::testing::Test {
    hostsim::Host host;
    hostsim::Cableways cableways;
    hostsim::Path path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    tag_t segment = path.segment(0);

    void SetUp() override { Harness(segment, 1); }
    void Harness(tag_t s, int bundles) {
        cableways.harness(s, bundles);
        cableways.cableTray(s);
        cableways.cableDevice(s);
    }

    // A fresh host with the fixture's path again, segment 0 run through by that many harnesses.
    void Fresh(int bundles = 1) {
        hostsim::Host::reset();
        path = host.model().linearPath({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
        segment = path.segment(0);
        Harness(segment, bundles);
    }

    int Run(const std::function<Press(Dialog&, CablewaysLayout&)>& script) {
        host.user().next(kLayout, [&](Dialog& dialog) {
            return script(dialog, dynamic_cast<CablewaysLayout&>(dialog.component()));
        });
        return host.framework().createCommand(kLayout);
    }
    static Dialog Pick(Dialog& dialog) { return dialog.child("m_objectCollector"); }
    std::vector<std::string> Diagnostics() {
        std::vector<std::string> out;
        for (const auto& d : host.globalUi().diagnostics())
            out.push_back(d.message);
        return out;
    }
    static std::vector<tag_t> Views(tag_t s) {
        int count = 0;
        tag_t* views = nullptr;
        EXPECT_EQ(JAM::GetInterface<Routing::SegmentInterface>("Routing.ISegment")
                      ->AskLayoutViews(s, &count, &views),
                  0);
        std::vector<tag_t> out(views, views + count);
        SM_free(views);
        return out;
    }
    int LastUpdate(CablewaysLayout& ui) {
        const std::vector<int> results = host.framework().updateResults(&ui);
        return results.empty() ? -99 : results.back();
    }
};

} // namespace

TEST_F(CablewaysLayoutTest, OpensWithItsGroupsPickAndManipulatorSettings) {
    Run([&](Dialog&, CablewaysLayout& ui) {
        EXPECT_EQ(ui.ask_title().str(), "View Cableways Layout");
        EXPECT_EQ(ui.GetBundleGroup()->ask_members(), std::vector<UICOMP*>{ui.GetObjectCollector()});
        EXPECT_EQ(ui.GetOrientationGroup()->ask_members(), std::vector<UICOMP*>{ui.GetOrientation()});
        EXPECT_EQ(ui.GetDirectionGroup()->ask_members(), std::vector<UICOMP*>{ui.GetDirection()});
        EXPECT_TRUE(ui.GetDirection()->GetWithHandle());
        const SEL_filter_s* filter = ui.GetObjectCollector()->ask_filter();
        EXPECT_FALSE(filter->all);
        EXPECT_EQ(filter->types, std::set<int>{3});
        EXPECT_EQ(filter->triples, (std::vector<SEL_filter_triple_s>{{0, 0, 91}}));
        EXPECT_EQ(ui.GetObjectCollector()->ask_scope(), 1);
        EXPECT_EQ(ui.GetObjectCollector()->ask_cue().str(), "Select routing objects");
        UString text;
        for (auto [block, name, expected] :
             {std::tuple<UICOMP*, const char*, const char*>{ui.GetBundleGroup(), "Title", "Bundle"},
              {ui.GetObjectCollector(), "Icon", "rt_select_standard"},
              {ui.GetObjectCollector(), "Label", "Select Segment"},
              {ui.GetOrientationGroup(), "Title", "Layout View Orientation"},
              {ui.GetDirectionGroup(), "Title", "Layout View Direction"}}) {
            EXPECT_TRUE(UI::FW::AskStringProperty(block, name, &text)) << name;
            EXPECT_EQ(text.str(), expected);
        }
        unsigned bits = 0;
        EXPECT_TRUE(UI::FW::AskBitsProperty(ui.GetOrientation(), "SnapPointActiveModes", &bits));
        EXPECT_EQ(bits, 0x130298u);
        EXPECT_TRUE(UI::FW::AskBitsProperty(ui.GetOrientation(), "VisibleManipulatorHandles", &bits));
        EXPECT_EQ(bits, 0x3FFu);
        EXPECT_NE(ui.GetRoutingBuilder(), nullptr);
        return Press::Cancel;
    });
    fixtures::ExpectRegisteredWithTheDiagnostics(host);
    EXPECT_TRUE(host.journal().calls("Builder", "Commit").empty());
}

// Only segments of the work part with a cable tray (or rectangular space reservation) and a
// cable device over them are taken.
TEST_F(CablewaysLayoutTest, ThePickTakesSegmentsWithATrayAndADevice) {
    const tag_t bare = path.segment(1);
    cableways.harness(bare, 1);
    cableways.cableTray(bare);
    Run([&](Dialog& dialog, CablewaysLayout&) {
        EXPECT_TRUE(Pick(dialog).offer(segment));
        EXPECT_FALSE(Pick(dialog).offer(bare)) << "no device";
        cableways.cableDevice(bare);
        cableways.cableTray(bare, false);
        EXPECT_FALSE(Pick(dialog).offer(bare)) << "no tray";
        cableways.rectangularSpaceReservation(bare);
        EXPECT_TRUE(Pick(dialog).offer(bare));
        EXPECT_FALSE(Pick(dialog).offer(path.controlPoint(1)));
        return Press::Cancel;
    });
}

// A segment without a view gets one: it is taken up and its placement shown; the direction shows
// the segment from its start against its direction. OK releases it and checks the segment.
TEST_F(CablewaysLayoutTest, ASegmentWithoutAViewGetsOneAndShowsIt) {
    Run([&](Dialog& dialog, CablewaysLayout& ui) {
        EXPECT_TRUE(Pick(dialog).pick(segment));
        const std::vector<tag_t> views = Views(segment);
        EXPECT_EQ(views.size(), 1u);
        EXPECT_EQ(cableways.view(views.at(0))->TakenUp(), 1);
        EXPECT_EQ(ui.GetOrientation()->get_origin(), (Math::Point3{0, 0, 0}));
        EXPECT_EQ(ui.GetOrientation()->get_matrix(), Math::Matrix3::Identity());
        EXPECT_EQ(host.framework().activations(), std::vector<tag_t>{ui.GetOrientation()->Tag()});
        EXPECT_EQ(ui.GetDirection()->ask_origin(), (Math::Point3{0, 0, 0}));
        EXPECT_EQ(ui.GetDirection()->ask_direction(), (Math::Vector3{-1, 0, 0}));
        EXPECT_EQ(LastUpdate(ui), 1);
        return Press::Ok;
    });
    const std::vector<tag_t> views = Views(segment);
    ASSERT_EQ(views.size(), 1u) << "the view stays after OK";
    EXPECT_EQ(cableways.view(views[0])->TakenUp(), 0);
    EXPECT_EQ(cableways.designRuleChecks(), std::vector<tag_t>{segment});
    EXPECT_EQ(cableways.concurrentChecks(), std::vector<int>{3});
    for (const auto& mark : host.undoMarks())
        EXPECT_TRUE(mark.deleted) << mark.name;
}

// The manipulator shows the transpose of the matrix the view reports (its axes in rows).
TEST_F(CablewaysLayoutTest, TheManipulatorShowsTheTransposeOfTheReportedMatrix) {
    const tag_t view = cableways.layoutView(segment, kTurned, {5, 6, 7});
    Run([&](Dialog& dialog, CablewaysLayout& ui) {
        EXPECT_TRUE(Pick(dialog).pick(segment));
        const auto got = host.journal().calls("Routing.Electrical.CablewaysLayoutView", "GetOrientation");
        EXPECT_EQ(got.size(), 1u);
        const Math::Matrix3 reported =
            Math::Matrix3::FromRows(std::get<Math::Vector3>(got.at(0).results.at(0)),
                                    std::get<Math::Vector3>(got.at(0).results.at(1)),
                                    std::get<Math::Vector3>(got.at(0).results.at(2)));
        const Math::Matrix3& shown = ui.GetOrientation()->get_matrix();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(shown.rows[i], reported.Column(i));
        EXPECT_EQ(shown, kTurned);
        EXPECT_EQ(ui.GetOrientation()->get_origin(), (Math::Point3{5, 6, 7}));
        EXPECT_TRUE(Views(segment) == std::vector<tag_t>{view}) << "no view made";
        return Press::Cancel;
    });
}

// What a manipulator move does to the view, by move type: -1 takes the view up and shows it again,
// 0 and 3 give it the manipulator's placement (and clear its at-origin state once it leaves the
// origin), any other type changes nothing.
TEST_F(CablewaysLayoutTest, AManipulatorMoveReachesTheViewByItsMoveType) {
    struct Case {
        const char* name;
        int moveType;
        bool moves;
        int takenUp;
    };
    const Case cases[] = {
        {"none", -1, false, 2},    {"released", 0, true, 1}, {"typed", 3, true, 1},
        {"dragging", 1, false, 1}, {"snapped", 4, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const tag_t view = cableways.layoutView(segment);
        Run([&](Dialog& dialog, CablewaysLayout& ui) {
            EXPECT_TRUE(Pick(dialog).pick(segment));
            dialog.child("m_orientation").drag(c.moveType, 1, {10, 0, 0}, kTurned);
            const Electrical::CablewaysLayoutView* v = cableways.view(view);
            EXPECT_EQ(v->Origin(), (c.moves ? Math::Point3{10, 0, 0} : Math::Point3{0, 0, 0}));
            EXPECT_EQ(v->Matrix(), c.moves ? kTurned : Math::Matrix3::Identity());
            EXPECT_EQ(v->GetIsViewAtTheOrigin(), !c.moves);
            EXPECT_EQ(v->TakenUp(), c.takenUp);
            if (c.moveType == -1) {
                EXPECT_EQ(ui.GetOrientation()->get_origin(), (Math::Point3{0, 0, 0})) << "shown again";
            }
            return Press::Ok;
        });
        EXPECT_EQ(cableways.view(view)->TakenUp(), 0) << "every take-up released";
    }
}

// A move to the origin keeps the at-origin state; a refused orientation is reported.
TEST_F(CablewaysLayoutTest, AMoveToTheOriginKeepsItsStateAndARefusalIsReported) {
    const tag_t view = cableways.layoutView(segment);
    Run([&](Dialog& dialog, CablewaysLayout&) {
        EXPECT_TRUE(Pick(dialog).pick(segment));
        dialog.child("m_orientation").drag(0, 0, {0, 0, 0}, kTurned);
        EXPECT_TRUE(cableways.view(view)->GetIsViewAtTheOrigin());
        EXPECT_EQ(cableways.view(view)->Matrix(), kTurned);
        EXPECT_TRUE(Diagnostics().empty());
        const Math::Matrix3 skewed = Math::Matrix3::FromRows({2, 0, 0}, {0, 1, 0}, {0, 0, 1});
        dialog.child("m_orientation").drag(0, 0, {3, 0, 0}, skewed);
        EXPECT_EQ(cableways.view(view)->Matrix(), kTurned) << "unchanged";
        EXPECT_EQ(Diagnostics(), std::vector<std::string>{"The layout view cannot take that orientation"});
        return Press::Ok;
    });
}

// A refused take-up or placement of the view is reported with the host's text and moves nothing:
// a view not taken up is not handed back (its placement is still shown); without the view's
// placement the manipulator keeps what it showed rather than an invented placement.
TEST_F(CablewaysLayoutTest, ARefusedTakeUpOrPlacementIsReported) {
    struct Case {
        const char* operation;
        bool takenUp;
        bool shown;
    };
    const Case cases[] = {{"TakeUp", false, true}, {"GetOrientation", true, false}};
    // A half turn about Y: the view's X axis against the model's.
    const Math::Matrix3 halfTurn = Math::Matrix3::FromRows({-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        Fresh();
        const tag_t view = cableways.layoutView(segment, halfTurn, {5, 5, 5});
        const tag_t other = path.segment(1);
        Harness(other, 1);
        cableways.layoutView(other, kTurned, {1, 2, 3});
        Run([&](Dialog& dialog, CablewaysLayout& ui) {
            EXPECT_TRUE(Pick(dialog).pick(other));
            host.failures().failNext(std::string("Routing.Electrical.CablewaysLayoutView.") + c.operation,
                                     640003);
            EXPECT_TRUE(Pick(dialog).pick(segment));
            EXPECT_EQ(Diagnostics(), std::vector<std::string>{"Invalid object"});
            EXPECT_EQ(cableways.view(view)->TakenUp(), c.takenUp ? 1 : 0);
            EXPECT_EQ(ui.GetOrientation()->get_origin(),
                      (c.shown ? Math::Point3{5, 5, 5} : Math::Point3{1, 2, 3}));
            EXPECT_EQ(ui.GetOrientation()->get_matrix(), c.shown ? halfTurn : kTurned);
            EXPECT_EQ(host.framework().activations().size(), c.shown ? 2u : 1u);
            EXPECT_EQ(cableways.view(view)->Origin(), (Math::Point3{5, 5, 5})) << "the view is not moved";
            EXPECT_EQ(cableways.view(view)->Matrix(), halfTurn);
            return Press::Ok;
        });
        EXPECT_EQ(cableways.view(view)->TakenUp(), 0);
        std::size_t released = 0;
        for (const auto& call : host.journal().calls("Routing.Electrical.CablewaysLayoutView", "Release"))
            released += std::get<JAM::TagValue>(call.args.at(0)).value == view;
        EXPECT_EQ(released, c.takenUp ? 1u : 0u);
    }
}

// Without the host's framework the manipulator still shows the view's placement; nothing is handed
// the block.
TEST_F(CablewaysLayoutTest, WithoutTheFrameworkThePlacementIsStillShown) {
    cableways.layoutView(segment, kTurned, {5, 6, 7});
    Run([&](Dialog& dialog, CablewaysLayout& ui) {
        host.failures().emptyNext("UIFW_ask_uifw");
        EXPECT_TRUE(Pick(dialog).pick(segment));
        EXPECT_EQ(ui.GetOrientation()->get_origin(), (Math::Point3{5, 6, 7}));
        EXPECT_EQ(ui.GetOrientation()->get_matrix(), kTurned);
        EXPECT_TRUE(host.framework().activations().empty());
        return Press::Cancel;
    });
}

// Reversing the direction negates the first axis and keeps the second, on the manipulator and
// the view; also on a view made in the update of the reversal.
TEST_F(CablewaysLayoutTest, AReversalTurnsTheFirstAxisRound) {
    for (const bool viewGone : {false, true}) {
        SCOPED_TRACE(viewGone ? "a new view" : "the view in hand");
        Fresh();
        const tag_t view = cableways.layoutView(segment, kTurned, {1, 2, 3});
        Run([&](Dialog& dialog, CablewaysLayout& ui) {
            EXPECT_TRUE(Pick(dialog).pick(segment));
            if (viewGone)
                OM::DeleteObject(cableways.view(view));
            dialog.child("m_direction").flip(3);
            // The new view stands at the origin with the model's axes.
            const Math::Matrix3 expected = viewGone
                                               ? Math::Matrix3::FromRows({-1, 0, 0}, {0, 1, 0}, {0, 0, -1})
                                               : Math::Matrix3::FromRows({0, -1, 0}, {-1, 0, 0}, {0, 0, -1});
            EXPECT_EQ(ui.GetOrientation()->get_matrix(), expected);
            const std::vector<tag_t> views = Views(segment);
            EXPECT_EQ(views.size(), 1u);
            if (views.size() != 1u)
                return Press::Cancel;
            EXPECT_EQ(views[0] != view, viewGone);
            EXPECT_EQ(cableways.view(views[0])->Matrix(), expected);
            EXPECT_EQ(cableways.view(views[0])->Origin(),
                      (viewGone ? Math::Point3{0, 0, 0} : Math::Point3{1, 2, 3}));
            return Press::Ok;
        });
    }
}

// An invalid first view locks the direction block, is reported and moves nothing.
TEST_F(CablewaysLayoutTest, AnInvalidFirstViewLocksTheDirection) {
    const tag_t view = cableways.layoutView(segment);
    cableways.layoutView(segment);
    cableways.invalidate(view);
    Run([&](Dialog& dialog, CablewaysLayout& ui) {
        EXPECT_TRUE(Pick(dialog).pick(segment));
        EXPECT_FALSE(ui.GetDirection()->ask_sensitivity());
        EXPECT_EQ(Diagnostics(), std::vector<std::string>{kInvalid});
        EXPECT_EQ(LastUpdate(ui), 0);
        EXPECT_EQ(cableways.view(view)->TakenUp(), 0);
        return Press::Ok;
    });
    EXPECT_TRUE(host.journal().calls("Routing.Electrical.CablewaysLayoutView", "SetOrientation").empty());
    EXPECT_TRUE(host.journal().calls("Routing.Electrical.CablewaysLayoutView", "Release").empty());
}

// A refused pick locks the direction; a later pick that passes both the single-harness rule and
// the validity of its view unlocks it, and a reversal reaches the view again.
TEST_F(CablewaysLayoutTest, ALaterGoodPickUnlocksTheDirection) {
    enum class Then { PickAnother, DeleteAndPickAgain };
    struct Case {
        const char* name;
        int bundles; // of the refused segment
        bool invalidView;
        Then then;
    };
    const Case cases[] = {
        {"two harnesses and no layout, another segment picked", 2, false, Then::PickAnother},
        {"an invalid view, another segment picked", 1, true, Then::PickAnother},
        {"an invalid view deleted, the segment picked again", 1, true, Then::DeleteAndPickAgain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        const tag_t good = cableways.layoutView(segment, kTurned, {1, 2, 3});
        const tag_t refused = path.segment(1);
        Harness(refused, c.bundles);
        const tag_t bad = c.invalidView ? cableways.layoutView(refused) : NULL_TAG;
        if (bad != NULL_TAG)
            cableways.invalidate(bad);
        Run([&](Dialog& dialog, CablewaysLayout& ui) {
            EXPECT_TRUE(Pick(dialog).pick(refused));
            EXPECT_EQ(LastUpdate(ui), 0);
            EXPECT_FALSE(ui.GetDirection()->ask_sensitivity());
            if (c.then == Then::DeleteAndPickAgain)
                OM::DeleteObject(cableways.view(bad));
            const tag_t picked = c.then == Then::PickAnother ? segment : refused;
            EXPECT_TRUE(Pick(dialog).pick(picked));
            EXPECT_EQ(LastUpdate(ui), 1);
            EXPECT_TRUE(ui.GetDirection()->ask_sensitivity());
            dialog.child("m_direction").flip(3);
            const std::vector<tag_t> views = Views(picked);
            EXPECT_EQ(views.size(), 1u);
            if (views.size() != 1u)
                return Press::Cancel;
            // The view picked is turned a quarter about Z; a new one stands with the model's axes.
            EXPECT_EQ(cableways.view(views[0])->Matrix(),
                      c.then == Then::PickAnother
                          ? Math::Matrix3::FromRows({0, -1, 0}, {-1, 0, 0}, {0, 0, -1})
                          : Math::Matrix3::FromRows({-1, 0, 0}, {0, 1, 0}, {0, 0, -1}));
            EXPECT_EQ(views[0] == good, c.then == Then::PickAnother);
            return Press::Ok;
        });
    }
}

// The single-harness rule: with no layout over a segment of two harnesses the direction is locked
// and no view is made; with a layout over it the message comes on a pick (move type -1) only and
// the view still moves.
TEST_F(CablewaysLayoutTest, TheSingleHarnessRule) {
    struct Case {
        const char* name;
        int bundles;
        bool layout;
        int moveType; // of a drag after the pick; -2: no drag
        std::size_t messages;
        int result;
        bool sensitive;
    };
    const Case cases[] = {
        {"one harness", 1, false, -2, 0, 1, true},
        {"two harnesses, no layout", 2, false, -2, 1, 0, false},
        {"two harnesses with a layout, picked", 2, true, -2, 1, 1, true},
        {"two harnesses with a layout, moved", 2, true, 0, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(c.bundles);
        const tag_t view = c.layout ? cableways.layoutView(segment) : NULL_TAG;
        Run([&](Dialog& dialog, CablewaysLayout& ui) {
            EXPECT_TRUE(Pick(dialog).pick(segment));
            if (c.moveType != -2)
                dialog.child("m_orientation").drag(c.moveType, 1, {4, 0, 0});
            EXPECT_EQ(Diagnostics().size(), c.messages);
            for (const std::string& m : Diagnostics())
                EXPECT_EQ(m, kSingleHarness);
            EXPECT_EQ(LastUpdate(ui), c.result);
            EXPECT_EQ(ui.GetDirection()->ask_sensitivity(), c.sensitive);
            EXPECT_EQ(Views(segment).size(), c.result == 0 ? 0u : 1u);
            if (view != NULL_TAG && c.moveType == 0) {
                EXPECT_EQ(cableways.view(view)->Origin(), (Math::Point3{4, 0, 0}));
            }
            return Press::Cancel;
        });
    }
}

// OK with a segment that has two views releases what the dialog took up (the first) and still
// checks the segment; a new pick releases the views of the pick before, also when it is refused.
TEST_F(CablewaysLayoutTest, EveryViewTakenUpIsReleased) {
    const tag_t first = cableways.layoutView(segment);
    const tag_t second = cableways.layoutView(segment);
    const tag_t other = path.segment(1);
    Harness(other, 1);
    const tag_t otherView = cableways.layoutView(other);
    const tag_t shared = host.model().linearPath({{0, 50, 0}, {100, 50, 0}}).segment(0);
    Harness(shared, 2);
    Run([&](Dialog& dialog, CablewaysLayout& ui) {
        EXPECT_TRUE(Pick(dialog).pick(other));
        EXPECT_EQ(cableways.view(otherView)->TakenUp(), 1);
        EXPECT_TRUE(Pick(dialog).pick(shared));
        EXPECT_EQ(LastUpdate(ui), 0) << "two harnesses and no layout";
        EXPECT_EQ(cableways.view(otherView)->TakenUp(), 0) << "released with the refused pick";
        EXPECT_TRUE(Pick(dialog).pick(other));
        EXPECT_EQ(cableways.view(otherView)->TakenUp(), 1);
        EXPECT_TRUE(Pick(dialog).pick(segment));
        EXPECT_EQ(cableways.view(otherView)->TakenUp(), 0) << "released with the new pick";
        EXPECT_EQ(cableways.view(first)->TakenUp(), 1);
        EXPECT_EQ(cableways.view(second)->TakenUp(), 0);
        return Press::Ok;
    });
    EXPECT_EQ(cableways.view(first)->TakenUp(), 0);
    EXPECT_EQ(cableways.view(otherView)->TakenUp(), 0);
    EXPECT_EQ(cableways.designRuleChecks(), std::vector<tag_t>{segment});
    EXPECT_EQ(cableways.concurrentChecks(), std::vector<int>{3});
}

// Cancel takes back every change: a view moved goes back to where it was, a view the dialog made
// goes; nothing is checked.
TEST_F(CablewaysLayoutTest, CancelRestoresThePlacementAndDeletesAViewItMade) {
    const tag_t view = cableways.layoutView(segment, kTurned, {1, 1, 1});
    const tag_t other = path.segment(1);
    Harness(other, 1);
    Run([&](Dialog& dialog, CablewaysLayout&) {
        EXPECT_TRUE(Pick(dialog).pick(segment));
        dialog.child("m_orientation").drag(0, 1, {9, 9, 9}, Math::Matrix3::Identity());
        EXPECT_EQ(cableways.view(view)->Origin(), (Math::Point3{9, 9, 9}));
        EXPECT_TRUE(Pick(dialog).pick(other));
        EXPECT_EQ(Views(other).size(), 1u);
        return Press::Cancel;
    });
    EXPECT_EQ(cableways.view(view)->Origin(), (Math::Point3{1, 1, 1}));
    EXPECT_EQ(cableways.view(view)->Matrix(), kTurned);
    EXPECT_TRUE(cableways.view(view)->GetIsViewAtTheOrigin());
    EXPECT_EQ(cableways.view(view)->TakenUp(), 0);
    EXPECT_TRUE(Views(other).empty()) << "the view the dialog made is gone";
    EXPECT_TRUE(cableways.designRuleChecks().empty());
    for (const auto& mark : host.undoMarks())
        EXPECT_TRUE(mark.deleted) << mark.name;
}

TEST_F(CablewaysLayoutTest, ARefusedCreationRaises) {
    host.failures().failNext("Routing.RouteManager.CreateCablewaysLayoutBuilder", 7);
    fixtures::ExpectOpeningRaises(
        host, kLayout, nullptr,
        {"RoutingUI_Electrical_CablewaysLayout", 71, 7, "Create CablewaysLayoutBuilder failed"});
}
