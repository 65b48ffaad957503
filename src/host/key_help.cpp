/*
 * Keeps the F1 help text as a constant table and hands out a view of it, with nothing to copy or
 * free.
 */
#include "host/key_help.h"

#include <array>

namespace dji {

namespace {

// Headings start at the left edge, keys after two spaces, explanations after 22. Change the count
// with the lines: too small does not compile, too large leaves empty lines at the end.
constexpr std::array<std::string_view, 19> kLines = {
    "In the forms",
    "  Tab, Shift+Tab      next / previous field; option groups are one stop",
    "  arrows              select the previous / next option of the group",
    "  Enter               press the focused button (OK, Exit, Back)",
    "  typing, Backspace,  edit the focused text box",
    "  Delete, Left, Right,",
    "  Home, End",
    "  mouse click         press a button, select an option, place the",
    "                      cursor in a text box",
    "During a chart",
    "  any key             the next page, once a page is drawn",
    "  Escape              abandon the chart, back to the options form",
    "  PgUp, PgDn          at a page, the pages shown before; any other",
    "                      key shows the newest again and goes on",
    "At any time",
    "  F1                  these keys; any key closes them",
    "  F12                 save the screen in the working directory as",
    "                      djichart-YYYYMMDD-HHMMSS.png (browser: a download)",
    "  Alt+Enter, F11      full screen on / off (window, browser)",
};

}  // namespace

// The span stays valid for the whole run, since the table and its literals are static.
std::span<const std::string_view> keyHelpLines() { return kLines; }

}  // namespace dji
