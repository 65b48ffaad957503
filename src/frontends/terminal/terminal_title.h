#pragma once
#include <string>
#include <string_view>

namespace dji {

// True when a terminal of type `term` (TERM) takes a window title from OSC 2 and keeps a stack
// of them: xterm and the terminals that follow it, screen and tmux among them. Not the Linux
// console, nor a dumb terminal.
bool takesTitle(std::string_view term);

// The terminal's title for the machine's status words: "djichart - WORDS", or "djichart"
// when there are none. Control characters are left out: they would end the sequence.
std::string titleFor(std::string_view words);

// Sets the window title (OSC 2), the first time after saving the title the terminal had.
std::string setTitleSequence(std::string_view title, bool first);
// Gives the terminal back the title it had: empty where it keeps no stack, the saved one
// where it does.
std::string restoreTitleSequence();

}  // namespace dji
