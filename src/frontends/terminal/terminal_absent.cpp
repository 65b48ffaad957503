// Stands in for the terminal frontend in a build without ncurses (DJICHART_WITH_CURSES=OFF).
#include "frontends/terminal/terminal_frontend.h"
#include "host/frontend_unavailable.h"

namespace dji {

std::unique_ptr<Host> openTerminalHost(const StopSignals&) {
    throw FrontendUnavailable("the terminal frontend is not built into this version");
}

}  // namespace dji
