// Lock Part driven as the host does: started on a preselected port or picking a component and
// one of its ports, the locks written by OK or Apply and read back from the solver, a refused host
// call told and taken back with the dialog kept up, only a valid port ever connected, and Cancel
// leaving ports, connections and constraints as they were.
#include "LockPartScene.hpp"
#include "RoutingUI_LockPartUI.hpp"
#include "base/Base.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "control/hostsim.hpp"
#include "fixtures/DialogItems.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "geom/Display.hpp"
#include "geom/EntityTypes.hpp"
#include "part/Undo.hpp"
#include "routing/PortConnections.hpp"
#include "selection/SelectionFilter.hpp"
#include "ui/blocks/SelectionBlock.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Velt;
using RoutingUI::LockPartUI;

namespace {

// The fixture mixes the scene into the gtest base, so a TEST_F body uses outlet, inlet, Open and
// Lock by name on one scene. The tests that run a table use plain TEST and build a LockPartScene
// inside the loop, because the model, journal, messages and armed failures of one row must not
// reach the next.
struct LockPartTest : ::testing::Test, LockPartScene {};

// The pair is connected and engaged but has no angle constraint, so the toggles must open as on
// and off. That shows they are read from the model rather than set to a fixed start value.
TEST_F(LockPartTest, StartedOnAValidPortItShowsThePairAndTheLocksAndRefusesPicks) {
    host.ports().connect(outlet, inlet);
    // Lock ends by clearing the journal, so the empty PortCalls expected at the end speaks of the
    // dialog alone. The snapshot has to come after it, or the engagement made here would count as
    // a difference.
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
        // It starts as true so that the filter has to write the refusal itself. A filter that left
        // the argument alone would fail the check.
        bool accepted = true;
        Of(dialog).filter(nullptr, inlet, &accepted);
        EXPECT_FALSE(accepted) << "picks are refused";
        EXPECT_EQ(dialog.component().ask_title(), UString("Lock Part"));
        EXPECT_EQ(fixtures::RoutingItemBlocks(dialog), std::vector<UICOMP*>{Of(dialog).GetLockGroup()})
            << "the layout holds the lock group only";
        return hostsim::Press::Cancel;
    });
    // Open returns only after the script has run and the dialog has ended, so these checks see
    // what Cancel left behind: both highlights, seen on inside the script, must be off again.
    EXPECT_FALSE(Highlighted(outlet));
    EXPECT_FALSE(Highlighted(inlet));
    EXPECT_TRUE(PortCalls().empty());
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
}

#ifndef VOXA_REDUCED_BUILD
// The reduced dialog locks again what is locked and leaves the angle constraint.
TEST(LockPart, OkWritesWhatTheTogglesSayRotationFirstAndAlwaysUpdates) {
    // The toggles as the user leaves them.
    const LockPartScene::OkCase cases[] = {
        {"both locked", false, false, true, true, {"LockRotation", "LockEngagement"}, true, true},
        {"both unlocked", true, true, false, false, {"UnlockRotation", "UnlockEngagement"}, false, false},
        {"only rotation unlocked", true, true, true, false, {"UnlockRotation"}, true, false},
        {"nothing to change", true, false, true, false, {}, true, false},
    };
    // In "only rotation unlocked" both locks stand before, the user leaves engagement on and
    // rotation off, and UnlockRotation alone is sent. In "nothing to change" no toggle moves and
    // no port operation is sent, yet one update is still expected.
    for (const LockPartScene::OkCase& c : cases) {
        SCOPED_TRACE(c.name);
        LockPartScene fresh;
        const tag_t oldConstraint = fresh.PressOk(c, [&](hostsim::Dialog& dialog) {
            // Engagement goes first because rotation is insensitive while engagement is off. In
            // "both locked" it is switched on here, and only then can the user reach rotation.
            if (c.engagement != c.engagedBefore)
                dialog.child("m_lockEngagement").toggle(c.engagement);
            auto rotation = dialog.child("m_lockRotation");
            // This compares with the toggle as it stands now, not with rotationBefore, because
            // switching engagement off has already switched rotation off. In "both unlocked" the
            // value is false by this point and equals c.rotation, so no second toggle is made.
            if (c.rotation != static_cast<UICOMP_toggle&>(rotation.component()).ask_value())
                rotation.toggle(c.rotation);
        });
        // The vectors are compared element by element, so this checks the order as well as the set
        // of operations: the rotation call comes before the engagement call when both are sent.
        EXPECT_EQ(fresh.PortCalls(), c.sent);
        EXPECT_EQ(fresh.host.journal().count("Update", "DoUpdate"), 1u);
        // Only the two rows that start with an angle constraint and end without one get here. A
        // tag that no longer resolves to an object shows that the constraint itself is gone, which
        // is more than the pair merely having none.
        if (oldConstraint != NULL_TAG && !c.rotationAfter) {
            EXPECT_EQ(TAG_ask_pointer_of_tag(oldConstraint), nullptr) << "the unlocked constraint is deleted";
        }
    }
}

