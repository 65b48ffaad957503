#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "host/key_script.h"
#include "host/scripted_host.h"
#include "pc/machine.h"

namespace dji::test {

// The scripted host of the tests, which also notes the machine's status words at every wait
// for a key.
class TestHost : public ScriptedHost {
public:
    using ScriptedHost::ScriptedHost;
    void waitForKey(Machine& machine) override {
        statusAtWaits.push_back(machine.status());
        ScriptedHost::waitForKey(machine);
    }

    std::vector<std::string> statusAtWaits;
};

// An in-memory printer that counts the print jobs the program ended and names where they
// went as it is told.
struct TestPrinter : MemorySink {
    void endJob() override { ++jobsEnded; }
    std::string jobDestination() const override { return destination; }

    int jobsEnded = 0;
    std::string destination;
};

// A machine with a manual clock, an in-memory printer and keystrokes from a key script. Not
// movable: the clock refers to `manual`.
struct TestMachine {
    explicit TestMachine(std::string_view keys = "", MachineConfig config = {})
        : host(parseKeyScript(keys)), machine(host, printer, manual.clock(), std::move(config)) {}
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    // The status words at the waits, each run of equal ones once.
    std::vector<std::string> statusSequence() const {
        std::vector<std::string> sequence;
        for (const std::string& words : host.statusAtWaits) {
            if (sequence.empty() || sequence.back() != words) sequence.push_back(words);
        }
        return sequence;
    }

    ManualClock manual;
    TestPrinter printer;
    TestHost host;
    Machine machine;
};

}  // namespace dji::test
