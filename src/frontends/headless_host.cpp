#include "frontends/headless_host.h"

#include <utility>

#include "pc/machine.h"

namespace dji {

HeadlessHost::HeadlessHost(std::vector<ScriptKey> keys,
                           std::optional<std::filesystem::path> screensFolder)
    : keys_(std::move(keys)) {
    if (screensFolder) {
        snapshots_.emplace(std::move(*screensFolder));
    }
}

void HeadlessHost::waitForKey(Machine& machine) {
    if (snapshots_) {
        snapshots_->saveIfChanged(machine);
    }
    if (next_ == keys_.size()) {
        throw ProgramExit{};
    }
    give(machine);
}

void HeadlessHost::pollKeys(Machine& machine) {
    // Reads while a plain keystroke is next cannot matter: a waiting read takes it and
    // starts the count again.
    if (next_ == keys_.size() || keys_[next_].poll == 0) {
        return;
    }
    ++pollsSinceTaken_;
    if (keys_[next_].poll == pollsSinceTaken_) {
        give(machine);
    }
}

void HeadlessHost::tone(Machine&, Tone) {}

void HeadlessHost::present(Machine&) {}

// The machine takes the keystroke at once, so giving it is taking it.
void HeadlessHost::give(Machine& machine) {
    machine.keyboard.push(keys_[next_].key);
    ++next_;
    pollsSinceTaken_ = 0;
}

}  // namespace dji
