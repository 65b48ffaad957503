#pragma once
// The entry of the window module (djichart-window.so), which window_loader.cpp looks up by
// name when a window opens; the static djiwindow has it too, for the window's unit tests.
#include "host/stop_signals.h"
#include "pc/host.h"

namespace dji {

// SDL's video drivers the window may open on: only those that show it on a display, as the
// program needs; or any, so that the window's own tests can run it on the dummy driver.
enum class VideoDrivers { shown, any };

}  // namespace dji

// Opens the window; the caller owns the host. Throws FrontendUnavailable.
extern "C" dji::Host* djichartOpenWindowHost(const dji::StopSignals& signals,
                                             dji::VideoDrivers drivers);
