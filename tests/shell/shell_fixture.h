#pragma once
#include <string>

#include "dialogs/dialog_fixture.h"
#include "shell/main_loop.h"
#include "shell/program.h"

namespace dji::test {

// What start-up leaves in a program that the main loop relies on, without a price file read:
// the dates of the dialogs' daily file, known and written into the bound labels.
inline void pastStartUp(Program& program, const std::string& programDir, bool vgaOk) {
    program.startup.programDir = programDir;
    program.startup.firstDate = kFirstDate;
    program.startup.lastDate = kLastDate;
    program.startup.vgaOk = vgaOk;
    writeBoundDateLabels(program);
}

}  // namespace dji::test
