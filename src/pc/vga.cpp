#include "pc/vga.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pc/font.h"
#include "pc/line_pixels.h"

namespace dji {

namespace {

// The plane has four bit planes: an attribute keeps its low four bits.
constexpr uint8_t kAttrMask = 0x0F;
constexpr uint8_t kTextAttr = 15;
constexpr uint8_t kTextBackground = 0;

// The 16 entries of the standard EGA/VGA colour set.
constexpr std::array<Dac, 16> kDefaultPalette = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

// Steps `first` to `last` of a line along one axis: step i is plane index start + i * stride.
// The mask as forEachLinePixel applies it; the steps given are all on the screen.
void drawAxisSteps(uint8_t* plane, int64_t start, int64_t stride, int64_t first, int64_t last,
                   uint16_t mask, uint8_t attr) {
    if (mask == 0xFFFF) {
        for (int64_t i = first; i <= last; ++i) plane[start + i * stride] = attr;
        return;
    }
    // The grid's masks set a few bits: only their steps are visited, 16 steps at a time.
    for (int64_t period = first - first % 16; period <= last; period += 16) {
        for (auto bits = mask; bits != 0; bits &= static_cast<uint16_t>(bits - 1)) {
            const int64_t i = period + 15 - std::countr_zero(bits);
            if (i >= first && i <= last) plane[start + i * stride] = attr;
        }
    }
}

// Steps of a horizontal line on row y, which is on the screen, from left to right, the mask
// applied from left.
void drawRowSteps(uint8_t* plane, int y, int64_t left, int64_t right, uint16_t mask, uint8_t attr) {
    drawAxisSteps(plane, int64_t{y} * Vga::kWidth + left, 1, std::max<int64_t>(0, -left),
                  std::min<int64_t>(right - left, Vga::kWidth - 1 - left), mask, attr);
}

}  // namespace

const std::array<Dac, 16>& Vga::defaultPalette() { return kDefaultPalette; }

bool Vga::setMode(VideoMode mode) {
    if (mode == VideoMode::Graphics12h && !present_) return false;
    mode_ = mode;
    palette_ = kDefaultPalette;
    laterSize_ = 0;  // cleared away at once
    plane_.fill(0);
    forgetGlyphs(0, kHeight - 1);
    textRow_ = 1;
    textCol_ = 1;
    ++version_;
    clearedVersion_ = version_;
    clearedAttr_ = 0;
    return true;
}

void Vga::setPalette(int attribute, int32_t packed) {
    if (attribute < 0 || attribute >= static_cast<int>(palette_.size())) return;
    // The DAC keeps six bits of each component.
    auto component = [packed](int shift) { return static_cast<uint8_t>((packed >> shift) & 63); };
    palette_[attribute] = Dac{component(0), component(8), component(16)};
    ++version_;
}

void Vga::clear(uint8_t attr) {
    const uint8_t value = attr & kAttrMask;
    // Every change counts up the version: a plane cleared to the same attribute with nothing
    // changed since is left as it is (a point-and-figure page is cleared before its plot,
    // which clears again).
    laterSize_ = 0;  // cleared away at once
    if (version_ != clearedVersion_ || value != clearedAttr_) {
        plane_.fill(value);
        forgetGlyphs(0, kHeight - 1);
    }
    textRow_ = 1;
    textCol_ = 1;
    ++version_;
    clearedVersion_ = version_;
    clearedAttr_ = value;
}

void Vga::setPixel(int x, int y, uint8_t attr) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    settle();
    plane_[y * kWidth + x] = attr & kAttrMask;
    forgetGlyphs(y, y);
    ++version_;
}

void Vga::line(int x1, int y1, int x2, int y2, uint8_t attr, uint16_t mask) {
    settle();
    forgetGlyphs(std::min(y1, y2), std::max(y1, y2));
    const uint8_t value = attr & kAttrMask;
    // The bars of a chart and its grid run along an axis: their steps need no position
    // across, and the clipped range of steps is all on the screen.
    if (y1 == y2) {
        if (y1 >= 0 && y1 < kHeight) {
            drawRowSteps(plane_.data(), y1, std::min(x1, x2), std::max(x1, x2), mask, value);
        }
    } else if (x1 == x2) {
        const int64_t top = std::min(y1, y2);
        if (x1 >= 0 && x1 < kWidth) {
            const int64_t steps = int64_t{std::max(y1, y2)} - top;
            drawAxisSteps(plane_.data(), top * kWidth + x1, kWidth, std::max<int64_t>(0, -top),
                          std::min<int64_t>(steps, kHeight - 1 - top), mask, value);
        }
    } else {
        forEachLinePixel(x1, y1, x2, y2, mask, kWidth, kHeight,
                         [this, value](int x, int y) { plane_[y * kWidth + x] = value; });
    }
    ++version_;
}

