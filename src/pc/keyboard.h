#pragma once
#include <cstdint>
#include <deque>
#include <optional>

namespace dji {

// Keys that have no character byte of their own; Click is a mouse click on a text cell.
enum class ExtKey : uint8_t { None, Up, Down, Left, Right, Home, End, Delete, BackTab, Click };

// One input event: a keystroke, a character byte (Escape 27, Enter 13, Tab 9, Backspace 8)
// or an extended key, or a click of the mouse on the text cell (row, col), counted from 0,
// from a frontend with a pointer. A click is taken like a keystroke; where the program
// expects a particular key it is not that key.
struct Key {
    uint8_t ch = 0;
    ExtKey ext = ExtKey::None;
    uint8_t row = 0;
    uint8_t col = 0;

    static constexpr Key character(uint8_t c) { return Key{c, ExtKey::None, 0, 0}; }
    static constexpr Key extended(ExtKey e) { return Key{0, e, 0, 0}; }
    static constexpr Key click(uint8_t row, uint8_t col) { return Key{0, ExtKey::Click, row, col}; }
    bool isEscape() const { return ext == ExtKey::None && ch == 27; }
    bool operator==(const Key&) const = default;
};

inline constexpr uint8_t kEscape = 27;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kBackspace = 8;

// The type-ahead buffer. Frontends push what the user typed; the program takes keys through
// Machine::waitKey and Machine::pollKey, which let the host fill the buffer first.
class Keyboard {
public:
    void push(Key key) { queue_.push_back(key); }
    std::optional<Key> take();
    bool empty() const { return queue_.empty(); }
    void clear() { queue_.clear(); }

private:
    std::deque<Key> queue_;
};

}  // namespace dji
