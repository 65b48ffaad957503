#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "pc/clock.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/lpt1.h"
#include "pc/speaker.h"
#include "pc/text_screen.h"
#include "pc/vga.h"

namespace dji {

// Thrown to end the program at once (Exit, a closed window, a used-up key script);
// main catches it so every frontend can restore the terminal or close the window.
struct ProgramExit {};

struct MachineConfig {
    bool vga = true;          // false: a machine without VGA, mode 12h cannot be entered
    bool pacing = true;       // false: paced drawing does not count (benchmarks)
    std::string programPath;  // full path of the running program, as DOS reports it
};

// The virtual PC. Devices are plain state; the host is reached only through the calls below.
class Machine {
public:
    Machine(Host& host, ByteSink& printer, Clock clock, MachineConfig config);

    TextScreen text;
    Vga vga;
    Keyboard keyboard;
    Clock clock;
    Speaker speaker;
    Lpt1 lpt1;

    const std::string& programPath() const { return config_.programPath; }
    bool pacing() const { return config_.pacing; }

    // Waits for one keystroke, without echo.
    Key waitKey();
    // Takes a pending keystroke if there is one; returns at once.
    std::optional<Key> pollKey();
    // Sounds `hertz` for `ticks` BIOS clock ticks.
    void tone(int hertz, int ticks);
    // Lets the host show what was drawn.
    void present() { host_.present(*this); }

    // The empty counting loop that calibration measures and pacing spends; the compiler
    // may not remove it.
    static void busyCount(int64_t rounds);
    // Counts `rounds` in blocks of 1,000, each followed by a clock reading, as calibration
    // counts: on a current CPU a reading costs a good part of a block, so the time spent
    // per round is only the measured one when pacing reads the clock as often. Gives the
    // last reading (the clock's reading now when `rounds` is 0).
    float countWithClock(int64_t rounds);
    static constexpr int64_t kRoundsPerReading = 1000;

private:
    Host& host_;
    MachineConfig config_;
};

}  // namespace dji
