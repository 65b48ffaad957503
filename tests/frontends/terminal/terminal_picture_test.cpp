/*
 * Checks how a page of VGA pixels becomes terminal cells, and the arithmetic that places pages and
 * text screens in a terminal. Pages are drawn on a Vga and taken through renderGraphics, or set
 * pixel by pixel in an IndexedImage; the tests of scaleImage, glyphAt and dottedLines fix rules
 * that show again in those of renderPage. The later tests feed plain numbers, text screens and
 * terminal replies to the functions that choose origins, cell sizes, colours and looks. Tests
 * share no state: each builds its own pages and screens.
 */
#include "frontends/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/font.h"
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

// x and y have to lie inside the image; an x equal to the width would land on the next row.
void set(IndexedImage& image, int x, int y, uint8_t attr) {
    image.indices[static_cast<size_t>(y) * image.width + x] = attr;
}

std::vector<uint8_t> pixelRow(const IndexedImage& image, int y) {
    const auto first = image.indices.begin() + y * image.width;
    return {first, first + image.width};
}

// Attribute 0 has 39 of the 48 pixels and is the background. In a block any other attribute wins
// over it, even outnumbered: the 9 at (7, 5) is one pixel of four in block (3, 2).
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

// Column x of the result takes source column x * 2 / 5, rounded down: 0, 0, 0, 1, 1. Row y takes y
// * 2 / 3: 0, 0, 1.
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
    // Column 5 falls in block column 2, half 0 and half 1. Attribute 1 has 42 of the 48 pixels, so
    // 0 has to win there.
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
    image.indices = {0, 0, 5, 3};  // 0 is the background; 5 and 3 once each
    const IndexedImage small = scaleImage(image, 1, 1);
    ASSERT_EQ(small.width, 1);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(small.indices, std::vector<uint8_t>{3});
}

// A chart page's colours: text 15 on 0, as the VGA prints it.
Vga pageVga() {
    Vga vga;
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function returning
    // a Vga does not allow.
    EXPECT_TRUE(vga.setMode(VideoMode::Graphics12h));
    return vga;
}

void print(Vga& vga, int row, int col, std::string_view text) {
    vga.locate(row, col);
    vga.print(text, false);
}

// The characters of row `row` of a picture, in UTF-8.
std::string characters(const PagePicture& picture, int row) {
    std::string text;
    for (int col = 0; col < picture.cols; ++col) {
        appendUtf8(text, picture.at(row, col).ch);
    }
    return text;
}

TEST(GlyphAt, EveryGlyphDrawnAsTheVgaPrintsIt) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int code = 0; code < 256; ++code) {
        Vga vga = pageVga();
        const char ch = static_cast<char>(code);
        // The view is given its length, since code 0 would end a C string at once. Row 3, column 5
        // counted from 1 is cell (4, 2) counted from 0, column first.
        print(vga, 3, 5, std::string_view(&ch, 1));
        const bool blank = code == 0 || code == ' ' || code == 255;
        EXPECT_EQ(glyphAt(renderGraphics(vga), 4, 2),
                  blank ? std::nullopt : std::optional<uint8_t>(static_cast<uint8_t>(code)))
            << code;
    }
}

// Ink and paper both have to match, so the cases spoil one pixel at a time; (7, 15) is the last
// corner of the 8 x 16 cell. Column 80 and row 30 would start at pixels 640 and 480, just past the
// page.
TEST(GlyphAt, OnlyWhenEveryPixelOfTheCellIsTheGlyphsIn15On0) {
    struct Case {
        const char* name;
        int x, y;           // a pixel of the cell of 'A' at (0, 0), made `attribute`
        uint8_t attribute;  // 255: nothing changed
        int col, row;       // the cell looked at
        std::optional<uint8_t> glyph;
    };
    // 'A' has ink at (1, 5) and none at (0, 0) and (7, 15).
    const Case cases[] = {
        {"the glyph", 0, 0, 255, 0, 0, 'A'},
        {"ink of another colour", 1, 5, 14, 0, 0, std::nullopt},
        {"ink missing", 1, 5, 0, 0, 0, std::nullopt},
        {"a pixel of a bar beside it", 7, 15, 14, 0, 0, std::nullopt},
        {"a stray pixel of ink", 0, 0, 15, 0, 0, std::nullopt},
        {"paper of another colour", 0, 0, 1, 0, 0, std::nullopt},
        {"a blank cell", 0, 0, 255, 1, 0, std::nullopt},
        {"a cell past the right edge", 0, 0, 255, 80, 0, std::nullopt},
        {"a cell past the bottom", 0, 0, 255, 0, 30, std::nullopt},
    };
    for (const Case& c : cases) {
        Vga vga = pageVga();
        print(vga, 1, 1, "A");
        IndexedImage page = renderGraphics(vga);
        if (c.attribute != 255) {
            set(page, c.x, c.y, c.attribute);
        }
        EXPECT_EQ(glyphAt(page, c.col, c.row), c.glyph) << c.name;
    }
}

