#pragma once
#include <string_view>

#include "shell/program.h"
#include "support/scripted_machine.h"

namespace dji::test {

// A program on a scripted machine.
struct TestMachine : ScriptedMachine {
    explicit TestMachine(std::string_view keys = "", MachineConfig config = {})
        : ScriptedMachine(keys, std::move(config)), program(machine) {}

    Program program;
};

}  // namespace dji::test
