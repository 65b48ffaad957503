#include "host/scripted_host.h"

#include "pc/machine.h"

namespace dji {

void ScriptedHost::waitForKey(Machine& machine) {
    if (scriptUsedUp()) {
        throw ProgramExit{};
    }
    give(machine);
}

void ScriptedHost::pollKeys(Machine& machine) {
    // Reads while a plain keystroke is next cannot matter: a waiting read takes it and
    // starts the count again.
    if (scriptUsedUp() || keys_[next_].poll == 0) {
        return;
    }
    ++pollsSinceTaken_;
    if (keys_[next_].poll == pollsSinceTaken_) {
        give(machine);
    }
}

void ScriptedHost::tone(Machine&, Tone) {}

void ScriptedHost::present(Machine&) {}

// The machine takes the keystroke at once, so giving it is taking it.
void ScriptedHost::give(Machine& machine) {
    machine.keyboard.push(keys_[next_].key);
    ++next_;
    pollsSinceTaken_ = 0;
}

}  // namespace dji
