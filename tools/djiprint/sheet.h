#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dji {

// A printed sheet is a portrait US letter page; lengths are in inches, measured from its top
// left corner.
inline constexpr double kSheetWidth = 8.5;
inline constexpr double kSheetHeight = 11.0;
// The leftmost print position and the widest line, alike for the tractor-fed dot-matrix
// printers and the laser printer's logical page.
inline constexpr double kPrintableLeft = 0.25;
inline constexpr double kPrintableWidth = 8.0;
// Empty sheets, one after another, that a stream may eject before the printer stops: a stream
// of form feeds would otherwise make a page of every byte.
inline constexpr size_t kMostEmptySheetsInRow = 1000;
// Bytes, one after another, that may put nothing new on a sheet and eject none before the
// printer stops: an endless stream of NULs, or of one line printed over itself, would
// otherwise run for ever. 64 MB, as 64 * 2^20; the largest chart prints about 6 MB in all.
inline constexpr size_t kMostBytesWithoutInk = size_t{64} << 20;

// One character printed on a sheet: its code page 437 code in a cell as wide as the column
// pitch it was printed at and as tall as the type, whatever the line pitch.
struct PrintedChar {
    double x = 0;  // left edge of the cell
    double y = 0;  // top edge of the cell
    double width = 0;
    double height = 0;
    uint8_t code = 0;
};

// Blanks leave no mark and are not kept, nor is a character printed again over itself.
struct Sheet {
    std::vector<PrintedChar> chars;
};

// Something in the stream that the printer could not carry out as sent; `offset` is the
// position of its first byte in the stream.
struct StreamWarning {
    size_t offset = 0;
    std::string text;
};

// Where the interpreter hands each sheet as soon as it leaves the printer, and each warning.
class SheetSink {
public:
    virtual ~SheetSink() = default;
    virtual void sheetEnded(const Sheet& sheet) = 0;
    virtual void warning(const StreamWarning& warning) = 0;
};

}  // namespace dji
