/*
 * Checks how a page of VGA pixels becomes something a terminal can show, and how the terminal's
 * size, answers and colours are read for it. Small images with known attributes go through
 * scaleImage and renderPage, and the resulting pixels or cells are compared with values worked out
 * by hand. The remaining tests are tables of inputs and results for placing the screen, mapping a
 * click back to it, finding the size of a cell in pixels, choosing colour numbers and detecting
 * sixel support.
 */
#include "frontends/terminal_picture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pc/vga.h"

namespace dji {
namespace {

// An image of one attribute, with the default VGA palette, on which a test then draws its details.
IndexedImage plane(int width, int height, uint8_t fill) {
    IndexedImage image;
    image.width = width;
    image.height = height;
    image.indices.assign(static_cast<size_t>(width) * height, fill);
    image.palette = paletteTo8Bit(Vga::defaultPalette());
    return image;
}

// The position is not checked: an x past the width would land in the next row, and a y past the
// height outside the vector.
void set(IndexedImage& image, int x, int y, uint8_t attr) {
    image.indices[static_cast<size_t>(y) * image.width + x] = attr;
}

std::vector<uint8_t> pixelRow(const IndexedImage& image, int y) {
    const auto first = image.indices.begin() + y * image.width;
    return {first, first + image.width};
}

// The line at y = 2 falls in block row 2 / 2 = 1, and the pixel (7, 5) in block (3, 2). In the
// line's blocks two pixels are line and two are background, and in the last block it is one
// against three, yet the detail wins: background counts only where a block holds nothing else.
TEST(ScaleImage, ThinLinesAndSinglePixelsSurviveTheShrinking) {
    // 8 x 6 into 4 x 3: blocks of 2 x 2.
    IndexedImage image = plane(8, 6, 0);
    for (int x = 0; x < 8; ++x) {
        set(image, x, 2, 4);  // a line one pixel thick
    }
    set(image, 7, 5, 9);
    const IndexedImage small = scaleImage(image, 4, 3);
    ASSERT_EQ(small.width, 4);
    ASSERT_EQ(small.height, 3);
    EXPECT_EQ(pixelRow(small, 0), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(pixelRow(small, 1), std::vector<uint8_t>(4, 4));
    EXPECT_EQ(pixelRow(small, 2), (std::vector<uint8_t>{0, 0, 0, 9}));
    EXPECT_EQ(small.palette, image.palette);
}

// Going from 2 to 5 columns, column x takes source column x * 2 / 5, rounded down: 0, 0, 0, 1, 1.
// Going from 2 to 3 rows gives source rows 0, 0, 1.
TEST(ScaleImage, MadeLargerEachPixelTakesTheOneItFallsOn) {
    IndexedImage image = plane(2, 2, 0);
    image.indices = {1, 2, 3, 4};
    const IndexedImage large = scaleImage(image, 5, 3);
    ASSERT_EQ(large.width, 5);
    ASSERT_EQ(large.height, 3);
    EXPECT_EQ(pixelRow(large, 0), (std::vector<uint8_t>{1, 1, 1, 2, 2}));
    EXPECT_EQ(pixelRow(large, 1), (std::vector<uint8_t>{1, 1, 1, 2, 2}));
    EXPECT_EQ(pixelRow(large, 2), (std::vector<uint8_t>{3, 3, 3, 4, 4}));
}

TEST(ScaleImage, BackgroundIsTheMostFrequentAttributeWhateverItIs) {
    // A page on attribute 1 with a line of attribute 0: the line is the detail.
    IndexedImage image = plane(8, 6, 1);
    // Column 5 falls in block column 5 / 2 = 2. Attribute 0 covers 6 of the 48 pixels, so treating
    // 0 as the background by its number would lose the line.
    for (int y = 0; y < 6; ++y) {
        set(image, 5, y, 0);
    }
    const IndexedImage small = scaleImage(image, 4, 3);
    for (int y = 0; y < small.height; ++y) {
        EXPECT_EQ(small.at(2, y), 0) << y;
        EXPECT_EQ(small.at(1, y), 1) << y;
    }
}

TEST(ScaleImage, TiesGoToTheLowerAttribute) {
    IndexedImage image = plane(2, 2, 0);
    // The 5 stands before the 3, so the result shows that the attribute's number decides, not
    // which one is met first.
    image.indices = {0, 0, 5, 3};  // 0 is the background; 5 and 3 once each
    const IndexedImage small = scaleImage(image, 1, 1);
    ASSERT_EQ(small.width, 1);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(small.indices, std::vector<uint8_t>{3});
}

// Two rows of pixels share a row of cells: the upper pixel is the foreground of the half block,
// the lower one the background. Pixel (3, 3) is therefore the lower half of the cell in row 1,
// column 3. Where both halves are equal, a space is enough.
TEST(RenderPage, UpperHalfBlocksOfTheUpperAndTheLowerPixel) {
    IndexedImage image = plane(4, 4, 2);
    set(image, 0, 0, 7);
    set(image, 3, 3, 12);
    const PagePicture picture = renderPage(image, 4, 2);
    ASSERT_EQ(picture.cols, 4);
    ASSERT_EQ(picture.rows, 2);
    EXPECT_EQ(picture.at(0, 0), (PageCell{U'\u2580', 7, 2}));
    EXPECT_EQ(picture.at(1, 3), (PageCell{U'\u2580', 2, 12}));
    EXPECT_EQ(picture.at(1, 0), (PageCell{U' ', 2, 2}));
}

TEST(RenderPage, APageFillsTheCellsItIsGiven) {
    struct Case {
        int cols, rows;
    };
    // The sizes include one that does not divide the page's width evenly, and a single cell into
    // which the whole page has to shrink.
    const Case cases[] = {{80, 25}, {66, 25}, {160, 60}, {1, 1}};
    IndexedImage page = plane(Vga::kWidth, Vga::kHeight, 0);
    for (int y = 0; y < Vga::kHeight; ++y) {
        set(page, 321, y, 15);
    }
    for (const Case& c : cases) {
        const PagePicture picture = renderPage(page, c.cols, c.rows);
        ASSERT_EQ(picture.cols, c.cols) << c.cols << " x " << c.rows;
        ASSERT_EQ(picture.rows, c.rows) << c.cols << " x " << c.rows;
        // The cell column holding pixel column 321 of 640: 40 of 80 columns, 33 of 66, 80 of 160
        // and 0 of 1. The line runs the full height, so both halves of each of its cells have
        // attribute 15 and the cell is a space.
        const int lineCol = 321 * c.cols / Vga::kWidth;
        for (int r = 0; r < picture.rows; ++r) {
            ASSERT_EQ(picture.at(r, lineCol), (PageCell{U' ', 15, 15}))
                << c.cols << " x " << c.rows;
        }
    }
}

TEST(ScreenOrigin, TheScreenIsCentredInALargerTerminal) {
    struct Case {
        int lines, cols;
        ScreenOrigin origin;
    };
    // Half of what is left over beside 25 x 80 goes before the screen, rounded down: 30 x 100
    // gives 5 / 2 = 2 and 20 / 2 = 10, and a single spare line or column gives 0. The origin never
    // becomes negative.
    const Case cases[] = {
        {25, 80, {0, 0}},    {30, 100, {2, 10}}, {26, 81, {0, 0}},
        {50, 200, {12, 60}}, {24, 79, {0, 0}},  // too small: shown at the corner
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screenOrigin(c.lines, c.cols), c.origin) << c.lines << " x " << c.cols;
    }
}

TEST(ScreenCellAt, TerminalCellsOnTheScreenAndBesideIt) {
    struct Case {
        int line, col;
        std::optional<Click> cell;
    };
    const ScreenOrigin origin{2, 10};
    const Case cases[] = {
        {2, 10, Click{0, 0}},  {26, 89, Click{24, 79}}, {7, 40, Click{5, 30}},
        {1, 40, std::nullopt}, {27, 40, std::nullopt},  {7, 9, std::nullopt},
        {7, 90, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screenCellAt(origin, c.line, c.col), c.cell) << c.line << ", " << c.col;
    }
}

TEST(RepliedCellSize, TheCellOrTheTextAreaInTheAnswers) {
    struct Case {
        std::string reply;
        std::optional<CellSize> cell;
    };
    // The answers give the height before the width, while CellSize takes the width first. A text
    // area is divided by the 30 lines and 100 columns, rounded down: 390 / 30 = 13 and 601 / 100 =
    // 6. In 20 / 30 the height becomes 0, which is no usable cell.
    const Case cases[] = {
        {"\x1b[6;13;6t\x1b[4;390;600t\x1b[?63;4c", CellSize{6, 13}},  // the cell first
        {"\x1b[4;390;600t\x1b[?63;4c", CellSize{6, 13}},              // 30 x 100 cells of 6 x 13
        {"\x1b[4;390;601t", CellSize{6, 13}},                         // a pixel to spare
        {"\x1b[?62;4c", std::nullopt},                                // no window-size answers
        {"\x1b[6;0;6t", std::nullopt},                                // no height
        {"\x1b[6;13t", std::nullopt},                                 // too few numbers
        {"\x1b[6;13;6;1t", std::nullopt},                             // too many
        {"\x1b[6;13;6", std::nullopt},                                // cut off
        {"\x1b[8;30;100t", std::nullopt},                             // the size in cells
        {"\x1b[4;20;60t", std::nullopt},                              // smaller than a pixel a cell
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(repliedCellSize(c.reply, 30, 100), c.cell) << testing::PrintToString(c.reply);
    }
}

TEST(CellSize, TheWindowSizeInPixelsElseTheAnswer) {
    struct Case {
        int lines, cols, xpixels, ypixels;
        std::optional<CellSize> replied;
        std::optional<CellSize> cell;
    };
    // The window's own pixels win over the answer: 1000 / 100 = 10 and 600 / 30 = 20, and the
    // remainders of 1005 and 610 are dropped. With no lines and columns there is nothing to divide
    // by, so the answer is used.
    const Case cases[] = {
        {30, 100, 1000, 600, CellSize{6, 13}, CellSize{10, 20}},
        {30, 100, 1005, 610, std::nullopt, CellSize{10, 20}},
        {30, 100, 0, 0, CellSize{6, 13}, CellSize{6, 13}},  // no pixels told
        {30, 100, 0, 0, std::nullopt, std::nullopt},
        {0, 0, 1000, 600, CellSize{6, 13}, CellSize{6, 13}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cellSize(c.lines, c.cols, c.xpixels, c.ypixels, c.replied), c.cell)
            << c.lines << " x " << c.cols << ", " << c.xpixels << " x " << c.ypixels;
    }
}

TEST(TerminalColour, TheDefaultPaletteInSixteenAndEightColours) {
    // VGA order (blue before red) against ANSI order (red before blue).
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    const std::vector<Rgb> palette = paletteTo8Bit(Vga::defaultPalette());
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(terminalColour(palette[i], 16), (TerminalColour{ansi[i], false})) << i;
        // With eight colours the bright half keeps its base number and sets the flag instead: VGA
        // 12 is ANSI 9, which becomes 1 with the flag.
        EXPECT_EQ(terminalColour(palette[i], 8), (TerminalColour{ansi[i] & 7, i >= 8})) << i;
    }
}

TEST(TerminalColour, TwoHundredFiftySixColoursUseTheCubeAndTheGreys) {
    struct Case {
        Rgb colour;
        int number;
    };
    // A cube colour is 16 + 36 * red + 6 * green + blue, with steps 0 to 5 at 0, 95, 135, 175, 215
    // and 255. So AA5500 takes steps 3, 1, 0 and gives 16 + 108 + 6 = 130. The grey 555555 is
    // nearer to 88, grey number 240, than to the cube's 95. Black is 16 and not 0, since terminals
    // often let users change the first sixteen.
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
    // The 4 has to be a whole parameter, in whatever position: 44 and 14 do not count. The reply
    // must also have its question mark and its closing c.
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
