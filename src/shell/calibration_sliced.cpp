#include <emscripten.h>

#include "shell/calibration.h"

// One turn of the browser's event loop, through a message rather than a timer, which browsers
// hold back to 4 ms once timers nest: the pauses would add half as much again to the count's
// half second.
// clang-format off
EM_ASYNC_JS(void, djiCalibrationPause, (), {
    await new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => { channel.port1.close(); resolve(); };
        channel.port2.postMessage(0);
    });
});
// Tells the page whether the count goes on, where it asks (Module.calibrationCounting).
EM_JS(void, djiCalibrationCounting, (int counting), {
    if (Module.calibrationCounting) Module.calibrationCounting(counting !== 0);
});
// clang-format on

namespace dji {

struct BackgroundCalibration::Count {
    SlicedCount count{HostTimeOfDay{}};
    std::optional<int64_t> loopsPerSecond;
};

// The clock is the host's, read afresh: the count has a finer one of its own.
BackgroundCalibration::BackgroundCalibration(const Clock& /*clock*/)
    : count_(std::make_unique<Count>()) {
    djiCalibrationCounting(1);
}

BackgroundCalibration::~BackgroundCalibration() = default;

bool BackgroundCalibration::countSlice() {
    if (count_->loopsPerSecond) return false;
    count_->loopsPerSecond = count_->count.countSlice();
    if (count_->loopsPerSecond) djiCalibrationCounting(0);
    return !count_->loopsPerSecond;
}

int64_t BackgroundCalibration::loopsPerSecond() {
    // What the waits for the user left: each pause hands the page back to the browser
    // (ASYNCIFY), which meanwhile draws, takes the keys typed (Escape ends the chart at its
    // next poll) and plays tones.
    while (countSlice()) djiCalibrationPause();
    return *count_->loopsPerSecond;
}

}  // namespace dji
