#include "shell/calibration.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pc/machine.h"

namespace dji {

LoopCount::LoopCount(const Clock& clock) : clock_(clock) {
    static_cast<void>(clock_.seconds());  // the first reading is not used
    reference_ = clock_.seconds();
}

std::optional<int64_t> LoopCount::step() {
    if (!counting_) {
        // Wait for a tick edge. Any change of the reading is one: a pass of midnight makes the
        // reading smaller, and waiting for a greater one would wait a whole day.
        start_ = clock_.seconds();
        if (start_ != reference_) {
            counting_ = true;
            outer_ = 1;
        }
        return std::nullopt;
    }
    // Rounds of 1,000 until more than half a second has passed: a fixed number of rounds ends
    // far too soon on a current CPU.
    const float now = Machine::countWithClock(clock_, Machine::kRoundsPerReading);
    const float elapsed = now - start_;
    if (elapsed < 0) {
        reference_ = now;
        counting_ = false;  // midnight: measure again from the next tick edge
        return std::nullopt;
    }
    if (elapsed > 0.5f) {
        const double rounds = static_cast<double>(outer_ * Machine::kRoundsPerReading);
        // Nearest, ties to even, as a floating value stored into an integer.
        return static_cast<int64_t>(std::nearbyint(rounds / elapsed));
    }
    ++outer_;
    return std::nullopt;
}

int64_t measureLoopsPerSecond(const Clock& clock, const std::atomic<bool>& stop) {
    LoopCount count(clock);
    while (!stop) {
        if (const std::optional<int64_t> counted = count.step()) return *counted;
    }
    return 0;
}

SlicedCount::SlicedCount(std::function<double()> timeOfDay)
    : timeOfDay_(std::move(timeOfDay)),
      clock_([this] {
          lastRead_ = timeOfDay_();
          counted_ = lastRead_ - paused_;
          return tickOf(counted_);
      }),
      count_(clock_) {}

std::optional<int64_t> SlicedCount::countSlice() {
    if (loopsPerSecond_) return loopsPerSecond_;
    // From the count's last reading on: what the count did since then is no rounds. A
    // midnight passed meanwhile is no time; the count starts again after it.
    if (sliced_) paused_ += std::max(0.0, timeOfDay_() - lastRead_);
    sliced_ = true;
    const double sliceStart = counted_;
    while (!loopsPerSecond_ && std::abs(counted_ - sliceStart) < kSliceSeconds) {
        loopsPerSecond_ = count_.step();
    }
    return loopsPerSecond_;
}

}  // namespace dji
