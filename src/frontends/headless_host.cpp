/*
 * Serves a wait for a key in a fixed order: tell a new notice, save the screen, then supply a
 * keystroke, which is a Space or comes from the script.
 */
#include "frontends/headless_host.h"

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

void HeadlessHost::waitForKey(Machine& machine) {
    if (notices_ != nullptr && machine.noticeGeneration() != noticesTold_) {
        *notices_ << "djichart: " << machine.notice() << std::endl;
        noticesTold_ = machine.noticeGeneration();
    }
    const bool turned = pageWaits_ == PageWaits::turned;
    const bool page = machine.vga.mode() == VideoMode::Graphics12h;
    // In turned mode a text screen is skipped even if it changed; in the other mode each wait
    // offers its screen to the writer.
    if (snapshots_ && (!turned || page)) {
        snapshots_->saveIfChanged(machine);
    }
    if (turned && page && scriptUsedUp()) {
        machine.keyboard.push(Key::character(' '));
        return;
    }
    ScriptedHost::waitForKey(machine);
}

}  // namespace dji
