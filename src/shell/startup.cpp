#include "shell/startup.h"

#include <cerrno>
#include <cmath>
#include <cstring>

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
    // Calibration clears the screen half a second later; keep the message until it is read.
    machine.waitKey();
}

void readDailyFile(Program& program) {
    StartupValues& startup = program.startup;
    PriceFile file;
    if (!file.open(startup.programDir, kDailyFileName)) {
        throw StartupError("cannot open the daily price file " + file.path() + ": " +
                           std::strerror(errno));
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
    program.fileEnd.lastRecord = *last;
    startup.lastDate = file.record().dateText();
    // The two year ends on which the exchange closed a day early are shown as 31 December.
    if (startup.lastDate == "19941230") startup.lastDate = "19941231";
    if (startup.lastDate == "19951229") startup.lastDate = "19951231";
}

void calibrateBusyLoop(Program& program) {
    Machine& machine = program.machine;
    static_cast<void>(machine.clock.seconds());  // the first reading is not used
    float reference = machine.clock.seconds();
    for (;;) {
        // Wait for a tick edge. Any change of the reading is one: a pass of midnight makes
        // the reading smaller, and waiting for a greater one would wait a whole day.
        float start = machine.clock.seconds();
        while (start == reference) start = machine.clock.seconds();

        // Rounds of 1,000 until more than half a second has passed: a fixed number of
        // rounds ends far too soon on a current CPU.
        bool midnight = false;
        for (int64_t outer = 1; !midnight; ++outer) {
            const float now = machine.countWithClock(Machine::kRoundsPerReading);
            const float elapsed = now - start;
            if (elapsed < 0) {
                reference = now;
                midnight = true;
            } else if (elapsed > 0.5f) {
                const double rounds = static_cast<double>(outer * Machine::kRoundsPerReading);
                // Nearest, ties to even, as a floating value stored into an integer.
                program.startup.loopsPerSecond =
                    static_cast<int64_t>(std::nearbyint(rounds / elapsed));
                machine.text.clear();
                return;
            }
        }
    }
}

void runProgram(Program& program) {
    Machine& machine = program.machine;
    checkVideo(program);
    program.startup.programDir = programDirOf(machine.programPath());
    readDailyFile(program);
    writeBoundDateLabels(program);
    calibrateBusyLoop(program);
    runMainLoop(program);
}

void resetOutput(ChartRun& run, Machine& machine) {
    run.file.close();
    if (showsPrinter(run.settings.displayTarget)) {
        const std::string reset = printerResetCommand(run.settings.printerKind);
        if (!reset.empty()) machine.lpt1.write(reset);
    }
    enterTextMode(machine);
}

void runPreparedChart(ChartRun& run, Machine& machine, int64_t loopsPerSecond) {
    ScreenOutput screen(machine, loopsPerSecond);
    PrinterOutput printer(machine);
    try {
        runChart(run, screen, printer, machine);
    } catch (...) {
        // Also a run that ends otherwise (the program exits at a key wait) resets its output.
        resetOutput(run, machine);
        throw;
    }
    resetOutput(run, machine);
}

}  // namespace dji
