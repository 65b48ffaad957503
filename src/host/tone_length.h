#pragma once
#include <algorithm>
#include <chrono>
#include <cmath>

#include "pc/clock.h"
#include "pc/speaker.h"

namespace dji {

// How long a tone sounds: its BIOS clock ticks of 65536 / 1193180 s (none for ticks <= 0).
inline std::chrono::microseconds toneLength(Tone tone) {
    return std::chrono::microseconds(
        std::llround(std::max(tone.ticks, 0) * Clock::kSecondsPerTick * 1e6));
}

}  // namespace dji