void Vga::maskedRow(int y, int x1, int x2, std::span<const uint16_t> masks, uint8_t attr) {
    settle();
    forgetGlyphs(y, y);
    if (y >= 0 && y < kHeight && !masks.empty()) {
        constexpr int64_t kSegment = 16;
        // The segments wholly left of the screen are passed over, their masks in turn.
        const int64_t skipped = std::max<int64_t>(0, -int64_t{x1} / kSegment);
        size_t mask = static_cast<size_t>(skipped % std::ssize(masks));
        const int64_t end = std::min(x2, kWidth - 1);
        for (int64_t left = x1 + skipped * kSegment; left <= end; left += kSegment) {
            drawRowSteps(plane_.data(), y, left, std::min<int64_t>(left + kSegment - 1, x2),
                         masks[mask], attr & kAttrMask);
            mask = mask + 1 == masks.size() ? 0 : mask + 1;
        }
    }
    ++version_;
}

void Vga::fillRect(int x1, int y1, int x2, int y2, uint8_t attr) {
    settle();
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), kWidth - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), kHeight - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) plane_[y * kWidth + x] = attr & kAttrMask;
    }
    forgetGlyphs(top, bottom);
    ++version_;
}

void Vga::locate(int row, int col) {
    textRow_ = std::clamp(row, 1, kTextRows);
    textCol_ = std::clamp(col, 1, kTextCols);
}

void Vga::print(std::string_view text, bool newline) {
    settle();
    const Cell end = place({textRow_, textCol_}, text, newline, true);
    textRow_ = end.row;
    textCol_ = end.col;
    ++version_;
}

void Vga::printLater(std::string_view text, bool newline) {
    // The text waiting is drawn over by this one, unless it reaches further.
    if (laterSize_ > 0 &&
        (laterFrom_.row != textRow_ || laterFrom_.col != textCol_ || laterSize_ > text.size())) {
        settle();
    }
    if (text.size() > kLaterChars) {
        print(text, newline);
        return;
    }
    std::copy(text.begin(), text.end(), later_.begin());
    laterSize_ = text.size();
    laterFrom_ = {textRow_, textCol_};
    const Cell end = place(laterFrom_, text, newline, false);
    textRow_ = end.row;
    textCol_ = end.col;
    ++version_;
}

void Vga::settle() const {
    if (laterSize_ == 0) return;
    place(laterFrom_, {later_.data(), laterSize_}, false, true);
    laterSize_ = 0;
}

Vga::Cell Vga::place(Cell from, std::string_view text, bool newline, bool draw) const {
    int row = from.row;
    int col = from.col;
    // The page never scrolls: a line end (or a wrap) on the last row returns to its column 1.
    auto lineEnd = [&row, &col] {
        col = 1;
        row = std::min(row + 1, kTextRows);
    };
    while (!text.empty()) {
        // The part of the text that fits on the row.
        const size_t count = std::min(text.size(), static_cast<size_t>(kTextCols - col + 1));
        if (draw) {
            const uint64_t rowDraws = rowDraws_[row - 1] << 8;
            uint64_t* shown = &shownGlyphs_[static_cast<size_t>((row - 1) * kTextCols + col - 1)];
            for (size_t i = 0; i < count; ++i) {
                const auto ch = static_cast<uint8_t>(text[i]);
                if (shown[i] != (rowDraws | ch)) {
                    drawGlyph(row, col + static_cast<int>(i), ch);
                    shown[i] = rowDraws | ch;
                }
            }
        }
        text.remove_prefix(count);
        col += static_cast<int>(count);
        if (col > kTextCols) lineEnd();
    }
    if (newline) lineEnd();
    return {row, col};
}

namespace {

// The eight pixels of every glyph row bit pattern: the progress readout prints a glyph
// row per column of a chart, so the row is copied whole instead of tested bit by bit.
using GlyphRowPixels = std::array<std::array<uint8_t, 8>, 256>;

constexpr GlyphRowPixels makeGlyphRowPixels(uint8_t foreground, uint8_t background) {
    GlyphRowPixels rows{};
    for (int bits = 0; bits < 256; ++bits) {
        for (int c = 0; c < 8; ++c) {
            rows[bits][c] = (bits >> (7 - c)) & 1 ? foreground : background;
        }
    }
    return rows;
}

}  // namespace

void Vga::drawGlyph(int row, int col, uint8_t ch) const {
    static_assert(kGlyphWidth == 8);
    static constexpr GlyphRowPixels kRowPixels = makeGlyphRowPixels(kTextAttr, kTextBackground);
    const Glyph& glyph = cp437Font()[ch];
    const int left = (col - 1) * kGlyphWidth;
    const int top = (row - 1) * kGlyphHeight;
    for (int r = 0; r < kGlyphHeight; ++r) {
        std::memcpy(&plane_[(top + r) * kWidth + left], kRowPixels[glyph[r]].data(), kGlyphWidth);
    }
}

void Vga::forgetGlyphs(int top, int bottom) {
    top = std::max(top, 0);
    bottom = std::min(bottom, kHeight - 1);
    if (top > bottom) return;
    for (int row = top / kGlyphHeight; row <= bottom / kGlyphHeight; ++row) ++rowDraws_[row];
}

}  // namespace dji
