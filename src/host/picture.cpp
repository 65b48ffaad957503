/*
 * Turns the machine's current screen into an indexed picture with its own palette. Text cells are
 * expanded glyph by glyph, while the graphics plane is copied as it is. The cheap mode and version
 * pair lets callers detect a change without rendering.
 */
#include "host/picture.h"

#include "pc/font.h"

namespace dji {

std::vector<Rgb> paletteTo8Bit(const std::array<Dac, 16>& dac) {
    std::vector<Rgb> out;
    for (const Dac& entry : dac) {
        out.push_back({dacTo8Bit(entry.red), dacTo8Bit(entry.green), dacTo8Bit(entry.blue)});
    }
    return out;
}

IndexedImage renderTextScreen(const TextScreen& text) {
    IndexedImage image;
    image.width = TextScreen::kCols * kGlyphWidth;
    image.height = TextScreen::kRows * kGlyphHeight;
    image.indices.resize(static_cast<size_t>(image.width) * image.height);
    image.palette = paletteTo8Bit(Vga::defaultPalette());
    const auto& font = cp437Font();
    for (int row = 0; row < TextScreen::kRows; ++row) {
        for (int col = 0; col < TextScreen::kCols; ++col) {
            const Cell& cell = text.at(row, col);
            const uint8_t foreground = cell.attr & 0x0F;
            // All four high bits select the background, so attribute 0x1E gives foreground 14 on
            // background 1.
            const uint8_t background = cell.attr >> 4;
            for (int gy = 0; gy < kGlyphHeight; ++gy) {
                const uint8_t bits = font[cell.ch][gy];
                // Start of one glyph row in the picture: row 1, col 3, gy 2 gives (16 + 2) * 640 +
                // 24 = 11544.
                uint8_t* out =
                    &image.indices[static_cast<size_t>(row * kGlyphHeight + gy) * image.width +
                                   col * kGlyphWidth];
                for (int gx = 0; gx < kGlyphWidth; ++gx) {
                    // Bit 7 is the leftmost pixel, so bits 0xC0 colours only the first two pixels
                    // with the foreground.
                    out[gx] = (bits & (0x80 >> gx)) ? foreground : background;
                }
            }
        }
    }
    return image;
}

IndexedImage renderGraphics(const Vga& vga) {
    IndexedImage image;
    image.width = Vga::kWidth;
    image.height = Vga::kHeight;
    image.indices.assign(vga.plane().begin(), vga.plane().end());
    image.palette = paletteTo8Bit(vga.palette());
    return image;
}

ShownScreen shownScreen(const Machine& machine) {
    const VideoMode mode = machine.vga.mode();
    // The two devices count versions separately, so the mode must be compared too: equal numbers
    // may belong to different screens.
    return {mode, mode == VideoMode::Graphics12h ? machine.vga.version() : machine.text.version()};
}

IndexedImage shownImage(const Machine& machine) {
    return machine.vga.mode() == VideoMode::Graphics12h ? renderGraphics(machine.vga)
                                                        : renderTextScreen(machine.text);
}

}  // namespace dji
