#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

#include "pc/font.h"

namespace dji {

namespace {

// Where a character's baseline lies in its cell, as in the PC's glyphs.
constexpr double kBaseline = 0.75;
// The type's point size is the cell height over 1.2, its body.
constexpr double kBody = 1.2;

// A rectangle in units of kInkUnitsPerInch.
struct Box {
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = 0;
    int64_t bottom = 0;
};

int64_t units(double inches) { return std::llround(inches * kInkUnitsPerInch); }
double inches(int64_t units) { return static_cast<double>(units) / kInkUnitsPerInch; }

// Joins the boxes of one band (the same `low` and `high` edges across) that touch or overlap
// from `start` to `end` along it.
void join(std::vector<Box>& boxes, int64_t Box::*low, int64_t Box::*high, int64_t Box::*start,
          int64_t Box::*end) {
    std::sort(boxes.begin(), boxes.end(), [&](const Box& a, const Box& b) {
        return std::tie(a.*low, a.*high, a.*start) < std::tie(b.*low, b.*high, b.*start);
    });
    std::vector<Box> joined;
    for (const Box& box : boxes) {
        Box* last = joined.empty() ? nullptr : &joined.back();
        if (last != nullptr && last->*low == box.*low && last->*high == box.*high &&
            box.*start <= last->*end + 1) {
            last->*end = std::max(last->*end, box.*end);
        } else {
            joined.push_back(box);
        }
    }
    boxes = std::move(joined);
}

}  // namespace

std::vector<InkRect> mergedInk(const std::vector<InkRect>& rects) {
    std::vector<Box> boxes;
    boxes.reserve(rects.size());
    for (const InkRect& rect : rects) {
        boxes.push_back({units(rect.left), units(rect.top), units(rect.right), units(rect.bottom)});
    }
    join(boxes, &Box::top, &Box::bottom, &Box::left, &Box::right);
    join(boxes, &Box::left, &Box::right, &Box::top, &Box::bottom);
    std::vector<InkRect> merged;
    merged.reserve(boxes.size());
    for (const Box& box : boxes) {
        merged.push_back(
            {inches(box.left), inches(box.top), inches(box.right), inches(box.bottom)});
    }
    return merged;
}

void paintSheet(const Sheet& sheet, SheetPainter& painter) {
    std::vector<InkRect> rects;
    for (const PrintedChar& printed : sheet.chars) {
        if (drawnAsShape(printed.code)) appendShape(printed, rects);
    }
    painter.fill(mergedInk(rects));
    for (const PrintedChar& printed : sheet.chars) {
        if (drawnAsShape(printed.code)) continue;
        painter.show(printed, {cp437ToUnicode(printed.code), printed.y + kBaseline * printed.height,
                               printed.height / kBody});
    }
}

}  // namespace dji
