#pragma once
#include <cstdint>

#include "chart/chart_columns.h"
#include "chart/chart_settings.h"
#include "chart/column_sink.h"
#include "chart/price_scale.h"
#include "chart/walks.h"
#include "store/price_file.h"

namespace dji {

// What the next screen frame draws: "RED" the palette only, "BLUE" the whole frame.
enum class FrameMode { red, blue };

// One chart run, as the run setup prepares it: the settings it was asked for, the start-up
// values it reads, the run values, the price scale, the page of columns and the open price
// file. The walks and the two page outputs take it by reference with their device.
struct ChartRun {
    ChartSettings settings;  // with the data file chosen and the dates aligned
    bool vgaOk = false;
    PriceBytes recordOneClose{};  // of the daily file: the close before record 1

    int16_t scaleHeight = 0;  // scale positions of the screen window; 0 without VGA
    ColumnDirection firstColumnDirection = ColumnDirection::none;
    FrameMode frameMode = FrameMode::red;
    int32_t pageFirstColumn = 0;
    int32_t pageLastColumn = 0;
    int32_t columnIndex = 0;  // the slot being filled
    float upRatio = 0;        // point and figure: see reversalRatios
    float downRatio = 0;
    int32_t rangeFirstRecord = 0;
    int32_t rangeLastRecord = 0;  // rangeFirstRecord - 1 or less: an empty range

    PriceScale scale;
    ChartColumns columns;
    PriceFile file;
};

// What the record walk of the run reads besides the file.
WalkInput walkInputOf(const ChartRun& run);

}  // namespace dji
