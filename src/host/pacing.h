#pragma once
#include <chrono>
#include <optional>

#include "host/picture.h"
#include "pc/machine.h"

namespace dji {

// How often an interactive host looks at its input and shows the screen while the program
// works: pollKeys and present come far more often than a person types or a display can show.
// The times are the host's own clock from any start, as durations since it; nothing is due
// before an interval has passed since that start.
class Pacing {
public:
    using Time = std::chrono::nanoseconds;
    static constexpr std::chrono::milliseconds kInputInterval{1};
    static constexpr std::chrono::milliseconds kShowInterval{16};  // about 60 a second

    // The input was last looked at an input interval or more before `now`.
    bool inputDue(Time now) const { return now - lastInput_ >= kInputInterval; }
    void inputTaken(Time now) { lastInput_ = now; }

    // The display must be drawn: it was exposed, or the machine shows another screen than
    // the one shown last (or none was shown yet).
    bool needsShow(const Machine& machine) const;
    // needsShow, and `interval` or more has passed since the screen was last shown.
    bool showDue(const Machine& machine, Time now, Time interval = kShowInterval) const {
        return now - lastShown_ >= interval && needsShow(machine);
    }
    void shown(const Machine& machine, Time now);
    // The display lost what it showed (uncovered, resized): it is drawn again at the next show.
    void expose() { exposed_ = true; }

private:
    std::optional<ShownScreen> shown_;
    bool exposed_ = true;
    Time lastShown_{};
    Time lastInput_{};
};

}  // namespace dji
