#pragma once
#include "shell/program.h"

namespace dji {

// Writes firstDate and lastDate into the labels of the forms that show them; the labels keep
// the dates through every later unload and load of those forms.
void writeBoundDateLabels(Program& program);

// The main menu, and the options form of the chart kind chosen with a chart started at each
// OK whose entries pass, until its Back; again and again. Ends only by ProgramExit (an Exit
// button, or no more input).
[[noreturn]] void runMainLoop(Program& program);

}  // namespace dji
