#pragma once
#include <memory>
#include <stdexcept>

#include "frontends/stop_signals.h"
#include "pc/host.h"

namespace dji {

// An interactive frontend cannot run here: it is not built into this version, there is no
// display, standard input and output are not a terminal. The message says which.
struct FrontendUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Each is defined by its frontend's library, or by a stand-in that only throws when the build
// leaves the frontend out. A caught stop signal ends the program at the next host call, by
// ProgramExit, so the display is given back the way Exit gives it back; `signals` must
// outlive the host.

// Opens the SDL2 window (and the sound, if there is any). Throws FrontendUnavailable.
std::unique_ptr<Host> openWindowHost(const StopSignals& signals);
// Takes over the terminal on standard input and output. Throws FrontendUnavailable.
std::unique_ptr<Host> openTerminalHost(const StopSignals& signals);

}  // namespace dji
