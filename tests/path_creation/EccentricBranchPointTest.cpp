// "Eccentric Branch Point": the match toggle's availability, the flush offset from the stock
// diameters, and the parallel parent refused with the system's message.
#include "PathModesFixture.hpp"

using namespace Velt;
using Math::Point3;
using RoutingUI::EccentricBranchPoint;

namespace {

// Runs inside the dialog callback, because the block is reachable only as a child of an open
// dialog. The tests that need a branch call branchFromParent first, which sets up the builder and
// refreshes the block. They then drive the block and read the result from the builder's preview
// control point.
struct EccentricHost : PathModesHost {
    tag_t parent = NULL_TAG;
    // The cast is to a reference, so a child of another type throws std::bad_cast here instead of
    // handing a null pointer to the test.
    EccentricBranchPoint& block(hostsim::Dialog& dialog) {
        return dynamic_cast<EccentricBranchPoint&>(dialog.child("m_eccentric").component());
    }
    // The path's last point at the middle of a straight parent segment along X, in eccentric mode.
    void branchFromParent(hostsim::Dialog& dialog) {
        // The parent covers X 0 to 100, so the last point placed, (50,0,0), lies on its middle.
        // Mode and parent are set before the block updates, since the update works from both. With
        // the user-vector flag cleared, the block uses its own axis: later tests that type no
        // vector get their point along -Z.
        parent = host.model().linearPath({{0, 0, 0}, {100, 0, 0}}).segment(0);
        place({20, 0, 0});
        place({50, 0, 0});
        lpb->SetEccentricBranchMode(builder, true);
        lpb->SetEccentricParentSegment(builder, parent);
        block(dialog).SetUserSelectedVectorFlag(false);
        block(dialog).UpdatePositionAndOrientation();
    }
    // Every update of the block answers "changed" to the framework, whatever it did.
    void expectEveryUpdateAnsweredChanged(hostsim::Dialog& dialog) {
        const std::vector<int> answers = host.framework().updateResults(&block(dialog));
        // Without this guard an empty list would equal the empty expected vector, and the
        // comparison would pass with no update having run. A fatal failure leaves this helper
        // only, not the calling test.
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(answers, std::vector<int>(answers.size(), 1));
    }
};

} // namespace

TEST_F(EccentricHost, MatchToggleIsAvailableOnlyForABranchNarrowerThanItsParent) {
    struct Case {
        const char* name;
        double branch, parent;
        bool usable;
    };
    // A diameter of -1 means no stock, which is also what the parent's getter returns before any
    // diameters are set. Doubles near 50 lie about 7e-15 apart, so 50 + 1e-12 is a distinct,
    // larger value, and that row tests the tolerance rather than plain equality.
    const Case cases[] = {
        {"narrower branch", 50.0, 100.0, true},
        {"equal diameters", 50.0, 50.0, false},
        {"wider branch", 80.0, 50.0, false},
        {"parent wider by no more than the tolerance", 50.0, 50.0 + 1e-12, false},
        {"no branch stock", -1.0, 100.0, false},
        {"no parent stock", 50.0, -1.0, false},
    };
    run([&](hostsim::Dialog& dialog) {
        EccentricBranchPoint& eccentric = block(dialog);
        UICOMP_toggle& match = *eccentric.GetMatchEccentricStockEnd();
        EXPECT_EQ(match.ask_label().str(), "Match Eccentric Stock End");
        EXPECT_FALSE(match.ask_sensitivity());
        EXPECT_EQ(eccentric.GetParentSegmentStockDiameter(), -1.0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // From an available toggle that is on.
            eccentric.SetStockDiameters(50.0, 100.0);
            // Starting each row with the toggle on makes an unusable row prove that the block
            // switches it off, and the usable row prove that it leaves the user's choice alone.
            match.set_value(true);
            eccentric.SetStockDiameters(c.branch, c.parent);
            EXPECT_EQ(match.ask_sensitivity(), c.usable);
            EXPECT_EQ(match.ask_value(), c.usable) << "a match that cannot apply is off";
            EXPECT_EQ(eccentric.GetBranchSegmentStockDiameter(), c.branch);
            EXPECT_EQ(eccentric.GetParentSegmentStockDiameter(), c.parent);
        }
        // Becoming available again, it starts off.
        eccentric.SetStockDiameters(80.0, 50.0);
        // Only availability comes back with the narrower branch. The user has to choose the match
        // again.
        eccentric.SetStockDiameters(50.0, 100.0);
        EXPECT_TRUE(match.ask_sensitivity());
        EXPECT_FALSE(match.ask_value());
    });
}

