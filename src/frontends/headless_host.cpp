#include "frontends/headless_host.h"

#include <iostream>
#include <utility>

#include "pc/machine.h"

namespace dji {

HeadlessHost::HeadlessHost(std::vector<ScriptKey> keys,
                           std::optional<std::filesystem::path> screensFolder, PageWaits pageWaits)
    : ScriptedHost(std::move(keys)), pageWaits_(pageWaits) {
    if (screensFolder) {
        snapshots_.emplace(std::move(*screensFolder));
    }
}

void HeadlessHost::waitForKey(Machine& machine) {
    const bool turned = pageWaits_ == PageWaits::turned;
    const bool page = machine.vga.mode() == VideoMode::Graphics12h;
    if (snapshots_ && (!turned || page)) {
        snapshots_->saveIfChanged(machine);
    }
    if (turned && page && scriptUsedUp()) {
        machine.keyboard.push(Key::character(' '));
        return;
    }
    ScriptedHost::waitForKey(machine);
}

void HeadlessHost::pollKeys(Machine& machine) {
    if (machine.printerStalled() && !saidStalled_) {
        std::cerr << "djichart: " << Machine::kStalledWords << '\n';
    }
    saidStalled_ = machine.printerStalled();
    ScriptedHost::pollKeys(machine);
}

}  // namespace dji