// A DottedLine is row, first x, last x and attribute: eight dots from x = 2 end at 2 + 4 * 7 = 30.
// The colour is barred from the rows above and below even away from the dots: (20, 4) lies between
// those at 18 and 22, and (0, 6) left of the first.
TEST(DottedLines, SinglePixelsApartWithNothingOfTheirColourAboveOrBelow) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> more;  // pixels of attribute 9 besides the dots
        int dots;                               // how many dots, 4 pixels apart from x = 2
        std::optional<DottedLine> line;
    };
    const Case cases[] = {
        {"eight dots", {}, 8, DottedLine{5, 2, 30, 9}},
        {"seven dots are too few", {}, 7, std::nullopt},
        {"two dots side by side", {{7, 5}}, 8, std::nullopt},
        {"a pixel of its colour above", {{20, 4}}, 8, std::nullopt},
        {"a pixel of its colour below", {{0, 6}}, 8, std::nullopt},
        {"its colour two rows away", {{20, 3}, {20, 7}}, 8, DottedLine{5, 2, 30, 9}},
    };
    for (const Case& c : cases) {
        IndexedImage image = plane(40, 10, 1);
        for (int i = 0; i < c.dots; ++i) {
            set(image, 2 + 4 * i, 5, 9);
        }
        for (const auto& [x, y] : c.more) {
            set(image, x, y, 9);
        }
        set(image, 10, 4, 14);  // another colour above a dot
        const std::vector<DottedLine> lines = dottedLines(image);
        EXPECT_EQ(lines, c.line ? std::vector<DottedLine>{*c.line} : std::vector<DottedLine>{})
            << c.name;
    }
}

TEST(DottedLines, AGridLineOfAStyleMaskAndNeverASolidLine) {
    Vga vga = pageVga();
    // The mask sets two of sixteen bits, eight apart, so the dots run on to 43 + 74 * 8 = 635; the
    // next, 643, is past the end.
    vga.line(40, 27, 639, 27, 9, 0x1010);  // a dot every 8 pixels, from x = 43
    vga.line(40, 75, 639, 75, 9);          // solid
    vga.line(40, 123, 639, 123, 9, 0x8000);
    vga.line(40, 124, 639, 124, 9, 0x0800);  // two dotted rows, one on the other
    EXPECT_EQ(dottedLines(renderGraphics(vga)), (std::vector<DottedLine>{{27, 43, 635, 9}}));
}

TEST(RenderPage, TextShowsAsItsCharactersAndLeavesNoPixelsAround) {
    Vga vga = pageVga();
    print(vga, 1, 1, "   MONTHLY BAR CHART");
    print(vga, 1, 70, "199512");
    print(vga, 2, 1, "36005");
    print(vga, 29, 1, "8032");
    // The literal is split after 0xDD because a hex escape takes in every hex digit that follows,
    // here those of 199501.
    print(vga, 30, 6,
          "\xDD"
          "199501");
    const PagePicture picture = renderPage(renderGraphics(vga), 80, 25, PixelCells::half);
    // VGA rows 1, 2, 29 and 30 of 16 pixels, at 19.2 pixels a terminal row.
    const std::string blank(80, ' ');
    // The rows expected are those that hold the middle of the glyphs: VGA row 2 spans pixels 16 to
    // 31, and 24 / 19.2 gives row 1, though its top still lies in row 0.
    EXPECT_EQ(characters(picture, 0),
              "   MONTHLY BAR CHART" + std::string(49, ' ') + "199512     ");
    EXPECT_EQ(characters(picture, 1), "36005" + std::string(75, ' '));
    EXPECT_EQ(characters(picture, 2), blank);
    EXPECT_EQ(characters(picture, 22), blank);
    EXPECT_EQ(characters(picture, 23), "8032" + std::string(76, ' '));
    EXPECT_EQ(characters(picture, 24), "     \u258C199501" + std::string(68, ' '));
    EXPECT_EQ(picture.at(0, 3), (PageCell{U'M', 15, 0}));
    EXPECT_EQ(picture.at(2, 4), (PageCell{U' ', 0, 0}));
}

