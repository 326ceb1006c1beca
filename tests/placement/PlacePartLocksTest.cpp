// The locks Place Part places a part with are those of the solver between the placed port and
// the port it meets: Lock Part sees them, and what Lock Part writes is what the placement reads
// of the component afterwards.
#include "PlacePartFixture.hpp"

#include "RoutingUI_LockPartUI.hpp"
#include "RoutingUI_PlacementSolutions.hpp"
#include "fixtures/ModelSnapshot.hpp"
#include "part/Undo.hpp"
#include "routing/PortConnections.hpp"
#include "ui/blocks/ValueBlocks.hpp"

#include <optional>

using namespace placepart;
using namespace Velt;

namespace {

struct PlacePartLocks : PlacePartFixture {
    PlacePartLocks() {
        hostsim::LibraryPartFile valve;
        valve.partName = "VALVE_2";
        valve.displayName = "Valve 2";
        valve.ports = {{{0, 0, 0}, {-1, 0, 0}, 0}, {{20, 0, 0}, {1, 0, 0}, 0}};
        host.placeParts().addPartFile(valve);
        clockPortsOf("VALVE_2");
        UNDO_set_mark(UNDO_visible, "session");
    }
    static bool Value(Dialog& dialog, const char* toggle) {
        return static_cast<UICOMP_toggle&>(dialog.child(toggle).component()).ask_value();
    }
};

TEST_F(PlacePartLocks, LocksPlacedWithThePartAreLockPartsAndLockPartsAreThePlacements) {
    struct Case {
        const char* name;
        bool placedLocked; // the Place Part toggles left on
    };
    for (const Case& c : {Case{"placed locked, unlocked in Lock Part", true},
                          Case{"placed unlocked, locked in Lock Part", false}}) {
        SCOPED_TRACE(c.name);
        const tag_t target = clockedPort({300, 0, 0});
        dropOn("VALVE_2", target, {300, 0, 0});
        tag_t component = NULL_TAG, used = NULL_TAG;
        run([&](Dialog& dlg) {
            component = OCC_ask_part_occ_of_instance(builder()->GetLoadedInstance());
            used = static_cast<RoutingUI::PlacementSolutions&>(dlg.child("m_placementSolutions").component())
                       .GetUsedPort();
            if (!c.placedLocked) {
                dlg.child("m_placePartOptions").child("m_lockEngagement").toggle(false);
                dlg.child("m_placePartOptions").child("m_lockRotation").toggle(false);
            }
            return Press::Ok;
        });
        ASSERT_EQ(request().GetPlacedOccs(), (std::set<tag_t>{component}));
        ASSERT_NE(used, NULL_TAG);
        const auto placed = host.model().constraints(component);
        EXPECT_EQ(placed.engagementLocked, c.placedLocked);
        EXPECT_EQ(placed.rotationLocked, c.placedLocked);
        EXPECT_EQ(host.ports().engaged(used, target), c.placedLocked) << "the solver holds the pair";

        std::optional<bool> engagementShown, rotationShown;
        host.user().next(RoutingUI::LockPartUI::kFullName, [&](Dialog& lock) {
            engagementShown = Value(lock, "m_lockEngagement");
            rotationShown = Value(lock, "m_lockRotation");
            lock.child("m_lockEngagement").toggle(!c.placedLocked);
            if (!c.placedLocked)
                lock.child("m_lockRotation").toggle(true);
            return Press::Ok;
        });
        host.framework().createCommand(RoutingUI::LockPartUI::kFullName, TAG_ask_pointer_of_tag(used));
        EXPECT_EQ(engagementShown, std::optional<bool>(c.placedLocked))
            << "Lock Part reads the placement's lock";
        EXPECT_EQ(rotationShown, std::optional<bool>(c.placedLocked));

        const auto after = host.model().constraints(component);
        EXPECT_EQ(after.engagementLocked, !c.placedLocked) << "the placement reads Lock Part's lock";
        EXPECT_EQ(after.rotationLocked, !c.placedLocked);
        EXPECT_EQ(after.fixed, placed.fixed);
    }
}

} // namespace
