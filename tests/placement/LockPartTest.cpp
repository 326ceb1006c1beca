// Lock Part driven as the host does: started on a preselected port or picking a component and
// one of its ports, the locks written by OK or Apply and read back from the solver, a refused host
// call told and taken back with the dialog kept up, only a valid port ever connected, and Cancel
// leaving ports, connections and constraints as they were.
#include "RoutingUI_LockPartUI.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/Display.hpp"
#include "part/Undo.hpp"
#include "routing/PortConnections.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Velt;
using RoutingUI::LockPartUI;

namespace {

// A valve whose outlet (along +X, clocked from +Y) meets a flange's inlet (along -X, clocked from
// +Z) at the origin, and a spare valve port that meets nothing; all are port occurrences of the
// displayed assembly, under a visible undo mark of the session.
struct LockPartScene {
    hostsim::Host host;
    tag_t valvePart = host.model().part("valve");
    tag_t flangePart = host.model().part("flange");
    tag_t outletPort = host.model().port({0, 0, 0}, {1, 0, 0}, NULL_TAG, valvePart);
    tag_t sparePort = host.model().port({0, 40, 0}, {0, 1, 0}, NULL_TAG, valvePart);
    tag_t inletPort = host.model().port({0, 0, 0}, {-1, 0, 0}, NULL_TAG, flangePart);
    tag_t valve = host.model().component(valvePart);
    tag_t flange = host.model().component(flangePart);
    tag_t outlet = host.model().occurrence(outletPort, valve);
    tag_t spare = host.model().occurrence(sparePort, valve);
    tag_t inlet = host.model().occurrence(inletPort, flange);

    LockPartScene() {
        host.ports().setRotateVector(outletPort, {0, 1, 0});
        host.ports().setRotateVector(inletPort, {0, 0, 1});
        UNDO_set_mark(UNDO_visible, "session");
    }

