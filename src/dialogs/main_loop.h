#pragma once
#include "shell/program.h"

namespace dji {

// Writes firstDate and lastDate into the bound labels of the options form and of the date
// forms H1DJIM2 and H1DJIM4; the labels keep the dates through every later unload and load
// of those forms.
void writeBoundDateLabels(Program& program);

// The main menu, and the options form of the chart kind chosen until its Back, again and
// again; ends only by ProgramExit (an Exit button, or no more input).
[[noreturn]] void runMainLoop(Program& program);

}  // namespace dji