// A run starts at the cell under its first glyph and then takes one cell a character. The M is at
// pixel 24: with 160 cells of 4 pixels that is cell 6, with 66 cells 24 * 66 / 640 gives 2. One
// blank, as between MONTHLY and BAR, stays inside a run; the 7 after two blanks starts afresh at
// 112 / 4 = 28.
TEST(RenderPage, ARunOfTextShowsSideBySideFromItsFirstGlyph) {
    Vga vga = pageVga();
    print(vga, 1, 1, "   MONTHLY BAR CHART");
    print(vga, 1, 70, "199512");
    print(vga, 30, 6,
          "\xDD"
          "199501  7");  // two blanks end a run
    const IndexedImage page = renderGraphics(vga);
    struct Case {
        int cols, rows;
        int row;                                           // of the picture
        std::vector<std::pair<int, std::u32string>> runs;  // where each starts, in cells
    };
    const Case cases[] = {
        {160, 60, 1, {{6, U"MONTHLY BAR CHART"}, {138, U"199512"}}},
        {160, 60, 59, {{10, U"\u258C199501"}, {28, U"7"}}},
        {66, 25, 0, {{2, U"MONTHLY BAR CHART"}, {56, U"199512"}}},  // fewer cells: whole
    };
    for (const Case& c : cases) {
        std::u32string want(static_cast<size_t>(c.cols), U' ');
        for (const auto& [at, run] : c.runs) {
            want.replace(static_cast<size_t>(at), run.size(), run);
        }
        const PagePicture picture = renderPage(page, c.cols, c.rows, PixelCells::half);
        std::u32string got;
        for (int col = 0; col < picture.cols; ++col) {
            got += picture.at(c.row, col).ch;
        }
        EXPECT_TRUE(got == want) << c.cols << " x " << c.rows << ", row " << c.row << ": "
                                 << characters(picture, c.row);
    }
}

TEST(RenderPage, ADottedLineShowsAsDimDotsWhereNothingElseIs) {
    Vga vga = pageVga();
    // At 19.2 pixels a row, y = 27 falls in terminal row 1, which it shares with the text of VGA
    // row 2. The glyphs take columns 0 to 4, and the dots run from 43 / 8 = 5 to 635 / 8 = 79.
    vga.line(40, 27, 639, 27, 9, 0x1010);
    vga.line(100, 0, 100, 100, 14);  // a bar across it
    print(vga, 2, 1, "36005");
    const PagePicture picture = renderPage(renderGraphics(vga), 80, 25, PixelCells::half);
    const PageCell dot{U'\u00B7', 9, 0, true};
    EXPECT_EQ(picture.at(1, 4), (PageCell{U'5', 15, 0}));
    for (int col = 5; col < 80; ++col) {
        EXPECT_EQ(picture.at(1, col) == dot, col != 100 / 8) << col;
    }
    // The bar is one pixel wide but fills both halves of its cell, so no background is left and
    // the cell is a blank in 14 on 14.
    EXPECT_EQ(picture.at(1, 100 / 8), (PageCell{U' ', 14, 14}));
    EXPECT_EQ(picture.at(0, 6), (PageCell{U' ', 0, 0}));
    EXPECT_EQ(picture.at(2, 6), (PageCell{U' ', 0, 0}));
}

TEST(RenderPage, PixelsInHalfQuadrantAndBrailleCells) {
    // 2 x 4 pixels to a cell: each case sets some of them in a page of background 0.
    struct Case {
        PixelCells pixels;
        std::vector<std::pair<int, int>> set;  // pixels of attribute 14
        PageCell cell;
    };
    // One set pixel fills its block, which is 2 x 2 pixels in a half, 1 x 2 in a quadrant and a
    // single pixel in braille. Braille dots are bits added to U+2800: (1, 0) is 0x08 and (0, 3) is
    // 0x40, together U+2848. With all eight pixels set, 14 and 0 are level in the page, and 0
    // still has to be the background.
    const Case cases[] = {
        {PixelCells::half, {}, {U' ', 0, 0}},
        {PixelCells::half, {{0, 0}}, {U'\u2580', 14, 0}},
        {PixelCells::half, {{1, 3}}, {U'\u2584', 14, 0}},
        {PixelCells::half, {{0, 1}, {1, 2}}, {U' ', 14, 14}},  // no background left
        {PixelCells::quadrant, {{0, 0}}, {U'\u2598', 14, 0}},
        {PixelCells::quadrant, {{1, 0}, {0, 3}}, {U'\u259E', 14, 0}},
        {PixelCells::quadrant, {{0, 1}, {1, 1}, {1, 2}}, {U'\u259C', 14, 0}},
        {PixelCells::braille, {{0, 0}}, {U'\u2801', 14, 0}},
        {PixelCells::braille, {{1, 0}, {0, 3}}, {U'\u2848', 14, 0}},
        {PixelCells::braille, {{0, 0}, {1, 1}, {0, 2}, {1, 3}}, {U'\u2895', 14, 0}},
        // A bar that fills the cell stays in dots, on the page's background.
        {PixelCells::braille,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}},
         {U'\u28FF', 14, 0}},
    };
    for (const Case& c : cases) {
        IndexedImage image = plane(4, 4, 0);  // two cells of 2 x 4; the right one stays blank
        for (const auto& [x, y] : c.set) {
            set(image, x, y, 14);
        }
        const PagePicture picture = renderPage(image, 2, 1, c.pixels);
        EXPECT_EQ(picture.at(0, 0), c.cell) << static_cast<int>(c.pixels) << " " << c.set.size();
        EXPECT_EQ(picture.at(0, 1), (PageCell{U' ', 0, 0}));
    }
}

