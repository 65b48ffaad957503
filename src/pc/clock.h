#pragma once
#include <cstdint>
#include <functional>

namespace dji {

// The BIOS time of day: ticks of 65536 / 1193180 s since midnight, wrapping at midnight.
class Clock {
public:
    static constexpr uint32_t kTicksPerDay = 0x1800B0;
    static constexpr double kSecondsPerTick = 65536.0 / 1193180.0;

    // Reads the host's local time of day.
    Clock();
    // A manual clock: each reading asks the source for the tick count (tests drive it).
    explicit Clock(std::function<uint32_t()> source) : source_(std::move(source)) {}

    uint32_t ticks() const { return source_(); }
    // A clock of the same time that another thread may read while this one is read: the
    // host's clock keeps per-reader state. A manual clock is shared (tests read it on one
    // thread).
    Clock forAnotherThread() const { return host_ ? Clock() : *this; }
    // Seconds since midnight in single precision, as the program reads the clock.
    float seconds() const { return static_cast<float>(ticks() * kSecondsPerTick); }

private:
    std::function<uint32_t()> source_;
    bool host_ = false;
};

// The host's local time of day in seconds since midnight, finer than a tick. It keeps the
// local time's offset from UTC, worked out once an hour, so each reader needs its own.
class HostTimeOfDay {
public:
    double operator()();

private:
    int64_t hourStart_ = 0;
    double hourSeconds_ = 0;
};

// The BIOS tick of `seconds` since midnight; the count wraps at a day, also below zero.
uint32_t tickOf(double seconds);

// A clock for tests: reads `ticks`, then adds `ticksPerReading` to it (wrapping at midnight).
// The clocks it hands out refer to this object, so it must outlive them, and a test may
// change `ticks` between readings.
struct ManualClock {
    uint32_t ticks = 0;
    uint32_t ticksPerReading = 0;
    Clock clock();
};

}  // namespace dji
