#pragma once
#include <string>

namespace dji {

// Gives a terminal back when the program dies of a signal it cannot end on in an orderly way
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ, SIGALRM,
// SIGVTALRM, SIGPROF, SIGUSR1, SIGUSR2): while it lives, such a signal first writes `restore`
// to the terminal `fd` and puts back the modes `fd` had when it was made, which is all that a
// signal handler can safely do, and then takes its course as it would have without it: the
// action from before (the default one, or a sanitizer's that reports a fault) gets it.
// Signals that were ignored stay ignored. At most one lives at a time: a signal handler can
// only reach process-wide state.
class TerminalRescue {
public:
    // Throws std::system_error when the handlers cannot be set up.
    TerminalRescue(int fd, std::string restore);
    // Puts back the actions that were in force before.
    ~TerminalRescue();
    TerminalRescue(const TerminalRescue&) = delete;
    TerminalRescue& operator=(const TerminalRescue&) = delete;

private:
    std::string restore_;  // what the handler writes
};

}  // namespace dji
