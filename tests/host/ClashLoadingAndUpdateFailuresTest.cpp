// Clash checking holds a dragged position back only while it is active and clashes are not
// ignored; parts load fully with a status the caller frees; components answer the overrides they
// carry; and the end of an update lists its failures and runs the handler installed for them.
#include "base/Base.hpp"
#include "control/hostsim.hpp"
#include "geom/Geometry.hpp"
#include "part/Clash.hpp"
#include "part/PartLoad.hpp"
#include "part/Undo.hpp"
#include "part/UpdateFailures.hpp"
#include "part/UserObjectName.hpp"
#include "routing/PortConnections.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Velt;

namespace {

// One host serves all four cases, so its violation count and its record of ignore settings build
// up from row to row. The checks after the loop count on that, and on the order of the rows.
TEST(ClashChecking, HoldsAPositionInAnObstacleBackOnlyWhileActiveAndNotIgnored) {
    hostsim::Host host;
    auto& tp = host.transformPath();
    tp.addObstacle({0, 0, 0}, {10, 10, 10});
    // The first list starts clear of the box and ends at {5, 5, 5}, inside the box from 0 to 10,
    // so one position in the obstacle is enough to hold the drag back.
    const std::vector<Math::Point3> inside = {{20, 0, 0}, {5, 5, 5}}, outside = {{20, 0, 0}};
    struct Case {
        const char* name;
        bool active, ignore;
        // A reference, so the vectors named in the table must outlive the loop; both are locals of
        // the test.
        const std::vector<Math::Point3>& positions;
        bool heldBack;
    };
    for (const Case& c : {Case{"inactive", false, false, inside, false},
                          Case{"active, in the obstacle", true, false, inside, true},
                          Case{"active, clear of it", true, false, outside, false},
                          Case{"active, ignored", true, true, inside, false}}) {
        SCOPED_TRACE(c.name);
        tp.setClashActive(c.active);
        CLASH_set_ignore_clashes(c.ignore);
        EXPECT_EQ(CLASH_is_active(), c.active);
        EXPECT_EQ(CLASH_ask_ignore_clashes(), c.ignore);
        // The count is cumulative, so each row compares with the value just before its own call:
        // the second row goes from 0 to 1 and the others leave it alone.
        const int before = tp.processedViolations();
        EXPECT_EQ(host::ClashHoldsBack(c.positions), c.heldBack);
        EXPECT_EQ(tp.processedViolations(), before + (c.heldBack ? 1 : 0))
            << "a hold-back is a violation processed";
    }
    // One entry for each call of the setter, in row order; only the last row ignored clashes.
    EXPECT_EQ(tp.ignoreClashSettings(), (std::vector<bool>{false, false, false, true}));
    // Unprocessing takes the count from the 1 left by the second row back to 0.
    EXPECT_EQ(CLASH_unprocess_violations(), 0);
    EXPECT_EQ(tp.processedViolations(), 0);
    EXPECT_EQ(tp.unprocessCalls(), 1);
    // The last row left checking active and clashes ignored, so both answers below can only be
    // false because the reset cleared them.
    hostsim::Host::reset();
    EXPECT_FALSE(CLASH_is_active());
    EXPECT_FALSE(CLASH_ask_ignore_clashes()) << "a reset forgets the setting";
}

TEST(PartLoading, LoadsPartsFullyAndReportsEachInAStatusTheCallerFrees) {
    hostsim::Host host;
    const tag_t loaded = host.model().part("loaded"), stub = host.model().part("stub");
    host.model().setLoaded(stub, false);
    EXPECT_TRUE(PART_is_part_fully_loaded(loaded));
    EXPECT_FALSE(PART_is_part_fully_loaded(stub));
    EXPECT_FALSE(PART_is_part_fully_loaded(NULL_TAG));

    // The second tag is a control point, not a part. The call still returns 0, and the bad entry
    // is reported by its own status, so a caller has to read the statuses as well as the return
    // value.
    const tag_t asked[] = {stub, host.model().controlPoint({0, 0, 0})};
    PART_load_status_s status;
    ASSERT_EQ(PART_ensure_parts_fully_loaded(2, asked, &status), 0);
    EXPECT_TRUE(PART_is_part_fully_loaded(stub));
    ASSERT_EQ(status.count, 2);
    // The two arrays run parallel and keep the order asked: entry 0 is the stub with status 0,
    // entry 1 the control point with its error code.
    EXPECT_EQ(std::vector<tag_t>(status.parts, status.parts + 2), std::vector<tag_t>(asked, asked + 2));
    EXPECT_EQ(std::vector<int>(status.statuses, status.statuses + 2),
              (std::vector<int>{0, Geom::BadObjectCode}));
    EXPECT_GT(host.memory().outstanding(), 0u) << "the status is the caller's to free";
    // Freeing also sets the count back to 0, so the same struct can be passed again below.
    PART_free_load_status(&status);
    EXPECT_EQ(host.memory().outstanding(), 0u);
    EXPECT_EQ(status.count, 0);

    // A missing status, or a missing array with a count of 1, is refused with 1. A count of 0
    // needs no array, succeeds and leaves the parts pointer null.
    EXPECT_EQ(PART_ensure_parts_fully_loaded(1, asked, nullptr), 1);
    EXPECT_EQ(PART_ensure_parts_fully_loaded(1, nullptr, &status), 1);
    EXPECT_EQ(PART_ensure_parts_fully_loaded(0, nullptr, &status), 0);
    EXPECT_EQ(status.parts, nullptr);
}

TEST(PositionOverrides, AComponentAnswersTheOverridesItCarries) {
    hostsim::Host host;
    const tag_t part = host.model().part("valve");
    // Two components of the same part, so an override set on one must not show on the other.
    const tag_t overridden = host.model().component(part), plain = host.model().component(part);
    host.transformPath().setOverride(overridden, true);
    EXPECT_TRUE(OCC_ask_override(overridden, OCC_OVERRIDE_POSITION));
    EXPECT_FALSE(OCC_ask_override(overridden, 2)) << "another kind of override";
    EXPECT_FALSE(OCC_ask_override(plain, OCC_OVERRIDE_POSITION));
    EXPECT_FALSE(OCC_ask_override(part, OCC_OVERRIDE_POSITION)) << "a part is no component";
    host.transformPath().setOverride(overridden, false);
    EXPECT_FALSE(OCC_ask_override(overridden, OCC_OVERRIDE_POSITION));
}

// The handler is a plain function without arguments, so what it sees is passed back to the test
// through these globals.
int g_handlerRuns = 0;
std::vector<std::string> g_seen;
// Asks for the failure list while the end of the update is running it. Each name and reason is
// copied into a string before SM_free releases the list. The ASSERT returns early on failure,
// which gtest allows only in a function returning void.
void CountingHandler() {
    ++g_handlerRuns;
    int count = 0;
    UPDATE_failure_s* failures = nullptr;
    ASSERT_EQ(UPDATE_ask_failure_list(&count, &failures), 0);
    for (int i = 0; i < count; ++i)
        g_seen.push_back(std::string(failures[i].name) + " (" + failures[i].reason + ")");
    SM_free(failures);
}

TEST(UpdateFailures, TheEndOfAnUpdateListsItsFailuresAndRunsTheInstalledHandler) {
    hostsim::Host host;
    // Globals outlive a test, so they are cleared in case the test runs again in the same process.
    g_handlerRuns = 0;
    g_seen.clear();
    auto& tp = host.transformPath();
    const tag_t named = host.model().controlPoint({0, 0, 0}), unnamed = host.model().controlPoint({1, 0, 0});
    OM::UserObjectName::Set(named, UString("RCP_A"));

    // The failure is scripted for the next update only; the second update below finds none and its
    // list is empty.
    tp.failNextUpdate(named, "Cannot update");
    UPDATE_do_update();
    EXPECT_EQ(tp.hostFailureHandlerRuns(), 1) << "without a handler of its own the host reports them itself";

    // Declaring a handler returns the one it replaces: null here, CountingHandler when it is taken
    // out again below.
    EXPECT_EQ(UPDATE_declare_end_fail_handler(CountingHandler), nullptr);
    UPDATE_do_update();
    EXPECT_EQ(g_handlerRuns, 0) << "an update without failures runs no handler";
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int count = -1;
    UPDATE_failure_s* failures = nullptr;
    ASSERT_EQ(UPDATE_ask_failure_list(&count, &failures), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(failures, nullptr);

    tp.failNextUpdate(named, "Cannot update");
    tp.failNextUpdate(unnamed, "##12Out of range");
    const int mark = UNDO_set_mark(UNDO_visible, "Move Path");
    int status = -1;
    // The update through the interface returns 0 although two objects fail; the failures reach the
    // caller by way of the handler.
    EXPECT_EQ(JAM::GetInterface<Routing::UpdateInterface>("Update")->DoUpdate(mark, &status), 0);
    EXPECT_EQ(g_handlerRuns, 1);
    // Failures are listed in the order they were scripted. An object without a name is listed as
    // "Object" and its tag, and the reason is passed on unchanged, its "##12" prefix included.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"RCP_A (Cannot update)", "Object " + std::to_string(unnamed) +
                                                                             " (##12Out of range)"}));

    EXPECT_EQ(UPDATE_declare_end_fail_handler(nullptr), CountingHandler);
    tp.failNextUpdate(named, "again");
    UPDATE_do_update();
    EXPECT_EQ(g_handlerRuns, 1);
    EXPECT_EQ(tp.hostFailureHandlerRuns(), 2) << "null puts the host's own handler back";
    // A null count is refused with 1.
    EXPECT_EQ(UPDATE_ask_failure_list(nullptr, &failures), 1);
    // Holds only if the handler freed the list it asked for.
    EXPECT_EQ(host.memory().outstanding(), 0u);
}

} // namespace
