#pragma once
#include <cstdint>
#include <vector>

#include "sheet.h"

namespace dji {

// A rectangle of ink on a sheet, in inches from its top left corner.
struct InkRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The characters drawn as the shapes they are rather than with a text font: the shades,
// the box-drawing lines, the blocks, the bar (22), the dots (249, 250) and the square (254).
// Their strokes must meet those of their neighbours exactly for the chart lines to join.
bool drawnAsShape(uint8_t code);

// The rectangles of a character's code page 437 glyph: its lit pixels, scaled to the
// character's cell, each run of pixels that repeats on consecutive rows one rectangle. Shape
// characters are drawn so, and so is a character that a text font lacks.
void appendShape(const PrintedChar& printed, std::vector<InkRect>& out);

}  // namespace dji
