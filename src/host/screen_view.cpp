/*
 * Works out where and how large the screen appears in a drawable area, and turns pictures of
 * palette indices into ARGB pixels. The functions keep no state, so the caller carries results
 * between them: the box from letterbox() goes to integerPrescale() and textCellAt(), the table
 * from argbColours() to convertToArgb(). Order matters for the two decorations. drawTextCursor()
 * changes palette indices, so it has to run before the conversion, while drawKeyHelp() writes ARGB
 * pixels, which a later conversion into the same buffer would overwrite.
 */
#include "host/screen_view.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "host/key_help.h"
#include "pc/font.h"
#include "pc/vga.h"

namespace dji {

namespace {

// Both screens are shown in the 4:3 of the graphics page.
constexpr int kAspectWidth = Vga::kWidth;
// letterbox() uses only the ratio of this pair, so 640 and 480 serve as 4 and 3.
constexpr int kAspectHeight = Vga::kHeight;
// Scan lines 13 and 14 (of 0 to 15), as the BIOS sets the cursor in 80-column text.
constexpr int kCursorTop = 13;
constexpr int kCursorBottom = 14;

// The panel's frame of one cell and a blank cell inside it all round.
constexpr int kPanelMargin = 2;
constexpr uint32_t kPanelBackground = 0xFF0000AA;  // the VGA's blue
constexpr uint32_t kPanelFrame = 0xFF55FFFF;       // bright cyan
constexpr uint32_t kPanelHeading = 0xFFFFFF55;     // yellow
constexpr uint32_t kPanelText = 0xFFFFFFFF;        // bright white

// Code page 437's double-line box drawing.
constexpr uint8_t kFrameTopLeft = 0xC9;
constexpr uint8_t kFrameTopRight = 0xBB;
constexpr uint8_t kFrameBottomLeft = 0xC8;
constexpr uint8_t kFrameBottomRight = 0xBC;
constexpr uint8_t kFrameAcross = 0xCD;
constexpr uint8_t kFrameDown = 0xBA;

}  // namespace

Viewport letterbox(int width, int height) {
    if (width <= 0 || height <= 0) {
        // The empty box contains no point, so textCellAt() finds no cell in it.
        return {};
    }
    int boxWidth = width;
    int boxHeight = height;
    // Compares the two ratios by cross-multiplying, in 64 bits so that large sides cannot
    // overflow. For 1920 x 1080, 921600 exceeds 691200, so the height is kept, the width becomes
    // 1080 * 640 / 480 = 1440 and the box starts at x = 240.
    if (int64_t{width} * kAspectHeight <= int64_t{height} * kAspectWidth) {
        boxHeight = std::max(1, static_cast<int>(int64_t{width} * kAspectHeight / kAspectWidth));
    } else {
        boxWidth = std::max(1, static_cast<int>(int64_t{height} * kAspectWidth / kAspectHeight));
    }
    return {(width - boxWidth) / 2, (height - boxHeight) / 2, boxWidth, boxHeight};
}

Size integerPrescale(Size picture, const Viewport& box, Size largest) {
    const auto factor = [](int boxSide, int side, int largestSide) {
        if (side <= 0) {
            return 1;
        }
        // Rounds the quotient up: a box 1440 wide over a picture 640 wide gives 2 + 1 = 3, so the
        // picture is first enlarged to 1920.
        const int reaching = boxSide / side + (boxSide % side > 0 ? 1 : 0);
        // The outer max wins over the limit: a picture already larger than `largest` keeps its own
        // size rather than shrinking to nothing.
        return std::max(1, std::min(reaching, largestSide / side));
    };
    return {picture.width * factor(box.width, picture.width, largest.width),
            picture.height * factor(box.height, picture.height, largest.height)};
}

std::optional<TextCell> textCellAt(const Viewport& box, int x, int y) {
    // The right and bottom edges are outside, which keeps the results below kRows and kCols. An
    // empty box always returns here, before the divisions by its sides.
    if (x < box.x || y < box.y || x >= box.x + box.width || y >= box.y + box.height) {
        return std::nullopt;
    }
    // The text screen fills the whole box, whatever its pixel height.
    return TextCell{(y - box.y) * TextScreen::kRows / box.height,
                    (x - box.x) * TextScreen::kCols / box.width};
}

std::string windowTitle(const std::string& status, const std::string& message) {
    const std::string& words = message.empty() ? status : message;
    return words.empty() ? "djichart" : "djichart - " + words;
}

ArgbTable argbColours(const std::vector<Rgb>& palette) {
    ArgbTable table{};
    for (size_t i = 0; i < table.size(); ++i) {
        const Rgb c = i < palette.size() ? palette[i] : Rgb{};
        // The top byte is the alpha, fully opaque; red 0xAA, green 0x55 and blue 0 give
        // 0xFFAA5500.
        table[i] = 0xFF000000u | (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
    }
    return table;
}

void convertToArgb(const IndexedImage& image, const ArgbTable& colours, uint32_t* out, int pitch) {
    const uint8_t* in = image.indices.data();
    for (int y = 0; y < image.height; ++y) {
        // `pitch` counts pixels, not bytes; any pixels past the picture's width in a row are left
        // as they were.
        uint32_t* row = out + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < image.width; ++x) {
            // The mask keeps every index inside the 16-entry table. `in` runs on from row to row,
            // so the indices must be packed without padding.
            row[x] = colours[*in++ & 15];
        }
    }
}

void drawTextCursor(IndexedImage& image, const TextScreen& text) {
    const uint8_t foreground = text.at(text.cursorRow(), text.cursorCol()).attr & 0x0F;
    for (int y = kCursorTop; y <= kCursorBottom; ++y) {
        // The image must be the text screen at full glyph size, as nothing is clipped here. With 8
        // x 16 cells and a width of 640, row 2, column 5 starts its underline at 45 * 640 + 40 =
        // 28840.
        uint8_t* row =
            &image.indices[static_cast<size_t>(text.cursorRow() * kGlyphHeight + y) * image.width +
                           text.cursorCol() * kGlyphWidth];
        std::fill(row, row + kGlyphWidth, foreground);
    }
}

void drawKeyHelp(uint32_t* out, int pitch, int width, int height) {
    const std::span<const std::string_view> lines = keyHelpLines();
    int textColumns = 0;
    for (const std::string_view line : lines) {
        // One byte is one column, since the lines are drawn as code page 437 characters.
        textColumns = std::max(textColumns, static_cast<int>(line.size()));
    }
    const int panelColumns = textColumns + 2 * kPanelMargin;
    const int panelRows = static_cast<int>(lines.size()) + 2 * kPanelMargin;
    // Negative when the panel is wider than the picture; put() then clips what falls outside.
    const int left = (width / kGlyphWidth - panelColumns) / 2;
    const int top = (height / kGlyphHeight - panelRows) / 2;
    const auto put = [&](int row, int col, uint8_t ch, uint32_t colour) {
        const Glyph& glyph = cp437Font()[ch];
        for (int gy = 0; gy < kGlyphHeight; ++gy) {
            const int y = (top + row) * kGlyphHeight + gy;
            for (int gx = 0; gx < kGlyphWidth; ++gx) {
                const int x = (left + col) * kGlyphWidth + gx;
                if (x >= 0 && y >= 0 && x < width && y < height) {
                    // The highest bit of a glyph row is its leftmost pixel. Unset bits are painted
                    // too, so the panel hides the picture behind it.
                    out[static_cast<size_t>(y) * pitch + x] =
                        (glyph[gy] & (0x80 >> gx)) != 0 ? colour : kPanelBackground;
                }
            }
        }
    };
    const auto write = [&](int row, int col, std::string_view text, uint32_t colour) {
        for (const char c : text) put(row, col++, static_cast<uint8_t>(c), colour);
    };
    // Fills the whole panel, blanks included, so it must come before the text, which covers only
    // its own characters.
    for (int row = 0; row < panelRows; ++row) {
        const bool edge = row == 0 || row == panelRows - 1;
        for (int col = 0; col < panelColumns; ++col) {
            uint8_t ch = ' ';
            if (edge) {
                ch = col == 0                  ? (row == 0 ? kFrameTopLeft : kFrameBottomLeft)
                     : col == panelColumns - 1 ? (row == 0 ? kFrameTopRight : kFrameBottomRight)
                                               : kFrameAcross;
            } else if (col == 0 || col == panelColumns - 1) {
                ch = kFrameDown;
            }
            put(row, col, ch, kPanelFrame);
        }
    }
    // A heading starts at the margin; the keys under it are indented.
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const bool heading = !line.empty() && line.front() != ' ';
        write(kPanelMargin + static_cast<int>(i), kPanelMargin, line,
              heading ? kPanelHeading : kPanelText);
    }
}

}  // namespace dji