// Each quadrant is one pixel here. In {14, 7, 14, 0} the 7 finds no place as a third colour and is
// drawn as 14, which gives the three-quarter block U+259B.
TEST(RenderPage, TwoColoursToACellTheBackgroundBehindWhereItIsThere) {
    struct Case {
        std::vector<uint8_t> pixels;  // the 2 x 2 pixels of a quadrant cell, row by row
        PageCell cell;
    };
    // Background 0 (the rest of the page).
    const Case cases[] = {
        {{14, 14, 14, 14}, {U' ', 14, 14}},
        {{14, 14, 7, 7}, {U'\u2580', 14, 7}},  // no background: the lower attribute behind
        {{14, 7, 14, 0}, {U'\u259B', 14, 0}},  // three colours: the more frequent in front
        {{7, 14, 0, 0}, {U'\u2580', 7, 0}},    // a tie goes to the lower one
    };
    for (const Case& c : cases) {
        IndexedImage image = plane(4, 2, 0);
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            set(image, static_cast<int>(i % 2), static_cast<int>(i / 2), c.pixels[i]);
        }
        EXPECT_EQ(renderPage(image, 2, 1, PixelCells::quadrant).at(0, 0), c.cell)
            << testing::PrintToString(c.pixels);
    }
}

TEST(RenderPage, APageFillsTheCellsItIsGiven) {
    struct Case {
        int cols, rows;
    };
    const Case cases[] = {{80, 25}, {66, 25}, {160, 60}, {1, 1}};
    IndexedImage page = plane(Vga::kWidth, Vga::kHeight, 0);
    for (int y = 0; y < Vga::kHeight; ++y) {
        set(page, 321, y, 15);
    }
    for (const Case& c : cases) {
        const PagePicture picture = renderPage(page, c.cols, c.rows, PixelCells::half);
        ASSERT_EQ(picture.cols, c.cols) << c.cols << " x " << c.rows;
        ASSERT_EQ(picture.rows, c.rows) << c.cols << " x " << c.rows;
        // The line's column, rounded down: 321 * 66 / 640 gives 33. In the single cell of 1 x 1
        // the line is 480 of 307200 pixels and still has to win over the background.
        const int lineCol = 321 * c.cols / Vga::kWidth;
        for (int r = 0; r < picture.rows; ++r) {
            ASSERT_EQ(picture.at(r, lineCol), (PageCell{U' ', 15, 15}))
                << c.cols << " x " << c.rows;
        }
    }
}

TEST(PageCells, TheLargestAreaOfThePagesShapeCentredAndAtLeastEightyWide) {
    struct Case {
        int lines, cols;
        std::optional<CellSize> cell;
        PageArea area;
    };
    // An area is line, column, lines and columns. With no cell size a cell counts as twice as high
    // as wide, so 30 lines go with 30 * 2 * 4 / 3 = 80 columns. With 6 x 13 cells, 50 lines are
    // 650 pixels, and the matching width of 866 holds 144 cells, leaving 8 on each side.
    const Case cases[] = {
        {25, 80, std::nullopt, {0, 0, 25, 80}},  // 4:3 would be 67 wide: the text needs 80
        {24, 80, std::nullopt, {0, 0, 24, 80}},
        {30, 100, std::nullopt, {0, 10, 30, 80}},
        {60, 200, std::nullopt, {0, 20, 60, 160}},
        {60, 200, CellSize{16, 32}, {0, 20, 60, 160}},  // tmux's cells
        {50, 160, CellSize{6, 13}, {0, 8, 50, 144}},    // xterm's
        {60, 80, std::nullopt, {15, 0, 30, 80}},        // a tall terminal
        {25, 80, CellSize{10, 20}, {0, 0, 25, 80}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pageCells(c.lines, c.cols, c.cell), c.area) << c.lines << " x " << c.cols;
    }
}

