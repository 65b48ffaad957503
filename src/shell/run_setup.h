#pragma once
#include "shell/program.h"

namespace dji {

// Page geometry of one lines-per-inch value.
struct PageGeometry {
    int16_t linesPerInch;
    int32_t pageFirstColumn;
    int32_t pageLastColumn;
};
const PageGeometry* pageGeometryFor(int16_t linesPerInch);

// Prepares one chart run. False, with `error` naming the file and the problem, when the
// chart's price file is missing, unreadable or holds fewer than two records; nothing has
// then been sent to the printer.
bool setupChartRun(Program& program, std::string& error);

}  // namespace dji
