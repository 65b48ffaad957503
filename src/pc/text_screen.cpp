/*
 * Keeps a grid of character and attribute cells that can be written at a given place or at a
 * running cursor. Placed writes are clipped and leave the cursor alone, while cursor output wraps
 * and scrolls through one shared line-end step. The version may rise without a visible change, as
 * when put gets empty text.
 */
#include "pc/text_screen.h"

#include <algorithm>

#include "pc/font.h"

namespace dji {

namespace {
constexpr uint8_t kDefaultAttr = 0x07;
}  // namespace

void TextScreen::clear(uint8_t attr) {
    cells_.fill(Cell{' ', attr});
    cursorRow_ = 0;
    cursorCol_ = 0;
    ++version_;
}

void TextScreen::put(int row, int col, std::string_view text, uint8_t attr) {
    if (row < 0 || row >= kRows) return;
    for (char c : text) {
        if (col >= kCols) break;
        // Characters left of the screen are skipped but still counted: "ABC" at column -1 shows
        // "BC" from column 0.
        if (col >= 0) at(row, col) = Cell{static_cast<uint8_t>(c), attr};
        ++col;
    }
    ++version_;
}

void TextScreen::fill(int row, int col, int height, int width, uint8_t ch, uint8_t attr) {
    const int top = std::max(row, 0);
    const int bottom = std::min(row + height, kRows);
    const int left = std::max(col, 0);
    const int right = std::min(col + width, kCols);
    for (int r = top; r < bottom; ++r) {
        for (int c = left; c < right; ++c) at(r, c) = Cell{ch, attr};
    }
    ++version_;
}

void TextScreen::print(std::string_view text, bool newline) {
    for (char c : text) {
        at(cursorRow_, cursorCol_) = Cell{static_cast<uint8_t>(c), kDefaultAttr};
        // Wrapping at once keeps the column below 80, so the next write stays inside the row; 80
        // characters from column 0 with newline set therefore end two lines.
        if (++cursorCol_ == kCols) lineEnd();
    }
    if (newline) lineEnd();
    ++version_;
}

void TextScreen::lineEnd() {
    cursorCol_ = 0;
    if (cursorRow_ + 1 < kRows) {
        ++cursorRow_;
        return;
    }
    // The cursor stays on the last row; copying forwards is sound here because the target starts
    // before the source.
    std::copy(cells_.begin() + kCols, cells_.end(), cells_.begin());
    std::fill(cells_.end() - kCols, cells_.end(), Cell{' ', kDefaultAttr});
}

void TextScreen::setCursor(int row, int col) {
    row = std::clamp(row, 0, kRows - 1);
    col = std::clamp(col, 0, kCols - 1);
    if (row == cursorRow_ && col == cursorCol_) return;
    cursorRow_ = row;
    cursorCol_ = col;
    ++version_;
}

std::string TextScreen::dumpText() const {
    std::string out;
    out.reserve(kRows * (kCols + 1));
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) appendUtf8(out, cp437ToUnicode(at(r, c).ch));
        out.push_back('\n');
    }
    return out;
}

}  // namespace dji
