#include <string>
#include <string_view>

#include "chart/abandon.h"
#include "chart/column_sink.h"
#include "chart/page_geometry.h"
#include "chart/page_outputs.h"
#include "chart/walks.h"

namespace dji {

namespace {

enum class BeforePlot { clearScreen, keepScreen };

// The chart's name in the status words; a point-and-figure chart has no bar period.
std::string_view chartName(const ChartSettings& settings) {
    switch (settings.barPeriod) {
    case BarPeriod::day:
        return "Daily bar chart";
    case BarPeriod::week:
        return "Weekly bar chart";
    case BarPeriod::month:
        return "Monthly bar chart";
    case BarPeriod::quarter:
        return "Quarterly bar chart";
    case BarPeriod::year:
        return "Yearly bar chart";
    case BarPeriod::none:
        break;
    }
    return "Point and figure chart";
}

// The column store and page cycle: each column goes into the next slot of the page; a full
// page goes to the screen and/or the printer, and the run's last column ends with the final
// output. Screen output waits for a key after every page. The status words name the chart,
// its page and what the program does with it: "Monthly bar chart - page 2 - drawing".
class PageCycle : public ColumnSink {
public:
    PageCycle(ChartRun& run, ScreenPages& screen, PrintedPages& printer, Machine& machine)
        : run_(run),
          screen_(screen),
          printer_(printer),
          machine_(machine),
          pointFigure_(run.settings.chartKind == ChartKind::pointAndFigure),
          toScreen_(showsScreen(run.settings.displayTarget)),
          toPrinter_(showsPrinter(run.settings.displayTarget)) {
        sayWorking();
    }

    void recordDone() override { pollForEscape(machine_); }

    void storeColumn(const ChartColumn& column, bool last) override {
        ChartRun& run = run_;
        ChartColumns& columns = run.columns;
        const int32_t slot = run.columnIndex;
        columns.store(slot, column.date, column.high, column.low, column.close);
        // The run's first column fills slot pageFirstColumn and gives its direction.
        if (!anyStored_) run.firstColumnDirection = column.direction;
        anyStored_ = true;
        screen_.showProgressDate(run);
        if (last) {
            finalOutput(BeforePlot::clearScreen);
            return;
        }
        // A last column in slot pageLastColumn makes no page break: the final output shows
        // that page, and no empty page follows.
        if (slot == run.pageLastColumn) pageBreak(column.direction);
        ++run.columnIndex;
    }

    bool anyColumn() const { return anyStored_; }

    void endWithoutColumn(WalkEnd end) override {
        if (!anyStored_) return;  // a run without a column shows and prints nothing
        // The outputs take the page's extremes up to slot columnIndex, which must be the last
        // column stored and not the empty slot after it: an emptied slot keeps the prices of
        // an earlier page.
        --run_.columnIndex;
        finalOutput(end == WalkEnd::emptyLastRecord ? BeforePlot::keepScreen
                                                    : BeforePlot::clearScreen);
    }

private:
    void pageBreak(ColumnDirection direction) {
        if (toScreen_) {
            if (pointFigure_) machine_.vga.clear();
            screen_.plotScreenPage(run_);
        }
        print();
        if (toScreen_) {
            say("any key: next page, Esc: options");
            abandonOnEscape(machine_.waitKey());
        }
        ++page_;
        sayWorking();
        // The column just finished is carried over into slot pageFirstColumn.
        if (pointFigure_) run_.firstColumnDirection = direction;
        run_.columnIndex = run_.pageFirstColumn;
        if (pointFigure_) screen_.drawScreenFrame(run_);
    }

    void finalOutput(BeforePlot beforePlot) {
        if (toScreen_) {
            if (beforePlot == BeforePlot::clearScreen) machine_.vga.clear();
            screen_.plotScreenPage(run_);
        }
        print();
        // Any key ends the run, Escape too.
        if (toScreen_) {
            say("last page - any key: options");
            machine_.waitKey();
        }
    }

    void print() {
        if (!toPrinter_) return;
        say("printing");
        printer_.printPage(run_);
    }

    // What the page is being made for: the screen's plot comes first, and a page for the
    // printer alone is printed.
    void sayWorking() { say(toScreen_ ? "drawing" : "printing"); }

    void say(std::string_view what) {
        machine_.setStatus(std::string(chartName(run_.settings)) + " - page " +
                           std::to_string(page_) + " - " + std::string(what));
    }

    ChartRun& run_;
    ScreenPages& screen_;
    PrintedPages& printer_;
    Machine& machine_;
    const bool pointFigure_;
    const bool toScreen_;
    const bool toPrinter_;
    bool anyStored_ = false;
    int page_ = 1;
};

// Everything of a run but its end; false when it yielded no column.
bool walkChart(ChartRun& run, ScreenPages& screen, PrintedPages& printer, Machine& machine) {
    // The printer line width of 255 characters needs no setting: the printer port never
    // breaks lines.
    const ChartSettings& settings = run.settings;
    const RecordWalk walk = chooseWalk(settings.chartKind, settings.barPeriod);
    // A request the options form cannot make has no walk, and a density it does not offer
    // has no page geometry (the outputs need one of the six).
    if (walk == nullptr || pageGeometryFor(settings.linesPerInch) == nullptr) return false;
    // An empty range ends at once: no page is shown or printed.
    if (run.rangeLastRecord < run.rangeFirstRecord) return false;

    run.scale.scaleOffset = 0;
    // A run abandoned mid-page leaves its columns behind; they are not this run's.
    for (int32_t slot = run.pageFirstColumn; slot <= run.pageLastColumn; ++slot) {
        run.columns.columnDate[slot] = 0;
    }
    machine.vga.clear();
    screen.drawScreenFrame(run);
    PageCycle cycle(run, screen, printer, machine);
    walk(run.file, walkInputOf(run), cycle);
    return cycle.anyColumn();
}

}  // namespace

WalkInput walkInputOf(const ChartRun& run) {
    WalkInput input;
    input.rangeFirstRecord = run.rangeFirstRecord;
    input.rangeLastRecord = run.rangeLastRecord;
    input.barPeriod = run.settings.barPeriod;
    input.priceBasis = run.settings.priceBasis;
    input.upRatio = run.upRatio;
    input.downRatio = run.downRatio;
    input.recordOneClose = run.recordOneClose;
    return input;
}

RunEnd runChart(ChartRun& run, ScreenPages& screen, PrintedPages& printer, Machine& machine) {
    try {
        return walkChart(run, screen, printer, machine) ? RunEnd::finished : RunEnd::noColumn;
    } catch (const ChartAbandoned&) {
        // Escape: a partly filled page is neither shown nor printed.
        return RunEnd::abandoned;
    }
}

}  // namespace dji
