#pragma once
#include <string>

#include "base/expected.h"
#include "chart/chart_run.h"
#include "chart/startup_values.h"

namespace dji {

// A chart run ready to go, or why the chart cannot be made (the refusal names the file and
// the problem).
using RunSetup = Expected<ChartRun, std::string>;

// Prepares one chart run from the settings: chooses and opens the price file (writing its
// name into `settings`), fixes the page geometry and the point-and-figure ratios, and
// locates the range (writing the aligned dates into `settings` and the file's end into
// `fileEnd`). Refused when the request has no walk or the price file is missing, unreadable
// or holds fewer than two records.
RunSetup prepareChartRun(ChartSettings& settings, const StartupValues& startup, FileEnd& fileEnd);

}  // namespace dji
