/*
 * Puts curses into the input mode the frontend reads in, then sorts what wget_wch gave into keys
 * for the frontend and keystrokes for the program. frontendKey and terminalKey take the same
 * status and code pair and keep no state. The codes frontendKey accepts are absent from kKeys, so
 * a read answers to one of the two at most.
 */
#include "frontends/terminal/terminal_keys.h"

#include <curses.h>

#include <algorithm>
#include <array>

#include "host/text_input.h"

namespace dji {

namespace {

struct KeyOfCode {
    wint_t code;
    Key key;
};

// Searched only when the status is KEY_CODE_YES, because key codes and characters share numbers:
// ncurses has KEY_UP as 259, which as a character is U+0103.
constexpr std::array<KeyOfCode, 14> kKeys{{
    {KEY_UP, Key::extended(ExtKey::Up)},
    {KEY_DOWN, Key::extended(ExtKey::Down)},
    {KEY_LEFT, Key::extended(ExtKey::Left)},
    {KEY_RIGHT, Key::extended(ExtKey::Right)},
    {KEY_HOME, Key::extended(ExtKey::Home)},
    {KEY_A1, Key::extended(ExtKey::Home)},
    {KEY_FIND, Key::extended(ExtKey::Home)},
    {KEY_END, Key::extended(ExtKey::End)},
    {KEY_C1, Key::extended(ExtKey::End)},
    {KEY_SELECT, Key::extended(ExtKey::End)},
    {KEY_DC, Key::extended(ExtKey::Delete)},
    {KEY_BTAB, Key::extended(ExtKey::BackTab)},
    {KEY_BACKSPACE, Key::character(kBackspace)},
    {KEY_ENTER, Key::character(kEnter)},
}};

constexpr wint_t kDelete = 127;

}  // namespace

void setUpKeyInput(int escapeDelay_ms) {
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    set_escdelay(escapeDelay_ms);
}

void setUpMouse() {
    // Presses of the left button, reported at once rather than waited on to make a click.
    mousemask(BUTTON1_PRESSED, nullptr);
    mouseinterval(0);
}

std::optional<FrontendKey> frontendKey(int status, wint_t code) {
    if (status != KEY_CODE_YES) {
        return std::nullopt;
    }
    if (code == KEY_F(1)) {
        return FrontendKey::help;
    }
    if (code == KEY_F(12)) {
        return FrontendKey::screenshot;
    }
    if (code == KEY_PPAGE || code == KEY_A3) {
        return FrontendKey::olderPage;
    }
    if (code == KEY_NPAGE || code == KEY_C3) {
        return FrontendKey::newerPage;
    }
    return std::nullopt;
}

std::optional<Key> terminalKey(int status, wint_t code) {
    if (status == KEY_CODE_YES) {
        const auto it = std::ranges::find(kKeys, code, &KeyOfCode::code);
        return it == kKeys.end() ? std::nullopt : std::optional<Key>(it->key);
    }
    // A read that found nothing waiting ends here too, since with nodelay it returns ERR.
    if (status != OK || code == 0) {
        return std::nullopt;
    }
    if (code == '\n' || code == '\r') {
        return Key::character(kEnter);
    }
    if (code == kDelete || code == kBackspace) {
        return Key::character(kBackspace);
    }
    // Enter has to be tested before this, or a newline would go through as 10 instead of kEnter.
    if (code < ' ') {
        return Key::character(static_cast<uint8_t>(code));
    }
    const std::optional<uint8_t> byte = typedByte(static_cast<char32_t>(code));
    return byte ? std::optional<Key>(Key::character(*byte)) : std::nullopt;
}

}  // namespace dji
