#pragma once
#include <string>

#include "host/frontend_unavailable.h"

namespace dji {

// "TERM=name", or "TERM is not set", for a message about the terminal.
std::string termNamed();

// Looks up the terminal on `fd` ($TERM) in terminfo before curses starts on it. Throws
// FrontendUnavailable when terminfo does not describe it, or when the description says it
// cannot show the screen: curses draws by placing the cursor (cup), which a terminal such as
// TERM=dumb cannot do. Returns what gives the terminal back from what curses sets: the
// mouse reports, the attributes and colours, the cursor, the keypad's mode and the alternate
// screen, each as this terminal's description spells it.
std::string terminalGiveBack(int fd);

}  // namespace dji
