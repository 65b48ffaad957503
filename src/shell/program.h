#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "chart/chart_columns.h"
#include "chart/chart_settings.h"
#include "chart/column_sink.h"
#include "dialogs/dialog_state.h"
#include "pc/machine.h"
#include "shell/price_scale.h"
#include "store/price_file.h"

namespace dji {

// Learned once at start-up and unchanged afterwards.
struct StartupValues {
    std::string programDir;     // directory of the program, with its trailing separator
    std::string firstDate;      // date of record 2 of the daily file
    std::string lastDate;       // date of its last record, after the year-end substitution
    std::string recordOneDate;  // record 1 of the daily file stands in for the record
    char recordOneFlag = 0;     // before the first record of any file
    PriceBytes recordOneClose{};
    bool vgaOk = false;
    // A 64-bit count: a current CPU runs well over 2^31 empty rounds per second.
    int64_t loopsPerSecond = 0;
};

// What the next screen frame draws: "RED" the palette only, "BLUE" the whole frame.
enum class FrameMode { red, blue };

// Set by the run setup for each chart run and read by the run and its outputs.
struct RunValues {
    int16_t scaleHeight = 0;
    ColumnDirection firstColumnDirection = ColumnDirection::none;
    int32_t dateBad = 0;
    FrameMode frameMode = FrameMode::red;
    int32_t pageFirstColumn = 0;
    int32_t pageLastColumn = 0;
    int32_t columnIndex = 0;
    float upRatio = 0;
    float downRatio = 0;
    int32_t lastRecord = 0;  // of the file that is open
    int32_t lastFileDate = 0;
    int32_t rangeFirstRecord = 0;
    int32_t rangeLastRecord = 0;
};

// All program-wide state. There are no globals: a test may run any number of programs.
struct Program {
    explicit Program(Machine& m) : machine(m) {}

    Machine& machine;
    StartupValues startup;
    ChartSettings settings;
    RunValues run;
    PriceScale scale;
    ChartColumns columns;
    DialogState dialogs;
    PriceFile file1;
};

}  // namespace dji
