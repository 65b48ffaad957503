/*
 * Waits for the printer first, and only then turns a non-empty failure text into PrinterFailed.
 */
#include "printer/printer_port.h"

#include <string>

#include "chart/abandon.h"

namespace dji {

void keepUpWithPrinter(Machine& machine) {
    machine.waitForPrinter(abandonOnEscape);
    if (const std::string failure = machine.lpt1.failure(); !failure.empty()) {
        throw PrinterFailed(failure);
    }
}

}  // namespace dji
