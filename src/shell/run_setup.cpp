#include "shell/run_setup.h"

#include "printer/init_printer.h"

namespace dji {

RunSetup setupChartRun(ChartSettings& settings, const StartupValues& startup, FileEnd& fileEnd,
                       Lpt1& lpt1) {
    RunSetup setup = prepareChartRun(settings, startup, fileEnd);
    if (setup.run) initPrinter(settings, lpt1);
    return setup;
}

}  // namespace dji
