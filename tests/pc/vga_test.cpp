#include "pc/vga.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pc/font.h"
#include "pc/line_pixels.h"

namespace dji {
namespace {

using Point = std::pair<int, int>;

// The pixels of the plane that are not attribute 0.
std::set<Point> litPixels(const Vga& vga) {
    // An ordered set of (x, y) pairs, so two pictures compare equal whatever order their pixels
    // were drawn in. Drawing in attribute 0 leaves no trace here.
    std::set<Point> lit;
    for (int y = 0; y < Vga::kHeight; ++y) {
        for (int x = 0; x < Vga::kWidth; ++x) {
            if (vga.pixel(x, y) != 0) lit.insert({x, y});
        }
    }
    return lit;
}

// The plane is large: keep it off the stack.
std::unique_ptr<Vga> graphicsVga() {
    auto vga = std::make_unique<Vga>();
    EXPECT_TRUE(vga->setMode(VideoMode::Graphics12h));
    return vga;
}

TEST(VgaDacTest, SixBitValuesSpreadOverEightBits) {
    for (int v = 0; v < 64; ++v) {
        const int expected = static_cast<int>(std::lround(v * 255.0 / 63.0));
        // Replicating the top bits is within one step of the exact scale, exact at both ends.
        EXPECT_LE(std::abs(dacTo8Bit(static_cast<uint8_t>(v)) - expected), 1) << v;
        // For 42 the shifts give 168 | 2 = 170, and for 63 they give 252 | 3 = 255; shifting left
        // alone would stop at 252 and never reach full white.
        EXPECT_EQ(dacTo8Bit(static_cast<uint8_t>(v)), (v << 2) | (v >> 4)) << v;
    }
    EXPECT_EQ(dacTo8Bit(0), 0);
    EXPECT_EQ(dacTo8Bit(42), 170);
    EXPECT_EQ(dacTo8Bit(63), 255);
}

TEST(VgaPaletteTest, DefaultsAreTheStandardSixteenColours) {
    // Components are in the order red, green, blue. Attribute 6 breaks the pattern: its green is
    // 21, not 42, which makes it brown rather than dark yellow.
    const std::array<Dac, 16> expected = {{
        {0, 0, 0},
        {0, 0, 42},
        {0, 42, 0},
        {0, 42, 42},
        {42, 0, 0},
        {42, 0, 42},
        {42, 21, 0},
        {42, 42, 42},
        {21, 21, 21},
        {21, 21, 63},
        {21, 63, 21},
        {21, 63, 63},
        {63, 21, 21},
        {63, 21, 63},
        {63, 63, 21},
        {63, 63, 63},
    }};
    for (int a = 0; a < 16; ++a) EXPECT_EQ(Vga::defaultPalette()[a], expected[a]) << a;
    EXPECT_EQ(Vga().palette(), expected);
}

TEST(VgaPaletteTest, PackedValuesAreBlueGreenRed) {
    struct Case {
        int attribute;
        int32_t packed;
        Dac expected;
    };
    // Red sits in the lowest byte: 1 * 65536 + 2 * 256 + 3 gives red 3, green 2, blue 1. In the
    // last case 0x40 has no bit among the low six, so green becomes 0 and is not capped at 63.
    const Case cases[] = {
        {0, 26 * 65536, {0, 0, 26}},
        {9, 63 * 65536, {0, 0, 63}},
        {15, 44 * 65536 + 44 * 256 + 44, {44, 44, 44}},
        {7, 63 * 65536 + 63 * 256 + 63, {63, 63, 63}},
        {3, 1 * 65536 + 2 * 256 + 3, {3, 2, 1}},
        {4, 0xFF * 65536 + 0x40 * 256 + 0x7F, {63, 0, 63}},  // the DAC keeps six bits
    };
    for (const Case& c : cases) {
        auto vga = graphicsVga();
        vga->setPalette(c.attribute, c.packed);
        EXPECT_EQ(vga->palette()[c.attribute], c.expected) << "attribute " << c.attribute;
        // Setting one attribute must leave the other fifteen at their defaults.
        for (int a = 0; a < 16; ++a) {
            if (a != c.attribute) {
                EXPECT_EQ(vga->palette()[a], Vga::defaultPalette()[a]) << a;
            }
        }
    }
    auto vga = graphicsVga();
    // Attributes outside 0 to 15 are ignored; they neither wrap round to a valid entry nor write
    // beside the table.
    vga->setPalette(-1, 63);
    vga->setPalette(16, 63);
    EXPECT_EQ(vga->palette(), Vga::defaultPalette());
}

TEST(VgaModeTest, WithoutVgaGraphicsFailsAndTextStays) {
    auto vga = std::make_unique<Vga>(false);
    // A refused mode set returns false and keeps the old mode, so a caller can go on in text.
    EXPECT_FALSE(vga->setMode(VideoMode::Graphics12h));
    EXPECT_EQ(vga->mode(), VideoMode::Text80);
    EXPECT_TRUE(vga->setMode(VideoMode::Text80));
    EXPECT_EQ(vga->mode(), VideoMode::Text80);
}

TEST(VgaModeTest, EveryModeSetClearsPaletteAndCursor) {
    // The screen is already in Graphics12h, so the first round sets the current mode again: that
    // must clear just as a real change does.
    for (VideoMode mode : {VideoMode::Graphics12h, VideoMode::Text80}) {
        auto vga = graphicsVga();
        vga->fillRect(0, 0, 639, 479, 5);
        vga->setPalette(0, 26 * 65536);
        vga->locate(10, 20);
        const uint64_t before = vga->version();
        EXPECT_TRUE(vga->setMode(mode));
        EXPECT_EQ(vga->mode(), mode);
        EXPECT_TRUE(litPixels(*vga).empty());
        EXPECT_EQ(vga->palette(), Vga::defaultPalette());
        EXPECT_EQ(vga->textRow(), 1);
        EXPECT_EQ(vga->textCol(), 1);
        EXPECT_GT(vga->version(), before);
    }
}

// Both ends are inclusive: a full segment has x2 = x1 + 15, one pixel for each mask bit.
struct Segment {
    int x1;
    int x2;
    uint16_t mask;
};

// `count` runs of consecutive 16-pixel segments, `stride` pixels apart, then the tail.
std::vector<Segment> repeated(int count, int stride, const std::vector<uint16_t>& masks,
                              const std::vector<Segment>& tail) {
    std::vector<Segment> segments;
    for (int p = 0; p < count; ++p) {
        // Runs start at the left margin, x = 40. In the tables stride equals 16 times the number
        // of masks, so runs join without a gap: with three masks the first covers 40 to 87 and the
        // second starts at 88.
        int b = 40 + stride * p;
        for (uint16_t mask : masks) {
            segments.push_back({b, b + 15, mask});
            b += 16;
        }
    }
    segments.insert(segments.end(), tail.begin(), tail.end());
    return segments;
}

// The dotted price grid: its masked segments must give exactly the dots of its pattern.
TEST(VgaLineMaskTest, GridSegmentsGiveTheGridDots) {
    // Each row describes the same grid twice: as masked segments to draw, and as dots at `offsets`
    // within a repeating `period` from x = 40.
    struct Case {
        int linesPerInch;
        std::vector<Segment> segments;
        int period;
        std::vector<int> offsets;
        size_t dots;
    };
    // Bit 15 is the first pixel. 0x1010 has bits 12 and 4 set, so dots fall 3 and 11 pixels in:
    // offset 3, period 8. The last row works across segments: 0x0200 gives 6, and 0x8020 gives 16
    // and 26.
    const Case cases[] = {
        {24, {{40, 639, 0x1010}}, 8, {3}, 75},
        {18,
         repeated(12, 48, {0x2020, 0x4020, 0x2040}, {{616, 631, 0x2020}, {632, 639, 0x4020}}),
         48,
         {2, 10, 17, 26, 34, 41},
         75},
        {12,
         repeated(7, 80, {0x2040, 0x2010, 0x2020, 0x4020, 0x1020},
                  {{600, 615, 0x2040}, {616, 631, 0x2010}, {632, 639, 0x2020}}),
         80,
         {2, 9, 18, 27, 34, 42, 49, 58, 67, 74},
         75},
        {8,
         repeated(5, 112, {0x0408, 0x1020, 0x4081, 0x0204, 0x0810, 0x2040, 0x8102},
                  {{600, 615, 0x0408}, {616, 631, 0x1020}, {632, 639, 0x4081}}),
         7,
         {5},
         85},
        {6,
         repeated(7, 80, {0x0200, 0x8020, 0x0802, 0x0080, 0x2008},
                  {{600, 615, 0x0200}, {616, 631, 0x8020}, {632, 639, 0x0802}}),
         10,
         {6},
         60},
    };
    for (const Case& c : cases) {
        auto vga = graphicsVga();
        for (const Segment& s : c.segments) vga->line(s.x1, 27, s.x2, 27, 9, s.mask);
        std::set<Point> expected;
        for (int start = 40; start <= 639; start += c.period) {
            for (int offset : c.offsets) {
                // The last period may be cut by the edge: with period 7 it starts at 635, and its
                // dot at 640 is dropped.
                if (start + offset <= 639) expected.insert({start + offset, 27});
            }
        }
        EXPECT_EQ(litPixels(*vga), expected) << c.linesPerInch << " lines per inch";
        // Checks the expectation itself, so a slip in a period or offset cannot agree with an
        // equally wrong drawing unnoticed.
        EXPECT_EQ(expected.size(), c.dots) << c.linesPerInch << " lines per inch";
    }
}

TEST(VgaLineMaskTest, MaskStartsAtTheLeftOrTopEndAndSparesZeroBits) {
    struct Case {
        int x1, y1, x2, y2;
        uint16_t mask;
        std::vector<Point> expected;
    };
    // The mask repeats every 16 steps. 0x8001 sets steps 0 and 15 of each round, so over 33 pixels
    // it gives steps 0, 15, 16, 31 and 32, which from x = 40 are the five points listed.
    const Case cases[] = {
        // Given right to left: the mask still starts at x = 40.
        {72, 5, 40, 5, 0x8001, {{40, 5}, {55, 5}, {56, 5}, {71, 5}, {72, 5}}},
        // Vertical, given bottom to top: the mask starts at the top end.
        {3, 60, 3, 20, 0x8000, {{3, 20}, {3, 36}, {3, 52}}},
        // Diagonal: one bit per plotted pixel.
        {0, 0, 7, 7, 0xA000, {{0, 0}, {2, 2}}},
        // Steep, from its left (lower) end: step 16 is at x = 10 + 16 / 31, rounded to 11.
        {11, 9, 10, 40, 0x8000, {{10, 40}, {11, 24}}},
    };
    for (const Case& c : cases) {
        auto vga = graphicsVga();
        // A background other than 0 shows that a zero bit leaves the pixel alone and does not
        // paint it black.
        vga->fillRect(0, 0, 639, 479, 3);
        vga->line(c.x1, c.y1, c.x2, c.y2, 12, c.mask);
        std::set<Point> set;
        for (int y = 0; y < Vga::kHeight; ++y) {
            for (int x = 0; x < Vga::kWidth; ++x) {
                if (vga->pixel(x, y) == 12) {
                    set.insert({x, y});
                } else {
                    ASSERT_EQ(vga->pixel(x, y), 3) << x << "," << y;
                }
            }
        }
        EXPECT_EQ(set, std::set<Point>(c.expected.begin(), c.expected.end()))
            << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    }
}

// Checks that the lit pixels form the line from a to b: both ends, one pixel per step of
// the major axis, each within half a pixel of the exact line.
void expectLine(const std::set<Point>& lit, Point a, Point b) {
    const int dx = b.first - a.first;
    const int dy = b.second - a.second;
    // The major axis is the longer one, and both ends count: a delta of (7, 3) takes 7 steps and 8
    // pixels.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    EXPECT_TRUE(lit.count(a)) << "start";
    EXPECT_TRUE(lit.count(b)) << "end";
    EXPECT_EQ(lit.size(), static_cast<size_t>(steps + 1));
    // A single point has no direction, and the divisions below would be by zero.
    if (steps == 0) return;
    for (const Point& p : lit) {
        if (std::abs(dx) >= std::abs(dy)) {
            const double exact = a.second + double(dy) * (p.first - a.first) / dx;
            // Exactly half a pixel is allowed, so this check accepts either way of rounding a tie.
            EXPECT_LE(std::abs(p.second - exact), 0.5) << p.first << "," << p.second;
        } else {
            const double exact = a.first + double(dx) * (p.second - a.second) / dy;
            EXPECT_LE(std::abs(p.first - exact), 0.5) << p.first << "," << p.second;
        }
    }
}

TEST(VgaLineTest, AllOctantsHitBothEnds) {
    const Point centre{320, 240};
    // Covers each octant, both axes, both diagonals and a single point. The last two reach the
    // corners (639, 0) and (0, 479), still on the screen, so nothing is clipped.
    const Point deltas[] = {
        {7, 3},    {3, 7},     {-3, 7}, {-7, 3}, {-7, -3}, {-3, -7},    {3, -7},     {7, -3},
        {5, 0},    {0, 5},     {-5, 0}, {0, -5}, {6, 6},   {-6, 6},     {-6, -6},    {6, -6},
        {300, 17}, {-17, 230}, {1, 2},  {2, -1}, {0, 0},   {319, -240}, {-320, 239},
    };
    for (const Point& d : deltas) {
        const Point end{centre.first + d.first, centre.second + d.second};
        auto forward = graphicsVga();
        forward->line(centre.first, centre.second, end.first, end.second, 14);
        SCOPED_TRACE(testing::Message() << "delta " << d.first << "," << d.second);
        const std::set<Point> lit = litPixels(*forward);
        expectLine(lit, centre, end);
        auto backward = graphicsVga();
        // Ties are where the order could matter: for (1, 2) the middle step lies exactly halfway
        // between two columns, and both directions must pick the same one.
        backward->line(end.first, end.second, centre.first, centre.second, 14);
        EXPECT_EQ(litPixels(*backward), lit) << "either order draws the same pixels";
    }
}

TEST(VgaLineTest, ClipsToTheScreen) {
    auto vga = graphicsVga();
    // The length here is 4,294,967,295, more than an int holds, so differences must be taken in a
    // wider type. Stepping from the far end would also take billions of rounds.
    vga->line(INT_MIN, 240, INT_MAX, 240, 1);
    vga->line(100, INT_MIN, 100, INT_MAX, 2);
    vga->line(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3);
    vga->line(-50, -10, -1, 600, 4);  // wholly off the screen
    vga->line(700, 5, 2000, 400, 4);
    // Later lines paint over earlier ones: on row 240 the vertical line owns x = 100 and the
    // diagonal owns x = 240.
    for (int x = 0; x < Vga::kWidth; ++x) {
        if (x != 100 && x != 240) {
            EXPECT_EQ(vga->pixel(x, 240), 1) << x;
        }
    }
    for (int y = 0; y < Vga::kHeight; ++y) {
        if (y != 100) {
            EXPECT_EQ(vga->pixel(100, y), 2) << y;
        }
        EXPECT_EQ(vga->pixel(y, y), 3) << y;
    }
    // Each pair of lines shares one pixel, at (100, 240), (240, 240) and (100, 100), so three are
    // taken off the sum.
    EXPECT_EQ(litPixels(*vga).size(), size_t{640 + 480 + 480 - 3});

    // A long shallow line: on the screen it is the same line as if it were drawn whole.
    auto far = graphicsVga();
    // Moving the start to the screen edge and drawing afresh from a rounded point would change the
    // slope, and some columns would be off by a row.
    far->line(-1000, -500, 1639, 819, 5);
    for (int x = 0; x < Vga::kWidth; ++x) {
        const double exact = -500 + 1319.0 * (x + 1000) / 2639.0;
        int found = 0;
        for (int y = 0; y < Vga::kHeight; ++y) {
            if (far->pixel(x, y) == 0) continue;
            ++found;
            EXPECT_LE(std::abs(y - exact), 0.5) << x;
        }
        // At x = 0 the exact row is about -0.19, which rounds to 0, so that column is already lit.
        EXPECT_EQ(found, std::lround(exact) >= 0 && std::lround(exact) < Vga::kHeight ? 1 : 0) << x;
    }
}

struct MaskedLine {
    int x1, y1, x2, y2;
    uint16_t mask;
};

// Horizontal and vertical lines between every two of the ends, at every place across, with
// every mask: ends and places off the screen, at its edges and far away.
std::vector<MaskedLine> linesAlongTheAxes() {
    // Ends sit on and just beyond both screen limits and the 16-pixel mask boundary. All
    // combinations make 16,224 lines, which is why the test below reuses one plane.
    const int ends[] = {INT_MIN, -70000, -17, -1, 0, 15, 16, 300, 479, 480, 639, 640, INT_MAX};
    const int across[] = {INT_MIN, -1, 0, 27, 479, 480, 639, 640};
    const uint16_t masks[] = {0xFFFF, 0x8000, 0x0001, 0x2008, 0x7FFE, 0x0000};
    std::vector<MaskedLine> lines;
    for (const int a : ends) {
        for (const int b : ends) {
            for (const int c : across) {
                for (const uint16_t mask : masks) {
                    lines.push_back({a, c, b, c, mask});
                    // The same numbers with x and y exchanged give the vertical line, so both
                    // directions meet the same edge cases.
                    lines.push_back({c, a, c, b, mask});
                }
            }
        }
    }
    return lines;
}

// The bars and the grid run along an axis and take a path of their own: it must set exactly
// the pixels of the general rule, wherever the ends lie and whatever the mask.
TEST(VgaLineTest, LinesAlongAnAxisSetThePixelsOfTheGeneralRule) {
    auto vga = graphicsVga();
    std::vector<uint8_t> expected(vga->plane().size());
    for (const MaskedLine& l : linesAlongTheAxes()) {
        std::ranges::fill(expected, 0);
        // The general rule serves as the reference. It is given the plane's size and must report
        // just pixels inside it, since the callback writes to the row-major buffer without a
        // bounds test.
        forEachLinePixel(
            l.x1, l.y1, l.x2, l.y2, l.mask, Vga::kWidth, Vga::kHeight,
            [&expected](int x, int y) { expected[static_cast<size_t>(y * Vga::kWidth + x)] = 6; });
        vga->clear();
        vga->line(l.x1, l.y1, l.x2, l.y2, 6, l.mask);
        EXPECT_TRUE(std::ranges::equal(vga->plane(), expected))
            << l.x1 << "," << l.y1 << " to " << l.x2 << "," << l.y2 << " mask " << l.mask;
    }
}

// A grid line in one call: each of its 16-pixel segments as `line` draws it with its mask,
// the masks taking turns from the row's start, on the screen or not.
TEST(VgaLineTest, MaskedRowsDrawTheirSegmentsAsLineDoes) {
    const int starts[] = {-70000, -40, -17, -16, -1, 0, 5, 40, 639, 640};
    const int ends[] = {INT_MIN, -1, 0, 15, 300, 638, 639, 640, INT_MAX};
    const int rows[] = {-1, 0, 27, 479, 480};
    const std::vector<uint16_t> maskSets[] = {
        {0x8001}, {0x0200, 0x8020, 0x0802, 0x0080, 0x2008}, {0xFFFF, 0x0000, 0x1234}};
    auto row = graphicsVga();
    auto segments = graphicsVga();
    for (const std::vector<uint16_t>& masks : maskSets) {
        for (const int y : rows) {
            for (const int x1 : starts) {
                // Some ends lie left of the start. Such a row draws nothing, whereas `line` would
                // swap its ends; the loop below then runs no round and leaves its plane empty too.
                for (const int x2 : ends) {
                    row->clear();
                    row->maskedRow(y, x1, x2, masks, 9);
                    segments->clear();
                    size_t mask = 0;
                    // Segments right of the screen draw nothing.
                    for (int64_t x = x1; x <= x2 && x < Vga::kWidth; x += 16) {
                        // The last segment is cut at x2. The sum is taken in 64 bits like x
                        // itself, and the smaller of the two values fits an int again.
                        const auto right = static_cast<int>(std::min<int64_t>(x + 15, x2));
                        segments->line(static_cast<int>(x), y, right, y, 9, masks[mask]);
                        // The turn passes on for segments off the screen as well: from -17 the
                        // first covers -17 to -2, so the first one visible, from -1, uses the
                        // second mask.
                        mask = (mask + 1) % masks.size();
                    }
                    EXPECT_TRUE(std::ranges::equal(row->plane(), segments->plane()))
                        << "row " << y << " from " << x1 << " to " << x2 << ", " << masks.size()
                        << " masks";
                }
            }
        }
    }
}

TEST(VgaFillRectTest, CornersInAnyOrderInclusiveAndClipped) {
    struct Case {
        int x1, y1, x2, y2;
        int left, top, right, bottom;
    };
    // The first four numbers are the corners as given, the last four the rectangle expected, all
    // inclusive. Equal corners fill one pixel, and (-20, 470) to (3, 900) keeps x 0 to 3 and y 470
    // to 479.
    const Case cases[] = {
        {2, 3, 5, 7, 2, 3, 5, 7},           {5, 7, 2, 3, 2, 3, 5, 7},
        {5, 3, 2, 7, 2, 3, 5, 7},           {9, 9, 9, 9, 9, 9, 9, 9},
        {-20, 470, 3, 900, 0, 470, 3, 479}, {630, -5, 2000, 1, 630, 0, 639, 1},
    };
    for (const Case& c : cases) {
        auto vga = graphicsVga();
        vga->fillRect(c.x1, c.y1, c.x2, c.y2, 0x17);  // four bits kept: attribute 7
        std::set<Point> expected;
        for (int y = c.top; y <= c.bottom; ++y) {
            for (int x = c.left; x <= c.right; ++x) expected.insert({x, y});
        }
        EXPECT_EQ(litPixels(*vga), expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(vga->pixel(c.left, c.top), 7);
    }
    auto vga = graphicsVga();
    // Wholly right of the screen: pulling both corners in to 639 without a test for this would
    // paint a stripe down the last column.
    vga->fillRect(700, 10, 800, 20, 7);
    EXPECT_TRUE(litPixels(*vga).empty());
}

// The cell at text row r, column c shows glyph `ch` in attribute 15 on 0.
void expectGlyphAt(const Vga& vga, int r, int c, uint8_t ch) {
    const Glyph& glyph = cp437Font()[ch];
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Bit 7 of a glyph row is its leftmost pixel.
            const bool on = (glyph[y] >> (7 - x)) & 1;
            // Text rows and columns count from 1 and a cell is 8 by 16 pixels, so row 3, column 5
            // covers x 32 to 39 and y 32 to 47.
            EXPECT_EQ(vga.pixel(8 * (c - 1) + x, 16 * (r - 1) + y), on ? 15 : 0)
                << "glyph " << int{ch} << " at row " << r << " column " << c;
        }
    }
}

TEST(VgaTextTest, GlyphsDrawInAttributeFifteenOnZero) {
    auto vga = graphicsVga();
    // On attribute 4 the unlit glyph pixels must be painted 0, so the text covers what was there,
    // and any spill into the cells around it shows.
    vga->fillRect(0, 0, 639, 479, 4);
    vga->locate(3, 5);
    vga->print("A\xDD", false);
    expectGlyphAt(*vga, 3, 5, 'A');
    expectGlyphAt(*vga, 3, 6, 221);
    EXPECT_EQ(vga->textRow(), 3);
    EXPECT_EQ(vga->textCol(), 7);
    // The neighbouring cells are untouched.
    EXPECT_EQ(vga->pixel(31, 32), 4);
    EXPECT_EQ(vga->pixel(48, 32), 4);
    EXPECT_EQ(vga->pixel(32, 31), 4);
    EXPECT_EQ(vga->pixel(32, 48), 4);
}

TEST(VgaTextTest, WrapsAndLineEndsWithoutScrolling) {
    auto vga = graphicsVga();
    vga->locate(1, 70);
    // Ten characters fill columns 70 to 79 without wrapping, so the line end alone moves the
    // cursor, by one row.
    vga->print(" 19950101 ", true);  // the progress readout
    EXPECT_EQ(vga->textRow(), 2);
    EXPECT_EQ(vga->textCol(), 1);

    vga->locate(2, 80);
    vga->print("AB", false);
    expectGlyphAt(*vga, 2, 80, 'A');
    expectGlyphAt(*vga, 3, 1, 'B');
    EXPECT_EQ(vga->textRow(), 3);
    EXPECT_EQ(vga->textCol(), 2);

    // A marker on the row above the last: if the prints below scrolled, it would move up or
    // vanish.
    vga->locate(29, 1);
    vga->print("Q", false);
    vga->locate(30, 6);
    vga->print(
        "\xDD"
        "19950101",
        true);
    EXPECT_EQ(vga->textRow(), 30);
    EXPECT_EQ(vga->textCol(), 1);
    expectGlyphAt(*vga, 29, 1, 'Q');  // nothing scrolled
    expectGlyphAt(*vga, 30, 6, 221);

    vga->locate(30, 80);
    // Y fills the last cell and the cursor wraps to column 1 of the same row, so Z goes over what
    // row 30 began with. The text screen would scroll here.
    vga->print("YZ", false);
    expectGlyphAt(*vga, 30, 80, 'Y');
    expectGlyphAt(*vga, 30, 1, 'Z');
    expectGlyphAt(*vga, 29, 1, 'Q');
}

// What may draw in the readout's cells between two prints of it: row 1, columns 70 to 78,
// pixels x 552 to 623, y 0 to 15.
struct Overdraw {
    const char* name;
    void (*overdraw)(Vga&);
};
const Overdraw kOverdraws[] = {
    {"nothing", [](Vga&) {}},
    {"a palette change", [](Vga& v) { v.setPalette(15, 7); }},
    {"a pixel", [](Vga& v) { v.setPixel(611, 9, 4); }},
    {"a rectangle", [](Vga& v) { v.fillRect(530, 14, 553, 30, 4); }},
    {"a bar from below", [](Vga& v) { v.line(600, 200, 600, 15, 4); }},
    {"a dotted line across", [](Vga& v) { v.line(0, 3, 639, 3, 4, 0x8888); }},
    {"a slanted line", [](Vga& v) { v.line(540, 40, 630, -25, 4); }},
    {"a line from far away", [](Vga& v) { v.line(INT_MIN, INT_MIN, 560, 6, 4); }},
    {"a clear", [](Vga& v) { v.clear(4); }},
    {"a clear to 0", [](Vga& v) { v.clear(); }},
    {"a mode set", [](Vga& v) { EXPECT_TRUE(v.setMode(VideoMode::Graphics12h)); }},
    {"other digits", [](Vga& v) { v.locate(1, 70), v.print(" 19951231", false); }},
};

// Print leaves alone a cell that shows its glyph already: whatever draws in a cell between
// two prints of the same text must make the second print draw it again.
TEST(VgaTextTest, TextPrintedAgainShowsOverWhatDrewInItsCells) {
    const std::string readout = " 19950101";
    for (const Overdraw& c : kOverdraws) {
        auto vga = graphicsVga();
        vga->fillRect(0, 0, 639, 479, 2);
        vga->locate(1, 70);
        vga->print(readout, true);
        c.overdraw(*vga);
        const uint64_t before = vga->version();
        vga->locate(1, 70);
        vga->print(readout, true);
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < readout.size(); ++i) {
            expectGlyphAt(*vga, 1, 70 + static_cast<int>(i), static_cast<uint8_t>(readout[i]));
        }
        EXPECT_GT(vga->version(), before);
    }
}

