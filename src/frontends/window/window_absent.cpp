// Stands in for the window frontend in a build without SDL2 (DJICHART_WITH_SDL=OFF).
#include "frontends/window/window_frontend.h"
#include "host/frontend_unavailable.h"

namespace dji {

std::unique_ptr<Host> openWindowHost(const StopSignals&) {
    throw FrontendUnavailable("the window frontend is not built into this version");
}

}  // namespace dji
