#pragma once
#include <cstdint>
#include <string>

#include "store/chart_request.h"

namespace dji {

// Where a chart goes: 1 screen, 2 printer, 3 both.
enum class DisplayTarget : int16_t { none = 0, screen = 1, printer = 2, both = 3 };

constexpr bool showsScreen(DisplayTarget target) {
    return target == DisplayTarget::screen || target == DisplayTarget::both;
}
constexpr bool showsPrinter(DisplayTarget target) {
    return target == DisplayTarget::printer || target == DisplayTarget::both;
}

// The printer emulation: 1 Epson 24-pin, 2 Epson 9-pin, 3 IBM Proprinter, 5 HP PCL.
enum class PrinterKind : int16_t { none = 0, epson24 = 1, epson9 = 2, ibm = 3, hp = 5 };

// The user's choices for a chart. Every field is none, 0 or empty until the options form is
// shown.
struct ChartSettings {
    ChartKind chartKind = ChartKind::none;
    BarPeriod barPeriod = BarPeriod::none;  // none for point and figure
    PriceBasis priceBasis = PriceBasis::none;
    int32_t beginDate = 0;       // YYYYMMDD; aligned to the period by the run setup
    int32_t endDate = 0;         // YYYYMMDD; aligned and limited to the file's last date
    double reversalPercent = 0;  // "3" is 3 percent
    DisplayTarget displayTarget = DisplayTarget::none;
    PrinterKind printerKind = PrinterKind::none;
    int16_t linesPerInch = 0;  // 6, 8, 12, 18, 24, 30
    int16_t drawSpeed = 0;     // columns per second: 10000, 40, 10
    std::string dataFileName;  // chosen at the start of every run
};

}  // namespace dji
