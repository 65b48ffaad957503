/*
 * Translates SDL key codes and modifier bits into what the window does with a key: a keystroke for
 * the program, a command the window carries out itself, or nothing. The functions keep no state
 * and look just at their arguments. windowKey ignores Alt and so yields Enter for Alt+Enter too; a
 * caller has to ask windowCommand first for that chord to switch full screen.
 */
#include "frontends/window/window_keys.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace dji {

namespace {

struct KeyOfCode {
    SDL_Keycode code;
    Key key;
};

// Looked up whatever the modifiers are, so keypad Enter belongs here: Num Lock does not change it.
constexpr std::array<KeyOfCode, 12> kKeys{{
    {SDLK_RETURN, Key::character(kEnter)},
    {SDLK_KP_ENTER, Key::character(kEnter)},
    {SDLK_TAB, Key::character(kTab)},
    {SDLK_ESCAPE, Key::character(kEscape)},
    {SDLK_BACKSPACE, Key::character(kBackspace)},
    {SDLK_UP, Key::extended(ExtKey::Up)},
    {SDLK_DOWN, Key::extended(ExtKey::Down)},
    {SDLK_LEFT, Key::extended(ExtKey::Left)},
    {SDLK_RIGHT, Key::extended(ExtKey::Right)},
    {SDLK_HOME, Key::extended(ExtKey::Home)},
    {SDLK_END, Key::extended(ExtKey::End)},
    {SDLK_DELETE, Key::extended(ExtKey::Delete)},
}};

// With Num Lock on these type digits and a point, which come as text.
constexpr std::array<KeyOfCode, 7> kKeypadKeys{{
    {SDLK_KP_8, Key::extended(ExtKey::Up)},
    {SDLK_KP_2, Key::extended(ExtKey::Down)},
    {SDLK_KP_4, Key::extended(ExtKey::Left)},
    {SDLK_KP_6, Key::extended(ExtKey::Right)},
    {SDLK_KP_7, Key::extended(ExtKey::Home)},
    {SDLK_KP_1, Key::extended(ExtKey::End)},
    {SDLK_KP_PERIOD, Key::extended(ExtKey::Delete)},
}};

// Linear search on the code alone; a code absent from the table gives nullopt.
std::optional<Key> find(const auto& table, SDL_Keycode code) {
    const auto it = std::ranges::find(table, code, &KeyOfCode::code);
    return it == table.end() ? std::nullopt : std::optional<Key>(it->key);
}

}  // namespace

std::optional<Key> windowKey(int32_t keycode, uint16_t modifiers) {
    // Tested ahead of the table, whose Tab entry would match with Shift held as well and lose
    // BackTab.
    if (keycode == SDLK_TAB && (modifiers & KMOD_SHIFT) != 0) {
        return Key::extended(ExtKey::BackTab);
    }
    if (const std::optional<Key> key = find(kKeys, keycode)) {
        return key;
    }
    return (modifiers & KMOD_NUM) == 0 ? find(kKeypadKeys, keycode) : std::nullopt;
}

std::optional<WindowCommand> windowCommand(int32_t keycode, uint16_t modifiers) {
    switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // KMOD_ALT covers both Alt keys, so either bit is enough. Without Alt, nullopt leaves
        // Enter to windowKey.
        if ((modifiers & KMOD_ALT) != 0) {
            return WindowCommand::FullScreen;
        }
        return std::nullopt;
    case SDLK_F11:
        return WindowCommand::FullScreen;
    case SDLK_F12:
        return WindowCommand::Screenshot;
    case SDLK_F1:
        return WindowCommand::KeyHelp;
    case SDLK_PAGEUP:
        return WindowCommand::OlderPage;
    case SDLK_PAGEDOWN:
        return WindowCommand::NewerPage;
    // With Num Lock on these type digits, which come as text.
    case SDLK_KP_9:
        return (modifiers & KMOD_NUM) == 0 ? std::optional(WindowCommand::OlderPage) : std::nullopt;
    case SDLK_KP_3:
        return (modifiers & KMOD_NUM) == 0 ? std::optional(WindowCommand::NewerPage) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// Judges the key itself, not the modifier state: a letter typed with Shift held gives false.
bool isModifierKey(int32_t keycode) {
    switch (keycode) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
        return true;
    default:
        return false;
    }
}

}  // namespace dji
