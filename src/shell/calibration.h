#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "pc/clock.h"

namespace dji {

// Counts blocks of 1,000 rounds of the busy-wait loop, each followed by a reading of
// `clock`, from a tick edge until more than half a second has passed, and gives the rounds
// per second (nearest, ties to even); 0 when `stop` is set first.
int64_t measureLoopsPerSecond(const Clock& clock, const std::atomic<bool>& stop);

// The same count on a page that must not be held: after each slice of about kSlice of
// counting it calls `pause`, which lets the browser run. The count reads a clock that stands
// still while it pauses (the ticks of `timeOfDay`, seconds since midnight, less the time spent
// in `pause`), so the rule and the result are those of a count without pauses.
int64_t measureInSlices(const std::function<double()>& timeOfDay,
                        const std::function<void()>& pause);
inline constexpr double kSliceSeconds = 0.01;

// The calibration of the busy-wait loop, from start-up while the main menu waits for the
// user: only the first paced drawing waits for it, and the program ends without waiting for
// it. Natively it counts on a thread of its own (calibration_thread.cpp); in the browser,
// which runs the program on the page's one thread, the first paced drawing counts in slices
// (calibration_sliced.cpp).
class BackgroundCalibration {
public:
    // Starts counting on a clock of the same time as `clock`.
    explicit BackgroundCalibration(const Clock& clock);
    // Stops the count at the end of its block of rounds.
    ~BackgroundCalibration();
    BackgroundCalibration(const BackgroundCalibration&) = delete;
    BackgroundCalibration& operator=(const BackgroundCalibration&) = delete;

    // The rounds per second, once the measurement has ended (waits for it).
    int64_t loopsPerSecond();

private:
    struct Count;  // as the build counts
    std::unique_ptr<Count> count_;
};

}  // namespace dji
