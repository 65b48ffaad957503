#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "pc/machine.h"

namespace dji {

// The picture of a screen, in memory: what every host that shows the screen, saves it or
// compares it draws from. Nothing here writes a file.

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// An indexed-colour picture: one palette index per pixel, row by row from the top left.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
    std::vector<Rgb> palette;

    uint8_t at(int x, int y) const { return indices[static_cast<size_t>(y) * width + x]; }
    bool operator==(const IndexedImage&) const = default;
};

// The 16 DAC entries in 8 bits, as the window and the snapshots show them.
std::vector<Rgb> paletteTo8Bit(const std::array<Dac, 16>& dac);

// The text screen drawn with the 8 x 16 font: 640 x 400, indices are the text colours, the
// palette is the default VGA palette.
IndexedImage renderTextScreen(const TextScreen& text);
// The mode 12h plane: 640 x 480, indices are the attributes, the palette the current DAC.
IndexedImage renderGraphics(const Vga& vga);

// What the screen shows: the mode, and the version of the device that shows it. Two equal
// values show the same picture.
struct ShownScreen {
    VideoMode mode = VideoMode::Text80;
    uint64_t version = 0;
    bool operator==(const ShownScreen&) const = default;
};
ShownScreen shownScreen(const Machine& machine);
// The picture the screen shows: the text screen in text mode, the plane in mode 12h.
IndexedImage shownImage(const Machine& machine);

}  // namespace dji
