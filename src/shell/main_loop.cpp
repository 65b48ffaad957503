#include "shell/main_loop.h"

#include <string>

#include "chart/walks.h"
#include "dialogs/screen_messages.h"
#include "printer/printer_port.h"
#include "shell/run_setup.h"
#include "shell/startup.h"

namespace dji {

namespace {

// Where the sheets of a chart went and how many: "chart printed: 129 sheets to
// /home/ann/LPT1.PRN".
std::string printedWords(const ChartOutcome& outcome, const std::string& destination) {
    std::string words = outcome.end == RunEnd::finished ? "chart printed: " : "chart abandoned: ";
    words += std::to_string(outcome.sheets) + (outcome.sheets == 1 ? " sheet" : " sheets");
    return destination.empty() ? words : words + " to " + destination;
}

// A run that yields no column shows and prints nothing, which would leave the user guessing.
std::string noColumnWords(const ChartSettings& settings) {
    return "the chart has no column from " + std::to_string(settings.beginDate) + " to " +
           std::to_string(settings.endDate) + ": nothing to show or print";
}

// Why a chart cannot be made, on the text screen until a key is pressed.
void showRefusal(Machine& machine, const std::string& reason) {
    machine.text.clear();
    showChartRefusal(machine, reason);
    machine.setStatus("the chart cannot be made - any key: options");
    machine.waitKey();
}

// The entries have passed: the chart runs, unless it cannot be made here, which is said on
// the text screen until a key is pressed, as is a price file cut short while the chart was
// drawn or a printer that failed while it printed; the options form then comes back as it
// was. Gives what the options form says of the chart next: that it had no column, where a
// printed chart went, else nothing.
std::string startChart(Program& program) {
    Machine& machine = program.machine;
    const bool toScreen = program.settings.displayTarget != DisplayTarget::printer;
    if (toScreen && !program.startup.vgaOk) {
        machine.text.clear();
        showNotVgaMessage(machine);
        machine.setStatus("no VGA: no chart can be shown - any key: options");
        machine.waitKey();
        return {};
    }
    RunSetup setup =
        setupChartRun(program.settings, program.startup, program.fileEnd, machine.lpt1);
    if (!setup) {
        showRefusal(machine, setup.error());
        return {};
    }
    program.dialogs.hideChartOptions();
    // Printing on a machine without VGA stays in text mode; start-up found VGA by setting
    // this mode, so with it the mode set cannot fail.
    if (program.startup.vgaOk) (void)machine.vga.setMode(VideoMode::Graphics12h);
    ChartOutcome outcome;
    try {
        outcome = runPreparedChart(*setup, machine, [&program] {
            if (!program.calibration && program.calibrates == Calibrates::whenPaced) {
                program.calibration.emplace(program.machine.clock);
            }
            return program.calibration ? program.calibration->loopsPerSecond() : 0;
        });
    } catch (const RecordLost& lost) {
        showRefusal(machine, lost.what());
        return {};
    } catch (const PrinterFailed& failed) {
        showRefusal(machine, failed.what());
        return {};
    }
    ++program.chartsRun;
    if (outcome.end == RunEnd::noColumn) {
        ++program.chartsWithoutColumn;
        const std::string words = noColumnWords(program.settings);
        machine.notify(words);
        return words;
    }
    if (!showsPrinter(program.settings.displayTarget)) return {};
    // Told, too, where no title shows it (a headless run's standard error).
    std::string words = printedWords(outcome, machine.lpt1.jobDestination());
    machine.notify(words);
    return words;
}

}  // namespace

void writeBoundDateLabels(Program& program) {
    program.dialogs.setDailyFileDates(program.startup.firstDate, program.startup.lastDate);
}

void runMainLoop(Program& program) {
    for (;;) {
        program.dialogs.showMainMenu();
        std::string lastChart;
        while (program.dialogs.showChartOptions(lastChart) == OptionsEnd::accepted) {
            lastChart = startChart(program);
        }
    }
}

}  // namespace dji