// Text printed later is drawn before anything reads or draws on the plane: whatever comes
// between, and whatever is printed later after it, the plane and the cursor are those of
// prints at once.
TEST(VgaTextTest, TextPrintedLaterShowsAsPrintedAtOnce) {
    std::vector<Overdraw> between(std::begin(kOverdraws), std::end(kOverdraws));
    between.push_back({"a readout elsewhere later", [](Vga& v) {
                           v.locate(30, 75);
                           v.printLater(" 123456789", true);
                       }});
    for (const Overdraw& c : between) {
        SCOPED_TRACE(c.name);
        auto now = graphicsVga();
        auto later = graphicsVga();
        for (Vga* vga : {now.get(), later.get()}) {
            vga->fillRect(0, 0, 639, 479, 2);
            vga->locate(1, 70);
        }
        now->print(" 19950101", true);
        later->printLater(" 19950101", true);
        EXPECT_EQ(later->textRow(), now->textRow());
        EXPECT_EQ(later->textCol(), now->textCol());
        c.overdraw(*now);
        c.overdraw(*later);
        EXPECT_TRUE(Vga(*later).plane() == now->plane()) << "before the second print";
        now->locate(1, 70);
        later->locate(1, 70);
        now->print(" 19950102", true);
        later->printLater(" 19950102", true);
        EXPECT_EQ(later->textRow(), now->textRow());
        EXPECT_EQ(later->textCol(), now->textCol());
        EXPECT_TRUE(later->plane() == now->plane());
        EXPECT_EQ(later->pixel(623, 15), now->pixel(623, 15));
    }
    // A shorter text over one still waiting leaves the longer one's last cells shown.
    auto now = graphicsVga();
    auto later = graphicsVga();
    for (const char* text : {" 19950101", " 1995"}) {
        now->locate(1, 70);
        now->print(text, false);
        later->locate(1, 70);
        later->printLater(text, false);
    }
    EXPECT_TRUE(later->plane() == now->plane());
}

