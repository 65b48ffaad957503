#pragma once
#include <memory>

#include "host/frontend_unavailable.h"
#include "host/stop_signals.h"
#include "pc/host.h"

namespace dji {

// The window module is missing, or is no djichart window module, or is of another version or
// build than the program: a fault of the installation, not of the place the program runs.
struct WindowModuleRefused : FrontendUnavailable {
    using FrontendUnavailable::FrontendUnavailable;
};

// Opens the SDL2 window (and the sound, if there is any); defined by the module's loader, or
// by a stand-in that only throws when the build leaves the window out. A caught stop signal
// ends the program at the next host call, by ProgramExit, so the display is given back the
// way Exit gives it back; `signals` must outlive the host. Throws FrontendUnavailable, or
// WindowModuleRefused.
std::unique_ptr<Host> openWindowHost(const StopSignals& signals);

}  // namespace dji
