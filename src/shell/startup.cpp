#include "shell/startup.h"

#include <utility>

#include "base/expected.h"
#include "dialogs/screen_messages.h"
#include "printer/init_printer.h"
#include "printer/print_page.h"
#include "screen/screen_page.h"
#include "shell/main_loop.h"
#include "shell/video.h"

namespace dji {

std::string programDirOf(const std::string& programPath) {
    const size_t slash = programPath.find_last_of('/');
    return slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
}

void checkVideo(Program& program) {
    Machine& machine = program.machine;
    if (machine.vga.setMode(VideoMode::Graphics12h)) {
        program.startup.vgaOk = true;
        enterTextMode(machine);
        return;
    }
    showNotVgaMessage(machine);
    machine.setStatus("no VGA: no chart can be shown - any key");
    // Start-up clears the screen next; keep the message until it is read.
    machine.waitKey();
}

void readDailyFile(Program& program) { readDailyFile(program.startup, program.fileEnd); }

void readDailyFile(StartupValues& startup, FileEnd& fileEnd) {
    PriceFile file;
    if (const Expected<void, OpenError> opened = file.open(startup.programDir, kDailyFileName);
        !opened) {
        throw StartupError(file.openFailure("the daily price file", opened.error()));
    }
    if (!file.read(1)) {
        throw StartupError("the daily price file " + file.path() + " holds no whole record");
    }
    startup.recordOneDate = file.record().dateText();
    startup.recordOneFlag = file.record().flag;
    startup.recordOneClose = file.record().close;
    if (!file.read(2)) {
        throw StartupError("the daily price file " + file.path() +
                           " holds only one record; a chart needs at least two");
    }
    startup.firstDate = file.record().dateText();
    const std::optional<int32_t> last = findLastRecord(file);
    if (!last) {
        throw StartupError("the daily price file " + file.path() +
                           " holds more than 10,000,000 records");
    }
    fileEnd.lastRecord = *last;
    startup.lastDate = file.record().dateText();
    // The two year ends on which the exchange closed a day early are shown as 31 December.
    if (startup.lastDate == "19941230") startup.lastDate = "19941231";
    if (startup.lastDate == "19951229") startup.lastDate = "19951231";
}

void runProgram(Program& program) {
    Machine& machine = program.machine;
    checkVideo(program);
    program.startup.programDir = programDirOf(machine.programPath());
    readDailyFile(program);
    writeBoundDateLabels(program);
    // The calibration counts while the main menu waits for the user; the screen it used to
    // hold for half a second is cleared at once.
    if (program.calibrates == Calibrates::fromStartUp) program.calibration.emplace(machine.clock);
    machine.text.clear();
    runMainLoop(program);
}

void resetOutput(ChartRun& run, Machine& machine) {
    run.file.close();
    if (showsPrinter(run.settings.displayTarget)) {
        const std::string reset = printerResetCommand(run.settings.printerKind);
        if (!reset.empty()) machine.lpt1.write(reset);
        machine.lpt1.endJob();
    }
    enterTextMode(machine);
}

ChartOutcome runPreparedChart(ChartRun& run, Machine& machine, LoopsPerSecond loopsPerSecond) {
    ScreenOutput screen(machine, std::move(loopsPerSecond));
    PrinterOutput printer(machine);
    RunEnd end = RunEnd::finished;
    try {
        end = runChart(run, screen, printer, machine);
    } catch (...) {
        // Also a run that ends otherwise (the program exits at a key wait) resets its output.
        resetOutput(run, machine);
        throw;
    }
    resetOutput(run, machine);
    return {end, printer.sheets()};
}

}  // namespace dji
