#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace dji {

// A snapshot file that cannot be written or a PNG that cannot be read; the message names
// the file.
struct SnapshotError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// An indexed-colour picture: one palette index per pixel, row by row from the top left.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
    std::vector<Rgb> palette;

    uint8_t at(int x, int y) const { return indices[static_cast<size_t>(y) * width + x]; }
};

// The 16 DAC entries in 8 bits, as the window and the snapshots show them.
std::vector<Rgb> paletteTo8Bit(const std::array<Dac, 16>& dac);

// The text screen drawn with the 8 x 16 font: 640 x 400, indices are the text colours, the
// palette is the default VGA palette.
IndexedImage renderTextScreen(const TextScreen& text);
// The mode 12h plane: 640 x 480, indices are the attributes, the palette the current DAC.
IndexedImage renderGraphics(const Vga& vga);

// What the screen shows: the mode, and the version of the device that shows it. Two equal
// values show the same picture.
struct ShownScreen {
    VideoMode mode = VideoMode::Text80;
    uint64_t version = 0;
    bool operator==(const ShownScreen&) const = default;
};
ShownScreen shownScreen(const Machine& machine);
// The picture the screen shows: the text screen in text mode, the plane in mode 12h.
IndexedImage shownImage(const Machine& machine);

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

}  // namespace dji
