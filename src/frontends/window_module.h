#pragma once
// The entry of the window module (djichart-window.so), which window_loader.cpp looks up by
// name when a window opens; the static djiwindow has it too, for the window's unit tests.
#include "frontends/stop_signals.h"
#include "pc/host.h"

// Opens the window; the caller owns the host. Throws FrontendUnavailable.
extern "C" dji::Host* djichartOpenWindowHost(const dji::StopSignals& signals);
