#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "frontends/key_script.h"
#include "frontends/snapshot.h"
#include "pc/host.h"

namespace dji {

// Runs the program without a display: keystrokes come from a key script, and with a
// screens folder every wait for a key first saves the screen if it changed.
class HeadlessHost : public Host {
public:
    HeadlessHost(std::vector<ScriptKey> keys, std::optional<std::filesystem::path> screensFolder);

    // Saves a snapshot if the screen changed, then gives the next keystroke of the script.
    // A keystroke marked {Poll N} that no non-waiting read has taken yet is given too: it
    // was typed ahead and the program is now waiting. Throws ProgramExit when the script is
    // used up (after the snapshot).
    void waitForKey(Machine& machine) override;
    // Counts the non-waiting reads since the previous keystroke was taken and gives the next
    // keystroke at the N-th read when it is marked {Poll N}; a plain keystroke stays for a
    // waiting read.
    void pollKeys(Machine& machine) override;
    // Nothing is heard; the machine's speaker has recorded the tone.
    void tone(Machine& machine, Tone tone) override;
    // Nothing is shown; the screen is saved at the waits.
    void present(Machine& machine) override;

    // Keystrokes of the script given to the machine so far.
    size_t keysTaken() const { return next_; }
    // Snapshots saved so far (0 without a screens folder).
    int snapshotCount() const { return snapshots_ ? snapshots_->count() : 0; }

private:
    void give(Machine& machine);

    std::vector<ScriptKey> keys_;
    size_t next_ = 0;
    int pollsSinceTaken_ = 0;
    std::optional<SnapshotWriter> snapshots_;
};

}  // namespace dji