TEST(SixelPlace, TheLargestOfThePagesShapeAboveTheLastLineCentred) {
    struct Case {
        int lines, cols;
        std::optional<CellSize> cell;
        SixelPlace place;
    };
    // A place is line, column, width and height, the last two in pixels. In the first case 29
    // lines give 377 pixels; 377 * 4 / 3 is 502 and 502 * 3 / 4 is 376, both rounded down. That
    // width touches 84 cells, so the picture starts at (100 - 84) / 2 = 8. Without a cell size the
    // corner is the one screenOrigin gives for 30 x 100.
    const Case cases[] = {
        {30, 100, CellSize{6, 13}, {0, 8, 502, 376}},  // 29 lines of 13 pixels at most
        {25, 80, CellSize{6, 13}, {0, 5, 416, 312}},   // 24 lines: narrower than 80 cells
        {50, 160, CellSize{6, 13}, {0, 9, 849, 636}},
        {60, 80, CellSize{10, 20}, {14, 0, 800, 600}},  // as wide as the terminal
        {30, 100, std::nullopt, {2, 10, 640, 480}},     // the page's own size
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sixelPlace(c.lines, c.cols, c.cell), c.place) << c.lines << " x " << c.cols;
    }
}

TEST(PixelCellsNamed, TheThreeNames) {
    // Names are compared exactly, capitals included, and an unknown one gives no value instead of
    // a default.
    EXPECT_EQ(pixelCellsNamed("half"), PixelCells::half);
    EXPECT_EQ(pixelCellsNamed("quadrant"), PixelCells::quadrant);
    EXPECT_EQ(pixelCellsNamed("braille"), PixelCells::braille);
    EXPECT_EQ(pixelCellsNamed("Braille"), std::nullopt);
    EXPECT_EQ(pixelCellsNamed(""), std::nullopt);
}

TEST(BestPixelCells, QuadrantsWhereTheFontHasThemElseHalfBlocks) {
    std::vector<char32_t> vgaFont;  // code page 437 alone: half blocks, no quadrants
    for (int code = 0; code < 256; ++code) {
        vgaFont.push_back(cp437ToUnicode(static_cast<uint8_t>(code)));
    }
    std::vector<char32_t> blocksFont = vgaFont;
    // These ten characters are the quadrants; oneShort then loses U+259F, the last one pushed, as
    // nine of them are not enough.
    for (char32_t ch = U'\u2596'; ch <= U'\u259F'; ++ch) {
        blocksFont.push_back(ch);
    }
    std::vector<char32_t> oneShort = blocksFont;
    oneShort.pop_back();
    struct Case {
        const char* name;
        std::optional<std::vector<char32_t>> consoleFont;
        const char* term;
        PixelCells pixels;
    };
    // A console font, where there is one, decides by its characters. Without it the terminal's
    // name decides, and both linux names get half blocks.
    const Case cases[] = {
        {"a console font with quadrants", blocksFont, "linux", PixelCells::quadrant},
        {"a console font without", vgaFont, "linux", PixelCells::half},
        {"a console font lacking one", oneShort, "linux", PixelCells::half},
        {"the console over ssh", std::nullopt, "linux", PixelCells::half},
        {"the console in 16 colours over ssh", std::nullopt, "linux-16color", PixelCells::half},
        {"xterm", std::nullopt, "xterm-256color", PixelCells::quadrant},
        {"tmux", std::nullopt, "screen", PixelCells::quadrant},
        {"no TERM", std::nullopt, "", PixelCells::quadrant},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bestPixelCells(c.consoleFont, c.term), c.pixels) << c.name;
    }
}

TEST(ScreenOrigin, TheScreenIsCentredInALargerTerminal) {
    struct Case {
        int lines, cols;
        int row, col;
    };
    const Case cases[] = {
        {25, 80, 0, 0}, {30, 100, 2, 10},  {26, 81, 0, 0},
        {24, 80, 0, 0}, {50, 200, 12, 60}, {23, 79, 0, 0},  // too small: shown at the corner
    };
    for (const Case& c : cases) {
        const ScreenOrigin origin = screenOrigin(c.lines, c.cols);
        EXPECT_EQ(origin.row, c.row) << c.lines << " x " << c.cols;
        EXPECT_EQ(origin.col, c.col) << c.lines << " x " << c.cols;
        EXPECT_EQ(origin.folded, std::nullopt) << c.lines << " x " << c.cols;
    }
}

