/*
 * Turns the key name a browser reports into the program's Key. pageKey tries Shift+Tab, then the
 * table of named keys, then a single typed character, and the first match wins; isPageModifierKey
 * is a separate lookup in its own list. Both only read constant tables.
 */
#include "frontends/web/web_keys.h"

#include <algorithm>
#include <array>

#include "host/text_input.h"

namespace dji {

namespace {

struct KeyOfName {
    std::string_view name;
    Key key;
};

constexpr std::array<KeyOfName, 11> kKeys{{
    {"Enter", Key::character(kEnter)},
    {"Escape", Key::character(kEscape)},
    {"Backspace", Key::character(kBackspace)},
    {"ArrowUp", Key::extended(ExtKey::Up)},
    {"ArrowDown", Key::extended(ExtKey::Down)},
    {"ArrowLeft", Key::extended(ExtKey::Left)},
    {"ArrowRight", Key::extended(ExtKey::Right)},
    {"Home", Key::extended(ExtKey::Home)},
    {"End", Key::extended(ExtKey::End)},
    {"Delete", Key::extended(ExtKey::Delete)},
    {"Tab", Key::character(kTab)},
}};

constexpr std::array<std::string_view, 10> kModifiers{
    "Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "CapsLock", "NumLock", "ScrollLock", "Fn",
};

}  // namespace

std::optional<Key> pageKey(std::string_view key, PageModifiers modifiers) {
    // Comes ahead of the table, whose Tab entry takes no account of Shift and would give a plain
    // Tab.
    if (key == "Tab" && modifiers.shift) return Key::extended(ExtKey::BackTab);
    const auto named = std::find_if(kKeys.begin(), kKeys.end(),
                                    [key](const KeyOfName& k) { return k.name == key; });
    if (named != kKeys.end()) return named->key;
    // A name of one character is the character typed.
    size_t pos = 0;
    const std::optional<char32_t> cp = decodeUtf8(key, pos);
    // "F5" decodes to F with one of its two bytes left over, so it is no typed character. Equal
    // Ctrl and Alt flags pass: neither held, or both.
    if (!cp || pos != key.size() || modifiers.ctrl != modifiers.alt) return std::nullopt;
    const std::optional<uint8_t> byte = typedByte(*cp);
    return byte ? std::optional<Key>(Key::character(*byte)) : std::nullopt;
}

bool isPageModifierKey(std::string_view key) {
    return std::find(kModifiers.begin(), kModifiers.end(), key) != kModifiers.end();
}

}  // namespace dji