// In the reduced dialog Lock Rotation stays when Lock Engagement goes off.
TEST_F(LockPartTest, SwitchingEngagementOffSwitchesRotationOffAndRotationNeedsRotateVectors) {
    host.ports().connect(outlet, inlet);
    Lock(true, true);
    // The first half starts with both locks on and moves only the engagement toggle. Rotation must
    // follow by itself, losing its value and its sensitivity, while the constraint in the model
    // stays because Cancel is pressed.
    Open(outlet, [&](hostsim::Dialog& dialog) {
        auto rotation = dialog.child("m_lockRotation");
        EXPECT_TRUE(static_cast<UICOMP_toggle&>(rotation.component()).ask_value());
        dialog.child("m_lockEngagement").toggle(false);
        EXPECT_FALSE(static_cast<UICOMP_toggle&>(rotation.component()).ask_value());
        EXPECT_FALSE(rotation.component().ask_sensitivity());
        return hostsim::Press::Cancel;
    });
    EXPECT_TRUE(host.ports().angleConstraint(outlet, inlet) != NULL_TAG) << "Cancel wrote nothing";

    // This flange port stands where the spare port does and faces it, -Y against +Y. Neither gets
    // a rotate vector, as the scene sets them only on outletPort and inletPort. With engagement
    // switched on below, the missing vectors are what is left to keep rotation insensitive.
    const tag_t bare =
        host.model().occurrence(host.model().port({0, 40, 0}, {0, -1, 0}, NULL_TAG, flangePart), flange);
    host.ports().connect(spare, bare);
    Open(spare, [&](hostsim::Dialog& dialog) {
        dialog.child("m_lockEngagement").toggle(true);
        EXPECT_FALSE(dialog.child("m_lockRotation").component().ask_sensitivity()) << "no rotate vectors";
        return hostsim::Press::Cancel;
    });
}

