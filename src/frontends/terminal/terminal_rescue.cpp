#include "frontends/terminal/terminal_rescue.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace dji {

namespace {

constexpr std::array<int, 14> kFatalSignals{SIGSEGV,   SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,
                                            SIGTRAP,   SIGSYS,  SIGXCPU, SIGXFSZ, SIGALRM,
                                            SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2};

// Shared with the handler, which may touch nothing else: set before a TerminalRescue puts its
// handlers in place, cleared once it has taken them away.
int rescueFd = -1;
const char* restoreBytes = nullptr;
size_t restoreSize = 0;
termios savedModes{};
bool modesSaved = false;
std::array<struct sigaction, kFatalSignals.size()> previous{};
std::array<bool, kFatalSignals.size()> caught{};

// A stack to handle a signal on when the program's own has overflowed, where none is set up
// yet (a sanitizer sets up its own).
alignas(16) std::array<char, 64 * 1024> signalStack;
bool ownSignalStack = false;

extern "C" void onFatalSignal(int signal, siginfo_t* info, void*) {
    const int savedErrno = errno;
    for (size_t written = 0; written < restoreSize;) {
        const ssize_t now = write(rescueFd, restoreBytes + written, restoreSize - written);
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now <= 0) {
            break;
        }
        written += static_cast<size_t>(now);
    }
    if (modesSaved) {
        tcsetattr(rescueFd, TCSANOW, &savedModes);
    }
    const auto at =
        static_cast<size_t>(std::ranges::find(kFatalSignals, signal) - kFatalSignals.begin());
    sigaction(signal, &previous[at], nullptr);
    // A fault happens again once the handler returns, now for the action from before (where a
    // sanitizer reports it as it was); any other signal is sent again.
    const bool fault = info->si_code > 0 && (signal == SIGSEGV || signal == SIGBUS ||
                                             signal == SIGFPE || signal == SIGILL);
    if (!fault) {
        raise(signal);
    }
    errno = savedErrno;
}

// Puts back the actions of the signals caught and forgets the terminal.
void release() {
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
        if (caught[i]) {
            sigaction(kFatalSignals[i], &previous[i], nullptr);
            caught[i] = false;
        }
    }
    if (ownSignalStack) {
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        sigaltstack(&none, nullptr);
        ownSignalStack = false;
    }
    rescueFd = -1;
    restoreBytes = nullptr;
    restoreSize = 0;
    modesSaved = false;
}

}  // namespace

TerminalRescue::TerminalRescue(int fd, std::string restore) : restore_(std::move(restore)) {
    if (rescueFd >= 0) {
        throw std::logic_error("TerminalRescue: only one may live at a time");
    }
    rescueFd = fd;
    restoreBytes = restore_.data();
    restoreSize = restore_.size();
    modesSaved = tcgetattr(fd, &savedModes) == 0;
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
        stack_t own{};
        own.ss_sp = signalStack.data();
        own.ss_size = signalStack.size();
        ownSignalStack = sigaltstack(&own, nullptr) == 0;
    }
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (size_t i = 0; i < kFatalSignals.size(); ++i) {
        const bool known = sigaction(kFatalSignals[i], nullptr, &previous[i]) == 0;
        const bool ignored =
            known && (previous[i].sa_flags & SA_SIGINFO) == 0 && previous[i].sa_handler == SIG_IGN;
        if (!known || (!ignored && sigaction(kFatalSignals[i], &action, nullptr) != 0)) {
            const int error = errno;
            release();
            throw std::system_error(error, std::generic_category(), "cannot catch a signal");
        }
        caught[i] = !ignored;
    }
}

TerminalRescue::~TerminalRescue() { release(); }

}  // namespace dji
