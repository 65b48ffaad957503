#include "printer/printer_port.h"

#include <optional>
#include <string>

#include "chart/abandon.h"

namespace dji {

void keepUpWithPrinter(Machine& machine) {
    // Asked after every printed line: a printer that keeps up is not waited for at all.
    if (machine.lpt1.backedUp()) machine.waitForPrinter(abandonOnEscape);
    if (const std::optional<std::string> failure = machine.lpt1.failure()) {
        throw PrinterFailed(*failure);
    }
}

}  // namespace dji
