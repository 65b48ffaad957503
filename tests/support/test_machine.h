#pragma once
#include <string_view>

#include "frontends/key_script.h"
#include "frontends/scripted_host.h"
#include "pc/machine.h"

namespace dji::test {

// A machine with a manual clock, an in-memory printer and keystrokes from a key script. Not
// movable: the clock refers to `manual`.
struct TestMachine {
    explicit TestMachine(std::string_view keys = "", MachineConfig config = {})
        : host(parseKeyScript(keys)), machine(host, printer, manual.clock(), std::move(config)) {}
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    ManualClock manual;
    MemorySink printer;
    ScriptedHost host;
    Machine machine;
};

}  // namespace dji::test
