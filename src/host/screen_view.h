#pragma once
// How a frontend that draws the screen in pixels lays it out and decorates it: the 4:3 area
// and its whole-number enlargement, the text cell under a point, the title, the picture in
// ARGB colours with the text cursor and the keys overlay. The window and the page share them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/picture.h"
#include "pc/text_screen.h"

namespace dji {

// A rectangle of a drawable area (a window's, a canvas's), in its pixels.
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

// Where the screen goes in a drawable area of `width` x `height` pixels. A VGA monitor shows
// the 640 x 400 text screen and the 640 x 480 page alike at 4:3, so the area is the largest
// 4:3 rectangle that fits, centred, with black bars beside it or above and below it.
Viewport letterbox(int width, int height);

// The size a picture of `picture` pixels is first scaled to, pixel by pixel, before it is
// smoothed to the size of `box`: by the smallest whole factor in each direction that reaches
// the box, at least 1. Smoothing then shrinks each block of whole pixels by the same amount, to
// more than half, so every source row and column has the same height and width on the screen
// and stays sharp: only where two blocks meet is one pixel a blend of both. (Stretching blocks
// of the largest factor that fits would blend up to two pixels there.) The enlargement is no
// larger than `largest` each way, by a whole factor of at least 1: past it, the smoothing
// enlarges the rest, so its memory is bounded whatever the box.
Size integerPrescale(Size picture, const Viewport& box, Size largest);

// The largest enlargement a frontend makes of its own accord: 4096 pixels each way (64 MB in
// ARGB), which holds every whole factor of the page up to the full screen of a 5K desktop.
inline constexpr Size kLargestPrescale{4096, 4096};

// The text cell under the point (x, y) of the area whose screen sits in `box`; nothing
// outside the box.
struct TextCell {
    int row = 0;
    int col = 0;
    bool operator==(const TextCell&) const = default;
};
std::optional<TextCell> textCellAt(const Viewport& box, int x, int y);

// The title of a window or a page: "djichart", then the machine's status words
// (Machine::status) or, while the frontend has something to say itself (a screenshot saved),
// that instead, after " - ".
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
// centred on whole 8 x 16 cells, drawn by a frontend over what it shows (never into the
// machine's screen).
void drawKeyHelp(uint32_t* out, int pitch, int width, int height);

}  // namespace dji
