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
#include <utility>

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

// The settings the placement offers follow the solution shown: Lock Engagement where the used
// port can be joined to a port, Lock Rotation where besides both ports have a rotate vector, Fix
// Part unless the component is grounded already, when it is also switched off. They are set anew
// when the solutions are loaded (the drop, a pick) and when the solutions block changes (a step).
TEST_F(PlacePartLocks, TheSettingsShownAreThoseTheSolutionAllows) {
    // Only the first port of the check valve has a rotate vector (the second is unclocked): its
    // first solution uses it. A pick loads the solutions anew, a step moves to the next.
    hostsim::LibraryPartFile check;
    check.partName = "CHECK_2";
    check.ports = {{{0, 0, 0}, {-1, 0, 0}, 0}, {{20, 0, 0}, {1, 0, 0}, 0}};
    host.placeParts().addPartFile(check);
    clockPortsOf("CHECK_2", 1);
    enum class Where { ClockedPort, PlainPort, ControlPoint };
    enum class Event { None, Pick, Next };
    using enum Where;
    using enum Event;
    struct Shown {
        bool engagement, rotation, fix;
        bool fixOn;
    };
    struct Case {
        const char* name;
        Where dropped;
        Event event;
        Where picked;  // for a pick
        bool grounded; // the component fixed before the event
        Shown shown;
    };
    const Case cases[] = {
        {"a port, rotate vectors on both sides", ClockedPort, None, {}, false, {true, true, true, true}},
        {"a port without a rotate vector", PlainPort, None, {}, false, {true, false, true, true}},
        {"a control point", ControlPoint, None, {}, false, {false, false, true, true}},
        {"a port after a control point", ControlPoint, Pick, ClockedPort, false, {true, true, true, true}},
        {"a control point after a port", ClockedPort, Pick, ControlPoint, false, {false, false, true, true}},
        {"stepped to the unclocked port", ClockedPort, Next, {}, false, {true, false, true, true}},
        {"grounded, picked again", ClockedPort, Pick, ClockedPort, true, {true, true, false, false}},
        {"grounded, then stepped", ClockedPort, Next, {}, true, {true, false, false, false}},
    };
    double nextX = 300.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double x = std::exchange(nextX, nextX + 100.0);
        const tag_t clocked = clockedPort({x, 0, 0});
        const tag_t plain = host.model().port({x, 50, 0}, {1, 0, 0});
        const auto at = [&](Where where) -> std::pair<tag_t, Math::Point3> {
            switch (where) {
            case ClockedPort:
                return {clocked, {x, 0, 0}};
            case PlainPort:
                return {plain, {x, 50, 0}};
            case ControlPoint:
                break;
            }
            return {path.controlPoint(2), {200, 0, 0}};
        };
        const auto [dropObject, dropPoint] = at(c.dropped);
        dropOn("CHECK_2", dropObject, dropPoint);
        run([&](Dialog& dlg) {
            hostsim::Dialog options = dlg.child("m_placePartOptions");
            options.child("m_fixPart").toggle(true);
            if (c.grounded)
                host.model().setFixed(OCC_ask_part_occ_of_instance(builder()->GetLoadedInstance()), true);
            if (c.event == Pick) {
                const auto [object, point] = at(c.picked);
                EXPECT_TRUE(dlg.child("m_placementLocation").pick(object, point));
            } else if (c.event == Next) {
                dlg.child("m_placementSolutions").child("m_nextSolution").press();
            }
            EXPECT_EQ(options.child("m_lockEngagement").component().ask_visibility(), c.shown.engagement);
            EXPECT_EQ(options.child("m_lockRotation").component().ask_visibility(), c.shown.rotation);
            EXPECT_EQ(options.child("m_fixPart").component().ask_visibility(), c.shown.fix);
            EXPECT_EQ(Value(options, "m_fixPart"), c.shown.fixOn);
            return Press::Cancel;
        });
    }
}

} // namespace
