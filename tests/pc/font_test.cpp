#include "pc/font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace dji {
namespace {

Glyph rows(std::initializer_list<std::pair<int, uint8_t>> set) {
    Glyph glyph{};
    for (auto [row, bits] : set) glyph[row] = bits;
    return glyph;
}

Glyph allRows(uint8_t bits) {
    Glyph glyph{};
    glyph.fill(bits);
    return glyph;
}

// The glyphs the program draws or prints as pictures, with the VGA look they must have.
TEST(FontTest, GlyphsTheProgramRelyOnHaveTheVgaLook) {
    struct Case {
        int ch;
        Glyph expected;
    };
    const Case cases[] = {
        {196, rows({{7, 0xFF}})},                                    // single horizontal line
        {205, rows({{5, 0xFF}, {7, 0xFF}})},                         // double horizontal line
        {219, allRows(0xFF)},                                        // full block
        {221, allRows(0xF0)},                                        // left half block
        {250, rows({{8, 0x18}})},                                    // middle dot
        {22, rows({{8, 0xFE}, {9, 0xFE}, {10, 0xFE}, {11, 0xFE}})},  // thick bar
        {254, rows({{4, 0x7C},
                    {5, 0x7C},
                    {6, 0x7C},
                    {7, 0x7C},
                    {8, 0x7C},
                    {9, 0x7C},
                    {10, 0x7C}})},  // small square
        {0, Glyph{}},
        {32, Glyph{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437Font()[c.ch], c.expected) << "glyph " << c.ch;
    }
}

TEST(FontTest, DoubleDownAndHorizontalJoinsBothLines) {
    // 203: the double horizontal line on top, the double vertical line leaving downwards.
    const Glyph& glyph = cp437Font()[203];
    EXPECT_EQ(glyph[5], 0xFF);
    EXPECT_EQ(glyph[6], 0x00);
    for (int row = 8; row < 16; ++row) EXPECT_EQ(glyph[row], 0x36) << "row " << row;
}

TEST(FontTest, EveryPrintableGlyphIsDrawn) {
    auto blank = [](const Glyph& g) { return g == Glyph{}; };
    for (int ch = 1; ch < 256; ++ch) {
        if (ch == 32 || ch == 255) continue;  // the space and the no-break space are blank
        EXPECT_FALSE(blank(cp437Font()[ch])) << "glyph " << ch;
    }
}

TEST(FontTest, Cp437ToUnicode) {
    const std::pair<int, char32_t> cases[] = {
        {0, U' '},        {1, U'\u263A'},   {2, U'\u263B'},   {3, U'\u2665'},   {7, U'\u2022'},
        {13, U'\u266A'},  {22, U'\u25AC'},  {27, U'\u2190'},  {31, U'\u25BC'},  {32, U' '},
        {65, U'A'},       {126, U'~'},      {127, U'\u2302'}, {128, U'\u00C7'}, {158, U'\u20A7'},
        {176, U'\u2591'}, {179, U'\u2502'}, {196, U'\u2500'}, {201, U'\u2554'}, {203, U'\u2566'},
        {205, U'\u2550'}, {219, U'\u2588'}, {221, U'\u258C'}, {224, U'\u03B1'}, {249, U'\u2219'},
        {250, U'\u00B7'}, {254, U'\u25A0'}, {255, U'\u00A0'},
    };
    for (auto [ch, cp] : cases) {
        EXPECT_EQ(cp437ToUnicode(static_cast<uint8_t>(ch)), cp) << "byte " << ch;
    }
    // Apart from 0, shown as a space, every byte shows as a character of its own.
    std::set<char32_t> seen;
    for (int ch = 1; ch < 256; ++ch) {
        EXPECT_TRUE(seen.insert(cp437ToUnicode(static_cast<uint8_t>(ch))).second) << ch;
    }
}

TEST(FontTest, AppendUtf8) {
    const std::pair<char32_t, std::string> cases[] = {
        {U'A', "A"},
        {U'\u00A0', "\xC2\xA0"},
        {U'\u07FF', "\xDF\xBF"},
        {U'\u0800', "\xE0\xA0\x80"},
        {U'\u2554', "\xE2\x95\x94"},
        {U'\uFFFF', "\xEF\xBF\xBF"},
        {U'\U00010000', "\xF0\x90\x80\x80"},
        {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
        {char32_t{0xD800}, "\xEF\xBF\xBD"},    // a surrogate has no UTF-8 form
        {char32_t{0x110000}, "\xEF\xBF\xBD"},  // beyond Unicode
    };
    for (const auto& [cp, bytes] : cases) {
        std::string out = "x";
        appendUtf8(out, cp);
        EXPECT_EQ(out, "x" + bytes) << "U+" << std::hex << static_cast<uint32_t>(cp);
    }
}

}  // namespace
}  // namespace dji
