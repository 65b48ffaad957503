#include "host/text_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/font.h"

namespace dji {
namespace {

TEST(TypedBytes, EveryTypableByteComesBackFromItsCharacter) {
    for (int b = 1; b < 256; ++b) {
        std::string utf8;
        appendUtf8(utf8, cp437ToUnicode(static_cast<uint8_t>(b)));
        const std::vector<uint8_t> typed = typedBytes(utf8);
        if (b < 32 || b == 127) {
            EXPECT_TRUE(typed.empty()) << b;  // pictures of control codes type nothing
        } else {
            EXPECT_EQ(typed, std::vector<uint8_t>{static_cast<uint8_t>(b)}) << b;
        }
    }
}

TEST(TypedBytes, TextAndWhatIsDropped) {
    struct Case {
        const char* utf8;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"Ab 1", {'A', 'b', ' ', '1'}},
        {"A\xC3\xB1\xE2\x94\x82", {'A', 0xA4, 0xB3}},  // A, n tilde, box line
        {"\xC2\xA0", {0xFF}},                          // no-break space
        {"\xE2\x82\xAC", {}},                          // the euro sign is not in it
        {"\xE2\x97\x98", {}},                          // the picture of byte 8
        {"\t\r\x1b", {}},                              // control codes are keys, not text
        {"a\xFF"
         "b",
         {'a', 'b'}},  // a bad byte is skipped
        {"\xC3", {}},  // cut off
        {"\xE2\x94", {}},
        {"\xC0\xAF", {}},          // overlong
        {"\xED\xA0\x80", {}},      // surrogate
        {"\xF4\x90\x80\x80", {}},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(typedBytes(c.utf8), c.bytes) << testing::PrintToString(std::string(c.utf8));
    }
}

TEST(DecodeUtf8, MovesPastOneCharacterOrStaysPut) {
    const std::string text = "a\xE2\x94\x82\xC3";
    size_t pos = 0;
    EXPECT_EQ(decodeUtf8(text, pos), U'a');
    EXPECT_EQ(pos, 1u);
    EXPECT_EQ(decodeUtf8(text, pos), U'\u2502');
    EXPECT_EQ(pos, 4u);
    EXPECT_EQ(decodeUtf8(text, pos), std::nullopt);
    EXPECT_EQ(pos, 4u);
    pos = text.size();
    EXPECT_EQ(decodeUtf8(text, pos), std::nullopt);
}

TEST(Cp437ByteOf, ControlPicturesGiveTheirBytesForKeyScripts) {
    EXPECT_EQ(cp437ByteOf(U'\u263A'), 1);
    EXPECT_EQ(cp437ByteOf(U'\u2302'), 127);
    EXPECT_EQ(cp437ByteOf(U'\t'), 9);
    EXPECT_EQ(cp437ByteOf(U'\u20AC'), -1);
}

}  // namespace
}  // namespace dji
