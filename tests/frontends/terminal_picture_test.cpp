#include "frontends/terminal_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/vga.h"

namespace dji {
namespace {

IndexedImage plane(int width, int height, uint8_t fill) {
    IndexedImage image;
    image.width = width;
    image.height = height;
    image.indices.assign(static_cast<size_t>(width) * height, fill);
    image.palette = paletteTo8Bit(Vga::defaultPalette());
    return image;
}

void set(IndexedImage& image, int x, int y, uint8_t attr) {
    image.indices[static_cast<size_t>(y) * image.width + x] = attr;
}

std::vector<BlockCell> row(const BlockPicture& picture, int r) {
    const auto first = picture.cells.begin() + r * picture.cols;
    return {first, first + picture.cols};
}

TEST(RenderBlocks, ThinLinesAndSinglePixelsSurviveTheShrinking) {
    // 8 x 6 into 4 x 2 cells: 4 x 3 pixels of 2 x 2, the odd last pixel row left to the
    // background.
    IndexedImage image = plane(8, 6, 0);
    for (int x = 0; x < 8; ++x) {
        set(image, x, 2, 4);  // a line one pixel thick
    }
    set(image, 7, 5, 9);
    const BlockPicture picture = renderBlocks(image, 4, 2);
    ASSERT_EQ(picture.cols, 4);
    ASSERT_EQ(picture.rows, 2);
    EXPECT_EQ(row(picture, 0), std::vector<BlockCell>(4, BlockCell{0, 4}));
    EXPECT_EQ(row(picture, 1), (std::vector<BlockCell>{{0, 0}, {0, 0}, {0, 0}, {9, 0}}));
}

TEST(RenderBlocks, NeverEnlargesAndKeepsEveryPixelWhenItFits) {
    IndexedImage image = plane(4, 4, 2);
    set(image, 0, 0, 7);
    set(image, 3, 3, 12);
    const BlockPicture picture = renderBlocks(image, 80, 25);
    ASSERT_EQ(picture.cols, 4);
    ASSERT_EQ(picture.rows, 2);
    EXPECT_EQ(picture.at(0, 0), (BlockCell{7, 2}));
    EXPECT_EQ(picture.at(1, 3), (BlockCell{2, 12}));
    EXPECT_EQ(picture.at(1, 0), (BlockCell{2, 2}));
}

TEST(RenderBlocks, BackgroundIsTheMostFrequentAttributeWhateverItIs) {
    // A page on attribute 1 with a line of attribute 0: the line is the detail.
    IndexedImage image = plane(8, 6, 1);
    for (int y = 0; y < 6; ++y) {
        set(image, 5, y, 0);
    }
    const BlockPicture picture = renderBlocks(image, 4, 2);
    for (int r = 0; r < picture.rows; ++r) {
        EXPECT_EQ(picture.at(r, 2).top, 0) << r;
        EXPECT_EQ(picture.at(r, 1).top, 1) << r;
    }
}

TEST(RenderBlocks, APageFitsTheTerminalAtItsShape) {
    struct Case {
        int cols, rows;
        int shownCols, shownRows;
    };
    const Case cases[] = {
        {80, 25, 66, 25},  // limited by the height: 66 x 50 pixels
        {80, 40, 80, 30},  // limited by the width: 80 x 60
        {200, 60, 160, 60},
        {1, 1, 1, 1},
    };
    IndexedImage page = plane(Vga::kWidth, Vga::kHeight, 0);
    for (int y = 0; y < Vga::kHeight; ++y) {
        set(page, 321, y, 15);
    }
    for (const Case& c : cases) {
        const BlockPicture picture = renderBlocks(page, c.cols, c.rows);
        EXPECT_EQ(picture.cols, c.shownCols) << c.cols << " x " << c.rows;
        EXPECT_EQ(picture.rows, c.shownRows) << c.cols << " x " << c.rows;
        const int lineCol = 321 * picture.cols / Vga::kWidth;
        for (int r = 0; r < picture.rows - 1; ++r) {
            ASSERT_EQ(picture.at(r, lineCol), (BlockCell{15, 15})) << c.cols << " x " << c.rows;
        }
    }
}

TEST(ShrinkImage, TiesGoToTheLowerAttribute) {
    IndexedImage image = plane(2, 2, 0);
    image.indices = {0, 0, 5, 3};  // 0 is the background; 5 and 3 once each
    const IndexedImage small = shrinkImage(image, 1, 1);
    ASSERT_EQ(small.width, 1);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(small.indices, std::vector<uint8_t>{3});
    EXPECT_EQ(small.palette, image.palette);
}

TEST(TerminalColour, TheDefaultPaletteInSixteenAndEightColours) {
    // VGA order (blue before red) against ANSI order (red before blue).
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    const std::vector<Rgb> palette = paletteTo8Bit(Vga::defaultPalette());
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(terminalColour(palette[i], 16), (TerminalColour{ansi[i], false})) << i;
        EXPECT_EQ(terminalColour(palette[i], 8), (TerminalColour{ansi[i] & 7, i >= 8})) << i;
    }
}

TEST(TerminalColour, TwoHundredFiftySixColoursUseTheCubeAndTheGreys) {
    struct Case {
        Rgb colour;
        int number;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0x00}, 16},  {{0xAA, 0x00, 0x00}, 124}, {{0xAA, 0x55, 0x00}, 130},
        {{0x55, 0x55, 0x55}, 240}, {{0xFF, 0xFF, 0x55}, 227}, {{0xFF, 0xFF, 0xFF}, 231},
        {{0x80, 0x80, 0x80}, 244}, {{0x00, 0x00, 0xAA}, 19},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terminalColour(c.colour, 256), (TerminalColour{c.number, false}))
            << int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue);
    }
}

TEST(OffersSixel, FourAmongTheParametersOfTheReply) {
    struct Case {
        std::string reply;
        bool sixel;
    };
    const Case cases[] = {
        {"\x1b[?62;4;6;22c", true},  // a VT240-like terminal with sixel
        {"\x1b[?4c", true},
        {"typed\x1b[?63;1;4c", true},  // keys typed before the reply
        {"\x1b[?1;2c", false},         // VT100 with advanced video
        {"\x1b[?64;1;2;6;9;15;18;21;22c", false},
        {"\x1b[?62;44;14c", false},
        {"\x1b[?62;4", false},  // cut off
        {"\x1b[62;4c", false},  // not a primary attributes reply
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(offersSixel(c.reply), c.sixel) << testing::PrintToString(c.reply);
    }
}

}  // namespace
}  // namespace dji
