#pragma once
#include <cstdint>
#include <optional>

#include "pc/keyboard.h"

namespace dji {

// The keystroke of a key pressed in the window, for the keys that type no text (SDL reports
// typed text apart, as text input): Enter, Tab, Shift+Tab, Escape, Backspace, the arrows,
// Home, End and Delete, the keypad's ones too when Num Lock is off. `keycode` is an
// SDL_Keycode, `modifiers` an SDL_Keymod; nullopt for any other key.
std::optional<Key> windowKey(int32_t keycode, uint16_t modifiers);

// What the window does itself for the keys it keeps, which never reach the program.
enum class WindowCommand {
    FullScreen,  // Alt+Enter, F11: desktop full screen on or off
    Screenshot,  // F12: the shown screen as a PNG in the working directory
    KeyHelp,     // F1: the keys, over the picture until the next key
    OlderPage,   // PgUp: at a page of a chart, the page shown before the one shown
    NewerPage,   // PgDn: the page shown after it
};
// The command of a key pressed in the window (`keycode` an SDL_Keycode, `modifiers` an
// SDL_Keymod), or nullopt for a key that goes to the program.
std::optional<WindowCommand> windowCommand(int32_t keycode, uint16_t modifiers);

// A key pressed only to change others: Shift, Ctrl, Alt, the logo keys, the locks.
bool isModifierKey(int32_t keycode);

}  // namespace dji
