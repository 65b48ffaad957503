/*
 * Checks how SDL key codes and modifier bits are sorted before the program sees them. windowKey
 * gives the keys that type no text, windowCommand picks out those the window acts on itself, and
 * isModifierKey tells the keys that only change others. Characters are left to SDL's text input,
 * so a table entry without a result is as much a requirement as one with a key.
 */
#include "frontends/window/window_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

namespace dji {
namespace {

TEST(WindowKey, KeysThatTypeNoText) {
    struct Case {
        SDL_Keycode code;
        // A mask of SDL's KMOD bits. Num Lock's bit is set for as long as the lock is on, so a
        // test for Shift or Alt has to look at its own bits and not compare the whole mask.
        uint16_t modifiers;
        std::optional<Key> key;
    };
    // Either Shift key alone turns Tab into BackTab, also with Num Lock on, while Shift leaves an
    // arrow key as it is. Keypad Enter gives 13 even with Num Lock on, since unlike the digits it
    // types no text.
    const Case cases[] = {
        {SDLK_RETURN, KMOD_NONE, Key::character(13)},
        {SDLK_KP_ENTER, KMOD_NUM, Key::character(13)},
        {SDLK_TAB, KMOD_NONE, Key::character(9)},
        {SDLK_TAB, KMOD_LSHIFT, Key::extended(ExtKey::BackTab)},
        {SDLK_TAB, KMOD_RSHIFT | KMOD_NUM, Key::extended(ExtKey::BackTab)},
        {SDLK_ESCAPE, KMOD_NONE, Key::character(27)},
        {SDLK_BACKSPACE, KMOD_NONE, Key::character(8)},
        {SDLK_UP, KMOD_NONE, Key::extended(ExtKey::Up)},
        {SDLK_DOWN, KMOD_NUM, Key::extended(ExtKey::Down)},
        {SDLK_LEFT, KMOD_NONE, Key::extended(ExtKey::Left)},
        {SDLK_RIGHT, KMOD_SHIFT, Key::extended(ExtKey::Right)},
        {SDLK_HOME, KMOD_NONE, Key::extended(ExtKey::Home)},
        {SDLK_END, KMOD_NONE, Key::extended(ExtKey::End)},
        {SDLK_DELETE, KMOD_NONE, Key::extended(ExtKey::Delete)},
        // The keypad moves with Num Lock off; with it on, its digits come as text.
        {SDLK_KP_8, KMOD_NONE, Key::extended(ExtKey::Up)},
        {SDLK_KP_2, KMOD_NONE, Key::extended(ExtKey::Down)},
        {SDLK_KP_4, KMOD_NONE, Key::extended(ExtKey::Left)},
        {SDLK_KP_6, KMOD_NONE, Key::extended(ExtKey::Right)},
        {SDLK_KP_7, KMOD_NONE, Key::extended(ExtKey::Home)},
        {SDLK_KP_1, KMOD_NONE, Key::extended(ExtKey::End)},
        {SDLK_KP_PERIOD, KMOD_NONE, Key::extended(ExtKey::Delete)},
        {SDLK_KP_8, KMOD_NUM, std::nullopt},
        {SDLK_KP_PERIOD, KMOD_NUM, std::nullopt},
        // Text keys and modifiers on their own are text input's, or nothing.
        {SDLK_a, KMOD_NONE, std::nullopt},
        {SDLK_SPACE, KMOD_NONE, std::nullopt},
        {SDLK_5, KMOD_SHIFT, std::nullopt},
        {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
        {SDLK_F1, KMOD_NONE, std::nullopt},
    };
    // If a key that also arrives as text gave a result here, it could be typed twice; that is why
    // the letter, the space and the keypad's digits expect none.
    for (const Case& c : cases) {
        EXPECT_EQ(windowKey(c.code, c.modifiers), c.key)
            << SDL_GetKeyName(c.code) << " with modifiers " << c.modifiers;
    }
}

TEST(WindowCommand, KeysTheWindowKeepsForItself) {
    struct Case {
        SDL_Keycode code;
        uint16_t modifiers;
        std::optional<WindowCommand> command;
    };
    // Enter needs either Alt key to become a command, and Ctrl does not do in its place; F11 works
    // with Shift held too. Keypad 9 and 3 are paging keys only while Num Lock is off, so that the
    // digits can still be typed with it on.
    const Case cases[] = {
        {SDLK_RETURN, KMOD_LALT, WindowCommand::FullScreen},
        {SDLK_RETURN, KMOD_RALT | KMOD_NUM, WindowCommand::FullScreen},
        {SDLK_KP_ENTER, KMOD_LALT, WindowCommand::FullScreen},
        {SDLK_F11, KMOD_NONE, WindowCommand::FullScreen},
        {SDLK_F11, KMOD_SHIFT, WindowCommand::FullScreen},
        {SDLK_F12, KMOD_NONE, WindowCommand::Screenshot},
        {SDLK_F1, KMOD_NONE, WindowCommand::KeyHelp},
        {SDLK_PAGEUP, KMOD_NONE, WindowCommand::OlderPage},
        {SDLK_PAGEDOWN, KMOD_NUM, WindowCommand::NewerPage},
        {SDLK_KP_9, KMOD_NONE, WindowCommand::OlderPage},  // the keypad's, without Num Lock
        {SDLK_KP_3, KMOD_NONE, WindowCommand::NewerPage},
        // Enter without Alt, and everything else, goes to the program.
        {SDLK_RETURN, KMOD_NONE, std::nullopt},
        {SDLK_RETURN, KMOD_CTRL, std::nullopt},
        {SDLK_KP_ENTER, KMOD_NUM, std::nullopt},
        {SDLK_TAB, KMOD_LALT, std::nullopt},
        {SDLK_ESCAPE, KMOD_NONE, std::nullopt},
        {SDLK_a, KMOD_NONE, std::nullopt},
        {SDLK_F10, KMOD_NONE, std::nullopt},
        {SDLK_LALT, KMOD_LALT, std::nullopt},
        {SDLK_KP_9, KMOD_NUM, std::nullopt},  // a digit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windowCommand(c.code, c.modifiers), c.command)
            << SDL_GetKeyName(c.code) << " with modifiers " << c.modifiers;
    }
}

// The lock keys count as modifiers as well as Shift, Ctrl, Alt and the GUI keys, on both sides of
// the keyboard where there are two.
TEST(IsModifierKey, KeysPressedOnlyToChangeOthers) {
    for (const SDL_Keycode code :
         {SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_RCTRL, SDLK_LALT, SDLK_RALT, SDLK_LGUI,
          SDLK_RGUI, SDLK_MODE, SDLK_CAPSLOCK, SDLK_NUMLOCKCLEAR, SDLK_SCROLLLOCK}) {
        EXPECT_TRUE(isModifierKey(code)) << SDL_GetKeyName(code);
    }
    // Keys that type, move or give a command are not modifiers, and neither is a keypad digit,
    // although Num Lock changes what it means.
    for (const SDL_Keycode code :
         {SDLK_a, SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_F1, SDLK_TAB, SDLK_KP_8, SDLK_UP}) {
        EXPECT_FALSE(isModifierKey(code)) << SDL_GetKeyName(code);
    }
}

}  // namespace
}  // namespace dji