    int Open(tag_t preselected, std::function<hostsim::Press(hostsim::Dialog&)> script) {
        host.user().next(LockPartUI::kFullName, std::move(script));
        return host.framework().createCommand(LockPartUI::kFullName, TAG_ask_pointer_of_tag(preselected));
    }
    static LockPartUI& Of(hostsim::Dialog& dialog) { return static_cast<LockPartUI&>(dialog.component()); }
    // The port operations the dialog sent, in order.
    std::vector<std::string> PortCalls() {
        std::vector<std::string> out;
        for (const auto& call : host.journal().calls("Routing.Port"))
            out.push_back(call.operation);
        return out;
    }
    void Lock(bool engagement, bool rotation) {
        auto* ports = JAM::GetInterface<Routing::PortInterface>("Routing.Port");
        int count = 0;
        tag_t* made = nullptr;
        if (engagement) {
            ASSERT_EQ(ports->LockEngagement(outlet, inlet, &count, &made), 0);
            SM_free(made);
        }
        if (rotation) {
            ASSERT_EQ(ports->LockRotation(outlet, inlet, &count, &made), 0);
            SM_free(made);
        }
        host.journal().clear();
    }
    static bool Highlighted(tag_t object) { return DSS_HILT_is_highlighted(object); }
};

struct LockPartTest : ::testing::Test, LockPartScene {};

TEST_F(LockPartTest, StartedOnAValidPortItShowsThePairAndTheLocksAndRefusesPicks) {
    host.ports().connect(outlet, inlet);
    Lock(true, false);
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    Open(outlet, [&](hostsim::Dialog& dialog) {
        EXPECT_EQ(Of(dialog).GetSelection(), nullptr) << "no selection block";
        EXPECT_TRUE(Highlighted(outlet));
        EXPECT_TRUE(Highlighted(inlet));
        EXPECT_TRUE(static_cast<UICOMP_toggle&>(dialog.child("m_lockEngagement").component()).ask_value());
        auto& rotation = static_cast<UICOMP_toggle&>(dialog.child("m_lockRotation").component());
        EXPECT_FALSE(rotation.ask_value());
        EXPECT_TRUE(rotation.ask_sensitivity()) << "engagement on, both ports with rotate vectors";
        EXPECT_TRUE(dialog.okay());
        bool accepted = true;
        Of(dialog).filter(nullptr, inlet, &accepted);
        EXPECT_FALSE(accepted) << "picks are refused";
        EXPECT_EQ(dialog.component().ask_title(), UString("Lock Part"));
        return hostsim::Press::Cancel;
    });
    EXPECT_FALSE(Highlighted(outlet));
    EXPECT_FALSE(Highlighted(inlet));
    EXPECT_TRUE(PortCalls().empty());
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
}

TEST(LockPart, OkWritesWhatTheTogglesSayRotationFirstAndAlwaysUpdates) {
    struct Case {
        const char* name;
        bool engagedBefore, rotationBefore;
        bool engagement, rotation; // as the user leaves the toggles
        std::vector<std::string> sent;
        bool engagedAfter, rotationAfter;
    };
    const Case cases[] = {
        {"both locked", false, false, true, true, {"LockRotation", "LockEngagement"}, true, true},
        {"both unlocked", true, true, false, false, {"UnlockRotation", "UnlockEngagement"}, false, false},
        {"only rotation unlocked", true, true, true, false, {"UnlockRotation"}, true, false},
        {"nothing to change", true, false, true, false, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockPartScene fresh;
        fresh.host.ports().connect(fresh.outlet, fresh.inlet);
        fresh.Lock(c.engagedBefore, c.rotationBefore);
        tag_t oldConstraint = fresh.host.ports().angleConstraint(fresh.outlet, fresh.inlet);
        const int updates = fresh.host.updates();
        fresh.Open(fresh.outlet, [&](hostsim::Dialog& dialog) {
            if (c.engagement != c.engagedBefore)
                dialog.child("m_lockEngagement").toggle(c.engagement);
            auto rotation = dialog.child("m_lockRotation");
            if (c.rotation != static_cast<UICOMP_toggle&>(rotation.component()).ask_value())
                rotation.toggle(c.rotation);
            return hostsim::Press::Ok;
        });
        EXPECT_EQ(fresh.PortCalls(), c.sent);
        EXPECT_EQ(fresh.host.journal().count("Update", "DoUpdate"), 1u);
        EXPECT_EQ(fresh.host.updates(), updates + 1);
        EXPECT_EQ(ROUTE_qtr3_is_port_engaged(fresh.outlet, fresh.inlet), c.engagedAfter);
        EXPECT_EQ(fresh.host.ports().angleConstraint(fresh.outlet, fresh.inlet) != NULL_TAG, c.rotationAfter);
        if (oldConstraint != NULL_TAG && !c.rotationAfter) {
            EXPECT_EQ(TAG_ask_pointer_of_tag(oldConstraint), nullptr) << "the unlocked constraint is deleted";
        }
    }
}

TEST_F(LockPartTest, SwitchingEngagementOffSwitchesRotationOffAndRotationNeedsRotateVectors) {
    host.ports().connect(outlet, inlet);
    Lock(true, true);
    Open(outlet, [&](hostsim::Dialog& dialog) {
        auto rotation = dialog.child("m_lockRotation");
        EXPECT_TRUE(static_cast<UICOMP_toggle&>(rotation.component()).ask_value());
        dialog.child("m_lockEngagement").toggle(false);
        EXPECT_FALSE(static_cast<UICOMP_toggle&>(rotation.component()).ask_value());
        EXPECT_FALSE(rotation.component().ask_sensitivity());
        return hostsim::Press::Cancel;
    });
    EXPECT_TRUE(host.ports().angleConstraint(outlet, inlet) != NULL_TAG) << "Cancel wrote nothing";

    const tag_t bare =
        host.model().occurrence(host.model().port({0, 40, 0}, {0, -1, 0}, NULL_TAG, flangePart), flange);
    host.ports().connect(spare, bare);
    Open(spare, [&](hostsim::Dialog& dialog) {
        dialog.child("m_lockEngagement").toggle(true);
        EXPECT_FALSE(dialog.child("m_lockRotation").component().ask_sensitivity()) << "no rotate vectors";
        return hostsim::Press::Cancel;
    });
}

TEST(LockPart, ARefusedHostCallIsToldTakenBackAndKeepsTheDialogUp) {
    const char* refused[] = {"Routing.Port.LockRotation", "Routing.Port.LockEngagement",
                             "Session.NewestVisibleUndoMark", "Update.DoUpdate"};
    for (const char* call : refused) {
        SCOPED_TRACE(call);
        LockPartScene fresh;
        fresh.host.ports().connect(fresh.outlet, fresh.inlet);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        fresh.host.failures().failNext(call, ROUTE_ERR_PORTS_NOT_CONNECTED);
        fresh.Open(fresh.outlet, [&](hostsim::Dialog& dialog) {
            const fixtures::ModelSnapshot open = fixtures::SnapshotModel();
            dialog.child("m_lockEngagement").toggle(true);
            dialog.child("m_lockRotation").toggle(true);
            EXPECT_EQ(dialog.apply(), 1) << "the failure is the answer";
            EXPECT_EQ(fixtures::SnapshotDifference(open, fixtures::SnapshotModel()), "");
            const auto& messages = fresh.host.messages().all();
            EXPECT_TRUE(!messages.empty() && messages.back().kind == "framework error" &&
                        messages.back().shown == "The ports are not connected to each other");
            EXPECT_FALSE(
                static_cast<UICOMP_toggle&>(dialog.child("m_lockEngagement").component()).ask_value())
                << "the toggles show the model again";
            return hostsim::Press::Cancel;
        });
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
}

TEST(LockPart, OnlyAValidPortIsConnectedAndCancelDisconnectsIt) {
    const std::string invalid = "The selected port is not valid for locking!";
    struct Case {
        const char* name;
        bool mating;
        const char* refused; // a host call that fails, or null
        hostsim::Press press;
        bool taken;          // the port and its partner are the dialog's
        bool connectedAfter; // when the dialog has ended
        std::vector<std::string> sent;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"a valid port, cancelled",
         true,
         nullptr,
         hostsim::Press::Cancel,
         true,
         false,
         {"Connect", "Disconnect"},
         {}},
        {"a valid port, locked",
         true,
         nullptr,
         hostsim::Press::Ok,
         true,
         true,
         {"Connect", "LockEngagement"},
         {}},
        {"a port that mates with nothing",
         false,
         nullptr,
         hostsim::Press::Cancel,
         false,
         false,
         {},
         {invalid}},
        {"a refused connect",
         true,
         "Routing.Port.Connect",
         hostsim::Press::Cancel,
         false,
         false,
         {"Connect"},
         {"The ports are not connected to each other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockPartScene fresh;
        fresh.host.ports().setMating(fresh.inletPort, c.mating);
        if (c.refused)
            fresh.host.failures().failNext(c.refused, ROUTE_ERR_PORTS_NOT_CONNECTED);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        fresh.Open(fresh.inlet, [&](hostsim::Dialog& dialog) {
            EXPECT_EQ(ES_ROUTE_is_port_connected(fresh.inlet), c.taken);
            EXPECT_EQ(LockPartScene::Of(dialog).GetSelection() == nullptr, c.taken)
                << "a selection whenever no port was taken";
            EXPECT_EQ(dialog.okay(), c.taken);
            if (c.press == hostsim::Press::Ok)
                dialog.child("m_lockEngagement").toggle(true);
            return c.press;
        });
        EXPECT_EQ(fresh.PortCalls(), c.sent);
        EXPECT_EQ(ES_ROUTE_is_port_connected(fresh.inlet), c.connectedAfter);
        if (!c.connectedAfter) {
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        }
        EXPECT_EQ(fresh.host.messages().shown(), c.shown);
    }
}

TEST_F(LockPartTest, WithoutAPortTheComponentShowsItsLockablePortsAndAPickTakesThePair) {
    host.ports().connect(outlet, inlet);
    const tag_t other = host.model().component(valvePart);
    host.model().occurrence(outletPort, other);
    Open(spare, [&](hostsim::Dialog& dialog) {
        EXPECT_NE(Of(dialog).GetSelection(), nullptr) << "the preselection was refused, the user picks";
        EXPECT_FALSE(dialog.okay());
        auto pick = dialog.child("m_selectionTool");
        EXPECT_FALSE(pick.pick(valve)) << "a component is never taken itself";
        const OM::Set* shown = Of(dialog).GetCurrentPortSet();
        EXPECT_EQ(shown ? shown->Members() : std::set<tag_t>{}, (std::set<tag_t>{outlet}))
            << "the spare port is connected to nothing";
        EXPECT_EQ(host.ports().forcedShowDepth(), 0);
        EXPECT_GT(host.ports().forceShowCalls(), 0);
        EXPECT_FALSE(pick.pick(other));
        EXPECT_EQ(Of(dialog).GetLastComponent(), valve);
        EXPECT_FALSE(pick.pick(spare));
        EXPECT_TRUE(pick.pick(outlet));
        EXPECT_EQ(Of(dialog).GetSelectedPort(), outlet);
        EXPECT_EQ(Of(dialog).GetConnectedPort(), inlet);
        EXPECT_TRUE(Highlighted(inlet));
        EXPECT_TRUE(dialog.okay());
        pick.deselect(outlet);
        EXPECT_FALSE(Highlighted(inlet));
        EXPECT_FALSE(dialog.okay());
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(host.messages().shown(),
              std::vector<std::string>{"The selected port is not valid for locking!"});
    EXPECT_EQ(PortCalls(), std::vector<std::string>{"Connect"})
        << "the spare port found no mate: nothing connected";
    EXPECT_FALSE(ES_ROUTE_is_port_connected(spare));
}

} // namespace
