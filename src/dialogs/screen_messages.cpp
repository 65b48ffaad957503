/*
 * Writes the two messages for a chart that cannot be shown, line by line from the cursor. Neither
 * clears the screen beforehand nor waits for a key afterwards; the caller does both.
 */
#include "dialogs/screen_messages.h"

namespace dji {

namespace {

void printLines(TextScreen& text, std::initializer_list<std::string_view> lines) {
    for (const std::string_view line : lines) text.print(line, true);
}

}  // namespace

void showNotVgaMessage(Machine& machine) {
    machine.tone(800, 1);
    machine.tone(800, 1);
    printLines(machine.text, {"", "", "", "THIS SOFTWARE WILL NOT BE ABLE TO DISPLAY ANY CHARTS",
                              "", "BECAUSE THIS VIDEO SYSTEM IS NOT A VGA SYSTEM"});
}

void showChartRefusal(Machine& machine, const std::string& reason) {
    printLines(machine.text, {"", "", "", "THE CHART CANNOT BE MADE:", "", reason, "",
                              "PRESS ANY KEY TO RETURN TO THE CHART OPTIONS"});
}

}  // namespace dji
