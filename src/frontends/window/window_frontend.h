#pragma once
#include <memory>

#include "host/stop_signals.h"
#include "pc/host.h"

namespace dji {

// Opens the SDL2 window (and the sound, if there is any); defined by the module's loader, or
// by a stand-in that only throws when the build leaves the window out. A caught stop signal
// ends the program at the next host call, by ProgramExit, so the display is given back the
// way Exit gives it back; `signals` must outlive the host. Throws FrontendUnavailable.
std::unique_ptr<Host> openWindowHost(const StopSignals& signals);

}  // namespace dji