TEST(ScreenOrigin, TwentyFourLinesLeaveTheFoldedRowOut) {
    TextScreen text;
    text.setCursor(3, 0);
    const ScreenOrigin whole = textOrigin(text, 25, 100);
    EXPECT_EQ(whole, (ScreenOrigin{0, 10, std::nullopt}));
    EXPECT_EQ(whole.lines(), 25);
    const ScreenOrigin folded = textOrigin(text, 24, 100);
    EXPECT_EQ(folded, (ScreenOrigin{0, 10, foldedRow(text)}));
    EXPECT_EQ(folded.lines(), 24);
    const ScreenOrigin origin{1, 0, 20};
    // The first pair names its type because the list takes its element type from it; the bare
    // braces have none of their own.
    for (const auto& [row, line] :
         {std::pair{0, std::optional<int>(1)}, {19, 20}, {20, std::nullopt}, {21, 21}, {24, 24}}) {
        EXPECT_EQ(origin.lineOf(row), line) << row;
    }
}

// A screen of text on every row but those set: rows of blanks, frame lines and backgrounds.
TEST(FoldedRow, TheRowThatShowsLeastNeverTheCursors) {
    // The cases fix what is given up first: an empty row, then frame sides, then edges or sides on
    // two backgrounds, which rank alike, and text last. Among equals the lowest row goes, and the
    // cursor's row is passed over.
    enum class Row { empty, sides, edges, shadow, sidesOnShadow };
    struct Case {
        const char* name;
        std::vector<std::pair<int, Row>> rows;
        int cursorRow;
        int folded;
    };
    const Case cases[] = {
        {"all text: the lowest", {}, 0, 24},
        {"all text, the cursor on the last row", {}, 24, 23},
        {"empty rows: the lowest", {{3, Row::empty}, {9, Row::empty}}, 0, 9},
        {"not the cursor's", {{3, Row::empty}, {9, Row::empty}}, 9, 3},
        {"empty before sides", {{3, Row::empty}, {9, Row::sides}}, 0, 3},
        {"sides before edges", {{3, Row::sides}, {9, Row::edges}}, 0, 3},
        {"sides before blanks in two colours", {{3, Row::sides}, {9, Row::shadow}}, 0, 3},
        {"edges and sides in two colours alike", {{3, Row::sidesOnShadow}, {9, Row::edges}}, 0, 9},
        {"anything before text", {{3, Row::sidesOnShadow}}, 0, 3},
    };
    for (const Case& c : cases) {
        TextScreen text;
        for (int row = 0; row < TextScreen::kRows; ++row) {
            text.put(row, 30, "TEXT", 0x17);
        }
        for (const auto& [row, kind] : c.rows) {
            // The fill has to come first, as it wipes the row's TEXT; frame characters and shadow
            // are laid over it. 0xB3 and 0xBA are vertical lines, 0xC0, 0xC4 and 0xD9 a bottom
            // edge.
            text.fill(row, 0, 1, TextScreen::kCols, ' ', 0x70);
            if (kind == Row::sides || kind == Row::sidesOnShadow) {
                text.put(row, 10, "\xB3   \xBA", 0x70);
            }
            if (kind == Row::edges) {
                text.put(row, 10, "\xC0\xC4\xC4\xD9", 0x70);
            }
            if (kind == Row::shadow || kind == Row::sidesOnShadow) {
                text.fill(row, 40, 1, 12, ' ', 0x00);
            }
        }
        text.setCursor(c.cursorRow, 0);
        EXPECT_EQ(foldedRow(text), c.folded) << c.name;
    }
}

