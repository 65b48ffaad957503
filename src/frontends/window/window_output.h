#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/screen_view.h"
#include "pc/vga.h"

namespace dji {

// Where the environment says a window could be shown; each is empty when unset.
struct DisplayNames {
    std::string videoDriver;  // SDL_VIDEODRIVER: SDL's video drivers to try, by name
    std::string x11;          // DISPLAY
    std::string wayland;      // WAYLAND_DISPLAY
};
// Those of this process's environment.
DisplayNames environmentDisplayNames();

// The video drivers SDL is to try, as its hint takes them (names separated by commas): those
// SDL_VIDEODRIVER names, else x11 where DISPLAY is set and wayland where WAYLAND_DISPLAY is, in
// SDL's order; empty when nothing names a display. Left to itself, SDL would end on a driver
// that draws the window nowhere.
std::string videoDrivers(const DisplayNames& names);

// False for SDL's video drivers that show a window on no display (offscreen, dummy, and evdev,
// the dummy that reads the console's keys): the program would wait there for ever on keys
// nobody can type.
bool showsWindows(std::string_view driver);

// Why SDL started on none of the drivers videoDrivers gives, or why it was not tried: the
// display named, and the driver, if one was named.
std::string unreachableDisplay(const DisplayNames& names);

// The smallest a window may be made: the 640 x 480 of the graphics page.
inline constexpr Size kMinimumWindow{Vga::kWidth, Vga::kHeight};

// The size a window opens at on a desktop whose usable area is `usable`: the largest multiple
// of 640 x 480 by a whole or a half that fits (1.5 times on a desktop of 1366 x 768, twice on
// one of 1920 x 1080); on a desktop too small for the minimum, the largest 4:3 that fits;
// the minimum where the area is not known.
Size openingSize(Size usable);

// The sides of the frame a window manager puts around a window, in pixels.
struct Borders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Where a window goes in a frame of `borders` on a desktop whose usable area is `usable`: at
// the openingSize of what the frame leaves of the area, centred so that window and frame lie
// in the area.
Viewport openingPlace(const Viewport& usable, const Borders& borders);

// The largest texture the window makes for its enlargement, of a renderer that takes textures
// of at most `renderer` pixels each way (0 where it sets no limit): the smaller of that and
// kLargestPrescale.
Size largestPrescale(Size renderer);

// Mono 16-bit samples of a tone of `ticks` BIOS clock ticks at `rate` samples a second: a
// square wave of `hertz` (silence for hertz <= 0) between +amplitude and -amplitude.
std::vector<int16_t> squareWave(int hertz, int ticks, int rate, int16_t amplitude);

}  // namespace dji
