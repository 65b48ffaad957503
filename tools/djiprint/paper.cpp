/*
 * Gathers the marks of one sheet at a time and hands the sheet to the sink when it is ejected. The
 * character list and the set of inked cells grow together in mark and are emptied together in
 * eject. Both methods raise the change count, by which a caller can tell whether the stream still
 * prints anything new.
 */
#include "paper.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace dji {

namespace {

// The grid of Paper::Ink: 1/7200 inch, a hundredth of a point, six times finer than the
// finest PNG.
constexpr double kInkGrid = 7200;

// 0.1 inch becomes 720, and a sum off in its last bits still rounds to 720.
int64_t onInkGrid(double inches) { return std::llround(inches * kInkGrid); }

}  // namespace

size_t Paper::InkHash::operator()(const Ink& ink) const {
    size_t hash = ink.code;
    for (const int64_t value : {ink.left, ink.top, ink.width, ink.height}) {
        hash = hash * 1000003 ^ std::hash<int64_t>{}(value);
    }
    return hash;
}

void Paper::mark(uint8_t code, double width, double height) {
    if (code == ' ' || code == 0 || code == 255) return;
    const PrintedChar printed{kPrintableLeft + x, y, width, height, code};
    const Ink ink{onInkGrid(printed.x), onInkGrid(printed.y), onInkGrid(width), onInkGrid(height),
                  code};
    // A failed insert leaves the change count alone, so endless overprinting counts as bytes
    // without ink.
    if (inked_.insert(ink).second) {
        sheet_.chars.push_back(printed);
        ++changes_;
    }
}

void Paper::eject(double nextY) {
    y = nextY;
    if (stopped_) return;
    if (marked()) {
        emptyInRow_ = 0;
    } else if (++emptyInRow_ > kMostEmptySheetsInRow) {
        // The sheet over the limit is neither sent nor counted as a change.
        stopped_ = true;
        return;
    }
    sink_.sheetEnded(sheet_);
    sheet_.chars.clear();
    inked_.clear();
    ++changes_;
}

std::string Paper::whyStopped() const {
    return "more than " + std::to_string(kMostEmptySheetsInRow) + " empty sheets in a row";
}

void Paper::finish() {
    // A marked sheet resets the count of empty ones, so this eject cannot trip their limit.
    if (marked()) eject(0);
}

std::string byteName(uint8_t byte) {
    if (byte > ' ' && byte < 127) return std::string(1, static_cast<char>(byte));
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

void TableCheck::printed(uint8_t code, bool pcTable, size_t offset, Paper& paper) {
    if (warned_ || pcTable || (code >= ' ' && code < 128)) return;
    warned_ = true;
    paper.warn(offset, "byte " + std::to_string(code) +
                           " printed before the PC character table was selected; this and "
                           "later ones are shown as code page 437");
}

void warnCut(Paper& paper, size_t offset, std::string_view sequence) {
    paper.warn(offset, "the stream ends inside " + std::string(sequence));
}

}  // namespace dji
