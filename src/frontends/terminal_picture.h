#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "frontends/snapshot.h"

namespace dji {

// A picture of attributes 0 to 15 made smaller to fit `maxWidth` x `maxHeight`, keeping its
// shape and never made larger. Each pixel stands for a block of the picture and takes the
// block's most frequent attribute other than the picture's most frequent one (the page's
// background), so thin lines and small text survive; a block of background alone stays
// background. Ties go to the lower attribute. The palette is kept.
IndexedImage shrinkImage(const IndexedImage& image, int maxWidth, int maxHeight);

// One terminal cell of a block-character picture: an upper half block whose foreground is
// the upper pixel and whose background is the lower one.
struct BlockCell {
    uint8_t top = 0;
    uint8_t bottom = 0;
    bool operator==(const BlockCell&) const = default;
};

struct BlockPicture {
    int cols = 0;
    int rows = 0;
    std::vector<BlockCell> cells;  // row by row
    const BlockCell& at(int row, int col) const {
        return cells[static_cast<size_t>(row) * cols + col];
    }
};

// The picture in at most `cols` x `rows` cells of two pixels each. Terminal cells are about
// twice as tall as wide, so the two pixels of a cell are square and the shape is kept.
BlockPicture renderBlocks(const IndexedImage& image, int cols, int rows);

// A colour as a terminal of `colours` colours shows it: a colour number, and on terminals of
// 8 colours whether the bright half is meant, which the bold attribute gives a foreground.
struct TerminalColour {
    int number = 0;
    bool bright = false;
    bool operator==(const TerminalColour&) const = default;
};
// With 256 colours or more: the nearest of the colour cube and the grey ramp (16 to 255),
// whose values are fixed, unlike the user's own theme of 0 to 15. With 16 or 8: the nearest
// of the 16 ANSI colours taken as the VGA shows them (8 keeps the low three bits).
TerminalColour terminalColour(Rgb colour, int colours);

// True when a reply to the primary device attributes query (ESC [ c), such as
// "ESC [ ? 62 ; 4 ; 22 c", lists 4 (sixel graphics) among its parameters.
bool offersSixel(std::string_view reply);

}  // namespace dji
