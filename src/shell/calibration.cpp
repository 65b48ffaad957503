#include "shell/calibration.h"

#include <algorithm>
#include <cmath>

#include "pc/machine.h"

namespace dji {

namespace {

// The calibration's count, a step at a time: a reading while it waits for a tick edge, a
// block of rounds and its reading after. The readings are those of one loop without steps.
class LoopCount {
public:
    explicit LoopCount(const Clock& clock) : clock_(clock) {
        static_cast<void>(clock_.seconds());  // the first reading is not used
        reference_ = clock_.seconds();
    }

    // One step; the rounds per second once more than half a second has passed.
    std::optional<int64_t> step() {
        if (!counting_) {
            // Wait for a tick edge. Any change of the reading is one: a pass of midnight makes
            // the reading smaller, and waiting for a greater one would wait a whole day.
            start_ = clock_.seconds();
            if (start_ != reference_) {
                counting_ = true;
                outer_ = 1;
            }
            return std::nullopt;
        }
        // Rounds of 1,000 until more than half a second has passed: a fixed number of rounds
        // ends far too soon on a current CPU.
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

private:
    const Clock& clock_;
    float reference_ = 0;
    float start_ = 0;
    bool counting_ = false;
    int64_t outer_ = 1;
};

}  // namespace

int64_t measureLoopsPerSecond(const Clock& clock, const std::atomic<bool>& stop) {
    LoopCount count(clock);
    while (!stop) {
        if (const std::optional<int64_t> counted = count.step()) return *counted;
    }
    return 0;
}

int64_t measureInSlices(const std::function<double()>& timeOfDay,
                        const std::function<void()>& pause) {
    double paused = 0;   // seconds spent in pauses
    double counted = 0;  // the count's time at its last reading
    double sliceStart = 0;
    double lastRead = 0;  // timeOfDay at that reading
    const Clock clock([&] {
        lastRead = timeOfDay();
        counted = lastRead - paused;
        return tickOf(counted);
    });
    LoopCount count(clock);
    sliceStart = counted;
    for (;;) {
        if (const std::optional<int64_t> loops = count.step()) return *loops;
        if (std::abs(counted - sliceStart) >= kSliceSeconds) {
            pause();
            // From the count's last reading on: what the count did since then is no rounds.
            // A midnight passed in the pause is no time; the count starts again after it.
            paused += std::max(0.0, timeOfDay() - lastRead);
            sliceStart = counted;
        }
    }
}

}  // namespace dji
