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

// All program-wide state. There are no globals: a test may run any number of programs.
struct Program {
    explicit Program(Machine& m) : machine(m), dialogs(m, settings) {}

    Machine& machine;
    StartupValues startup;
    ChartSettings settings;
    FileEnd fileEnd;
    // Charts run since start-up, to their end or abandoned: a batch run's chart ran.
    int32_t chartsRun = 0;
    // Of those, the ones that yielded no column, each told by the machine's notice.
    int32_t chartsWithoutColumn = 0;
    // Started by start-up; a program that never starts up (a test) draws without pauses.
    std::optional<BackgroundCalibration> calibration;
    Dialogs dialogs;
};

}  // namespace dji
