// The shapes of the box-drawing, block and dot characters.
#include "ink.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "pc/font.h"

namespace dji {
namespace {

// A cell of 0.8 by 1.6 inches at (1, 2): each glyph pixel is a tenth of an inch square.
constexpr double kLeft = 1;
constexpr double kTop = 2;
constexpr double kPixel = 0.1;

std::vector<InkRect> shape(uint8_t code) {
    std::vector<InkRect> rects;
    appendShape({kLeft, kTop, 8 * kPixel, 16 * kPixel, code}, rects);
    return rects;
}

// The rectangles cover exactly the glyph's lit pixels, each once, for every shape character.
TEST(Shapes, CoverTheGlyphPixelsExactlyOnce) {
    for (int code = 0; code < 256; ++code) {
        if (!drawnAsShape(static_cast<uint8_t>(code))) continue;
        std::array<std::array<int, 8>, 16> covered{};
        for (const InkRect& rect : shape(static_cast<uint8_t>(code))) {
            const auto column = [](double x) {
                return static_cast<int>(std::lround((x - kLeft) / kPixel));
            };
            const auto row = [](double y) {
                return static_cast<int>(std::lround((y - kTop) / kPixel));
            };
            for (int r = row(rect.top); r < row(rect.bottom); ++r) {
                for (int c = column(rect.left); c < column(rect.right); ++c) ++covered[r][c];
            }
        }
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 8; ++c) {
                const int lit = (cp437Font()[code][r] >> (7 - c)) & 1;
                ASSERT_EQ(covered[r][c], lit) << "code " << code << " row " << r << " column " << c;
            }
        }
    }
}

// Lines are single rectangles from edge to edge of the cell, so a row of them is one stroke.
TEST(Shapes, LinesRunFromEdgeToEdge) {
    const std::vector<InkRect> single = shape(196);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_DOUBLE_EQ(single[0].left, kLeft);
    EXPECT_DOUBLE_EQ(single[0].right, kLeft + 8 * kPixel);
    const std::vector<InkRect> vertical = shape(179);
    ASSERT_EQ(vertical.size(), 1u);
    EXPECT_DOUBLE_EQ(vertical[0].top, kTop);
    EXPECT_DOUBLE_EQ(vertical[0].bottom, kTop + 16 * kPixel);
    EXPECT_EQ(shape(205).size(), 2u);
    EXPECT_EQ(shape(219).size(), 1u);
}

}  // namespace
}  // namespace dji
