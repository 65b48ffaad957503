#pragma once
#include <cstddef>
#include <string>

namespace dji {

// A record field shown in CSV and in messages: printable ASCII as it is, any other byte
// (and the comma, quote and backslash that would break a CSV line) as \xNN, so a damaged
// file can neither break the output nor send control codes to a terminal.
inline std::string printableText(const char* data, size_t size) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte > ' ' && byte < 0x7F && byte != ',' && byte != '"' && byte != '\\') {
            text += static_cast<char>(byte);
        } else {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0x0F];
        }
    }
    return text;
}

}  // namespace dji
