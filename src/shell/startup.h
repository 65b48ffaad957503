#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

#include "chart/chart_run.h"
#include "chart/page_outputs.h"
#include "screen/screen_page.h"
#include "shell/program.h"

namespace dji {

// The host cannot run the program: the daily price file is missing, unreadable or too short.
// main reports the message and ends with status 1.
struct StartupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The directory part of a program path, with its trailing separator ("" for a bare name).
std::string programDirOf(const std::string& programPath);

void checkVideo(Program& program);
// Reads record 1, record 2 and the last record of the daily file in startup.programDir into
// `startup` and `fileEnd`; throws StartupError.
void readDailyFile(StartupValues& startup, FileEnd& fileEnd);
// The same into the program's start-up values and file end.
void readDailyFile(Program& program);

// Start-up, steps in order (the calibration of the busy-wait loop starts in the background),
// then the main loop; ends only by ProgramExit or StartupError.
[[noreturn]] void runProgram(Program& program);

// The end-of-output reset that ends every chart run: the price file closed, the printer
// reset when it was a target, the display back in 80-column text mode.
void resetOutput(ChartRun& run, Machine& machine);

// How a chart run ended, and the sheets it printed whole.
struct ChartOutcome {
    RunEnd end = RunEnd::finished;
    int sheets = 0;
};

// Runs a chart that setupChartRun prepared on the machine's screen and printer, and ends
// with resetOutput whichever way the run ends.
ChartOutcome runPreparedChart(ChartRun& run, Machine& machine, LoopsPerSecond loopsPerSecond);
// No empty count (a 0 or nullptr): a chart without pauses is run `unpaced`.
ChartOutcome runPreparedChart(ChartRun& run, Machine& machine, std::nullptr_t) = delete;

}  // namespace dji
