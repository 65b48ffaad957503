#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/picture.h"
#include "pc/text_screen.h"

namespace dji {

// A rectangle of the window's drawable area, in its pixels.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Viewport&) const = default;
};

// A width and a height in pixels.
struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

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
// one of 1920 x 1080), and never less than the minimum.
Size openingSize(Size usable);

// Where the screen goes in a drawable area of `width` x `height` pixels. A VGA monitor shows
// the 640 x 400 text screen and the 640 x 480 page alike at 4:3, so the area is the largest
// 4:3 rectangle that fits, centred, with black bars beside it or above and below it.
Viewport letterbox(int width, int height);

// The size a picture of `picture` pixels is first scaled to, pixel by pixel, before it is
// smoothed to the size of `box`: by the smallest whole factor in each direction that reaches
// the box, at least 1. Smoothing then shrinks each block of whole pixels by the same amount, to
// more than half, so every source row and column has the same height and width on the screen
// and stays sharp: only where two blocks meet is one pixel a blend of both. (Stretching blocks
// of the largest factor that fits would blend up to two pixels there.)
Size integerPrescale(Size picture, const Viewport& box);

// The text cell under the point (x, y) of the area whose screen sits in `box`; nothing
// outside the box.
struct TextCell {
    int row = 0;
    int col = 0;
    bool operator==(const TextCell&) const = default;
};
std::optional<TextCell> textCellAt(const Viewport& box, int x, int y);

// The window's title: "djichart", then the machine's status words (Machine::status) or, while
// the window has something to say itself (a screenshot saved), that instead, after " - ".
std::string windowTitle(const std::string& status, const std::string& message);

// ARGB8888 values of the 16 colours of a picture; entries past its palette are black.
using ArgbTable = std::array<uint32_t, 16>;
ArgbTable argbColours(const std::vector<Rgb>& palette);
// Writes the picture through `colours` into rows of `pitch` pixels (pitch >= width).
void convertToArgb(const IndexedImage& image, const ArgbTable& colours, uint32_t* out, int pitch);

// Draws the text cursor into a picture of the text screen as the VGA shows it: an underline
// over the two lowest pixel rows but one of the cursor's cell, in that cell's foreground.
void drawTextCursor(IndexedImage& image, const TextScreen& text);

// Draws the keys of the forms, of the charts and of the window over a `width` x `height`
// picture in rows of `pitch` ARGB8888 pixels: a framed panel of text in the machine's font,
// centred on whole 8 x 16 cells, drawn by the window over what it shows (never into the
// machine's screen).
void drawKeyHelp(uint32_t* out, int pitch, int width, int height);

// Mono 16-bit samples of a tone of `ticks` BIOS clock ticks at `rate` samples a second: a
// square wave of `hertz` (silence for hertz <= 0) between +amplitude and -amplitude.
std::vector<int16_t> squareWave(int hertz, int ticks, int rate, int16_t amplitude);

}  // namespace dji
