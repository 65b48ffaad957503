#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace dji {

// A 6-bit DAC triple, 0 to 63 each.
struct Dac {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Dac&) const = default;
};

// 6-bit DAC value to 8 bits, as the window and the snapshots show it.
inline constexpr uint8_t dacTo8Bit(uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

enum class VideoMode { Text80, Graphics12h };

// The video adapter: 80-column text, or mode 12h (640 x 480, 16 attributes) with a
// 16-entry palette and text in 80 x 30 cells of 8 x 16 pixels. Drawing keeps the low four
// bits of an attribute, as the adapter's four bit planes do.
class Vga {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    static constexpr int kTextRows = 30;
    static constexpr int kTextCols = 80;

    explicit Vga(bool present = true) : present_(present) { rowDraws_.fill(1); }

    // Sets a mode. Mode 12h fails (returns false, mode unchanged) on a machine without VGA.
    // Every mode set clears the graphics plane, loads the mode 12h default palette and homes
    // the text cursor.
    [[nodiscard]] bool setMode(VideoMode mode);
    VideoMode mode() const { return mode_; }
    bool present() const { return present_; }

    static const std::array<Dac, 16>& defaultPalette();
    const std::array<Dac, 16>& palette() const { return palette_; }
    // Palette entry as the palette call takes it: blue * 65536 + green * 256 + red. The DAC
    // keeps six bits of each component; an attribute outside 0 to 15 is ignored.
    void setPalette(int attribute, int32_t packed);

    // Clears the plane and homes the text cursor, as CLS does.
    void clear(uint8_t attr = 0);
    // Points outside the screen are ignored.
    void setPixel(int x, int y, uint8_t attr);
    uint8_t pixel(int x, int y) const {
        settle();
        return plane_[y * kWidth + x];
    }
    // A straight line; the 16-bit style mask is applied from the segment's left end (its
    // top end for a vertical line), most significant bit first, one bit per pixel:
    // a 1 sets the pixel, a 0 leaves it untouched. The mask restarts with every segment.
    // Either order of the end points draws the same pixels; the parts off the screen are
    // clipped, but still count for the mask.
    void line(int x1, int y1, int x2, int y2, uint8_t attr, uint16_t mask = 0xFFFF);
    // A horizontal line from x1 rightwards to x2 (nothing when x2 < x1) in 16-pixel segments,
    // the last one maybe shorter: segment k from x1 drawn as `line` draws it with mask
    // masks[k % masks.size()]. The dotted price grid, one call per grid line.
    void maskedRow(int y, int x1, int x2, std::span<const uint16_t> masks, uint8_t attr);
    // Filled rectangle between two corners, inclusive.
    void fillRect(int x1, int y1, int x2, int y2, uint8_t attr);

    // Text cursor over 80 x 30 cells, rows and columns from 1, as LOCATE takes them;
    // positions off the grid are moved to its nearest cell.
    void locate(int row, int col);
    int textRow() const { return textRow_; }
    int textCol() const { return textCol_; }
    // Prints at the cursor in attribute 15 on 0, wrapping after column 80; a line end moves
    // to the next row's column 1. The page never scrolls: on row 30 a line end or a wrap
    // keeps the cursor on row 30 and returns it to column 1. A cell that shows the glyph
    // already, as print left it with nothing else drawn in its text row since, is not drawn
    // again.
    void print(std::string_view text, bool newline);
    // The same, but the glyphs of a short text are drawn when the plane is next read or drawn
    // on (the cursor moves at once): a readout reprinted for every column of a run costs a
    // copy until someone can see it.
    void printLater(std::string_view text, bool newline);

    const std::array<uint8_t, kWidth * kHeight>& plane() const {
        settle();
        return plane_;
    }
    uint64_t version() const { return version_; }

private:
    struct Cell {
        int row;
        int col;
    };
    // Where `text` printed from `from` leaves the cursor; with `draw`, its glyphs are drawn.
    Cell place(Cell from, std::string_view text, bool newline, bool draw) const;
    // Draws what printLater left to draw.
    void settle() const;
    void drawGlyph(int row, int col, uint8_t ch) const;
    // Forgets the glyphs of the text rows that pixel rows top to bottom lie in; either may lie
    // off the screen.
    void forgetGlyphs(int top, int bottom);

    bool present_;
    VideoMode mode_ = VideoMode::Text80;
    std::array<Dac, 16> palette_ = defaultPalette();
    // Mutable: the const readers draw what printLater left first, as if it had been drawn.
    mutable std::array<uint8_t, kWidth * kHeight> plane_{};
    int textRow_ = 1;
    int textCol_ = 1;
    uint64_t version_ = 0;
    // The version at the last clear or mode set and the attribute it filled the plane with.
    uint64_t clearedVersion_ = 0;
    uint8_t clearedAttr_ = 0;
    // What print drew in each text cell, row by row: the glyph and, above its eight bits, the
    // count of drawings in its text row at the time. Anything but print drawn in a row counts
    // it up, so a whole row is forgotten at once. The progress readout reprints mostly the
    // same digits for every column, in a row nothing else draws in. The counts start at 1 and
    // the cells at 0, so no cell starts with a known glyph.
    std::array<uint64_t, kTextRows> rowDraws_;
    mutable std::array<uint64_t, kTextRows * kTextCols> shownGlyphs_{};
    // The text printLater left to draw, from the cell where it was printed; a longer one is
    // drawn at once.
    static constexpr size_t kLaterChars = 32;
    mutable std::array<char, kLaterChars> later_{};
    mutable size_t laterSize_ = 0;
    Cell laterFrom_{1, 1};
};

}  // namespace dji
