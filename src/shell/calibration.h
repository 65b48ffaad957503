#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "pc/clock.h"

namespace dji {

// The calibration's count, a step at a time: a reading while it waits for a tick edge, a block
// of rounds and its reading after. The readings are those of one loop without steps.
class LoopCount {
public:
    // Takes the first two readings of `clock`, which must outlive the count.
    explicit LoopCount(const Clock& clock);
    // One step; the rounds per second once more than half a second has passed.
    std::optional<int64_t> step();

private:
    const Clock& clock_;
    float reference_ = 0;
    float start_ = 0;
    bool counting_ = false;
    int64_t outer_ = 1;
};

// Counts blocks of 1,000 rounds of the busy-wait loop, each followed by a reading of
// `clock`, from a tick edge until more than half a second has passed, and gives the rounds
// per second (nearest, ties to even); 0 when `stop` is set first.
int64_t measureLoopsPerSecond(const Clock& clock, const std::atomic<bool>& stop);

inline constexpr double kSliceSeconds = 0.01;

// The same count on a page that must not be held, a slice of about kSliceSeconds of counting
// at a time; between slices the caller lets the browser run. The count reads a clock that
// stands still between slices (the ticks of `timeOfDay`, seconds since midnight, less the
// time from each slice's end to the next one's start), so the rule and the result are those
// of a count without pauses.
class SlicedCount {
public:
    explicit SlicedCount(std::function<double()> timeOfDay);
    SlicedCount(const SlicedCount&) = delete;
    SlicedCount& operator=(const SlicedCount&) = delete;

    // Counts on for about kSliceSeconds; the rounds per second once the count has ended.
    std::optional<int64_t> countSlice();

private:
    std::function<double()> timeOfDay_;
    double paused_ = 0;    // seconds between slices
    double counted_ = 0;   // the count's time at its last reading
    double lastRead_ = 0;  // timeOfDay at that reading
    bool sliced_ = false;
    std::optional<int64_t> loopsPerSecond_;
    Clock clock_;  // the count's, reading timeOfDay less paused_
    LoopCount count_;
};

// The calibration of the busy-wait loop, from start-up while the main menu waits for the
// user: only the first paced drawing waits for it, and the program ends without waiting for
// it. Natively it counts on a thread of its own (calibration_thread.cpp); in the browser,
// which runs the program on the page's one thread, it counts in slices while the page waits
// for the user (countSlice), and the first paced drawing counts what is left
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
    // Counts a slice where no thread counts (in the browser, while the page waits for the
    // user): true while the count goes on. Where a thread counts, false at once.
    bool countSlice();

private:
    struct Count;  // as the build counts
    std::unique_ptr<Count> count_;
};

}  // namespace dji
