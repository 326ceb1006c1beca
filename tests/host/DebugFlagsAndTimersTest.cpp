// The host's debug flags answer what the session turned on, and only until the host is reset;
// its timers answer the time the session gives a timed step, and refuse a timer never started.
#include "base/Clock.hpp"
#include "base/Debug.hpp"
#include "control/hostsim.hpp"

#include <gtest/gtest.h>

namespace {

// Both spellings asked below are measured against this name, which is turned on without a value
// and reads back as 1.
constexpr const char* kTiming = "ROUTE_transform_path_timing";

TEST(DebugFlags, AnswerTheValueTurnedOnUntilTurnedOffOrReset) {
    hostsim::Host host;
    EXPECT_EQ(RDEBUG_ask_flag(kTiming, 1), 0) << "every flag starts off";
    host.transformPath().setDebugFlag(kTiming);
    host.transformPath().setDebugFlag("ROUTE_other", 3);
    EXPECT_EQ(RDEBUG_ask_flag(kTiming, 1), 1);
    EXPECT_EQ(RDEBUG_ask_flag("ROUTE_other", 0), 3);
    // The first word differs from kTiming only in case, and kTiming is on here, so the 0 can come
    // only from the exact comparison.
    EXPECT_EQ(RDEBUG_ask_flag("route_transform_path_timing", 1), 0) << "names are compared exactly";
    EXPECT_EQ(RDEBUG_ask_flag(nullptr, 1), 0);
    host.transformPath().setDebugFlag("ROUTE_other", 0);
    EXPECT_EQ(RDEBUG_ask_flag("ROUTE_other", 0), 0);
    // The flag kTiming is still 1 here and ROUTE_other is already 0, so only kTiming can show that
    // the reset worked.
    hostsim::Host::reset();
    EXPECT_EQ(RDEBUG_ask_flag(kTiming, 1), 0) << "a reset turns the flags off";
}

TEST(HostTimers, ReadTheTimeOfATimedStepAndRefuseATimerNeverStarted) {
    hostsim::Host host;
    host.transformPath().setTimedStep(0.25, 1.5);
    int first = 0, second = 0;
    ASSERT_EQ(CLOCK_create_timer(&first), 0);
    ASSERT_EQ(CLOCK_create_timer(&second), 0);
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    // Neither -1 is a possible answer below, so a read that wrote nothing would be noticed.
    double cpu = -1, real = -1;
    EXPECT_EQ(CLOCK_read_timer(first, &cpu, &real), 0);
    EXPECT_EQ(cpu, 0.25);
    EXPECT_EQ(real, 1.5);
    EXPECT_EQ(CLOCK_read_timer(second, nullptr, &real), 0) << "either output may be null";

    // No create call answered this number. The refused read still writes both outputs, putting 0
    // over the 0.25 and 1.5 left by the reads above.
    EXPECT_EQ(CLOCK_read_timer(second + 1, &cpu, &real), 1);
    EXPECT_EQ(cpu, 0.0);
    EXPECT_EQ(real, 0.0);
    EXPECT_EQ(CLOCK_read_timer(0, &cpu, &real), 1);
    EXPECT_EQ(CLOCK_create_timer(nullptr), 1);

    hostsim::Host::reset();
    EXPECT_EQ(CLOCK_read_timer(first, &cpu, &real), 1) << "a reset forgets the timers started";
    ASSERT_EQ(CLOCK_create_timer(&first), 0);
    EXPECT_EQ(CLOCK_read_timer(first, &cpu, &real), 0);
    EXPECT_EQ(cpu, 0.0) << "a step takes no time until the session says";
}

} // namespace
