#pragma once
#include <atomic>
#include <cstdint>
#include <thread>

#include "pc/clock.h"

namespace dji {

// Counts blocks of 1,000 rounds of the busy-wait loop, each followed by a reading of
// `clock`, from a tick edge until more than half a second has passed, and gives the rounds
// per second (nearest, ties to even); 0 when `stop` is set first.
int64_t measureLoopsPerSecond(const Clock& clock, const std::atomic<bool>& stop);

// The calibration of the busy-wait loop on a thread of its own, from start-up while the main
// menu waits for the user: only the first paced drawing waits for it, and the program ends
// without waiting for it.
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
    std::atomic<bool> stop_{false};
    int64_t loopsPerSecond_ = 0;  // written by the thread, read after it has been joined
    std::thread thread_;
};

}  // namespace dji
