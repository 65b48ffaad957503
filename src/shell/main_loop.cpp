#include "shell/main_loop.h"

#include <string>

#include "chart/run_chart.h"
#include "dialogs/screen_messages.h"
#include "shell/run_setup.h"

namespace dji {

namespace {

// The entries have passed: the chart runs, unless it cannot be made here, which is said on
// the text screen until a key is pressed; the options form then comes back as it was.
void startChart(Program& program) {
    Machine& machine = program.machine;
    const bool toScreen = program.settings.displayTarget != 2;
    if (toScreen && program.startup.vgaOk != 1) {
        machine.text.clear();
        showNotVgaMessage(machine);
        machine.waitKey();
        return;
    }
    std::string error;
    if (!setupChartRun(program, error)) {
        machine.text.clear();
        showChartRefusal(machine, error);
        machine.waitKey();
        return;
    }
    program.dialogs.hideChartOptions();
    // Printing on a machine without VGA stays in text mode.
    if (program.startup.vgaOk == 1) machine.vga.setMode(VideoMode::Graphics12h);
    runChart(program);
}

}  // namespace

void writeBoundDateLabels(Program& program) {
    program.dialogs.setDailyFileDates(program.startup.firstDate, program.startup.lastDate);
}

void runMainLoop(Program& program) {
    for (;;) {
        program.dialogs.showMainMenu();
        while (program.dialogs.showChartOptions() == OptionsEnd::accepted) startChart(program);
    }
}

}  // namespace dji
