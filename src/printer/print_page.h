#pragma once
#include "shell/program.h"

namespace dji {

// Prints one sheet: title and scale blocks, one line per slot, the scale block again and a
// form feed; polls for Escape (throws ChartAbandoned) and carries the page over.
void printPage(Program& program);
void printTitleBlock(Program& program);
void printScaleBlock(Program& program);

}  // namespace dji
