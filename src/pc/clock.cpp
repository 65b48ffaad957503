#include "pc/clock.h"

#include <cmath>
#include <ctime>

namespace dji {

namespace {

// The BIOS tick count of the host's local time of day.
uint32_t hostTicks() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                           now.tv_nsec / 1e9;
    // A leap second or the last fraction of the day can pass the BIOS count of a day; the
    // count wraps there, as the BIOS does at midnight.
    const auto ticks = static_cast<uint64_t>(std::floor(seconds / Clock::kSecondsPerTick));
    return static_cast<uint32_t>(ticks % Clock::kTicksPerDay);
}

}  // namespace

Clock::Clock() : source_(hostTicks) {}

Clock ManualClock::clock() {
    return Clock([this] {
        const uint32_t reading = ticks;
        ticks = static_cast<uint32_t>((uint64_t{ticks} + ticksPerReading) % Clock::kTicksPerDay);
        return reading;
    });
}

}  // namespace dji
