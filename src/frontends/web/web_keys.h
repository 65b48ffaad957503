#pragma once
#include <optional>
#include <string_view>

#include "pc/keyboard.h"

namespace dji {

// The modifier keys held with a key pressed on the page, as its KeyboardEvent says.
struct PageModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The keystroke of a key pressed on the page, from its KeyboardEvent.key: the keys the window
// maps (Enter, Tab, Shift+Tab, Escape, Backspace, the arrows, Home, End, Delete; the keypad's
// as the browser names them) and a typed character through code page 437 (typedByte). Nothing
// for any other key (modifiers, function keys, dead keys) nor for a character typed with Ctrl
// or Alt alone, which types no text; Ctrl and Alt together are AltGr on some systems, which
// types it. The page keeps F1, F11, F12 and Alt+Enter for itself before this is asked.
std::optional<Key> pageKey(std::string_view key, PageModifiers modifiers);

// A key pressed only to change others: Shift, Control, Alt, AltGraph, Meta, the locks.
bool isPageModifierKey(std::string_view key);

}  // namespace dji
