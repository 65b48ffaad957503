/*
 * Works out what the window needs before SDL is involved: its opening size and place, the video
 * drivers to try, the message when no display is reached, and the samples of a tone. Apart from
 * reading the environment, results depend on the arguments alone. DisplayNames is read once and
 * then serves both videoDrivers and unreachableDisplay.
 */
#include "frontends/window/window_output.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "pc/clock.h"
#include "pc/vga.h"

namespace dji {

Size openingSize(Size usable) {
    // In halves of 640 x 480: the page's rows and columns then show in a pattern that repeats
    // every two of them, each of its 16-pixel text rows a whole number of the window's rows.
    constexpr Size kHalf{kMinimumWindow.width / 2, kMinimumWindow.height / 2};
    // Counts how many 320 x 240 steps fit both ways: 1366 x 768 gives min(4, 3) = 3, so 960 x 720;
    // 1920 x 1080 gives min(6, 4) = 4, so 1280 x 960.
    const int halves = std::min(usable.width / kHalf.width, usable.height / kHalf.height);
    // An area of zero or less counts as unknown and falls through to the two halves of the
    // minimum, 640 x 480.
    if (halves < 2 && usable.width > 0 && usable.height > 0) {
        const Viewport fits = letterbox(usable.width, usable.height);
        return {fits.width, fits.height};
    }
    return {kHalf.width * std::max(halves, 2), kHalf.height * std::max(halves, 2)};
}

Viewport openingPlace(const Viewport& usable, const Borders& borders) {
    const Size inside{usable.width - borders.left - borders.right,
                      usable.height - borders.top - borders.bottom};
    const Size size = openingSize(inside);
    // With a 30-pixel title bar on 1920 x 1080, the inside is 1920 x 1050 and the window 1280 x
    // 960, placed at x = 320, y = 30 + 45 = 75.
    return {usable.x + borders.left + (inside.width - size.width) / 2,
            usable.y + borders.top + (inside.height - size.height) / 2, size.width, size.height};
}

Size largestPrescale(Size renderer) {
    const auto side = [](int limit, int own) { return limit > 0 ? std::min(limit, own) : own; };
    return {side(renderer.width, kLargestPrescale.width),
            side(renderer.height, kLargestPrescale.height)};
}

DisplayNames environmentDisplayNames() {
    const auto value = [](const char* name) {
        // getenv gives null for an unset name, which std::string must not be built from. Set but
        // empty therefore reads the same as unset.
        const char* set = std::getenv(name);
        return std::string(set != nullptr ? set : "");
    };
    return {value("SDL_VIDEODRIVER"), value("DISPLAY"), value("WAYLAND_DISPLAY")};
}

std::string videoDrivers(const DisplayNames& names) {
    if (!names.videoDriver.empty()) {
        return names.videoDriver;
    }
    std::string drivers = names.x11.empty() ? "" : "x11";
    if (!names.wayland.empty()) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
    }
    return drivers;
}

bool showsWindows(std::string_view driver) {
    return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

std::string unreachableDisplay(const DisplayNames& names) {
    std::string named;
    // The pairs hold references into `names`, so no value is copied before it is joined.
    for (const auto& [variable, value] :
         {std::pair<std::string_view, const std::string&>{"SDL_VIDEODRIVER", names.videoDriver},
          {"DISPLAY", names.x11},
          {"WAYLAND_DISPLAY", names.wayland}}) {
        if (!value.empty()) {
            named += (named.empty() ? "" : ", ") + std::string(variable) + "=" + value;
        }
    }
    if (named.empty()) {
        return "no display for the window: DISPLAY and WAYLAND_DISPLAY are not set";
    }
    return "the window's display cannot be reached (" + named + ")";
}

std::vector<int16_t> squareWave(int hertz, int ticks, int rate, int16_t amplitude) {
    const auto count = static_cast<size_t>(
        std::lround(std::max(ticks, 0) * Clock::kSecondsPerTick * std::max(rate, 0)));
    std::vector<int16_t> samples(count, 0);
    // Silence keeps its full length, so a rest lasts as long as a tone. Returning here also keeps
    // a zero rate out of the division below.
    if (hertz <= 0 || rate <= 0) {
        return samples;
    }
    for (size_t i = 0; i < count; ++i) {
        // Half periods counted from the start: even ones high, odd ones low.
        const int64_t half = static_cast<int64_t>(i) * 2 * hertz / rate;
        samples[i] = half % 2 == 0 ? amplitude : static_cast<int16_t>(-amplitude);
    }
    return samples;
}

}  // namespace dji
