#pragma once
#include <cstdint>

#include "pc/input_queue.h"

namespace dji {

// Keys that have no character byte of their own.
enum class ExtKey : uint8_t { None, Up, Down, Left, Right, Home, End, Delete, BackTab };

// One keystroke: a character byte (Escape 27, Enter 13, Tab 9, Backspace 8) or an extended
// key.
struct Key {
    uint8_t ch = 0;
    ExtKey ext = ExtKey::None;

    static constexpr Key character(uint8_t c) { return Key{c, ExtKey::None}; }
    static constexpr Key extended(ExtKey e) { return Key{0, e}; }
    bool isEscape() const { return ext == ExtKey::None && ch == 27; }
    bool operator==(const Key&) const = default;
};

inline constexpr uint8_t kEscape = 27;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kBackspace = 8;

// The type-ahead buffer: keystrokes only.
using Keyboard = InputQueue<Key>;

}  // namespace dji
