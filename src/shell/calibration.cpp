#include "shell/calibration.h"

#include <pthread.h>

#include <cmath>
#include <csignal>

#include "pc/machine.h"

namespace dji {

int64_t measureLoopsPerSecond(const Clock& clock, const std::atomic<bool>& stop) {
    static_cast<void>(clock.seconds());  // the first reading is not used
    float reference = clock.seconds();
    while (!stop) {
        // Wait for a tick edge. Any change of the reading is one: a pass of midnight makes
        // the reading smaller, and waiting for a greater one would wait a whole day.
        float start = clock.seconds();
        while (start == reference && !stop) start = clock.seconds();

        // Rounds of 1,000 until more than half a second has passed: a fixed number of
        // rounds ends far too soon on a current CPU.
        for (int64_t outer = 1; !stop; ++outer) {
            const float now = Machine::countWithClock(clock, Machine::kRoundsPerReading);
            const float elapsed = now - start;
            if (elapsed < 0) {
                reference = now;
                break;  // midnight: measure again from the next tick edge
            }
            if (elapsed > 0.5f) {
                const double rounds = static_cast<double>(outer * Machine::kRoundsPerReading);
                // Nearest, ties to even, as a floating value stored into an integer.
                return static_cast<int64_t>(std::nearbyint(rounds / elapsed));
            }
        }
    }
    return 0;
}

BackgroundCalibration::BackgroundCalibration(const Clock& clock) {
    // Signals go to the program's own thread, whose hosts wait for them.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    thread_ = std::thread([this, counting = clock.forAnotherThread()] {
        loopsPerSecond_ = measureLoopsPerSecond(counting, stop_);
    });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

BackgroundCalibration::~BackgroundCalibration() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

int64_t BackgroundCalibration::loopsPerSecond() {
    if (thread_.joinable()) thread_.join();
    return loopsPerSecond_;
}

}  // namespace dji
