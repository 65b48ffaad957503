#include "pc/clock.h"

#include <cmath>
#include <ctime>

namespace dji {

double HostTimeOfDay::operator()() {
    // Calibration reads the clock after every 1,000 rounds of its loop and counts the
    // reading's cost as loop time, so a reading must be cheap: the local time is worked out
    // once an hour (the offset from UTC changes only on an hour boundary of local time) and
    // the rest is arithmetic.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec < hourStart_ || now.tv_sec >= hourStart_ + 3600) {
        tm local{};
        localtime_r(&now.tv_sec, &local);
        hourStart_ = now.tv_sec - (local.tm_min * 60 + local.tm_sec);
        hourSeconds_ = local.tm_hour * 3600.0;
    }
    return hourSeconds_ + static_cast<double>(now.tv_sec - hourStart_) +
           static_cast<double>(now.tv_nsec) / 1e9;
}

uint32_t tickOf(double seconds) {
    // A leap second or the last fraction of the day can pass the BIOS count of a day; the
    // count wraps there, as the BIOS does at midnight.
    const auto day = static_cast<int64_t>(Clock::kTicksPerDay);
    const auto ticks = static_cast<int64_t>(std::floor(seconds / Clock::kSecondsPerTick));
    return static_cast<uint32_t>((ticks % day + day) % day);
}

Clock::Clock()
    : source_([time = HostTimeOfDay{}]() mutable { return tickOf(time()); }), host_(true) {}

Clock ManualClock::clock() {
    return Clock([this] {
        const uint32_t reading = ticks;
        ticks = static_cast<uint32_t>((uint64_t{ticks} + ticksPerReading) % Clock::kTicksPerDay);
        return reading;
    });
}

}  // namespace dji
