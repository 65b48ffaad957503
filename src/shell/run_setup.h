#pragma once
#include "chart/prepare_run.h"
#include "pc/lpt1.h"

namespace dji {

// Prepares one chart run (prepareChartRun) and, when it can be made, sends the printer its
// set-up if the printer is a target; a refused run sends nothing. A printed chart is refused
// too when the printer's output has failed (it cannot be opened, an earlier write failed):
// the refusal is the failure.
RunSetup setupChartRun(ChartSettings& settings, const StartupValues& startup, FileEnd& fileEnd,
                       Lpt1& lpt1);

}  // namespace dji
