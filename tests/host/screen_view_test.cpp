/*
 * Checks the arithmetic and pixel work that put a picture into a window: fitting a 4:3 box,
 * choosing a whole-number enlargement for it, mapping a point back to a text cell, wording the
 * title and turning palette indices into 32-bit colours. Tables of inputs with literal results are
 * looped over, with the input streamed into the message so that a failing row can be told. The
 * text cursor and the key help are drawn into real buffers and examined pixel by pixel; for the
 * help, readCells turns the pixels back into characters first.
 */
#include "host/screen_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/key_help.h"
#include "pc/font.h"
#include "pc/vga.h"

namespace dji {
namespace {

// The side that limits the box keeps its full length and the other is rounded down. At 1400 x 1000
// the height limits: 1000 * 4 / 3 gives 1333, and half of the 67 spare columns, rounded down,
// gives x = 33. At 639 x 480 the width limits, since 480 rows would need 640 columns, and 639 * 3
// / 4 gives 479. A zero or negative side gives the empty box.
TEST(Letterbox, TheLargest4To3AreaCentred) {
    struct Case {
        int width, height;
        Viewport box;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}},  // bars beside
        {1400, 1000, {33, 0, 1333, 1000}},   // between whole multiples: filled all the same
        {1000, 1000, {0, 125, 1000, 750}},   // bars above and below
        {639, 480, {0, 0, 639, 479}},
        {320, 240, {0, 0, 320, 240}},
        {400, 100, {133, 0, 133, 100}},
        {100, 400, {0, 162, 100, 75}},
        {1, 1, {0, 0, 1, 1}},
        {0, 480, {}},
        {640, -1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(letterbox(c.width, c.height), c.box) << c.width << " x " << c.height;
    }
}

TEST(Letterbox, AlwaysInsideCentredFourToThreeAndTouchingTwoSides) {
    // Steps of 13 and 11 take the widths through every remainder of 4 and the heights through
    // every remainder of 3, so each way of rounding is met.
    for (int width = 1; width < 2000; width += 13) {
        for (int height = 1; height < 1600; height += 11) {
            const Viewport box = letterbox(width, height);
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            ASSERT_GE(box.x, 0);
            ASSERT_GE(box.y, 0);
            ASSERT_LE(box.x + box.width, width);
            ASSERT_LE(box.y + box.height, height);
            // An odd number of spare pixels leaves one bar a pixel wider: 67 spare columns with x
            // = 33 give 67 - 66 = 1.
            ASSERT_LE(std::abs((width - box.width) - 2 * box.x), 1);
            ASSERT_LE(std::abs((height - box.height) - 2 * box.y), 1);
            // In an exact 4:3 box the two products are equal. Rounding one side down keeps them
            // less than 4 apart: 1333 x 1000 gives 3999 against 4000, and 639 x 479 gives 1917
            // against 1916.
            ASSERT_LE(std::abs(box.width * 3 - box.height * 4), 4);
            // Only the aspect leaves bars: the box fills the width or the height.
            ASSERT_TRUE(box.width == width || box.height == height);
        }
    }
}

// Width and height each get their own factor, the box's side divided by the picture's and rounded
// up, so that reaching the box afterwards only takes shrinking: 1333 / 640 rounds up to 3 and
// gives 1920 columns. An empty box still gives a factor of 1, and the box of 2,000,000,000
// columns, close to the limit of a 32-bit int, must not overflow on the way.
TEST(IntegerPrescale, TheSmallestWholeFactorThatReachesTheBoxEachWayAtLeastOnce) {
    constexpr Size kText{640, 400};
    constexpr Size kPage{640, 480};
    struct Case {
        Size picture;
        Viewport box;
        Size scaled;
    };
    // The limit lowers the factor, not the size directly. For 5760 x 4320 both factors would be 9,
    // but 6 * 640 = 3840 columns and 8 * 480 = 3840 rows are the largest multiples that fit. Text
    // rows come in steps of 400 and so reach 10 * 400 = 4000. A change to kLargestPrescale can
    // change these sizes.
    const Case cases[] = {
        {kPage, {0, 0, 640, 480}, {640, 480}},
        {kPage, {0, 0, 960, 720}, {1280, 960}},  // 1.5 times: twice, then shrunk
        {kPage, {0, 0, 1280, 960}, {1280, 960}},
        {kPage, {33, 0, 1333, 1000}, {1920, 1440}},
        {kPage, {240, 0, 1440, 1080}, {1920, 1440}},
        {kPage, {0, 0, 1281, 961}, {1920, 1440}},  // one pixel past twice
        {kPage, {0, 0, 1920, 1440}, {1920, 1440}},
        // The text screen is taller on the screen than it has rows: each way on its own.
        {kText, {0, 0, 640, 480}, {640, 800}},
        {kText, {0, 0, 960, 720}, {1280, 800}},
        {kText, {0, 0, 1280, 960}, {1280, 1200}},
        {kText, {33, 0, 1333, 1000}, {1920, 1200}},
        {kText, {240, 0, 1440, 1080}, {1920, 1200}},
        {kText, {0, 0, 1920, 1440}, {1920, 1600}},
        // Smaller than the picture: not scaled down pixel by pixel.
        {kPage, {0, 0, 320, 240}, {640, 480}},
        {kPage, {}, {640, 480}},
        // Past the largest, by the largest whole factor within it: a 5K desktop's full screen
        // is the largest reached, an 8K one's and a window of 16,000 pixels are not.
        {kPage, {640, 0, 3840, 2880}, {3840, 2880}},
        {kText, {640, 0, 3840, 2880}, {3840, 3200}},
        {kPage, {960, 0, 5760, 4320}, {3840, 3840}},
        {kPage, {0, 0, 16000, 12000}, {3840, 3840}},
        {kText, {0, 0, 16000, 12000}, {3840, 4000}},
        {kPage, {0, 0, 2'000'000'000, 1'500'000'000}, {3840, 3840}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(integerPrescale(c.picture, c.box, kLargestPrescale), c.scaled)
            << c.picture.height << " rows into " << c.box.width << " x " << c.box.height;
    }
}

// The limit also applies to each side alone, so the picture's shape need not be kept: 2048 holds 3
// * 640 = 1920 columns, while 1024 holds only 2 * 480 = 960 rows. A limit smaller than the picture
// would give a factor of 0, which is raised to 1, so the result may then exceed the limit.
TEST(IntegerPrescale, NeverPastTheLargestUnlessThePictureIs) {
    const Size picture{640, 480};
    struct Case {
        Size largest;
        Size scaled;
    };
    const Case cases[] = {
        {{16384, 16384}, {16000, 12000}},  // reached within a renderer's limit
        {{2048, 1024}, {1920, 960}},
        {{700, 500}, {640, 480}},
        {{100, 100}, {640, 480}},  // once at least
        {{0, 0}, {640, 480}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(integerPrescale(picture, {0, 0, 16000, 12000}, c.largest), c.scaled)
            << c.largest.width << " x " << c.largest.height;
    }
}

// A cell is 1280 / 80 = 16 pixels wide but 960 / 25 = 38.4 high, so rows cannot be found with a
// whole cell height: y = 38 is still row 0, and y = 480 gives 480 * 25 / 960 = 12.5, row 12. The
// box's left edge comes off first, so x = 96 is column 16 / 16 = 1. Right and bottom edges are
// exclusive: 1359 and 959 are inside, 1360 and 960 are not.
TEST(TextCellAt, MapsAPointOfTheBoxToItsCellAndNothingOutside) {
    const Viewport box{80, 0, 1280, 960};  // twice 640 x 480, with bars beside it
    // TextCell holds the row before the column, the reverse of the x, y order of the point.
    struct Row {
        int x, y;
        std::optional<TextCell> cell;
    };
    const Row rows[] = {
        {80, 0, TextCell{0, 0}},       {95, 37, TextCell{0, 0}},     {96, 38, TextCell{0, 1}},
        {1359, 959, TextCell{24, 79}}, {720, 480, TextCell{12, 40}}, {79, 100, std::nullopt},
        {1360, 100, std::nullopt},     {500, 960, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(textCellAt(box, row.x, row.y), row.cell) << row.x << "," << row.y;
    }
}

// A message that is not empty replaces the status instead of joining it. With neither, the title
// is the bare name without the dash.
TEST(WindowTitle, TheProgramsNameThenItsStatusOrTheWindowsOwnMessage) {
    struct Case {
        const char* status;
        const char* message;
        const char* title;
    };
    const Case cases[] = {
        {"", "", "djichart"},
        {"chart options", "", "djichart - chart options"},
        {"Monthly bar chart - page 2 - any key: next page, Esc: options", "",
         "djichart - Monthly bar chart - page 2 - any key: next page, Esc: options"},
        {"chart options", "saved djichart-20240102-030405.png",
         "djichart - saved djichart-20240102-030405.png"},
        {"", "saved djichart-20240102-030405.png", "djichart - saved djichart-20240102-030405.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowTitle(c.status, c.message), c.title) << c.status << " / " << c.message;
    }
}

TEST(ArgbColours, OpaqueEightBitValuesAndBlackBeyondThePalette) {
    const ArgbTable table = argbColours(paletteTo8Bit(Vga::defaultPalette()));
    EXPECT_EQ(table[0], 0xFF000000u);
    EXPECT_EQ(table[1], 0xFF0000AAu);
    EXPECT_EQ(table[6], 0xFFAA5500u);
    EXPECT_EQ(table[8], 0xFF555555u);
    EXPECT_EQ(table[15], 0xFFFFFFFFu);

    // With two colours given, the rest of the fixed-size table must be opaque black and not zero,
    // which would have an alpha of 0.
    const ArgbTable partial = argbColours({{0x12, 0x34, 0x56}, {1, 2, 3}});
    EXPECT_EQ(partial[0], 0xFF123456u);
    EXPECT_EQ(partial[1], 0xFF010203u);
    for (size_t i = 2; i < partial.size(); ++i) {
        EXPECT_EQ(partial[i], 0xFF000000u) << i;
    }
}

TEST(ConvertToArgb, EachPixelThroughTheTableAndNothingPastTheWidth) {
    IndexedImage image;
    image.width = 3;
    image.height = 2;
    image.indices = {0, 1, 2, 15, 3, 0};
    ArgbTable table{};
    for (size_t i = 0; i < table.size(); ++i) {
        // Each index gets a colour of its own, 15 being 0xFF0F0F0F, so a mixed-up index cannot
        // pass.
        table[i] = 0xFF000000u + static_cast<uint32_t>(i) * 0x010101u;
    }
    constexpr uint32_t kUntouched = 0xDEADBEEF;
    std::vector<uint32_t> out(5 * 2, kUntouched);
    // The pitch counts pixels, not bytes. Row 1 starts at out[5], while the indices have no gap
    // between rows, so its first one is indices[3], which is 15.
    convertToArgb(image, table, out.data(), 5);
    const std::vector<uint32_t> expected = {
        table[0],  table[1], table[2], kUntouched, kUntouched,
        table[15], table[3], table[0], kUntouched, kUntouched,
    };
    EXPECT_EQ(out, expected);
}

TEST(DrawTextCursor, UnderlinesTheCursorCellInItsForeground) {
    TextScreen text;
    text.put(2, 5, "A", makeAttr(1, 14));
    text.setCursor(2, 5);
    const IndexedImage plain = renderTextScreen(text);
    IndexedImage image = plain;
    drawTextCursor(image, text);
    int changed = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool underline = x >= 40 && x < 48 && (y == 2 * 16 + 13 || y == 2 * 16 + 14);
            if (underline) {
                EXPECT_EQ(image.at(x, y), 14) << x << "," << y;
            } else {
                // Counted here and checked once after the loops, so stray drawing gives one
                // failure and not one for each pixel.
                changed += image.at(x, y) != plain.at(x, y);
            }
        }
    }
    EXPECT_EQ(changed, 0);
}

// The text drawn in cells of 8 x 16 pixels in the machine's font: one line for each row of
// cells from `top` of `rows`, from column `left` of `columns`, a blank cell a space; `?` for a
// cell that is no glyph in one colour on the panel's background, `background`.
std::vector<std::string> readCells(const std::vector<uint32_t>& pixels, int pitch, int left,
                                   int top, int columns, int rows, uint32_t background) {
    // The font turned round: from the 16 bytes of a glyph to its character code.
    std::map<Glyph, char> glyphs;
    for (int ch = 255; ch >= 0; --ch) {  // the lowest code of glyphs alike
        glyphs[cp437Font()[static_cast<size_t>(ch)]] = static_cast<char>(ch);
    }
    // Set after the loop, so it overrides whichever code had the blank glyph and empty cells can
    // be searched as spaces.
    glyphs[Glyph{}] = ' ';
    std::vector<std::string> lines;
    for (int row = top; row < top + rows; ++row) {
        std::string line;
        for (int col = left; col < left + columns; ++col) {
            Glyph glyph{};
            std::optional<uint32_t> ink;
            bool oneInk = true;
            for (int gy = 0; gy < 16; ++gy) {
                for (int gx = 0; gx < 8; ++gx) {
                    // Rows lie `pitch` pixels apart, whatever the width read. Nothing is checked
                    // here, so the caller must ask only for cells inside the buffer.
                    const uint32_t pixel =
                        pixels[static_cast<size_t>(row * 16 + gy) * pitch + col * 8 + gx];
                    if (pixel != background) {
                        // The leftmost pixel is the high bit, as in the font: gx = 3 sets 0x80 >>
                        // 3 = 0x10.
                        glyph[static_cast<size_t>(gy)] |= static_cast<uint8_t>(0x80 >> gx);
                        // The first pixel off the background sets the ink. A later one of another
                        // colour makes the cell unreadable, even when its shape is a glyph.
                        oneInk = oneInk && (!ink || *ink == pixel);
                        ink = pixel;
                    }
                }
            }
            const auto found = glyphs.find(glyph);
            line += oneInk && found != glyphs.end() ? found->second : '?';
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(DrawKeyHelp, TheKeysInTheMachinesFontInAFramedPanelCentredOnWholeCells) {
    constexpr uint32_t kUntouched = 0x12345678;
    constexpr uint32_t kBlue = 0xFF0000AA;
    constexpr int kPitch = 700;  // wider than the picture: nothing goes past its width
    for (const int height : {400, 480}) {
        SCOPED_TRACE(height);
        std::vector<uint32_t> pixels(static_cast<size_t>(kPitch) * height, kUntouched);
        drawKeyHelp(pixels.data(), kPitch, 640, height);
        // The panel is the rectangle of pixels drawn, each in one of its four colours.
        int left = kPitch, right = -1, top = height, bottom = -1;
        // The search covers the full pitch, so drawing in columns 640 to 699 is found too. `right`
        // and `bottom` end one past the last drawn pixel. If nothing is drawn, `left` stays 700,
        // which is no multiple of 8, and the check after the loops fails.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < kPitch; ++x) {
                const uint32_t pixel = pixels[static_cast<size_t>(y) * kPitch + x];
                if (pixel == kUntouched) continue;
                ASSERT_TRUE(pixel == kBlue || pixel == 0xFF55FFFF || pixel == 0xFFFFFF55 ||
                            pixel == 0xFFFFFFFF)
                    << std::hex << pixel;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
        ASSERT_EQ(left % 8, 0);
        ASSERT_EQ(top % 16, 0);
        ASSERT_LE(right, 640);
        // An odd number of spare cells cannot be shared evenly, so opposite margins may differ by
        // one cell: 8 pixels across, 16 down.
        EXPECT_LE(std::abs(left - (640 - right)), 8);
        EXPECT_LE(std::abs(top - (height - bottom)), 16);
        // No holes are allowed: blank cells must be painted with the background as well, or the
        // picture underneath would show through.
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                ASSERT_NE(pixels[static_cast<size_t>(y) * kPitch + x], kUntouched) << x << "," << y;
            }
        }
        const std::vector<std::string> lines = readCells(
            pixels, kPitch, left / 8, top / 16, (right - left) / 8, (bottom - top) / 16, kBlue);
        ASSERT_GE(lines.size(), 3u);
        // The frame is made of code page 437's double lines: C9, BB, C8 and BC are the corners, CD
        // runs across and BA down.
        const std::string across(lines[0].size() - 2, '\xCD');
        EXPECT_EQ(lines.front(), "\xC9" + across + "\xBB");
        EXPECT_EQ(lines.back(), "\xC8" + across + "\xBC");
        std::string text;
        for (size_t i = 1; i + 1 < lines.size(); ++i) {
            EXPECT_EQ(lines[i].front(), '\xBA') << i;
            EXPECT_EQ(lines[i].back(), '\xBA') << i;
            // The newline keeps a help line from being matched across two rows.
            text += lines[i].substr(1, lines[i].size() - 2) + "\n";
        }
        // Every line of the keys the frontends show, a cell in from the frame.
        for (const std::string_view line : keyHelpLines()) {
            EXPECT_NE(text.find(" " + std::string(line)), std::string::npos) << line << " in\n"
                                                                             << text;
        }
        // readCells gives `?` for an unreadable cell but also for a real question mark, so the
        // help text must hold none.
        EXPECT_EQ(text.find('?'), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace dji
