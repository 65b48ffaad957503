#pragma once
#include <stdexcept>

#include "pc/machine.h"

namespace dji {

// The printer cannot take the chart: its output could not be opened or written (a folder the
// printer file cannot be made in, a full disk, a printer command that ended). The run ends,
// and the text screen says why, as it says why a chart cannot be made.
struct PrinterFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where a printed sheet lets the printer keep up: while it is backed up the run waits for it,
// Escape abandoning the run (ChartAbandoned) as at any poll point; once its output has failed
// the run ends with PrinterFailed. A printer that keeps up costs no keyboard read here.
void keepUpWithPrinter(Machine& machine);

}  // namespace dji
