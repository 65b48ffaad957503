#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "pc/clock.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/lpt1.h"
#include "pc/pointer.h"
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

// One thing the user did: a keystroke, or a click of the pointer.
using Input = std::variant<Key, Click>;

// The virtual PC. Devices are plain state; the host is reached only through the calls below.
class Machine {
    // Declared first: the keyboard and the pointer number their input from it.
    ArrivalCounter arrivals_;

public:
    Machine(Host& host, ByteSink& printer, Clock clock, MachineConfig config);

    TextScreen text;
    Vga vga;
    Keyboard keyboard{arrivals_};
    Pointer pointer{arrivals_};
    Clock clock;
    Speaker speaker;
    Lpt1 lpt1;

    const std::string& programPath() const { return config_.programPath; }
    bool pacing() const { return config_.pacing; }

    // A keystroke or a click waits to be taken.
    bool inputPending() const { return !keyboard.empty() || !pointer.empty(); }
    // Waits for the next keystroke or click, without echo; they come in the order the user
    // made them. What LPT1 holds back is sent first: the printer is not kept waiting on the
    // user.
    Input waitInput();
    // Waits for one keystroke, without echo. A click counts as a keystroke here, of no key in
    // particular (Key{}, never Escape): a wait for any key, as between pages and after a
    // message, ends at a click too.
    Key waitKey();
    // Takes the next keystroke or click if there is one and returns at once: a keystroke is
    // given, a click is dropped (only the forms take clicks, and they wait for input).
    std::optional<Key> pollKey();
    // Sounds `hertz` for `ticks` BIOS clock ticks.
    void tone(int hertz, int ticks);
    // Lets the host show what was drawn.
    void present() { host_.present(*this); }
    // Lets the printer catch up while LPT1's sink is backed up (at once when it is not):
    // waits in steps of kPrinterStep, reading the keyboard before each, so the host pumps its
    // input (a stop signal or a closed window ends the program here as anywhere) and every
    // keystroke goes to `onKey`, which may end the wait by throwing. Once kStalledSteps steps
    // in a row pass without a byte taken, printerStalled() is true and the status words say
    // so, until the printer takes data again or the wait ends.
    // Asked after every printed line: a printer that keeps up costs one test.
    void waitForPrinter(const std::function<void(Key)>& onKey) {
        if (lpt1.backedUp()) waitWhileBackedUp(onKey);
    }
    bool printerStalled() const { return printerStalled_; }
    static constexpr std::chrono::milliseconds kPrinterStep{50};
    static constexpr int kStalledSteps = 60;  // 3 seconds
    static constexpr std::string_view kStalledWords = "the printer is not taking data";

    // What the program is doing, in a few words, for a frontend to show outside the emulated
    // screen (a window's title bar, a terminal's title): "chart options", "Monthly bar chart
    // - page 2 - any key: next page, Esc: options". Empty: nothing to say. Frontends read it
    // when they show the screen; the generation tells them it changed. While the program
    // waits for a stalled printer, the words say that too.
    void setStatus(std::string words) {
        if (words == words_) return;
        words_ = std::move(words);
        showStatus();
    }
    const std::string& status() const { return status_; }
    uint64_t statusGeneration() const { return statusGeneration_; }
    // Words the user must be told though no screen shows them ("the chart has no column
    // ..."): they become the status words, and a frontend without a title to show them in
    // (headless) writes them out. The generation tells it a new notice came.
    void notify(std::string words) {
        setStatus(words);
        tell(std::move(words));
    }
    const std::string& notice() const { return notice_; }
    uint64_t noticeGeneration() const { return noticeGeneration_; }

    // The empty counting loop that calibration measures and pacing spends; the compiler
    // may not remove it.
    static void busyCount(int64_t rounds);
    // Counts `rounds` in blocks of 1,000, each followed by a clock reading, as calibration
    // counts: on a current CPU a reading costs a good part of a block, so the time spent
    // per round is only the measured one when pacing reads the clock as often. Gives the
    // last reading (the clock's reading now when `rounds` is 0).
    float countWithClock(int64_t rounds) { return countWithClock(clock, rounds); }
    // The same on any clock (calibration counts on a clock of its own thread).
    static float countWithClock(const Clock& clock, int64_t rounds);
    static constexpr int64_t kRoundsPerReading = 1000;

private:
    void waitWhileBackedUp(const std::function<void(Key)>& onKey);
    // The keystroke or click that came first, nullopt when there is none.
    std::optional<Input> takeInput();
    void setPrinterStalled(bool stalled);
    // A new notice, without touching the status words.
    void tell(std::string words) {
        notice_ = std::move(words);
        ++noticeGeneration_;
    }
    // The status words from the program's and the printer's state.
    void showStatus();

    Host& host_;
    MachineConfig config_;
    std::string words_;  // the program's
    bool printerStalled_ = false;
    std::string status_;
    uint64_t statusGeneration_ = 0;
    std::string notice_;
    uint64_t noticeGeneration_ = 0;
};

}  // namespace dji
