// Apart from the rest of the terminal frontend: <term.h> defines a macro for every
// capability's name, which the program's headers must come before.
#include "frontends/terminal/terminal_description.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

namespace dji {

namespace {

// A string capability of the terminal set up, empty when it has none.
std::string capability(const char* name) {
    const char* value = tigetstr(name);
    return value == nullptr || value == reinterpret_cast<char*>(-1) ? "" : value;
}

// What turns the mouse reports off, as curses turns them off: the description's own XM with
// 0, else xterm's modes where the terminal reports the mouse at all.
std::string mouseOff() {
    if (const std::string own = capability("XM"); !own.empty()) {
        const char* off = tiparm(own.c_str(), 0);
        return off != nullptr ? off : "";
    }
    return capability("kmous").empty() ? "" : "\x1b[?1006;1000l";
}

}  // namespace

std::string termNamed() {
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' ? std::string("TERM=") + term : "TERM is not set";
}

std::string terminalGiveBack(int fd) {
    const auto cannotShow = [](const char* why) {
        return FrontendUnavailable("this terminal cannot show djichart (" + termNamed() +
                                   "): " + why);
    };
    // Without a name, curses would take some terminal for this one.
    const char* term = std::getenv("TERM");
    int error = 0;
    if (term == nullptr || *term == '\0' || setupterm(term, fd, &error) != OK) {
        throw cannotShow(error == 1   ? "it prints on paper"
                         : error == 0 ? "terminfo does not describe it"
                                      : "no terminfo database was found");
    }
    if (capability("cup").empty()) {
        del_curterm(cur_term);
        throw cannotShow("it cannot place the cursor");
    }
    // In the order curses gives them back.
    std::string giveBack = mouseOff();
    for (const char* step : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) {
        giveBack += capability(step);
    }
    del_curterm(cur_term);
    return giveBack;
}

}  // namespace dji
