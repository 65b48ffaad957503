/*
 * Turns UTF-8 text into the code page 437 bytes a keyboard would type. typedBytes walks the text
 * with decodeUtf8 and passes each code point to typedByte, which filters what cp437ByteOf finds.
 * The only state is a reverse table, built once and then just read.
 */
#include "host/text_input.h"

#include <algorithm>
#include <array>
#include <utility>

#include "pc/font.h"

namespace dji {

int cp437ByteOf(char32_t cp) {
    if (cp < 0x80) {
        return static_cast<int>(cp);
    }
    // Sorted by code point and then byte, so the search below, with byte 0, lands on the first
    // entry for cp if there is one.
    static const auto reverse = [] {
        std::array<std::pair<char32_t, uint8_t>, 256> table{};
        for (int b = 0; b < 256; ++b) {
            table[b] = {cp437ToUnicode(static_cast<uint8_t>(b)), static_cast<uint8_t>(b)};
        }
        std::sort(table.begin(), table.end());
        return table;
    }();
    auto it = std::lower_bound(reverse.begin(), reverse.end(), std::pair<char32_t, uint8_t>{cp, 0});
    return it != reverse.end() && it->first == cp ? it->second : -1;
}

std::optional<char32_t> decodeUtf8(std::string_view text, size_t& pos) {
    if (pos >= text.size()) {
        return std::nullopt;
    }
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[pos + i]); };
    const uint8_t lead = byte(0);
    size_t length = 0;
    char32_t cp = 0;
    // low and high bound the second byte only; later ones take 80 to BF. E2 98 BA runs 2, 98, 263A
    // (hex).
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead < 0x80) {
        length = 1;
        cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return std::nullopt;
    }
    for (size_t i = 1; i < length; ++i) {
        if (pos + i >= text.size() || byte(i) < (i == 1 ? low : 0x80) ||
            byte(i) > (i == 1 ? high : 0xBF)) {
            return std::nullopt;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    pos += length;
    return cp;
}

std::optional<uint8_t> typedByte(char32_t cp) {
    const int byte = cp437ByteOf(cp);
    // The -1 for a character outside the code page is below 32 too.
    if (byte < 32 || byte == 127) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(byte);
}

std::vector<uint8_t> typedBytes(std::string_view utf8) {
    std::vector<uint8_t> bytes;
    for (size_t pos = 0; pos < utf8.size();) {
        const std::optional<char32_t> cp = decodeUtf8(utf8, pos);
        // decodeUtf8 leaves pos alone on failure, so without a step here the loop would not end.
        if (!cp) {
            ++pos;  // skip the bad byte and read on
            continue;
        }
        if (const std::optional<uint8_t> byte = typedByte(*cp)) {
            bytes.push_back(*byte);
        }
    }
    return bytes;
}

}  // namespace dji
