#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "chart/chart_settings.h"
#include "chart/startup_values.h"
#include "dialogs/dialogs.h"
#include "pc/machine.h"
#include "shell/calibration.h"
#include "store/price_file.h"

namespace dji {

// When the busy-wait loop is counted. Where a person works the keys, from start-up, while the
// main menu waits for them; a key script or a batch chart waits for nothing, most never draw a
// paced page, and a count on its own thread for the whole run would double their CPU time:
// there the count starts at the first paced page.
enum class Calibrates : uint8_t { fromStartUp, whenPaced };

// All program-wide state. There are no globals: a test may run any number of programs.
struct Program {
    explicit Program(Machine& m, Calibrates c = Calibrates::fromStartUp)
        : machine(m), calibrates(c), dialogs(m, settings) {}

    Machine& machine;
    Calibrates calibrates;
    StartupValues startup;
    ChartSettings settings;
    FileEnd fileEnd;
    // Charts run since start-up, to their end or abandoned: a batch run's chart ran.
    int32_t chartsRun = 0;
    // Of those, the ones that yielded no column, each told by the machine's notice.
    int32_t chartsWithoutColumn = 0;
    // Started as `calibrates` says; a program that never starts up (a test) draws without
    // pauses.
    std::optional<BackgroundCalibration> calibration;
    Dialogs dialogs;
};

}  // namespace dji
