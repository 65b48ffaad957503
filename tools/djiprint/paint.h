#pragma once
#include <vector>

#include "ink.h"
#include "sheet.h"

namespace dji {

// Where a character of type goes: its baseline's left end at (printed.x, baseline) of the
// sheet, in type of `size` (the em, in inches) squeezed so that its advance is the cell's
// width, as condensed type is.
struct TypePlace {
    char32_t codePoint = 0;
    double baseline = 0;
    double size = 0;
};

// The drawing calls that make a picture of a sheet, in inches from its top left corner.
// paintSheet makes them in the same order for every kind of picture.
class SheetPainter {
public:
    virtual ~SheetPainter() = default;
    // Every shape of the sheet, filled as one path, so that strokes of neighbouring characters
    // meet without seams: the ink in as few rectangles as mergedInk makes. Called once a
    // sheet, before any text.
    virtual void fill(const std::vector<InkRect>& rects) = 0;
    // A character drawn with a text font.
    virtual void show(const PrintedChar& printed, const TypePlace& place) = 0;
};

// Lengths of ink are whole units of a thousandth of a point, 1/72000 inch: finer than any
// picture shows, and whole numbers, so that edges that meet on the sheet meet in every
// picture of it.
inline constexpr double kInkUnitsPerInch = 72000;

// The same ink as `rects` in fewer rectangles, each edge on the grid of kInkUnitsPerInch:
// those of a row that meet or overlap become one, then those of a column. Edges one unit
// apart count as meeting: they are one edge rounded two ways.
std::vector<InkRect> mergedInk(const std::vector<InkRect>& rects);

// Draws the ink of `sheet`: its shapes, then its other characters as type.
void paintSheet(const Sheet& sheet, SheetPainter& painter);

}  // namespace dji
