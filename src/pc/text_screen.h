#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dji {

// One text-mode cell: a code page 437 byte and an attribute (background in the high nibble,
// foreground in the low nibble; 16 colours each, no blink).
struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

inline constexpr uint8_t makeAttr(int background, int foreground) {
    return static_cast<uint8_t>(((background & 15) << 4) | (foreground & 15));
}

// The 80 x 25 text screen. Rows and columns count from 0.
class TextScreen {
public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;

    TextScreen() { clear(); }

    // Blanks every cell in `attr` and homes the cursor, as CLS does.
    void clear(uint8_t attr = 0x07);
    Cell& at(int row, int col) { return cells_[row * kCols + col]; }
    const Cell& at(int row, int col) const { return cells_[row * kCols + col]; }
    // Writes text from (row, col), clipped at the right edge; the cursor does not move.
    void put(int row, int col, std::string_view text, uint8_t attr);
    void fill(int row, int col, int height, int width, uint8_t ch, uint8_t attr);

    // Teletype output at the cursor in attribute 0x07, as PRINT does: text, then (when
    // newline) a line end. Writing the last column wraps at once; a line end on the last row
    // scrolls the screen up and blanks the new bottom row in attribute 0x07.
    void print(std::string_view text, bool newline);
    int cursorRow() const { return cursorRow_; }
    int cursorCol() const { return cursorCol_; }
    // Positions off the screen are moved to its nearest cell.
    void setCursor(int row, int col);

    // 25 lines of 80 characters in UTF-8, each ended by '\n'.
    std::string dumpText() const;

    // Bumped by every change of a cell or of the cursor, so a frontend or snapshot can tell
    // the screen changed.
    uint64_t version() const { return version_; }

private:
    void lineEnd();
    std::array<Cell, kRows * kCols> cells_{};
    int cursorRow_ = 0;
    int cursorCol_ = 0;
    uint64_t version_ = 0;
};

}  // namespace dji
