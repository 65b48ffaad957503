/*
 * Checks, on plain values, the arithmetic and wording behind a window and its tones: its size and
 * place, its prescale limit, the video drivers tried, the samples and length of a tone. The
 * placing cases build on the size cases: a window gets the size that the area less its borders
 * allows, then is centred. No window or sound device is opened here.
 */
#include "frontends/window/window_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "host/tone_length.h"
#include "pc/clock.h"

namespace dji {
namespace {

// Both sides must fit, in steps of a half: 2560 x 1400 allows 4 across but 2.9 down, so 2.5 gives
// 1600 x 1200. Below 640 x 480 fractions of a pixel are dropped: 455 x 4 / 3 = 606.7 gives 606.
TEST(OpeningSize, TheLargestMultipleOf640x480ByAWholeOrAHalfThatFitsElseThe4To3ThatFits) {
    struct Case {
        Size usable;
        Size window;
    };
    const Case cases[] = {
        {{1920, 1080}, {1280, 960}},  // 2.5 across would fit, 2.5 down would not
        {{1920, 1040}, {1280, 960}},  // a panel takes some of the height
        {{1280, 960}, {1280, 960}},   // exactly twice
        // Laptops, where twice does not fit: 1.5 times, every text row of the page 24 rows.
        {{1366, 768}, {960, 720}},
        {{1366, 740}, {960, 720}},
        {{1280, 800}, {960, 720}},
        {{1279, 1000}, {960, 720}},
        {{959, 720}, {640, 480}},  // one pixel short of 1.5 times
        {{2560, 1440}, {1920, 1440}},
        {{2560, 1400}, {1600, 1200}},
        {{3840, 2160}, {2880, 2160}},
        {{640, 480}, {640, 480}},
        // Too small for once: as large as fits.
        {{800, 450}, {600, 450}},
        {{638, 455}, {606, 455}},  // 640 x 480 in the frame of a title bar
        {{0, 0}, {640, 480}},      // no usable area known
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openingSize(c.usable), c.window) << c.usable.width << " x " << c.usable.height;
    }
}

TEST(OpeningPlace, SizedToWhatTheFrameLeavesAndCentredWithTheFrameInTheArea) {
    const Borders titleBar{20, 1, 5, 1};
    struct Case {
        Viewport usable;
        Borders borders;
        Viewport window;
    };
    // In 1366 x 768 the frame takes 2 across and 25 down, leaving 1364 x 743 for 960 x 720: x is 1
    // + 404 / 2 = 203, y is 20 + 23 / 2 = 31, the half dropped. An area that starts elsewhere adds
    // its corner: 100 + 1 + 319 = 420.
    const Case cases[] = {
        {{0, 0, 640, 480}, titleBar, {17, 20, 606, 455}},  // its frame 0 to 480 down
        {{0, 0, 640, 480}, {}, {0, 0, 640, 480}},
        {{0, 0, 1920, 1080}, titleBar, {320, 67, 1280, 960}},
        {{0, 0, 1366, 768}, titleBar, {203, 31, 960, 720}},
        {{0, 0, 1282, 985}, titleBar, {1, 20, 1280, 960}},  // twice just fits
        {{0, 0, 1282, 984}, titleBar, {161, 139, 960, 720}},
        {{100, 32, 1920, 1048}, titleBar, {420, 83, 1280, 960}},  // a panel above
    };
    for (const Case& c : cases) {
        EXPECT_EQ(openingPlace(c.usable, c.borders), c.window)
            << c.usable.width << " x " << c.usable.height << " with " << c.borders.top;
    }
}

TEST(LargestPrescale, TheRenderersLimitWithinTheFrontendsOwn) {
    // Width and height are limited separately, the smaller limit winning; 0 means no limit, not a
    // limit of nothing.
    const std::pair<Size, Size> cases[] = {
        {{16384, 16384}, kLargestPrescale},
        {{2048, 8192}, {2048, kLargestPrescale.height}},
        {{0, 0}, kLargestPrescale},  // a renderer that sets none
    };
    for (const auto& [renderer, largest] : cases) {
        EXPECT_EQ(largestPrescale(renderer), largest) << renderer.width << " x " << renderer.height;
    }
}

TEST(VideoDrivers, ThoseNamedElseTheDriversOfTheDisplaysNamedAndWhyNoneStarted) {
    struct Case {
        DisplayNames names;
        const char* drivers;
        const char* unreachable;
    };
    // The names are SDL_VIDEODRIVER, DISPLAY and WAYLAND_DISPLAY, an empty one counting as not
    // set. The reason lists those that are set, so DISPLAY still appears beside a named driver,
    // though it had no say in the choice.
    const Case cases[] = {
        {{}, "", "no display for the window: DISPLAY and WAYLAND_DISPLAY are not set"},
        {{"", ":99", ""}, "x11", "the window's display cannot be reached (DISPLAY=:99)"},
        {{"", "", "wayland-1"},
         "wayland",
         "the window's display cannot be reached (WAYLAND_DISPLAY=wayland-1)"},
        {{"", ":0", "wayland-0"},
         "x11,wayland",
         "the window's display cannot be reached (DISPLAY=:0, WAYLAND_DISPLAY=wayland-0)"},
        // A driver named is tried alone, whatever the displays.
        {{"kmsdrm", "", ""},
         "kmsdrm",
         "the window's display cannot be reached (SDL_VIDEODRIVER=kmsdrm)"},
        {{"wayland,x11", ":1", ""},
         "wayland,x11",
         "the window's display cannot be reached (SDL_VIDEODRIVER=wayland,x11, DISPLAY=:1)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(videoDrivers(c.names), c.drivers) << c.unreachable;
        EXPECT_EQ(unreachableDisplay(c.names), c.unreachable);
    }
}

TEST(ShowsWindows, AllButTheDriversThatDrawNowhere) {
    for (const char* driver : {"x11", "wayland", "KMSDRM", "RPI", "vivante"}) {
        EXPECT_TRUE(showsWindows(driver)) << driver;
    }
    for (const char* driver : {"offscreen", "dummy", "evdev"}) {
        EXPECT_FALSE(showsWindows(driver)) << driver;
    }
}

TEST(SquareWave, LastsTheTicksAndAlternatesAtTheFrequency) {
    constexpr int kRate = 48000;
    const std::vector<int16_t> wave = squareWave(800, 2, kRate, 1000);
    const double seconds = 2 * Clock::kSecondsPerTick;
    // Half a sample of tolerance asks for the nearest count: 2 ticks at 48,000 are about 5272.8
    // samples, so 5273.
    EXPECT_NEAR(static_cast<double>(wave.size()), seconds * kRate, 0.5);
    // 30 samples high, 30 low: 800 periods a second at 48,000 samples.
    for (size_t i = 0; i < wave.size(); ++i) {
        // Stops at the first wrong sample, which would otherwise be followed by thousands more.
        ASSERT_EQ(wave[i], (i / 30) % 2 == 0 ? 1000 : -1000) << i;
    }
}

TEST(SquareWave, SilenceWithoutAFrequencyAndNothingWithoutTicks) {
    // Frequency 0 still takes its time, as zero samples: 0.0549 s x 8000 = 439.4, so 439.
    const std::vector<int16_t> silent = squareWave(0, 1, 8000, 1000);
    EXPECT_EQ(silent.size(), 439u);  // 1 tick = 54.9 ms
    EXPECT_EQ(std::vector<int16_t>(439, 0), silent);
    EXPECT_TRUE(squareWave(800, 0, 8000, 1000).empty());
    EXPECT_TRUE(squareWave(800, -3, 8000, 1000).empty());
}

TEST(ToneLength, TicksOfTheBiosClock) {
    EXPECT_EQ(toneLength({800, 1}).count(), 54925);  // 65536 / 1193180 s
    // Rounded once, over the whole length: 988658.9 microseconds give 988659, where 18 times 54925
    // would be 9 short.
    EXPECT_EQ(toneLength({800, 18}).count(), 988659);
    EXPECT_EQ(toneLength({800, 0}).count(), 0);
    EXPECT_EQ(toneLength({800, -5}).count(), 0);
}

}  // namespace
}  // namespace dji
