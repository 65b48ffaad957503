/*
 * Checks the count of BIOS ticks since midnight, first with a clock set by hand, then with the
 * host's own. The manual clock makes each reading predictable, and the host's can only be compared
 * loosely with the local time.
 */
#include "pc/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace dji {
namespace {

TEST(ClockTest, ManualClockAdvancesPerReadingAndWrapsAtMidnight) {
    // A reading returns the count and then moves it on. The clock follows `manual` itself, so the
    // changes made to it below take effect.
    ManualClock manual{Clock::kTicksPerDay - 2, 1};
    const Clock clock = manual.clock();
    EXPECT_EQ(clock.ticks(), Clock::kTicksPerDay - 2);
    EXPECT_EQ(clock.ticks(), Clock::kTicksPerDay - 1);
    EXPECT_EQ(clock.ticks(), 0u);
    EXPECT_EQ(clock.ticks(), 1u);

    manual.ticks = 18;  // a test may set the time between readings
    manual.ticksPerReading = 0;
    EXPECT_EQ(clock.ticks(), 18u);
    EXPECT_EQ(clock.seconds(), static_cast<float>(18 * Clock::kSecondsPerTick));
    EXPECT_NEAR(clock.seconds(), 0.98866, 1e-4);

    manual.ticksPerReading = 0xFFFFFFFF;  // no overflow on the way
    EXPECT_EQ(clock.ticks(), 18u);
    // The sum needs more than 32 bits, in which it would wrap round to 17.
    EXPECT_EQ(manual.ticks, (18 + 0xFFFFFFFFull) % Clock::kTicksPerDay);
}

TEST(ClockTest, AFullDayIsTheBiosCount) {
    EXPECT_NEAR(Clock::kTicksPerDay * Clock::kSecondsPerTick, 86400.0, 0.1);
}

TEST(ClockTest, HostClockReadsTheLocalTimeOfDay) {
    const Clock clock;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const double seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    const uint32_t ticks = clock.ticks();
    EXPECT_LT(ticks, Clock::kTicksPerDay);
    // Within a few seconds of the time read here, also across midnight.
    double apart = std::fabs(ticks * Clock::kSecondsPerTick - seconds);
    // 86,399 and 1 second are 86,398 apart by subtraction but 2 across midnight.
    apart = std::fmin(apart, 86400.0 - apart);
    EXPECT_LT(apart, 5.0);
}

}  // namespace
}  // namespace dji
