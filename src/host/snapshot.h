#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/picture.h"
#include "pc/machine.h"

namespace dji {

// A snapshot file that cannot be written or a PNG that cannot be read; the message names
// the file.
struct SnapshotError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes an 8-bit indexed PNG; throws SnapshotError naming `path`.
void writeIndexedPng(const std::filesystem::path& path, const IndexedImage& image);
// Reads an indexed PNG of any bit depth back into one index per pixel and its palette;
// throws SnapshotError naming `path`.
IndexedImage readIndexedPng(const std::filesystem::path& path);

// Numbered snapshots of the shown screen, NNNN from 0001, in one folder. Text mode gives
// NNNN.txt (25 lines of 80 characters in UTF-8) and NNNN.png; mode 12h gives NNNN.png.
class SnapshotWriter {
public:
    explicit SnapshotWriter(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Saves the shown screen unless it is the one saved last time: same mode and no change
    // to the device that shows it. The first call always saves. True when it saved.
    bool saveIfChanged(const Machine& machine);
    // Number of snapshots saved so far.
    int count() const { return count_; }

private:
    std::filesystem::path folder_;
    int count_ = 0;
    std::optional<ShownScreen> last_;
};

// The files of `folder` named as a SnapshotWriter names its snapshots, in order: what an
// earlier run left there, which a new run's would mix with. None in a new or empty folder.
std::vector<std::filesystem::path> snapshotsIn(const std::filesystem::path& folder);

}  // namespace dji