TEST(VgaTextTest, LocateKeepsTheCursorOnTheGrid) {
    // Row and column are limited separately: (-5, 40) becomes (1, 40) and keeps its valid column.
    const std::pair<Point, Point> cases[] = {
        {{1, 1}, {1, 1}},     {{30, 80}, {30, 80}}, {{0, 0}, {1, 1}},
        {{31, 81}, {30, 80}}, {{-5, 40}, {1, 40}},
    };
    for (const auto& [asked, got] : cases) {
        auto vga = graphicsVga();
        vga->locate(asked.first, asked.second);
        EXPECT_EQ((Point{vga->textRow(), vga->textCol()}), got)
            << asked.first << "," << asked.second;
        vga->print("x", false);  // and printing there stays inside the plane
    }
}

TEST(VgaTest, VersionChangesWithEveryDrawing) {
    struct Case {
        const char* name;
        void (*change)(Vga&);
    };
    const Case cases[] = {
        {"mode", [](Vga& v) { EXPECT_TRUE(v.setMode(VideoMode::Text80)); }},
        {"palette", [](Vga& v) { v.setPalette(1, 5); }},
        {"clear", [](Vga& v) { v.clear(2); }},
        {"pixel", [](Vga& v) { v.setPixel(1, 1, 2); }},
        {"line", [](Vga& v) { v.line(1, 1, 9, 9, 2); }},
        {"rectangle", [](Vga& v) { v.fillRect(1, 1, 9, 9, 2); }},
        {"print", [](Vga& v) { v.print("a", false); }},
    };
    for (const Case& c : cases) {
        auto vga = graphicsVga();
        const uint64_t before = vga->version();
        c.change(*vga);
        EXPECT_GT(vga->version(), before) << c.name;
    }
}

