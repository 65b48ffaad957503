#pragma once
#include <filesystem>
#include <optional>
#include <vector>

#include "frontends/scripted_host.h"
#include "frontends/snapshot.h"

namespace dji {

// Runs the program without a display: keystrokes come from a key script, and with a
// screens folder every wait for a key first saves the screen if it changed.
class HeadlessHost : public ScriptedHost {
public:
    HeadlessHost(std::vector<ScriptKey> keys, std::optional<std::filesystem::path> screensFolder);

    // Saves a snapshot if the screen changed, then gives the next keystroke of the script;
    // at the end of the script, the snapshot is saved before the program ends.
    void waitForKey(Machine& machine) override;

    // Snapshots saved so far (0 without a screens folder).
    int snapshotCount() const { return snapshots_ ? snapshots_->count() : 0; }

private:
    std::optional<SnapshotWriter> snapshots_;
};

}  // namespace dji