// The reduced dialog's host calls are the direct functions.
TEST(LockPart, ARefusedHostCallIsToldTakenBackAndKeepsTheDialogUp) {
    // Each row names one host call to refuse and the direction of the change. The status is what
    // the host answers, and shown is the text the user must then read for that status.
    struct Case {
        const char* call;
        bool lockedBefore; // both locks stand, and the user switches both off; else the reverse
        int status;
        const char* shown;
    };
    const char* notConnected = "The ports are not connected to each other";
    const Case cases[] = {
        {"Routing.Port.LockRotation", false, ROUTE_ERR_PORTS_NOT_CONNECTED, notConnected},
        {"Routing.Port.LockEngagement", false, ROUTE_ERR_PORTS_NOT_CONNECTED, notConnected},
        {"Session.NewestVisibleUndoMark", false, ROUTE_ERR_PORTS_NOT_CONNECTED, notConnected},
        {"Update.DoUpdate", false, ROUTE_ERR_PORTS_NOT_CONNECTED, notConnected},
        {"Routing.Port.UnlockRotation", true, ROUTE_ERR_PORTS_NOT_CONNECTED, notConnected},
        // The rotation is unlocked and its constraint logged for deletion before this refusal.
        {"Routing.Port.UnlockEngagement", true, ROUTE_ERR_PORTS_NOT_CONNECTED, notConnected},
        // The host's own status is told, whatever it is.
        {"ROUTE_qtr3_get_angle_constraint_between_ports", true, ROUTE_ERR_PORT_WITHOUT_ROTATE_VECTOR,
         "The port has no rotate vector"},
        {"ROUTE_qtr3_get_angle_constraint_between_ports", false, ROUTE_ERR_PORT_WITHOUT_ROTATE_VECTOR,
         "The port has no rotate vector"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + (c.lockedBefore ? ", unlocking" : ", locking"));
        LockPartScene fresh;
        fresh.host.ports().connect(fresh.outlet, fresh.inlet);
        // Both arguments are the same flag, so a row starts with both locks or with neither. With
        // neither, Lock makes no port call and only clears the journal.
        fresh.Lock(c.lockedBefore, c.lockedBefore);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        // The user always asks for the opposite of what stands, so an apply that went through
        // would change both locks. Finding them still equal to lockedBefore therefore proves that
        // the change was taken back.
        const bool want = !c.lockedBefore;
        fresh.Open(fresh.outlet, [&](hostsim::Dialog& dialog) {
            // This second snapshot is taken with the dialog already open and is what the refused
            // apply is measured against. The one taken before Open is kept for the state after
            // Cancel.
            const fixtures::ModelSnapshot open = fixtures::SnapshotModel();
            if (want) {
                dialog.child("m_lockEngagement").toggle(true);
                dialog.child("m_lockRotation").toggle(true);
            } else {
                // Rotation goes off first here, the reverse of the locking branch. Were engagement
                // switched off first, rotation would go off with it and become insensitive,
                // leaving nothing for the user to toggle.
                dialog.child("m_lockRotation").toggle(false);
                dialog.child("m_lockEngagement").toggle(false);
            }
            // The failure is armed after the toggling and just before apply. Armed earlier, it
            // could be used up by a call made while the dialog opens or a toggle moves, and the
            // apply would then meet no refusal.
            fresh.host.failures().failNext(c.call, c.status);
            EXPECT_EQ(dialog.apply(), 1) << "the failure is the answer";
            // An equal snapshot means no half-written change is left. In the LockEngagement row,
            // LockRotation has already been sent when the refusal comes, so its angle constraint
            // must be gone again.
            EXPECT_EQ(fixtures::SnapshotDifference(open, fixtures::SnapshotModel()), "");
            EXPECT_EQ(ROUTE_qtr3_is_port_engaged(fresh.outlet, fresh.inlet), c.lockedBefore);
            EXPECT_EQ(fresh.host.ports().angleConstraint(fresh.outlet, fresh.inlet) != NULL_TAG,
                      c.lockedBefore);
            const auto& messages = fresh.host.messages().all();
            // The empty check must stay first: it stops back() from being called on an empty list.
            // Only the newest message is looked at, so earlier ones would not matter.
            EXPECT_TRUE(!messages.empty() && messages.back().kind == "framework error" &&
                        messages.back().shown == c.shown);
            EXPECT_EQ(static_cast<UICOMP_toggle&>(dialog.child("m_lockEngagement").component()).ask_value(),
                      want)
                << "the toggles keep what the user set";
            EXPECT_EQ(static_cast<UICOMP_toggle&>(dialog.child("m_lockRotation").component()).ask_value(),
                      want);
            return hostsim::Press::Cancel;
        });
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
}
#endif

// The refusal hits the second of the two lock calls, so the first has to be undone in the model
// while the toggles keep the user's choice. A dialog that reread its toggles from the restored
// model would show both off, and the second apply would have nothing to write.
TEST_F(LockPartTest, AfterARefusedApplyTheUsersTogglesStandAndARetryWritesThem) {
    host.ports().connect(outlet, inlet);
    Open(outlet, [&](hostsim::Dialog& dialog) {
        auto engagement = dialog.child("m_lockEngagement");
        auto rotation = dialog.child("m_lockRotation");
        engagement.toggle(true);
        rotation.toggle(true);
        // The failure counts for one call only, which is why the second apply goes through with
        // nothing changed in between. Apply answers 1 when refused and 0 when done.
        host.failures().failNext("Routing.Port.LockEngagement", ROUTE_ERR_PORTS_NOT_CONNECTED);
        EXPECT_EQ(dialog.apply(), 1);
        EXPECT_TRUE(static_cast<UICOMP_toggle&>(engagement.component()).ask_value());
        EXPECT_TRUE(static_cast<UICOMP_toggle&>(rotation.component()).ask_value());
        EXPECT_TRUE(engagement.component().ask_sensitivity());
        EXPECT_TRUE(rotation.component().ask_sensitivity())
            << "Lock Engagement is on, both have rotate vectors";
        EXPECT_FALSE(ROUTE_qtr3_is_port_engaged(outlet, inlet)) << "the model is as it was";
        EXPECT_EQ(dialog.apply(), 0) << "the retry needs no toggling again";
        return hostsim::Press::Cancel;
    });
    // Cancel follows a successful apply here, so it must not take back what was applied: both
    // locks are expected to stand.
    EXPECT_TRUE(ROUTE_qtr3_is_port_engaged(outlet, inlet));
    EXPECT_NE(host.ports().angleConstraint(outlet, inlet), NULL_TAG);
    // Four entries for two applies: the refused LockEngagement is recorded too, and the retry
    // sends both operations again because the first LockRotation was undone.
    EXPECT_EQ(PortCalls(),
              (std::vector<std::string>{"LockRotation", "LockEngagement", "LockRotation", "LockEngagement"}));
}

// The pair is left unconnected here, so the dialog has to make the connection itself when it takes
// the preselected inlet. The rows follow that connection to its end: kept by OK, undone by Cancel,
// never made, or left standing because the host refuses to undo it.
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
        // The user is told, and the connection stays: there is nothing else the dialog can do.
        {"a refused disconnect at Cancel",
         true,
         "Routing.Port.Disconnect",
         hostsim::Press::Cancel,
         true,
         true,
         {"Connect", "Disconnect"},
         {"The ports are not connected to each other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockPartScene fresh;
        // Mating is set on the port of the part, not on its occurrence in the assembly. With false
        // the dialog finds no partner for the inlet, so it sends no Connect and tells the user
        // that the port is not valid.
        fresh.host.ports().setMating(fresh.inletPort, c.mating);
        // It must be armed before Open, because Connect is sent while the dialog takes its
        // preselection, before the script runs. A refused Disconnect simply waits until Cancel
        // sends one.
        if (c.refused)
            fresh.host.failures().failNext(c.refused, ROUTE_ERR_PORTS_NOT_CONNECTED);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        fresh.Open(fresh.inlet, [&](hostsim::Dialog& dialog) {
            EXPECT_EQ(ES_ROUTE_is_port_connected(fresh.inlet), c.taken);
            // Comparing the null test with c.taken checks both directions at once: no selection
            // block when the port was taken, and one when it was not.
            EXPECT_EQ(LockPartScene::Of(dialog).GetSelection() == nullptr, c.taken)
                << "a selection whenever no port was taken";
            EXPECT_EQ(dialog.okay(), c.taken);
            // The toggle gives OK something to write, which is the LockEngagement expected after
            // Connect in the row that is locked.
            if (c.press == hostsim::Press::Ok)
                dialog.child("m_lockEngagement").toggle(true);
            return c.press;
        });
        EXPECT_EQ(fresh.PortCalls(), c.sent);
        EXPECT_EQ(ES_ROUTE_is_port_connected(fresh.inlet), c.connectedAfter);
        // The snapshots can match only where no connection is left. The locked row and the refused
        // disconnect both end with the pair connected, so they differ from the start on purpose.
        if (!c.connectedAfter) {
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
        }
        EXPECT_EQ(fresh.host.messages().shown(), c.shown);
    }
}

// The preselection is not taken: the user picks. The selection's set-up, the texts and the
// toggles are the same whatever the start.
TEST(LockPart, WithoutAPreselectedPortTheUserIsAskedToPickOne) {
    struct Case {
        const char* name;
        // A pointer to member, because the scene is built anew inside the loop and its tags do not
        // exist yet when the table is written. It is resolved with fresh.* at the call to Open.
        tag_t LockPartScene::*preselected; // null: none
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"no preselection", nullptr, {}},
#ifndef VOXA_REDUCED_BUILD // the reduced dialog looks at any preselection
        // Not an occurrence in the work part: not even looked at.
        {"a port of a part, not an occurrence", &LockPartScene::outletPort, {}},
#endif
        {"a component, not a port", &LockPartScene::valve, {"The selected port is not valid for locking!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockPartScene fresh;
        // The valve already has a connected port here, and preselecting the valve itself is still
        // refused: the dialog does not choose one of its ports for the user.
        fresh.host.ports().connect(fresh.outlet, fresh.inlet);
        const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
        // The expectations in the script count for nothing if the dialog never starts. This flag,
        // checked after Open, keeps such a run from passing unnoticed.
        bool opened = false;
        fresh.Open(c.preselected ? fresh.*c.preselected : NULL_TAG, [&](hostsim::Dialog& dialog) {
            opened = true;
            LockPartUI& lock = LockPartScene::Of(dialog);
            EXPECT_EQ(lock.ask_title(), UString("Lock Part"));
            EXPECT_EQ(lock.ask_cue(), UString("Select component port to lock."));
            UICOMP_selection* selection = lock.GetSelection();
            // ASSERT macros return without a value and so cannot be used in a lambda that answers
            // a Press. The failure is added by hand and the script leaves before the null pointer
            // is used.
            if (!selection) {
                ADD_FAILURE() << "no selection block";
                return hostsim::Press::Cancel;
            }
            EXPECT_EQ(selection->ask_icon(), UString("rt_port"));
            EXPECT_EQ(selection->ask_label(), UString("Part To Lock"));
            EXPECT_EQ(selection->ask_label_string(), UString("Select Port"));
            EXPECT_FALSE(selection->ask_many());
            EXPECT_EQ(selection->ask_scope(), 3);
            EXPECT_EQ(selection->ask_git()->ask_mask(), 4);
            EXPECT_TRUE(selection->ask_with_group());
            const SEL_filter_s* filter = selection->ask_filter();
            EXPECT_TRUE(SEL_test_type(filter, 63, 0, 0)) << "components";
            EXPECT_TRUE(SEL_test_type(filter, 221, 0, 0)) << "ports";
            for (int other : {EntityType::Line, EntityType::Point, EntityType::Instance})
                EXPECT_FALSE(SEL_test_type(filter, other, 0, 0)) << other;
            EXPECT_TRUE(selection->ask_selected().empty());
            EXPECT_EQ(lock.GetSelectedPort(), NULL_TAG);
            EXPECT_FALSE(dialog.okay());
            UICOMP* engagement = lock.GetLockEngage();
            UICOMP* rotation = lock.GetLockRotation();
            EXPECT_EQ(engagement->ask_label(), UString("Lock Engagement"));
            EXPECT_EQ(rotation->ask_label(), UString("Lock Rotation"));
            EXPECT_FALSE(engagement->ask_sensitivity());
            EXPECT_FALSE(rotation->ask_sensitivity());
            EXPECT_EQ(lock.GetLockGroup()->ask_title(), UString("Locking"));
            EXPECT_EQ(fixtures::RoutingItemBlocks(dialog),
                      (std::vector<UICOMP*>{selection, lock.GetLockGroup()}));
            return hostsim::Press::Cancel;
        });
        EXPECT_TRUE(opened);
        EXPECT_TRUE(fresh.PortCalls().empty());
        EXPECT_EQ(fresh.host.messages().shown(), c.shown);
        EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
    }
}

// A connection the dialog made lasts while its port is the one taken: taking another port or
// removing the pick disconnects it, and only the applied pair's connection outlives the dialog.
TEST(LockPart, AConnectionMadeForAPortThatIsLetGoIsUndone) {
    struct Case {
        const char* name;
        bool preselectInlet;        // else the dialog starts with nothing, and the selection
        tag_t LockPartScene::*next; // the port taken next
        bool removePick;            // the pick of the next port is removed again
        hostsim::Press press;
        std::vector<std::string> sent;
        bool inletConnected, spareConnected;
    };
    // In the first row the inlet is connected at the start. Taking the spare port connects that
    // one before the inlet is disconnected, which gives Connect, Connect, Disconnect, and OK then
    // adds LockEngagement. With Cancel instead, the last entry is a second Disconnect, for the
    // spare port. Taking the same port again sends nothing new.
    const Case cases[] = {
        {"another unconnected port taken, then OK",
         true,
         &LockPartScene::spare,
         false,
         hostsim::Press::Ok,
         {"Connect", "Connect", "Disconnect", "LockEngagement"},
         false,
         true},
        {"the same port taken again, then OK",
         true,
         &LockPartScene::inlet,
         false,
         hostsim::Press::Ok,
         {"Connect", "LockEngagement"},
         true,
         false},
        {"another port taken, then Cancel",
         true,
         &LockPartScene::spare,
         false,
         hostsim::Press::Cancel,
         {"Connect", "Connect", "Disconnect", "Disconnect"},
         false,
         false},
        {"the pick removed",
         false,
         &LockPartScene::inlet,
         true,
         hostsim::Press::Cancel,
         {"Connect", "Disconnect"},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LockPartScene fresh;
        // The spare port's mate: a flange port where it stands, facing it.
        fresh.host.model().occurrence(
            fresh.host.model().port({0, 40, 0}, {0, -1, 0}, NULL_TAG, fresh.flangePart), fresh.flange);
        fresh.Open(c.preselectInlet ? fresh.inlet : NULL_TAG, [&](hostsim::Dialog& dialog) {
            LockPartUI& lock = LockPartScene::Of(dialog);
            const tag_t next = fresh.*c.next;
            // The port is handed to the dialog directly rather than picked, because a dialog
            // started on a valid port has no selection block to pick in.
            lock.SelectThePort(next);
            EXPECT_EQ(lock.GetSelectedPort(), next);
            // Only the row without a preselection does this, as it has the selection block. The
            // Disconnect comes from removing the pick, and the Cancel after it must not send
            // another.
            if (c.removePick)
                dialog.child("m_selectionTool").deselect(next);
            if (c.press == hostsim::Press::Ok)
                dialog.child("m_lockEngagement").toggle(true);
            return c.press;
        });
        EXPECT_EQ(fresh.PortCalls(), c.sent);
        EXPECT_EQ(ES_ROUTE_is_port_connected(fresh.inlet), c.inletConnected);
        EXPECT_EQ(ES_ROUTE_is_port_connected(fresh.spare), c.spareConnected);
        EXPECT_TRUE(fresh.host.messages().shown().empty());
    }
}

TEST_F(LockPartTest, ARefusedPortSetIsToldAndTheComponentIsNotTaken) {
    host.ports().connect(outlet, inlet);
    Open(NULL_TAG, [&](hostsim::Dialog& dialog) {
        auto pick = dialog.child("m_selectionTool");
        // Only the next creation of a set comes back empty, so the first pick of the valve fails
        // and the second, of the same component, can succeed.
        host.failures().emptyNext("Velt::OM::Set::Create");
        EXPECT_FALSE(pick.pick(valve));
        EXPECT_EQ(Of(dialog).GetCurrentPortSet(), nullptr);
        // The valve must not be remembered as current after the failure, or the second pick could
        // be mistaken for a component already shown and its ports would not be gathered.
        EXPECT_EQ(Of(dialog).GetCurrentComponent(), NULL_TAG) << "tried again at the next pick";
        EXPECT_EQ(host.messages().shown(), std::vector<std::string>{"The set of objects could not be made"});
        EXPECT_FALSE(pick.pick(valve));
        const OM::Set* shown = Of(dialog).GetCurrentPortSet();
        // A null set is turned into an empty one, so a missing set fails the comparison instead of
        // being dereferenced. Only the outlet is expected, as the valve's other port is not
        // connected.
        EXPECT_EQ(shown ? shown->Members() : std::set<tag_t>{}, (std::set<tag_t>{outlet}));
        return hostsim::Press::Cancel;
    });
}

TEST_F(LockPartTest, ARedrawOrHighlightThatRaisesWhileAComponentsPortsShowLeavesPortsNoLongerForced) {
    host.ports().connect(outlet, inlet);
    Open(NULL_TAG, [&](hostsim::Dialog& dialog) {
        auto pick = dialog.child("m_selectionTool");
        // A port is taken first so that there is a pair to draw and highlight when the components
        // are offered below.
        EXPECT_TRUE(pick.pick(outlet));
        EXPECT_EQ(Of(dialog).GetSelectedPort(), outlet);
        // Each raise comes while the taken ports are drawn and highlighted, ports forced visible.
        const std::pair<const char*, tag_t> cases[] = {{"DSS_REGEN_regen_objs_in_views", valve},
                                                       {"UI_ROUTE_highlight_tags", flange}};
        // The rows offer different components, so the check of the current component in the second
        // row cannot be met by what the first row left behind.
        for (const auto& [raising, component] : cases) {
            SCOPED_TRACE(raising);
            const int before = host.ports().forceShowCalls();
            host.failures().raiseNext(raising, 1525001, "display busy");
            try {
                pick.offer(component);
                // This is reached only when offer returns normally. Without it, a run in which
                // nothing was raised would skip the handler and its check.
                ADD_FAILURE() << "nothing raised";
            } catch (const Error::Exception& e) {
                EXPECT_EQ(e.Stem(), raising);
            }
            EXPECT_EQ(Of(dialog).GetCurrentComponent(), component);
            // The two counters work together: one more call proves that forcing was switched on
            // during this offer, and a depth of zero proves that it was released although an
            // exception left the code in between. The depth alone would also be zero if nothing
            // had been forced.
            EXPECT_EQ(host.ports().forceShowCalls(), before + 1) << "the ports were forced visible";
            EXPECT_EQ(host.ports().forcedShowDepth(), 0);
        }
        return hostsim::Press::Cancel;
    });
}

TEST_F(LockPartTest, WithoutAPortTheComponentShowsItsLockablePortsAndAPickTakesThePair) {
    host.ports().connect(outlet, inlet);
    // A second component of the same valve part, whose outlet occurrence is connected to nothing.
    // The connection belongs to the occurrence in the first valve, not to the port in the part.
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
        // The component offered before is remembered when another one follows, even though neither
        // pick was taken.
        EXPECT_EQ(Of(dialog).GetLastComponent(), valve);
        EXPECT_FALSE(pick.pick(spare));
        EXPECT_TRUE(pick.pick(outlet));
        EXPECT_EQ(Of(dialog).GetSelectedPort(), outlet);
        EXPECT_EQ(Of(dialog).GetConnectedPort(), inlet);
        EXPECT_TRUE(Highlighted(inlet));
        EXPECT_TRUE(dialog.okay());
        // Removing the pick gives up the pair, so the partner loses its highlight and OK is no
        // longer possible. The connection was there before the dialog, so no Disconnect is sent,
        // as the calls checked below show.
        pick.deselect(outlet);
        EXPECT_FALSE(Highlighted(inlet));
        EXPECT_FALSE(dialog.okay());
        return hostsim::Press::Cancel;
    });
    // The spare port is refused twice, as the preselection and as a pick, but there is one message
    // and one Connect in total. Refusing a pick in the selection is silent.
    EXPECT_EQ(host.messages().shown(),
              std::vector<std::string>{"The selected port is not valid for locking!"});
    EXPECT_EQ(PortCalls(), std::vector<std::string>{"Connect"})
        << "the spare port found no mate: nothing connected";
    EXPECT_FALSE(ES_ROUTE_is_port_connected(spare));
}

} // namespace
