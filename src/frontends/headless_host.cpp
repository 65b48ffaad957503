#include "frontends/headless_host.h"

#include <utility>

namespace dji {

HeadlessHost::HeadlessHost(std::vector<ScriptKey> keys,
                           std::optional<std::filesystem::path> screensFolder)
    : ScriptedHost(std::move(keys)) {
    if (screensFolder) {
        snapshots_.emplace(std::move(*screensFolder));
    }
}

void HeadlessHost::waitForKey(Machine& machine) {
    if (snapshots_) {
        snapshots_->saveIfChanged(machine);
    }
    ScriptedHost::waitForKey(machine);
}

}  // namespace dji
