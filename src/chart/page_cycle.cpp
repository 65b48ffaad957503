#include "chart/abandon.h"
#include "chart/column_sink.h"
#include "chart/page_outputs.h"
#include "chart/walks.h"
#include "shell/run_setup.h"
#include "shell/startup.h"

namespace dji {

namespace {

enum class BeforePlot { clearScreen, keepScreen };

// The column store and page cycle: each column goes into the next slot of the page; a full
// page goes to the screen and/or the printer, and the run's last column ends with the final
// output. Screen output waits for a key after every page.
class PageCycle : public ColumnSink {
public:
    PageCycle(Program& program, PageOutputs& outputs)
        : program_(program),
          outputs_(outputs),
          pointFigure_(program.settings.chartKind == ChartKind::pointAndFigure),
          screen_(showsScreen(program.settings.displayTarget)),
          printer_(showsPrinter(program.settings.displayTarget)) {}

    void recordDone() override { pollForEscape(program_.machine); }

    void storeColumn(const ChartColumn& column, bool last) override {
        RunValues& run = program_.run;
        ChartColumns& columns = program_.columns;
        const int32_t slot = run.columnIndex;
        columns.columnDate[slot] = column.date;
        columns.columnHigh[slot] = column.high;
        columns.columnLow[slot] = column.low;
        columns.columnClose[slot] = column.close;
        // The run's first column fills slot pageFirstColumn and gives its direction.
        if (!anyStored_) run.firstColumnDirection = column.direction;
        anyStored_ = true;
        outputs_.showProgressDate();
        if (last) {
            finalOutput(BeforePlot::clearScreen);
            return;
        }
        // A last column in slot pageLastColumn makes no page break: the final output shows
        // that page, and no empty page follows.
        if (slot == run.pageLastColumn) pageBreak(column.direction);
        ++run.columnIndex;
    }

    void endWithoutColumn(WalkEnd end) override {
        if (!anyStored_) return;  // a run without a column shows and prints nothing
        // The outputs take the page's extremes up to slot columnIndex, which must be the last
        // column stored and not the empty slot after it: an emptied slot keeps the prices of
        // an earlier page.
        --program_.run.columnIndex;
        finalOutput(end == WalkEnd::emptyLastRecord ? BeforePlot::keepScreen
                                                    : BeforePlot::clearScreen);
    }

private:
    void pageBreak(ColumnDirection direction) {
        RunValues& run = program_.run;
        if (screen_) {
            if (pointFigure_) program_.machine.vga.clear();
            outputs_.plotScreenPage();
        }
        if (printer_) outputs_.printPage();
        if (screen_ && program_.machine.waitKey().isEscape()) throw ChartAbandoned{};
        // The column just finished is carried over into slot pageFirstColumn.
        if (pointFigure_) run.firstColumnDirection = direction;
        run.columnIndex = run.pageFirstColumn;
        if (pointFigure_) outputs_.drawScreenFrame();
    }

    void finalOutput(BeforePlot beforePlot) {
        if (screen_) {
            if (beforePlot == BeforePlot::clearScreen) program_.machine.vga.clear();
            outputs_.plotScreenPage();
        }
        if (printer_) outputs_.printPage();
        // Any key ends the run, Escape too.
        if (screen_) program_.machine.waitKey();
    }

    Program& program_;
    PageOutputs& outputs_;
    const bool pointFigure_;
    const bool screen_;
    const bool printer_;
    bool anyStored_ = false;
};

// Everything of a run but its end.
void walkChart(Program& program, PageOutputs& outputs) {
    // The printer line width of 255 characters needs no setting: the printer port never
    // breaks lines.
    const ChartSettings& settings = program.settings;
    RunValues& run = program.run;
    const RecordWalk walk = chooseWalk(settings.chartKind, settings.barPeriod);
    // A request the options form cannot make has no walk, and a density it does not offer
    // has no page geometry (the outputs need one of the six).
    if (walk == nullptr || pageGeometryFor(settings.linesPerInch) == nullptr) return;
    // An empty range ends at once: no page is shown or printed.
    if (run.rangeLastRecord < run.rangeFirstRecord) return;

    program.scale.scaleOffset = 0;
    // A run abandoned mid-page leaves its columns behind; they are not this run's.
    for (int32_t slot = run.pageFirstColumn; slot <= run.pageLastColumn; ++slot) {
        program.columns.columnDate[slot] = 0;
    }
    program.machine.vga.clear();
    outputs.drawScreenFrame();
    PageCycle cycle(program, outputs);
    walk(program.file1, walkInputOf(program), cycle);
}

}  // namespace

WalkInput walkInputOf(const Program& program) {
    WalkInput input;
    input.rangeFirstRecord = program.run.rangeFirstRecord;
    input.rangeLastRecord = program.run.rangeLastRecord;
    input.barPeriod = program.settings.barPeriod;
    input.priceBasis = program.settings.priceBasis;
    input.upRatio = program.run.upRatio;
    input.downRatio = program.run.downRatio;
    input.recordOneClose = program.startup.recordOneClose;
    return input;
}

void runChart(Program& program, PageOutputs& outputs) {
    try {
        walkChart(program, outputs);
    } catch (const ChartAbandoned&) {
        // Escape: a partly filled page is neither shown nor printed.
    } catch (...) {
        // Also a run that ends otherwise (the program exits at a key wait) resets its output.
        resetOutput(program);
        throw;
    }
    resetOutput(program);
}

}  // namespace dji
