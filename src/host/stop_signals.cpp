#include "host/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <stdexcept>
#include <system_error>

namespace dji {

namespace {

// SIGQUIT (Ctrl+\ at a terminal) ends the program like the others; its own action would
// leave the terminal as curses set it.
constexpr std::array<int, 4> kStopSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Shared with the handler, which may touch nothing else. Lives only while a StopSignals does.
volatile std::sig_atomic_t caughtSignal = 0;
int wakeRead = -1;
int wakeWrite = -1;
std::array<struct sigaction, kStopSignals.size()> previous{};
volatile std::sig_atomic_t continuedCount = 0;
struct sigaction previousContinue {};

extern "C" void onStopSignal(int signal) {
    const int savedErrno = errno;
    if (caughtSignal == 0) {
        caughtSignal = signal;
    }
    const char byte = 1;
    // The pipe does not block; once it is full it is readable anyway.
    [[maybe_unused]] const ssize_t ignored = write(wakeWrite, &byte, 1);
    errno = savedErrno;
}

extern "C" void onContinue(int) { continuedCount = continuedCount + 1; }

// Puts back the actions of the first `count` stop signals and closes the pipe.
void restore(size_t count) {
    for (size_t i = 0; i < count; ++i) {
        sigaction(kStopSignals[i], &previous[i], nullptr);
    }
    close(wakeRead);
    close(wakeWrite);
    wakeRead = -1;
    wakeWrite = -1;
}

}  // namespace

StopSignals::StopSignals() {
    if (wakeRead >= 0) {
        throw std::logic_error("StopSignals: only one may live at a time");
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot make the signal pipe");
    }
    wakeRead = fds[0];
    wakeWrite = fds[1];
    caughtSignal = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Other system calls go on as if nothing happened; poll() returns at once all the same,
    // and the pipe wakes a wait that starts later.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kStopSignals.size(); ++i) {
        if (sigaction(kStopSignals[i], nullptr, &previous[i]) != 0 ||
            (previous[i].sa_handler != SIG_IGN &&
             sigaction(kStopSignals[i], &action, nullptr) != 0)) {
            const int error = errno;
            restore(i);
            throw std::system_error(error, std::generic_category(), "cannot catch a signal");
        }
    }
    continuedCount = 0;
    action.sa_handler = onContinue;
    if (sigaction(SIGCONT, &action, &previousContinue) != 0) {
        const int error = errno;
        restore(kStopSignals.size());
        throw std::system_error(error, std::generic_category(), "cannot catch SIGCONT");
    }
}

StopSignals::~StopSignals() {
    sigaction(SIGCONT, &previousContinue, nullptr);
    restore(kStopSignals.size());
}

int StopSignals::caught() const { return caughtSignal; }

int StopSignals::wakeFd() const { return wakeRead; }

int StopSignals::continued() const { return continuedCount; }

}  // namespace dji
