#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/chart_run.h"
#include "chart/page_geometry.h"
#include "support/codes.h"
#include "support/run_columns.h"
#include "support/test_machine.h"

namespace dji::test {

// The settings of a printed chart; the defaults are a yearly high-low-close bar chart at
// 6 lines per inch on an Epson 24-pin printer, printer only.
struct SheetChart {
    ChartKind chartKind = ChartKind::bar;
    BarPeriod barPeriod = BarPeriod::year;
    PriceBasis priceBasis = PriceBasis::highLowClose;
    int16_t linesPerInch = 6;
    PrinterKind printerKind = PrinterKind::epson24;
    DisplayTarget displayTarget = DisplayTarget::printer;
    double reversalPercent = 0;
    int16_t firstColumnDirection = 0;
};

// Settings and page geometry as the run setup leaves them, for a page with no column yet.
inline void setUpSheet(ChartRun& run, const SheetChart& chart) {
    ChartSettings& settings = run.settings;
    settings.chartKind = chart.chartKind;
    settings.barPeriod = chart.barPeriod;
    settings.priceBasis = chart.priceBasis;
    settings.linesPerInch = chart.linesPerInch;
    settings.printerKind = chart.printerKind;
    settings.displayTarget = chart.displayTarget;
    settings.reversalPercent = chart.reversalPercent;
    settings.dataFileName =
        chart.chartKind == ChartKind::pointAndFigure ? "TRH005.DAT" : "TRNDHIST.DAT";
    if (const PageGeometry* geometry = pageGeometryFor(chart.linesPerInch)) {
        run.pageFirstColumn = geometry->pageFirstColumn;
        run.pageLastColumn = geometry->pageLastColumn;
    }
    run.columnIndex = run.pageFirstColumn;
    run.firstColumnDirection = static_cast<ColumnDirection>(chart.firstColumnDirection);
}

// A chart run and the test machine whose printer it prints on.
struct SheetRig : TestMachine {
    explicit SheetRig(std::string_view keys = "") : TestMachine(keys) {}
    ChartRun run;
};

inline constexpr std::string_view kCrLf = "\r\n";

inline std::string blanks(int count) { return std::string(static_cast<size_t>(count), ' '); }

inline std::string repeat(uint8_t character, int count) {
    return std::string(static_cast<size_t>(count), static_cast<char>(character));
}

// `count` bare line ends.
inline std::string lineEnds(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += kCrLf;
    return out;
}

// A line with each text starting at its column (counted from 1), blanks in between.
inline std::string atColumns(std::initializer_list<std::pair<int, std::string>> texts) {
    std::string line;
    for (const auto& [column, text] : texts) {
        line.append(static_cast<size_t>(column - 1) - line.size(), ' ');
        line += text;
    }
    return line;
}

// The lines of a sheet without their line ends; the last part is what follows the last line
// end (the form feed).
inline std::vector<std::string> sheetLines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find(kCrLf, start)) != std::string_view::npos;
         start = end + kCrLf.size()) {
        lines.emplace_back(bytes.substr(start, end - start));
    }
    lines.emplace_back(bytes.substr(start));
    return lines;
}

}  // namespace dji::test
