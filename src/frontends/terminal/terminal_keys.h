#pragma once
#include <cwchar>
#include <optional>

#include "pc/keyboard.h"

namespace dji {

// Sets curses to read the keys of the current screen as the terminal frontend does: one at a
// time without echo (cbreak keeps Ctrl+C a signal), Enter as typed, the terminal's key
// sequences as key codes, reads that never wait (the waits are the caller's, so that a stop
// signal can end them), and `escapeDelay_ms` for the rest of a sequence after an Escape.
void setUpKeyInput(int escapeDelay_ms);
// Has presses of the left mouse button come as KEY_MOUSE, in the mouse protocol the
// terminal's description names (SGR, mode 1006, on xterm and its kind). Curses then waits
// for the rest of a mouse report once it has its start, which a terminal sends whole.
void setUpMouse();

// The keys the terminal frontend keeps for itself: F1 shows the keys, F12 saves a screenshot,
// PgUp and PgDn (the keypad's too) show the chart's page before or after the one shown.
enum class FrontendKey { help, screenshot, olderPage, newerPage };
// The frontend's key of what wget_wch read (as for terminalKey); nullopt for any other.
std::optional<FrontendKey> frontendKey(int status, wint_t code);

// The keystroke of what curses' wget_wch read: `status` is its result (KEY_CODE_YES for a
// key code, OK for a character) and `code` what it stored. Key codes: the arrows, Home, End
// (also as the keypad's corners and as Find and Select), Delete, Shift+Tab, Backspace and
// the keypad's Enter. Characters: Enter (\r or \n) is 13, Backspace (127 or 8) is 8, the
// other control characters stand for themselves (Tab 9, Escape 27), and any other character
// is typed as its code page 437 byte when it has one. nullopt for everything else.
std::optional<Key> terminalKey(int status, wint_t code);

}  // namespace dji
