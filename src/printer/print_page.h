#pragma once
#include "chart/chart_run.h"
#include "chart/page_outputs.h"
#include "pc/machine.h"

namespace dji {

// Prints one sheet on machine.lpt1: title and scale blocks, one line per slot, the scale
// block again and a form feed; polls for Escape (throws ChartAbandoned) and carries the page
// over.
void printPage(ChartRun& run, Machine& machine);
void printTitleBlock(const ChartRun& run, Lpt1& lpt1);
void printScaleBlock(const ChartRun& run, Lpt1& lpt1);

// The printed page of the runs on one machine, sent to its LPT1; it counts the sheets
// printed whole.
class PrinterOutput : public PrintedPages {
public:
    explicit PrinterOutput(Machine& machine) : machine_(machine) {}
    void printPage(ChartRun& run) override {
        dji::printPage(run, machine_);
        ++sheets_;
    }
    int sheets() const { return sheets_; }

private:
    Machine& machine_;
    int sheets_ = 0;
};

}  // namespace dji
