#include <emscripten.h>

#include "shell/calibration.h"

namespace dji {

struct BackgroundCalibration::Count {
    std::optional<int64_t> loopsPerSecond;
};

// The clock is the host's, read afresh: the count has a finer one of its own.
BackgroundCalibration::BackgroundCalibration(const Clock& /*clock*/)
    : count_(std::make_unique<Count>()) {}

BackgroundCalibration::~BackgroundCalibration() = default;

int64_t BackgroundCalibration::loopsPerSecond() {
    if (!count_->loopsPerSecond) {
        // Each pause hands the page back to the browser (ASYNCIFY), which meanwhile draws,
        // takes the keys typed (Escape ends the chart at its next poll) and plays tones.
        count_->loopsPerSecond = measureInSlices(HostTimeOfDay{}, [] { emscripten_sleep(0); });
    }
    return *count_->loopsPerSecond;
}

}  // namespace dji
