#pragma once
#include <memory>

#include "host/stop_signals.h"
#include "pc/host.h"

namespace dji {

// Takes over the terminal on standard input and output; defined by the terminal host, or by a
// stand-in that only throws when the build leaves curses out. A caught stop signal ends the
// program at the next host call, by ProgramExit, so the terminal is given back the way Exit
// gives it back; `signals` must outlive the host. Throws FrontendUnavailable.
std::unique_ptr<Host> openTerminalHost(const StopSignals& signals);

}  // namespace dji
