// FRAMES frames of the window on a chart page that changes before each one, as the window shows
// a page while a chart is drawn: one frame each time the pacing lets it, about 60 a second.
// It runs the module the program loads, on the display DISPLAY names; bench/floor-frontends
// runs it beside bench/window_peer.c, and with 0 frames for what opening the window costs.
//   djichart_window_frames FRAMES
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <thread>

#include "frontends/window/window_loader.h"
#include "host/pacing.h"
#include "host/stop_signals.h"
#include "pc/lpt1.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: djichart_window_frames FRAMES\n";
        return 2;
    }
    const int frames = std::atoi(argv[1]);
    dji::StopSignals signals;
    std::unique_ptr<dji::Host> host;
    try {
        host = dji::openModuleWindow(dji::loadWindowModule(WINDOW_MODULE), signals,
                                     dji::VideoDrivers::shown);
    } catch (const std::exception& e) {
        std::cerr << "djichart_window_frames: " << e.what() << '\n';
        return 1;
    }
    dji::MemorySink printer;
    dji::Machine machine{*host, printer, dji::Clock(), {}};
    if (!machine.vga.setMode(dji::VideoMode::Graphics12h)) {
        return 1;
    }
    // The pacing's interval, with its clock's millisecond to spare, so that every present shows.
    const auto interval = dji::Pacing::kShowInterval + std::chrono::milliseconds(1);
    for (int frame = 0; frame < frames; ++frame) {
        machine.vga.line(0, frame % dji::Vga::kHeight, dji::Vga::kWidth - 1,
                         frame % dji::Vga::kHeight, static_cast<uint8_t>(1 + frame % 15));
        std::this_thread::sleep_for(interval);
        host->present(machine);
    }
    return 0;
}
