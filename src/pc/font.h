#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace dji {

// The 256 code page 437 glyphs, 8 x 16 pixels, one byte per row, most significant bit left.
// Generated at build time from the console font; never drawn by hand.
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;
using Glyph = std::array<uint8_t, kGlyphHeight>;
const std::array<Glyph, 256>& cp437Font();

// The Unicode code point that code page 437 byte `ch` shows (0 shows as a space).
char32_t cp437ToUnicode(uint8_t ch);

// Appends code point `cp` to `out` in UTF-8.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace dji
