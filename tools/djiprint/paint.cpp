#include "paint.h"

#include "pc/font.h"

namespace dji {

namespace {

// Where a character's baseline lies in its cell, as in the PC's glyphs.
constexpr double kBaseline = 0.75;
// The type's point size is the cell height over 1.2, its body.
constexpr double kBody = 1.2;

}  // namespace

void paintSheet(const Sheet& sheet, SheetPainter& painter) {
    std::vector<InkRect> rects;
    for (const PrintedChar& printed : sheet.chars) {
        if (drawnAsShape(printed.code)) appendShape(printed, rects);
    }
    painter.fill(rects);
    for (const PrintedChar& printed : sheet.chars) {
        if (drawnAsShape(printed.code)) continue;
        painter.show(printed, {cp437ToUnicode(printed.code), printed.y + kBaseline * printed.height,
                               printed.height / kBody});
    }
}

}  // namespace dji
