#pragma once
#include "shell/program.h"

namespace dji {

// One chart run over the range that setupChartRun located: walks the records, fills the
// pages of ChartColumns, outputs each page to the screen and/or the printer, waits for a key
// between pages on screen output, and always ends with resetOutput.
void runChart(Program& program);

}  // namespace dji
