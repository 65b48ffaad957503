#include "shell/run_setup.h"

#include <optional>
#include <string>
#include <utility>

#include "base/expected.h"
#include "printer/init_printer.h"

namespace dji {

RunSetup setupChartRun(ChartSettings& settings, const StartupValues& startup, FileEnd& fileEnd,
                       Lpt1& lpt1) {
    RunSetup setup = prepareChartRun(settings, startup, fileEnd);
    if (!setup) return setup;
    initPrinter(settings, lpt1);
    // The first printed byte opens the printer's output: one that cannot take the chart (or
    // failed before) refuses it before anything is drawn. A chart on the screen alone runs.
    if (showsPrinter(settings.displayTarget)) {
        if (std::optional<std::string> failure = lpt1.failure()) {
            return Unexpected(std::move(*failure));
        }
    }
    return setup;
}

}  // namespace dji
