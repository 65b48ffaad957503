#pragma once
#include "shell/program.h"

namespace dji {

// "RED": the palette only; otherwise the whole frame of a page (price labels, title line,
// date labels, grid) for the current price scale.
void drawScreenFrame(Program& program);
// The date of slot columnIndex in the top right corner.
void showProgressDate(Program& program);
// Draws the page's columns at the pace of drawSpeed; polls for Escape once per slot
// (throws ChartAbandoned). With the screen as the only target, carries the page over.
void plotScreenPage(Program& program);
// Waits 1 / drawSpeed seconds by counting loopsPerSecond / drawSpeed rounds.
void paceDelay(Program& program);

}  // namespace dji
