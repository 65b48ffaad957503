#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "sheet.h"

namespace dji {

// Positions closer than this are one position: they are sums of fractions of an inch.
inline constexpr double kPositionSlack = 1e-9;

// The sheet in the printer and the print position on it: `x` from the leftmost print
// position, `y` the top of the current line from the top of the sheet.
class Paper {
public:
    explicit Paper(SheetSink& sink) : sink_(sink) {}

    // Marks a character at the print position; the position does not move. Blanks leave no
    // mark, and neither does a character printed again over itself: a sheet keeps what can
    // be seen on it, however often a line is overprinted.
    void mark(uint8_t code, double width, double height);
    bool marked() const { return !sheet_.chars.empty(); }
    // The sheet leaves the printer, also an empty one; the next begins with its line at `nextY`.
    // One empty sheet more than kMostEmptySheetsInRow stops the printer instead.
    void eject(double nextY);
    // A stream of nothing but page ejects has run out of sheets; nothing more leaves.
    bool stopped() const { return stopped_; }
    std::string whyStopped() const;
    // Counts what changes what is printed: a new mark, a sheet that leaves.
    uint64_t changes() const { return changes_; }
    // The end of the stream: a sheet with no mark on it stays in the printer.
    void finish();
    void warn(size_t offset, std::string text) { sink_.warning({offset, std::move(text)}); }

    double x = 0;
    double y = 0;

private:
    // A character's cell and code, its edges on a grid far finer than any picture of the
    // sheet shows, so that a character and its overprint are one even where their positions
    // are sums of fractions that differ in the last bits.
    struct Ink {
        int64_t left = 0;
        int64_t top = 0;
        int64_t width = 0;
        int64_t height = 0;
        uint8_t code = 0;

        bool operator==(const Ink&) const = default;
    };
    struct InkHash {
        size_t operator()(const Ink& ink) const;
    };

    SheetSink& sink_;
    Sheet sheet_;
    std::unordered_set<Ink, InkHash> inked_;  // what sheet_ holds
    size_t emptyInRow_ = 0;
    bool stopped_ = false;
    uint64_t changes_ = 0;
};

// A byte as a warning names it: the character itself when it is printable ASCII, else hex.
std::string byteName(uint8_t byte);

// Names the first byte printed outside the printable ASCII range while the printer's
// character table is not the PC one, once per stream.
class TableCheck {
public:
    void printed(uint8_t code, bool pcTable, size_t offset, Paper& paper);

private:
    bool warned_ = false;
};

// The stream ends inside the sequence that starts at `offset`.
void warnCut(Paper& paper, size_t offset, std::string_view sequence);

}  // namespace dji
