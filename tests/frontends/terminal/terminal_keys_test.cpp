/*
 * Checks how a curses read, given as its status and its code, becomes either a key for the program
 * through terminalKey or a key the frontend keeps for itself through frontendKey. Both functions
 * take the same pair and need the status as well as the code, since one number can be a function
 * key under KEY_CODE_YES and a character under OK. The second test ties the two together: what
 * frontendKey claims, terminalKey has to refuse.
 */
#include "frontends/terminal/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <optional>

namespace dji {
namespace {

TEST(TerminalKey, KeyCodesAndCharacters) {
    struct Case {
        int status;
        wint_t code;
        std::optional<Key> key;
    };
    // Several codes end in one key: KEY_ENTER, carriage return and line feed give 13, and
    // KEY_BACKSPACE, 127 and 8 give 8. Characters beyond ASCII come out as their code page 437
    // byte, so U+00E9 gives 0x82.
    const Case cases[] = {
        {KEY_CODE_YES, KEY_UP, Key::extended(ExtKey::Up)},
        {KEY_CODE_YES, KEY_DOWN, Key::extended(ExtKey::Down)},
        {KEY_CODE_YES, KEY_LEFT, Key::extended(ExtKey::Left)},
        {KEY_CODE_YES, KEY_RIGHT, Key::extended(ExtKey::Right)},
        {KEY_CODE_YES, KEY_HOME, Key::extended(ExtKey::Home)},
        {KEY_CODE_YES, KEY_A1, Key::extended(ExtKey::Home)},
        {KEY_CODE_YES, KEY_FIND, Key::extended(ExtKey::Home)},
        {KEY_CODE_YES, KEY_END, Key::extended(ExtKey::End)},
        {KEY_CODE_YES, KEY_C1, Key::extended(ExtKey::End)},
        {KEY_CODE_YES, KEY_SELECT, Key::extended(ExtKey::End)},
        {KEY_CODE_YES, KEY_DC, Key::extended(ExtKey::Delete)},
        {KEY_CODE_YES, KEY_BTAB, Key::extended(ExtKey::BackTab)},
        {KEY_CODE_YES, KEY_BACKSPACE, Key::character(8)},
        {KEY_CODE_YES, KEY_ENTER, Key::character(13)},
        {KEY_CODE_YES, KEY_RESIZE, std::nullopt},
        {KEY_CODE_YES, KEY_F(1), std::nullopt},
        {KEY_CODE_YES, KEY_MOUSE, std::nullopt},
        {OK, L'\r', Key::character(13)},
        {OK, L'\n', Key::character(13)},
        {OK, 127, Key::character(8)},
        {OK, 8, Key::character(8)},
        {OK, L'\t', Key::character(9)},
        {OK, 27, Key::character(27)},
        {OK, 1, Key::character(1)},  // Ctrl+A, as the keyboard gives it
        {OK, 0, std::nullopt},
        {OK, L'a', Key::character('a')},
        {OK, L' ', Key::character(' ')},
        {OK, L'\u00E9', Key::character(0x82)},
        {OK, L'\u2592', Key::character(0xB1)},
        {OK, L'\u263A', std::nullopt},  // a control picture types nothing
        {OK, L'\u20AC', std::nullopt},  // not in code page 437
        {ERR, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terminalKey(c.status, c.code), c.key)
            << "status " << c.status << " code " << static_cast<unsigned>(c.code);
    }
}

TEST(FrontendKey, FOneFTwelvePgUpAndPgDnAreTheFrontends) {
    struct Case {
        int status;
        wint_t code;
        std::optional<FrontendKey> key;
    };
    // KEY_F(1) stands here twice: with KEY_CODE_YES it asks for help, with OK it gives nothing.
    const Case cases[] = {
        {KEY_CODE_YES, KEY_F(1), FrontendKey::help},
        {KEY_CODE_YES, KEY_F(12), FrontendKey::screenshot},
        {KEY_CODE_YES, KEY_PPAGE, FrontendKey::olderPage},
        {KEY_CODE_YES, KEY_A3, FrontendKey::olderPage},  // the keypad's
        {KEY_CODE_YES, KEY_NPAGE, FrontendKey::newerPage},
        {KEY_CODE_YES, KEY_C3, FrontendKey::newerPage},
        {KEY_CODE_YES, KEY_F(2), std::nullopt},
        {KEY_CODE_YES, KEY_F(11), std::nullopt},
        {KEY_CODE_YES, KEY_UP, std::nullopt},
        {OK, static_cast<wint_t>(KEY_F(1)), std::nullopt},  // a character of that number
        {OK, L'a', std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frontendKey(c.status, c.code), c.key)
            << "status " << c.status << " code " << static_cast<unsigned>(c.code);
        // Only for claimed keys: a refused pair such as KEY_UP or 'a' may well be a key of the
        // program.
        if (c.key) {
            EXPECT_EQ(terminalKey(c.status, c.code), std::nullopt);  // never the program's
        }
    }
}

}  // namespace
}  // namespace dji
