#include "shell/main_loop.h"

#include <string>

#include "chart/walks.h"
#include "dialogs/screen_messages.h"
#include "shell/run_setup.h"
#include "shell/startup.h"

namespace dji {

namespace {

// Why a chart cannot be made, on the text screen until a key is pressed.
void showRefusal(Machine& machine, const std::string& reason) {
    machine.text.clear();
    showChartRefusal(machine, reason);
    machine.waitKey();
}

// The entries have passed: the chart runs, unless it cannot be made here, which is said on
// the text screen until a key is pressed, as is a price file cut short while the chart was
// drawn; the options form then comes back as it was.
void startChart(Program& program) {
    Machine& machine = program.machine;
    const bool toScreen = program.settings.displayTarget != DisplayTarget::printer;
    if (toScreen && !program.startup.vgaOk) {
        machine.text.clear();
        showNotVgaMessage(machine);
        machine.waitKey();
        return;
    }
    RunSetup setup =
        setupChartRun(program.settings, program.startup, program.fileEnd, machine.lpt1);
    if (!setup.run) {
        showRefusal(machine, setup.refusal);
        return;
    }
    program.dialogs.hideChartOptions();
    // Printing on a machine without VGA stays in text mode.
    if (program.startup.vgaOk) machine.vga.setMode(VideoMode::Graphics12h);
    try {
        runPreparedChart(*setup.run, machine, [&program] {
            return program.calibration ? program.calibration->loopsPerSecond() : 0;
        });
    } catch (const RecordLost& lost) {
        showRefusal(machine, lost.what());
    }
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
