#pragma once
#include <cstdint>
#include <string>

#include "chart/chart_settings.h"
#include "chart/startup_values.h"
#include "dialogs/dialogs.h"
#include "pc/machine.h"
#include "store/price_file.h"

namespace dji {

// All program-wide state. There are no globals: a test may run any number of programs.
struct Program {
    explicit Program(Machine& m) : machine(m), dialogs(m, settings) {}

    Machine& machine;
    StartupValues startup;
    ChartSettings settings;
    FileEnd fileEnd;
    Dialogs dialogs;
};

}  // namespace dji
