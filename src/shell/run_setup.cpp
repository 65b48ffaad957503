#include "shell/run_setup.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "chart/walks.h"
#include "printer/init_printer.h"

namespace dji {

namespace {

constexpr std::array<PageGeometry, 6> kPageGeometry{{
    {6, 5, 62},
    {8, 6, 83},
    {12, 9, 123},
    {18, 14, 185},
    {24, 19, 247},
    {30, 24, 309},
}};

// The code of a coded setting as the user would read it: none is empty.
std::string codeText(char code) { return code == 0 ? std::string() : std::string(1, code); }

// Only the requests the options form can make have a walk and a price file.
bool knownChartRequest(const ChartSettings& settings) {
    return chooseWalk(settings.chartKind, settings.barPeriod) != nullptr;
}

// Opens the chart's price file and checks that it can make a chart, before anything is
// sent to the printer.
bool openChartFile(Program& program, std::string& error) {
    PriceFile& file = program.file1;
    file.close();
    if (!file.open(program.startup.programDir, program.settings.dataFileName)) {
        error = "cannot open the price file " + file.path() + ": " + std::strerror(errno);
        return false;
    }
    if (!file.read(2)) {
        error = "the price file " + file.path() + " holds fewer than two records";
        file.close();
        return false;
    }
    return true;
}

}  // namespace

const PageGeometry* pageGeometryFor(int16_t linesPerInch) {
    for (const PageGeometry& row : kPageGeometry) {
        if (row.linesPerInch == linesPerInch) return &row;
    }
    return nullptr;
}

bool setupChartRun(Program& program, std::string& error) {
    ChartSettings& settings = program.settings;
    RunValues& run = program.run;
    if (!knownChartRequest(settings)) {
        error = "unknown chart request: kind \"" + codeText(codeOf(settings.chartKind)) +
                "\", period \"" + codeText(codeOf(settings.barPeriod)) + "\"";
        return false;
    }

    if (program.startup.vgaOk) run.scaleHeight = 220;
    run.firstColumnDirection = ColumnDirection::none;
    run.dateBad = 0;
    run.frameMode = FrameMode::red;

    settings.dataFileName =
        chooseDataFile(settings.chartKind, settings.barPeriod, settings.priceBasis,
                       settings.reversalPercent, settings.dataFileName);
    if (settings.dataFileName.empty()) {
        error = "no price file serves price basis " + std::to_string(codeOf(settings.priceBasis));
        return false;
    }
    if (!openChartFile(program, error)) return false;

    initPrinter(program);

    // A density the form does not offer keeps the previous geometry.
    if (const PageGeometry* geometry = pageGeometryFor(settings.linesPerInch)) {
        run.pageFirstColumn = geometry->pageFirstColumn;
        run.pageLastColumn = geometry->pageLastColumn;
    }
    run.columnIndex = run.pageFirstColumn;

    if (settings.chartKind == ChartKind::pointAndFigure) {
        const ReversalRatios ratios = reversalRatios(settings.reversalPercent);
        run.upRatio = ratios.up;
        run.downRatio = ratios.down;
    }

    ChartRange range{run.lastRecord, run.lastFileDate, settings.beginDate, settings.endDate, {}};
    locateChartRange(program.file1, settings.chartKind, settings.barPeriod,
                     settings.reversalPercent, range);
    run.lastRecord = range.lastRecord;
    run.lastFileDate = range.lastFileDate;
    settings.beginDate = range.beginDate;
    settings.endDate = range.endDate;
    run.rangeFirstRecord = range.records.first;
    run.rangeLastRecord = range.records.last;
    return true;
}

}  // namespace dji
