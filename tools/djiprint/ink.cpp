/*
 * Turns glyphs of the code page 437 font into filled rectangles, for characters that are drawn as
 * shapes. Each glyph's lit pixels are gathered once into boxes, and appendShape scales those boxes
 * to the size and place of a printed character.
 */
#include "ink.h"

#include <array>

#include "pc/font.h"

namespace dji {

namespace {

// Pixel columns [left, right) and rows [top, bottom) of a glyph.
struct PixelBox {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

std::vector<PixelBox> boxesOf(const Glyph& glyph) {
    std::vector<PixelBox> boxes;
    std::vector<size_t> growing;  // boxes that reach the row before
    for (int row = 0; row < kGlyphHeight; ++row) {
        std::vector<size_t> reaching;
        for (int column = 0; column < kGlyphWidth;) {
            const auto lit = [&](int c) { return (glyph[row] >> (kGlyphWidth - 1 - c)) & 1; };
            if (!lit(column)) {
                ++column;
                continue;
            }
            const int left = column;
            while (column < kGlyphWidth && lit(column)) ++column;
            size_t box = boxes.size();
            // A run joins a box from the row above only if both its edges agree. A bar in columns
            // 2 to 4 of three rows is one box; if the third row is wider, that row starts a
            // second.
            for (const size_t candidate : growing) {
                if (boxes[candidate].left == left && boxes[candidate].right == column) {
                    box = candidate;
                }
            }
            if (box == boxes.size()) boxes.push_back({left, column, row, row});
            boxes[box].bottom = row + 1;
            reaching.push_back(box);
        }
        growing = std::move(reaching);
    }
    return boxes;
}

const std::vector<PixelBox>& shapeOf(uint8_t code) {
    // Built at the first call and kept, so later characters only look up their boxes.
    static const std::array<std::vector<PixelBox>, 256> shapes = [] {
        std::array<std::vector<PixelBox>, 256> all;
        for (int glyph = 0; glyph < 256; ++glyph) all[glyph] = boxesOf(cp437Font()[glyph]);
        return all;
    }();
    return shapes[code];
}

}  // namespace

// The range 176 to 223 holds the shades, line-drawing characters and blocks.
bool drawnAsShape(uint8_t code) {
    return (code >= 176 && code <= 223) || code == 22 || code == 249 || code == 250 || code == 254;
}

void appendShape(const PrintedChar& printed, std::vector<InkRect>& out) {
    const double columnWidth = printed.width / kGlyphWidth;
    const double rowHeight = printed.height / kGlyphHeight;
    for (const PixelBox& box : shapeOf(printed.code)) {
        out.push_back({printed.x + box.left * columnWidth, printed.y + box.top * rowHeight,
                       printed.x + box.right * columnWidth, printed.y + box.bottom * rowHeight});
    }
}

}  // namespace dji
