#include "shell/main_loop.h"

#include "dialogs/screen_messages.h"
#include "shell/run_setup.h"
#include "shell/startup.h"

namespace dji {

namespace {

// The entries have passed: the chart runs, unless it cannot be made here, which is said on
// the text screen until a key is pressed; the options form then comes back as it was.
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
        machine.text.clear();
        showChartRefusal(machine, setup.refusal);
        machine.waitKey();
        return;
    }
    program.dialogs.hideChartOptions();
    // Printing on a machine without VGA stays in text mode.
    if (program.startup.vgaOk) machine.vga.setMode(VideoMode::Graphics12h);
    runPreparedChart(*setup.run, machine, [&program] {
        return program.calibration ? program.calibration->loopsPerSecond() : 0;
    });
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
