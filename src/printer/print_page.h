#pragma once
#include <string>

#include "chart/chart_run.h"
#include "chart/page_outputs.h"
#include "pc/machine.h"

namespace dji {

// Prints one sheet on machine.lpt1: title and scale blocks, one line per slot, the scale
// block again and a form feed; polls for Escape (throws ChartAbandoned), lets the printer
// keep up after every line and the form feed (keepUpWithPrinter) and carries the page over.
void printPage(ChartRun& run, Machine& machine);
// The blocks of a sheet for the scale as it stands, with their line ends; "" for a run
// without a printed layout.
std::string titleBlock(const ChartRun& run);
std::string scaleBlock(const ChartRun& run);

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
