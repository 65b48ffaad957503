#pragma once
#include "chart/chart_run.h"
#include "pc/machine.h"

namespace dji {

// The screen page of a run, as the run drives it.
class ScreenPages {
public:
    virtual ~ScreenPages() = default;
    // The palette, or with frameMode blue the whole frame of a page.
    virtual void drawScreenFrame(ChartRun& run) = 0;
    // The label of the column in slot columnIndex.
    virtual void showProgressDate(ChartRun& run) = 0;
    // Draws the page; with the screen as the only target it then carries the page over.
    virtual void plotScreenPage(ChartRun& run) = 0;
};

// The printed page of a run.
class PrintedPages {
public:
    virtual ~PrintedPages() = default;
    // Prints the page and carries it over.
    virtual void printPage(ChartRun& run) = 0;
};

// How a run ended. A run that yields no column (an empty range, a range whose records make
// none) shows and prints nothing, and says so by its end.
enum class RunEnd { finished, abandoned, noColumn };

// One chart run over the range the run setup located: walks the records, fills the pages
// of ChartColumns, outputs each page to the screen and/or the printer, and waits for a key
// on `machine` between pages on screen output. Escape abandons it; a record gone from the
// price file ends it with RecordLost (walks.h), which reaches the caller. The caller resets
// the output afterwards, whichever way the run ends.
RunEnd runChart(ChartRun& run, ScreenPages& screen, PrintedPages& printer, Machine& machine);

}  // namespace dji
