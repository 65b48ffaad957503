#pragma once
#include "shell/program.h"

namespace dji {

// Writes firstDate and lastDate into the bound labels of the date forms (loading them
// without showing them).
void writeBoundDateLabels(Program& program);

// Shows the main menu modally, again and again; ends only by ProgramExit.
void runMainLoop(Program& program);

}  // namespace dji