TEST(VgaTest, ClearFillsThePlaneAndHomesTheCursor) {
    auto vga = graphicsVga();
    vga->locate(12, 12);
    // Four bits are kept: 0x21 becomes attribute 1.
    vga->clear(0x21);
    EXPECT_EQ(vga->pixel(0, 0), 1);
    EXPECT_EQ(vga->pixel(639, 479), 1);
    EXPECT_EQ(vga->textRow(), 1);
    EXPECT_EQ(vga->textCol(), 1);
    vga->setPixel(-1, 0, 5);
    // In a row-major plane (640, 0) would be the same place as (0, 1), and (0, 480) lies one past
    // the end, so each coordinate needs its own test.
    vga->setPixel(640, 0, 5);
    vga->setPixel(0, 480, 5);
    vga->setPixel(639, 479, 5);
    EXPECT_EQ(vga->pixel(639, 479), 5);
    EXPECT_EQ(vga->pixel(0, 0), 1);
}

// A clear that follows a clear to the same attribute leaves the plane alone: whatever came
// between must not be left behind.
TEST(VgaTest, EveryClearLeavesOnlyItsAttribute) {
    struct Case {
        const char* name;
        void (*before)(Vga&);
    };
    const Case cases[] = {
        {"the same clear", [](Vga& v) { v.clear(4); }},
        {"a clear to another attribute", [](Vga& v) { v.clear(2); }},
        {"a mode set", [](Vga& v) { EXPECT_TRUE(v.setMode(VideoMode::Graphics12h)); }},
        {"a pixel", [](Vga& v) { v.clear(4), v.setPixel(5, 5, 1); }},
        {"a line", [](Vga& v) { v.clear(4), v.line(0, 9, 639, 9, 1); }},
        {"a rectangle", [](Vga& v) { v.clear(4), v.fillRect(3, 3, 9, 9, 1); }},
        {"a print", [](Vga& v) { v.clear(4), v.print("A", false); }},
        {"the same clear in four bits", [](Vga& v) { v.clear(0x14); }},
        {"a print, then the same clear", [](Vga& v) { v.print("A", false), v.clear(4); }},
    };
    for (const Case& c : cases) {
        auto vga = graphicsVga();
        c.before(*vga);
        vga->locate(7, 7);
        vga->clear(4);
        EXPECT_EQ(std::ranges::count(vga->plane(), 4), std::ssize(vga->plane())) << c.name;
        EXPECT_EQ((Point{vga->textRow(), vga->textCol()}), (Point{1, 1})) << c.name;
        // And text printed on it is drawn, not taken for what was there before the clear.
        vga->print("A", false);
        expectGlyphAt(*vga, 1, 1, 'A');
    }
    auto fresh = std::make_unique<Vga>();
    fresh->clear();
    EXPECT_EQ(std::ranges::count(fresh->plane(), 0), std::ssize(fresh->plane()));
}

}  // namespace
}  // namespace dji
