/*
 * Answers the program's waits and reads of the keyboard from a key script, and reports notices and
 * saves screens on the way. Both overrides tell a new notice first and then hand over to
 * ScriptedHost, which was given the keys.
 */
#include "frontends/headless/headless_host.h"

#include <ostream>
#include <utility>

#include "pc/machine.h"

namespace dji {

HeadlessHost::HeadlessHost(std::vector<ScriptKey> keys,
                           std::optional<std::filesystem::path> screensFolder, PageWaits pageWaits,
                           std::ostream* notices)
    : ScriptedHost(std::move(keys)), pageWaits_(pageWaits), notices_(notices) {
    if (screensFolder) {
        snapshots_.emplace(std::move(*screensFolder));
    }
}

void HeadlessHost::tellNotice(const Machine& machine) {
    // Compares generations, not wording: repeated polls write one notice once, while the same
    // words under a new generation are written again.
    if (notices_ != nullptr && machine.noticeGeneration() != noticesTold_) {
        *notices_ << "djichart: " << machine.notice() << std::endl;
        noticesTold_ = machine.noticeGeneration();
    }
}

void HeadlessHost::waitForKey(Machine& machine) {
    tellNotice(machine);
    const bool turned = pageWaits_ == PageWaits::turned;
    const bool page = machine.vga.mode() == VideoMode::Graphics12h;
    if (snapshots_ && (!turned || page)) {
        snapshots_->saveIfChanged(machine);
    }
    // On a text screen no Space is pushed, even in turned mode: there a used-up script is left to
    // the base class.
    if (turned && page && scriptUsedUp()) {
        machine.keyboard.push(Key::character(' '));
        return;
    }
    ScriptedHost::waitForKey(machine);
}

void HeadlessHost::pollKeys(Machine& machine) {
    tellNotice(machine);
    ScriptedHost::pollKeys(machine);
}

}  // namespace dji
