#pragma once
#include <string_view>

#include "shell/program.h"
#include "support/test_machine.h"

namespace dji::test {

// A whole program on a test machine.
struct ProgramMachine : TestMachine {
    explicit ProgramMachine(std::string_view keys = "", MachineConfig config = {})
        : TestMachine(keys, std::move(config)), program(machine) {}

    Program program;
};

}  // namespace dji::test
