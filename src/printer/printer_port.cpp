/*
 * Waits for the printer first and checks for failure afterwards, so a failure during the wait is
 * also caught.
 */
#include "printer/printer_port.h"

#include <optional>
#include <string>

#include "chart/abandon.h"

namespace dji {

void keepUpWithPrinter(Machine& machine) {
    machine.waitForPrinter(abandonOnEscape);
    if (const std::optional<std::string> failure = machine.lpt1.failure()) {
        throw PrinterFailed(*failure);
    }
}

}  // namespace dji
