#include <pthread.h>

#include <csignal>
#include <thread>

#include "shell/calibration.h"

namespace dji {

struct BackgroundCalibration::Count {
    std::atomic<bool> stop{false};
    int64_t loopsPerSecond = 0;  // written by the thread, read after it has been joined
    std::thread thread;
};

BackgroundCalibration::BackgroundCalibration(const Clock& clock)
    : count_(std::make_unique<Count>()) {
    // Signals go to the program's own thread, whose hosts wait for them.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    count_->thread = std::thread([count = count_.get(), counting = clock.forAnotherThread()] {
        count->loopsPerSecond = measureLoopsPerSecond(counting, count->stop);
    });
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

BackgroundCalibration::~BackgroundCalibration() {
    count_->stop = true;
    if (count_->thread.joinable()) count_->thread.join();
}

bool BackgroundCalibration::countSlice() { return false; }

int64_t BackgroundCalibration::loopsPerSecond() {
    if (count_->thread.joinable()) count_->thread.join();
    return count_->loopsPerSecond;
}

}  // namespace dji