// The text screen saved in a form's golden file: its characters, then the backgrounds and the
// text colours in hex digits, then the cursor.
TextScreen goldenScreen(const std::string& name) {
    std::ifstream in(std::string(DJICHART_SOURCE_DIR) + "/tests/dialogs/golden/" + name);
    std::map<std::string, uint8_t> codes;  // the UTF-8 of each code page 437 character
    // Going down lets the lowest code win where two share a character, as the later entry replaces
    // the earlier. A character missing from the table reads as 0, the value the map makes for a
    // new key.
    for (int code = 255; code >= 1; --code) {
        std::string utf8;
        appendUtf8(utf8, cp437ToUnicode(static_cast<uint8_t>(code)));
        codes[utf8] = static_cast<uint8_t>(code);
    }
    TextScreen text;
    std::string line;
    // Each line has to hold a character for every column, trailing blanks included. If the file
    // cannot be opened the loops stop at once and the cells stay as constructed.
    for (int row = 0; row < TextScreen::kRows && std::getline(in, line); ++row) {
        for (int col = 0, at = 0; col < TextScreen::kCols; ++col) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so a frame line stored as E2
            // 94 80 has length 3. After the last character the string's closing null stops the
            // count.
            int length = 1;
            while ((static_cast<unsigned char>(line[at + length]) & 0xC0) == 0x80) ++length;
            text.at(row, col).ch = codes[line.substr(static_cast<size_t>(at), length)];
            at += length;
        }
    }
    // Backgrounds have to come first: their pass sets the whole attribute, and the text colour is
    // then added in the lower four bits. A 1 and then a 7 give 0x17.
    for (const int shift : {4, 0}) {
        std::getline(in, line);
        for (int row = 0; row < TextScreen::kRows && std::getline(in, line); ++row) {
            for (int col = 0; col < TextScreen::kCols; ++col) {
                const int digit = std::stoi(line.substr(static_cast<size_t>(col), 1), nullptr, 16);
                uint8_t& attr = text.at(row, col).attr;
                attr = static_cast<uint8_t>(shift == 4 ? digit << 4 : attr | digit);
            }
        }
    }
    int cursorRow = 0;
    int cursorCol = 0;
    // Passes over a heading line; the word before the two numbers is then read into line only to
    // get past it.
    std::getline(in, line);
    in >> line >> cursorRow >> cursorCol;
    text.setCursor(cursorRow, cursorCol);
    return text;
}

TEST(FoldedRow, TheFormsLoseAnEmptyRowOrAFramesSides) {
    struct Case {
        const char* file;
        int folded;
    };
    const Case cases[] = {
        {"h1djim6.txt", 24},
        {"h1djim1_bar.txt", 23},  // the boxes a row shorter, their bottoms shown
        {"h1djim1_point_figure.txt", 23},
        {"h1djim2.txt", 24},
        {"h1djim3_warning.txt", 24},
        {"h1djim4.txt", 8},  // a shadow on the last row, an empty row in the middle
    };
    for (const Case& c : cases) {
        const TextScreen text = goldenScreen(c.file);
        // 0x07 is taken as the attribute of an untouched screen. The ASSERT ends the test there,
        // before a screen that was not loaded is judged.
        ASSERT_NE(text.at(0, 0).attr, 0x07) << c.file << " not read";
        EXPECT_EQ(foldedRow(text), c.folded) << c.file << "\n" << text.dumpText();
    }
}

TEST(ScreenCellAt, TerminalCellsOnTheScreenAndBesideIt) {
    struct Case {
        ScreenOrigin origin;
        int line, col;
        std::optional<Click> cell;
    };
    const ScreenOrigin centred{2, 10, std::nullopt};
    const ScreenOrigin folded{0, 10, 20};  // 24 lines
    const Case cases[] = {
        {centred, 2, 10, Click{0, 0}},   {centred, 26, 89, Click{24, 79}},
        {centred, 7, 40, Click{5, 30}},  {centred, 1, 40, std::nullopt},
        {centred, 27, 40, std::nullopt}, {centred, 7, 9, std::nullopt},
        {centred, 7, 90, std::nullopt},  {folded, 19, 10, Click{19, 0}},
        {folded, 20, 10, Click{21, 0}},  {folded, 23, 89, Click{24, 79}},
        {folded, 24, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screenCellAt(c.origin, c.line, c.col), c.cell) << c.line << ", " << c.col;
    }
}

TEST(RepliedCellSize, TheCellOrTheTextAreaInTheAnswers) {
    struct Case {
        std::string reply;
        std::optional<CellSize> cell;
    };
    // The answer that begins with 6 gives height before width, while CellSize has the width first.
    // The one that begins with 4 is the text area, divided by lines and columns: 390 / 30 = 13 and
    // 600 / 100 = 6. An area 20 high gives 20 / 30, which rounds down to 0, so there is no size.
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
    // The window's own pixels win over the reply: 1000 / 100 and 600 / 30 give 10 x 20, with
    // remainders dropped. Without lines and columns there is nothing to divide by, and the reply
    // is used.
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
        // Of eight colours the lower three bits give the number, and brightness becomes a flag:
        // VGA 12 is 9 of sixteen, but 1 with the flag of eight.
        EXPECT_EQ(terminalColour(palette[i], 8), (TerminalColour{ansi[i] & 7, i >= 8})) << i;
    }
}

