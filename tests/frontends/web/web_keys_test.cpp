/*
 * Checks how a key name reported by a web page, with its modifiers, becomes the key the program
 * reads. Named keys become control characters or extended keys, single characters become their
 * byte in code page 437, and what has no equivalent gives no key. A second test checks which names
 * are modifiers on their own.
 */
#include "frontends/web/web_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace dji {
namespace {

TEST(PageKey, TheKeysTheWindowMapsAndTypedCharactersInCodePage437) {
    constexpr PageModifiers kNone{};
    constexpr PageModifiers kShift{.shift = true};
    constexpr PageModifiers kCtrl{.ctrl = true};
    constexpr PageModifiers kAlt{.alt = true};
    // Ctrl or Alt alone makes a chord that types nothing, but both together must still let a
    // character through, or AltGr characters such as @ could not be typed on those systems.
    constexpr PageModifiers kAltGr{.ctrl = true, .alt = true};
    struct Case {
        std::string_view key;
        PageModifiers modifiers;
        std::optional<Key> typed;
    };
    // The name is UTF-8, so a character such as é is two bytes long there but has to come out as
    // one byte, 0x82. Names of several letters, such as "Dead" or "F5", must not be taken for
    // text.
    const Case cases[] = {
        {"Enter", kNone, Key::character(13)},
        {"Tab", kNone, Key::character(9)},
        {"Tab", kShift, Key::extended(ExtKey::BackTab)},
        {"Escape", kNone, Key::character(27)},
        {"Backspace", kNone, Key::character(8)},
        {"ArrowUp", kNone, Key::extended(ExtKey::Up)},
        {"ArrowDown", kShift, Key::extended(ExtKey::Down)},
        {"ArrowLeft", kNone, Key::extended(ExtKey::Left)},
        {"ArrowRight", kNone, Key::extended(ExtKey::Right)},
        {"Home", kNone, Key::extended(ExtKey::Home)},
        {"End", kNone, Key::extended(ExtKey::End)},
        {"Delete", kNone, Key::extended(ExtKey::Delete)},
        {"a", kNone, Key::character('a')},
        {"A", kShift, Key::character('A')},
        {" ", kNone, Key::character(' ')},
        {".", kNone, Key::character('.')},
        {"7", kNone, Key::character('7')},
        {"é", kNone, Key::character(0x82)},  // code page 437
        {"½", kNone, Key::character(0xAB)},
        {"@", kAltGr, Key::character('@')},  // AltGr is Ctrl and Alt on some systems
        // Chords type nothing, nor do keys with no character of code page 437.
        {"r", kCtrl, std::nullopt},
        {"x", kAlt, std::nullopt},
        {"€", kNone, std::nullopt},
        {"☺", kNone, std::nullopt},  // the picture of a control byte types no control key
        {"Dead", kNone, std::nullopt},
        {"Shift", kShift, std::nullopt},
        {"F5", kNone, std::nullopt},
        {"PageDown", kNone, std::nullopt},
        {"Unidentified", kNone, std::nullopt},
        {"", kNone, std::nullopt},
    };
    // The whole optional is compared, so a key typed where none is expected fails as well.
    for (const Case& c : cases) {
        EXPECT_EQ(pageKey(c.key, c.modifiers), c.typed) << c.key;
    }
}

TEST(PageKey, ModifierKeysAreTold) {
    for (const std::string_view key : {"Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock"}) {
        EXPECT_TRUE(isPageModifierKey(key)) << key;
    }
    // Keys that type or move, and an empty name, must not count as modifiers.
    for (const std::string_view key : {"a", "Enter", "F1", "Escape", ""}) {
        EXPECT_FALSE(isPageModifierKey(key)) << key;
    }
}

}  // namespace
}  // namespace dji