TEST_F(EccentricHost, AMatchThatNoLongerAppliesPlacesNoBranchAboveItsParent) {
    run([&](hostsim::Dialog& dialog) {
        branchFromParent(dialog);
        EccentricBranchPoint& eccentric = block(dialog);
        UICOMP_toggle& match = *eccentric.GetMatchEccentricStockEnd();
        eccentric.SetStockDiameters(50.0, 100.0);
        dialog.child("m_eccentric").child("m_isMatchEccentricStockEnd").toggle(true);
        ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
        // Half the difference of the diameters, (100 - 50) / 2 = 25, measured down from the
        // parent's axis.
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {50, 0, -25});

        // The branch's stock grows wider than the parent's, then the user turns the axis.
        eccentric.SetStockDiameters(120.0, 100.0);
        EXPECT_FALSE(match.ask_value());
        // The typed axis equals the one in use, so it forces an update without giving the point a
        // reason to move.
        dialog.child("m_eccentric").child("m_vectorTool").typeVector({0, 0, 0}, {0, 0, -1});
        EXPECT_FALSE(match.ask_value());
        EXPECT_FALSE(match.ask_sensitivity()) << "update does not offer it again";
        EXPECT_TRUE(eccentric.GetOffsetVal()->ask_sensitivity());
        ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
        EXPECT_LT(builder->GetPreviewControlPoint(0)->GetPosition().z, 0.0)
            << "the branch stays below the parent, at the offset the user sees";
        // The offset of 25 from the earlier match stays in force once the match is off.
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {50, 0, -25});
    });
}

TEST_F(EccentricHost, MatchingStockEndsGivesHalfTheDiameterDifferenceAtARightAngle) {
    run([&](hostsim::Dialog& dialog) {
        branchFromParent(dialog);
        EccentricBranchPoint& eccentric = block(dialog);
        eccentric.SetStockDiameters(50.0, 100.0);
        dialog.child("m_eccentric").child("m_isMatchEccentricStockEnd").toggle(true);
        ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {50, 0, -25});
        // The user's point at (50,0,0) is kept as the replaced control point, while the preview
        // point takes the offset position 25 below it.
        ASSERT_NE(builder->GetEccentricReplacedControlPoint(), nullptr);
        expectNear(builder->GetEccentricReplacedControlPoint()->GetPosition(), {50, 0, 0});
        EXPECT_NEAR(eccentric.GetOffsetVal()->ask_value(), 25.0, 1e-12);
        expectEveryUpdateAnsweredChanged(dialog);
    });
    // The replaced point is removed from the path a single time, although the block updates more
    // than once during the run.
    EXPECT_EQ(host.journal().count("Routing.LinearPathBuilder", "RemoveLastNonPreviewControlPoint"), 1u);
}

TEST_F(EccentricHost, AnAxisParallelToTheParentIsRefusedWithTheSystemsMessage) {
    run([&](hostsim::Dialog& dialog) {
        branchFromParent(dialog);
        // The parent runs along X, so this axis is parallel to it and no offset along it could
        // leave the parent's line.
        dialog.child("m_eccentric").child("m_vectorTool").typeVector({0, 0, 0}, {1, 0, 0});
        expectEveryUpdateAnsweredChanged(dialog);
    });
    ASSERT_FALSE(host.messages().all().empty());
    EXPECT_EQ(host.messages().all().back().shown,
              "Unable to create Eccentric Branch.Eccentric segment and parent segment are parallel ");
    // A refusal leaves the path with just the two points placed by branchFromParent, at X 20 and X
    // 50.
    EXPECT_EQ(placedPositions().size(), 2u);
}

TEST_F(EccentricHost, ATypedOffsetPlacesTheEccentricPointAlongTheAxis) {
    run([&](hostsim::Dialog& dialog) {
        branchFromParent(dialog);
        EXPECT_TRUE(dialog.child("m_eccentric").child("m_offsetVal").type(12.0));
        ASSERT_NE(builder->GetPreviewControlPoint(0), nullptr);
        // No stock diameters are set here, so the typed 12 alone decides the distance from
        // (50,0,0) along -Z.
        expectNear(builder->GetPreviewControlPoint(0)->GetPosition(), {50, 0, -12});
        expectEveryUpdateAnsweredChanged(dialog);
    });
}
