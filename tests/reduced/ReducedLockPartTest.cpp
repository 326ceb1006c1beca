// Lock Part in the reduced library: its host calls go to the host's direct C routing functions
// (none through the journalled interfaces), OK locks again what is locked and leaves an unlocked
// angle constraint in the model, a removed pick takes the highlight off the pair, a refused
// direct call is told and taken back, and a connection the dialog made goes again on Cancel.
#include "LockPartScene.hpp"
#include "base/RoutingErrorCodes.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;

namespace {

struct ReducedLockPart : LockPartScene {
    // The port operations applied for the dialog, in order: the direct functions apply them
    // through the interface's unjournalled instance.
    std::vector<std::string> DirectPortCalls() {
        return Operations(host.journal().unjournalledCalls("Routing.Port"));
    }
    void ExpectNothingJournalled() {
        EXPECT_EQ(host.journal().calls("Routing.Port").size(), 0u);
        EXPECT_EQ(host.journal().calls("Session").size(), 0u);
        EXPECT_EQ(host.journal().calls("Update").size(), 0u);
    }
    static bool Value(hostsim::Dialog& dialog, const char* toggle) {
        return static_cast<UICOMP_toggle&>(dialog.child(toggle).component()).ask_value();
    }
};

} // namespace

TEST(ReducedLockPartApply, LocksWhateverIsAskedForAndLeavesAnUnlockedConstraint) {
    // The toggles as the user leaves them.
    const LockPartScene::OkCase cases[] = {
        {"both locked", false, false, true, true, {"LockRotation", "LockEngagement"}, true, true},
        // Locked again: the stand-in answers 0 and makes nothing for a lock that stands.
        {"both locked again", true, true, true, true, {"LockRotation", "LockEngagement"}, true, true},
        {"only rotation unlocked",
         true,
         true,
         true,
         false,
         {"UnlockRotation", "LockEngagement"},
         true,
         false},
        // With Lock Engagement off rotation is not valid, so not counted as locked: only the
        // engagement goes.
        {"engagement off", true, true, false, false, {"UnlockEngagement"}, false, true},
        {"nothing asked, nothing locked", false, false, false, false, {}, false, false},
    };
    for (const LockPartScene::OkCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReducedLockPart scene;
        const tag_t constraintBefore = scene.PressOk(c, [&](hostsim::Dialog& dialog) {
            EXPECT_EQ(ReducedLockPart::Value(dialog, "m_lockEngagement"), c.engagedBefore);
            // Lock Rotation is sensitive only while Lock Engagement is on.
            if (c.engagement && !c.engagedBefore)
                dialog.child("m_lockEngagement").toggle(true);
            if (c.rotation != ReducedLockPart::Value(dialog, "m_lockRotation"))
                dialog.child("m_lockRotation").toggle(c.rotation);
            if (!c.engagement && c.engagedBefore)
                dialog.child("m_lockEngagement").toggle(false);
        });
        scene.ExpectNothingJournalled();
        EXPECT_EQ(scene.DirectPortCalls(), c.sent);
        EXPECT_EQ(scene.host.journal().unjournalledCalls("Update", "DoUpdate").size(), 1u);
        if (constraintBefore != NULL_TAG && !c.rotationAfter) {
            EXPECT_NE(TAG_ask_pointer_of_tag(constraintBefore), nullptr) << "the unlocked constraint stays";
        }
    }
}

TEST(ReducedLockPartApply, ARefusedDirectCallIsToldAndTakenBack) {
    const char* const calls[] = {"JA_ROUTE_PORT_lock_rotation", "JA_ROUTE_PORT_lock_engagement",
                                 "JA_SESSION_get_newest_visible_undo_mark", "JA_UPDATE_do_update"};
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        ReducedLockPart scene;
        scene.host.ports().connect(scene.outlet, scene.inlet);
        scene.Open(scene.outlet, [&](hostsim::Dialog& dialog) {
            const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
            dialog.child("m_lockEngagement").toggle(true);
            dialog.child("m_lockRotation").toggle(true);
            scene.host.failures().failNext(call, ROUTE_ERR_PORTS_NOT_CONNECTED);
            EXPECT_EQ(dialog.apply(), 1) << "the failure is the answer";
            EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
            const auto& messages = scene.host.messages().all();
            EXPECT_TRUE(!messages.empty() && messages.back().kind == "framework error" &&
                        messages.back().shown == "The ports are not connected to each other");
            EXPECT_TRUE(ReducedLockPart::Value(dialog, "m_lockEngagement")) << "the toggles stand";
            return hostsim::Press::Cancel;
        });
        EXPECT_FALSE(ROUTE_qtr3_is_port_engaged(scene.outlet, scene.inlet));
    }
}

TEST(ReducedLockPartPicks, ARemovedPickTakesTheHighlightOffThePair) {
    ReducedLockPart scene;
    scene.host.ports().connect(scene.outlet, scene.inlet);
    scene.Open(NULL_TAG, [&](hostsim::Dialog& dialog) {
        const hostsim::Dialog selection = dialog.child("m_selectionTool");
        EXPECT_TRUE(selection.pick(scene.outlet)) << "the picked port itself, connected and mating";
        EXPECT_EQ(ReducedLockPart::Of(dialog).GetSelectedPort(), scene.outlet) << "kept as picked";
        EXPECT_TRUE(ReducedLockPart::Highlighted(scene.outlet));
        EXPECT_TRUE(ReducedLockPart::Highlighted(scene.inlet));
        selection.deselect(scene.outlet);
        EXPECT_EQ(ReducedLockPart::Of(dialog).GetSelectedPort(), NULL_TAG);
        EXPECT_EQ(ReducedLockPart::Of(dialog).GetConnectedPort(), NULL_TAG);
        EXPECT_FALSE(ReducedLockPart::Highlighted(scene.outlet));
        EXPECT_FALSE(ReducedLockPart::Highlighted(scene.inlet));
        EXPECT_FALSE(dialog.okay());
        return hostsim::Press::Cancel;
    });
}

// Switching Lock Engagement off leaves Lock Rotation as it is; a port that is not connected is
// connected only once it passed the checks, and Cancel takes the connection back.
TEST(ReducedLockPartPicks, RotationStaysWhenEngagementGoesAndCancelTakesBackAConnection) {
    ReducedLockPart scene;
    const fixtures::ModelSnapshot before = fixtures::SnapshotModel();
    scene.Open(scene.outlet, [&](hostsim::Dialog& dialog) {
        EXPECT_EQ(scene.DirectPortCalls(), std::vector<std::string>{"Connect"});
        EXPECT_TRUE(ES_ROUTE_is_port_connected(scene.outlet));
        dialog.child("m_lockEngagement").toggle(true);
        dialog.child("m_lockRotation").toggle(true);
        dialog.child("m_lockEngagement").toggle(false);
        EXPECT_TRUE(ReducedLockPart::Value(dialog, "m_lockRotation"));
        return hostsim::Press::Cancel;
    });
    EXPECT_EQ(scene.DirectPortCalls(), (std::vector<std::string>{"Connect", "Disconnect"}));
    scene.ExpectNothingJournalled();
    EXPECT_EQ(fixtures::SnapshotDifference(before, fixtures::SnapshotModel()), "");
}
