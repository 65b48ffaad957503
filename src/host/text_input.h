#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace dji {

// The code page 437 byte that shows code point `cp`, or -1. ASCII stands for itself; the
// other characters are found in the reverse of the glyph table's Unicode mapping, so the
// control pictures give their control bytes (U+263A gives 1).
int cp437ByteOf(char32_t cp);

// Decodes the UTF-8 character at `pos` of `text` and moves `pos` past it. An invalid or cut
// off sequence, an overlong form, a surrogate or a value above U+10FFFF gives nullopt and
// leaves `pos` where it was.
[[nodiscard]] std::optional<char32_t> decodeUtf8(std::string_view text, size_t& pos);

// The character byte a keyboard types for code point `cp`: its code page 437 byte when that
// is 32 or more and not 127. The bytes below 32 stand for keys of their own (a typed U+25D8
// must not act as Backspace), so their pictures are not typed; neither is a character
// outside code page 437.
[[nodiscard]] std::optional<uint8_t> typedByte(char32_t cp);
// The character bytes typed as `utf8` text, in order; what typedByte refuses and invalid
// UTF-8 are dropped.
std::vector<uint8_t> typedBytes(std::string_view utf8);

}  // namespace dji