TEST(TerminalColour, TwoHundredFiftySixColoursUseTheCubeAndTheGreys) {
    struct Case {
        Rgb colour;
        int number;
    };
    // The cube starts at 16 and has the levels 0, 95, 135, 175, 215 and 255. 0xAA is 170, nearest
    // to level 3, so AA0000 is 16 + 36 * 3 = 124. For 555555 the grey 88, number 240, is nearer
    // than the cube's 95.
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

TEST(TextLook, WhatWouldVanishInEightColoursShows) {
    struct Case {
        const char* name;
        TerminalColour foreground, background;
        int colours;
        CellLook look;
    };
    const TerminalColour black{0, false};
    const TerminalColour darkGrey{0, true};
    const TerminalColour lightGrey{7, false};
    const TerminalColour yellow{3, true};
    const TerminalColour blue{4, false};
    const TerminalColour brightBlue{4, true};
    // In eight colours a background loses its brightness, so black on dark grey would be 0 on 0;
    // it is shown in 7 with the fourth member set. Light blue on blue, 4 on 4, is treated alike.
    // Black on black also sets the last member, which tells a shadow from dark grey on black. With
    // no colours, dark on light sets the fifth.
    const Case cases[] = {
        {"yellow on dark grey", yellow, darkGrey, 8, {3, 0, true}},
        {"black on light grey", black, lightGrey, 8, {0, 7}},
        {"a frame: black on dark grey", black, darkGrey, 8, {7, 0, false, true}},
        {"a shadow: black on black", black, black, 8, {7, 0, false, true, false, true}},
        {"dark grey on black", darkGrey, black, 8, {7, 0, false, true}},
        {"dark grey on blue", darkGrey, blue, 8, {7, 4, false, true}},
        {"dark grey on light grey", darkGrey, lightGrey, 8, {0, 7}},
        {"light blue on blue", brightBlue, blue, 8, {7, 4, false, true}},
        {"yellow on yellow stays as it is", yellow, yellow, 8, {3, 3, true}},
        {"sixteen colours show as they are", TerminalColour{0}, TerminalColour{0}, 16, {0, 0}},
        {"so do 256", TerminalColour{16}, TerminalColour{240}, 256, {16, 240}},
        {"no colours: dark on light is reverse", black, lightGrey, 0, {0, 7, false, false, true}},
        {"no colours: light on dark", yellow, black, 0, {3, 0, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textLook(c.foreground, c.background, c.colours), c.look) << c.name;
    }
}

TEST(PageLook, NeverBoldNorShaded) {
    struct Case {
        TerminalColour foreground, background;
        CellLook look;
    };
    // Bright yellow leaves the third member unset here, where textLook sets it. Light blue on blue
    // still turns to 7, or the grid would be lost in the page.
    const Case cases[] = {
        {{3, true}, {4, false}, {3, 4}},               // the bars on the page
        {{4, true}, {4, false}, {7, 4, false, true}},  // the grid: light blue on blue
        {{0, false}, {0, false}, {0, 0}},              // a black page stays black
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pageLook(c.foreground, c.background, 8), c.look)
            << c.foreground.number << " on " << c.background.number;
    }
}

TEST(OffersSixel, FourAmongTheParametersOfTheReply) {
    struct Case {
        std::string reply;
        bool sixel;
    };
    // Parameters are compared as whole numbers: a 4 counts in first, middle or last place, but 44,
    // 14 and 64 do not.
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

TEST(EndsWithPositionReport, TheCursorsRowAndColumnLast) {
    struct Case {
        std::string reply;
        bool ends;
    };
    // Row and column both have to be there, the row has to be at least 1, and nothing may follow
    // the R, not even the escape that begins another reply.
    const Case cases[] = {
        {"\x1b[24;80R", true},
        {"\x1b[6;20;10t\x1b[4;600;800t\x1b[?62;4c\x1b[1;1R", true},  // after the others
        {"typed\x1b[12;5R", true},                                   // keys typed before
        {"\x1b[?62;4c", false},  // the attributes, and the position still to come
        {"\x1b[24;80", false},   // cut off
        {"\x1b[24;80R\x1b", false},
        {"\x1b[6;20;10t", false},
        {"\x1b[24R", false},  // a row alone
        {"\x1b[;80R", false},
        {"\x1b[0;80R", false},
        {"\x1b[?24;80R", false},
        {"24;80R", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(endsWithPositionReport(c.reply), c.ends) << testing::PrintToString(c.reply);
    }
}

}  // namespace
}  // namespace dji
