#pragma once

namespace dji {

// Catches SIGINT, SIGTERM, SIGHUP and SIGQUIT while it lives, so that an interactive frontend
// can end the program the way Exit does (the terminal restored, the window closed, the
// printer output finished) and main can then end with the signal's own status; and counts
// SIGCONT. A signal that
// was ignored when it was made stays ignored (a background job keeps ignoring SIGINT). At
// most one lives at a time: a signal handler can only reach process-wide state.
class StopSignals {
public:
    // Throws std::system_error when the handlers cannot be set up.
    StopSignals();
    // Puts back the actions that were in force before.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first signal caught, or 0.
    int caught() const;
    // A descriptor that becomes readable once a signal is caught, for poll().
    int wakeFd() const;
    // How many times the program was continued after a stop (SIGCONT: `fg` after Ctrl+Z),
    // which a frontend follows by setting again what the shell may have changed meanwhile.
    // The continue wakes no wait by the descriptor; a wait in poll() returns all the same.
    int continued() const;
};

}  // namespace dji
