/*
 * Turns the user's settings into a run that the page cycle can walk. The steps build on each
 * other: the request is checked, its file chosen and opened, and only then is the range located in
 * that open file. Every refusal comes before the range step, so a refused run leaves the dates and
 * the caller's file end as they were.
 */
#include "chart/prepare_run.h"

#include <string>
#include <utility>

#include "base/expected.h"
#include "chart/page_geometry.h"
#include "chart/walks.h"

namespace dji {

namespace {

// Only the requests the options form can make have a walk and a price file.
bool knownChartRequest(const ChartSettings& settings) {
    return chooseWalk(settings.chartKind, settings.barPeriod) != nullptr;
}

// Opens the chart's price file and checks that it can make a chart, before anything is
// sent to the printer.
Expected<void, std::string> openChartFile(PriceFile& file, const std::string& dir,
                                          const std::string& fileName) {
    if (const Expected<void, OpenError> opened = file.open(dir, fileName); !opened) {
        return Unexpected(file.openFailure("the price file", opened.error()));
    }
    // Reading record 2 succeeds only if the file reaches that far, so this one read stands for the
    // length check.
    if (!file.read(2)) {
        file.close();
        return Unexpected("the price file " + file.path() + " holds fewer than two records");
    }
    return {};
}

}  // namespace

RunSetup prepareChartRun(ChartSettings& settings, const StartupValues& startup, FileEnd& fileEnd) {
    if (!knownChartRequest(settings)) {
        return Unexpected("unknown chart request: kind \"" + codeText(settings.chartKind) +
                          "\", period \"" + codeText(settings.barPeriod) + "\"");
    }
    // Stored before the checks below, so a refusal after this point still leaves the new name,
    // even an empty one, in the caller's settings.
    settings.dataFileName =
        chooseDataFile(settings.chartKind, settings.barPeriod, settings.priceBasis,
                       settings.reversalPercent, settings.dataFileName);
    if (settings.dataFileName.empty()) {
        return Unexpected("no price file serves price basis " +
                          std::to_string(codeOf(settings.priceBasis)));
    }
    ChartRun run;
    if (Expected<void, std::string> opened =
            openChartFile(run.file, startup.programDir, settings.dataFileName);
        !opened) {
        return Unexpected(std::move(opened).error());
    }

    run.vgaOk = startup.vgaOk;
    run.recordOneClose = startup.recordOneClose;
    if (run.vgaOk) run.scaleHeight = 220;
    // A density the form does not offer has no page geometry: the run then shows nothing.
    if (const PageGeometry* geometry = pageGeometryFor(settings.linesPerInch)) {
        run.pageFirstColumn = geometry->pageFirstColumn;
        run.pageLastColumn = geometry->pageLastColumn;
    }
    run.columnIndex = run.pageFirstColumn;

    if (settings.chartKind == ChartKind::pointAndFigure) {
        // For 3 percent the ratios are about 1.03 and 0.9709: a column with its top at 10000 turns
        // at 9708 or lower, one with its bottom at 10000 at 10300 or higher.
        const ReversalRatios ratios = reversalRatios(settings.reversalPercent);
        run.upRatio = ratios.up;
        run.downRatio = ratios.down;
    }

    ChartRange range{
        fileEnd.lastRecord, fileEnd.lastFileDate, settings.beginDate, settings.endDate, {}};
    locateChartRange(run.file, settings.chartKind, settings.barPeriod, settings.reversalPercent,
                     range);
    fileEnd.lastRecord = range.lastRecord;
    fileEnd.lastFileDate = range.lastFileDate;
    settings.beginDate = range.beginDate;
    settings.endDate = range.endDate;
    run.rangeFirstRecord = range.records.first;
    run.rangeLastRecord = range.records.last;
    // Copied last, so that the run carries the chosen file name and the aligned dates.
    run.settings = settings;
    return run;
}

}  // namespace dji
