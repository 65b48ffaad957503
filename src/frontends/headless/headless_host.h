#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "host/scripted_host.h"
#include "host/snapshot.h"

namespace dji {

// What a headless run makes of the waits on a graphics page, a chart's page waits.
enum class PageWaits : uint8_t {
    // A key script's run: every wait saves the screen if it changed, and takes a keystroke
    // of the script.
    scripted,
    // A chart from the command line: only the pages are saved, and once the script (the
    // keystrokes of the forms) is used up each page wait is answered with a Space.
    turned,
};

// Runs the program without a display: keystrokes come from a key script, and with a
// screens folder every wait for a key first saves the screen if it changed. It has no title
// for the machine's notices: with a stream for them, each is written there at the next wait,
// as a line "djichart: WORDS".
class HeadlessHost : public ScriptedHost {
public:
    HeadlessHost(std::vector<ScriptKey> keys, std::optional<std::filesystem::path> screensFolder,
                 PageWaits pageWaits = PageWaits::scripted, std::ostream* notices = nullptr);

    // Writes a new notice out, saves a snapshot if the screen changed, then gives the next
    // keystroke of the script; at the end of the script, the snapshot is saved before the
    // program ends.
    void waitForKey(Machine& machine) override;
    // Writes a new notice out (a printer that takes nothing is told while the program waits
    // for it), then gives what the script types at this read.
    void pollKeys(Machine& machine) override;

    // Snapshots saved so far (0 without a screens folder).
    int snapshotCount() const { return snapshots_ ? snapshots_->count() : 0; }

private:
    // Writes the machine's newest notice to `notices`, once.
    void tellNotice(const Machine& machine);

    std::optional<SnapshotWriter> snapshots_;
    PageWaits pageWaits_;
    std::ostream* notices_;
    uint64_t noticesTold_ = 0;
};

}  // namespace dji
