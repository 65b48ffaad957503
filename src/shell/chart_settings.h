#pragma once
#include <cstdint>
#include <string>

namespace dji {

// The user's choices for a chart. Every field is 0 or empty until the options form is shown.
struct ChartSettings {
    std::string chartKind;       // "B" bar chart, "P" point and figure
    std::string barPeriod;       // "D", "W", "M", "Q", "Y"; empty for point and figure
    int32_t priceBasis = 0;      // 1 high-low-close, 2 high-low, 3 high, 4 low, 5 close
    int32_t beginDate = 0;       // YYYYMMDD; aligned to the period by the run setup
    int32_t endDate = 0;         // YYYYMMDD; aligned and limited to the file's last date
    double reversalPercent = 0;  // "3" is 3 percent
    int16_t displayTarget = 0;   // 1 screen, 2 printer, 3 both
    int16_t printerKind = 0;     // 1 Epson 24-pin, 2 Epson 9-pin, 3 IBM, 5 HP
    int16_t linesPerInch = 0;    // 6, 8, 12, 18, 24, 30
    int16_t drawSpeed = 0;       // columns per second: 10000, 40, 10
    std::string dataFileName;    // chosen at the start of every run
};

}  // namespace dji
