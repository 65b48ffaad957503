#pragma once
#include "shell/program.h"

namespace dji {

// Writes firstDate and lastDate into the bound labels of the date forms H1DJIM2 and
// H1DJIM4 (loading them without showing them); the labels keep the dates through every
// later unload and load of those forms.
void writeBoundDateLabels(Program& program);

// Shows the main menu modally, again and again; ends only by ProgramExit.
[[noreturn]] void runMainLoop(Program& program);

}  // namespace dji
