#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/pacing.h"
#include "host/screen_view.h"
#include "pc/host.h"

namespace dji {

// The program on a canvas in the browser. The program runs on the page's one thread, so
// every wait hands the page back to the browser (ASYNCIFY), and while the program works,
// pollKeys and present do so about 60 times a second, as Pacing says: the browser draws what
// was shown and takes the keys typed meanwhile.
class WebHost : public Host {
public:
    // `idleWork` is work of the program's that runs on a thread natively (the calibration):
    // the host does a slice of it at a time while it waits for the user, handing the page to
    // the browser between slices, while it says there is more (true).
    explicit WebHost(std::function<bool()> idleWork) : idleWork_(std::move(idleWork)) {}

    // Shows the screen and the status words, then does the idle work or waits for the page's
    // next event, until a keystroke or a click is queued.
    void waitForKey(Machine& machine) override;
    // Takes the keys typed by now; hands the page to the browser a frame's time after it
    // last did.
    void pollKeys(Machine& machine) override;
    // Sounds the tone through the page (Web Audio, once the user has pressed a key or
    // clicked) and returns when it has sounded, taking the keys typed meanwhile.
    void tone(Machine& machine, Tone tone) override;
    // Shows the screen when Pacing says it is due, then lets the browser draw it.
    void present(Machine& machine) override;

private:
    Pacing::Time now() const;
    // The page's queued events into the machine: keys through pageKey, clicks on the text
    // screen to its cells; F1 and F12 done here; none reaches the program while the keys
    // are shown but to close them.
    void takeEvents(Machine& machine);
    void show(const Machine& machine);
    void saveScreenshot(const Machine& machine);
    void refreshTitle(const Machine& machine);
    void yieldToBrowser();

    std::function<bool()> idleWork_;
    Pacing pacing_;
    Viewport box_;          // where the screen was last shown in the canvas
    bool keyHelp_ = false;  // the keys are shown over the picture
    std::vector<uint8_t> rgba_;
    Pacing::Time lastYield_{};
    uint64_t titleStatus_ = UINT64_MAX;
    std::string message_;  // the page's own words in the title, for a few seconds
    Pacing::Time messageEnd_{};
    bool titleStale_ = true;
};

}  // namespace dji
