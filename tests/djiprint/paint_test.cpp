// The ink of a sheet in few rectangles: mergedInk keeps every point of ink and adds none.
#include "paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace dji {
namespace {

constexpr double kCondensed = 21.0 / 360;
constexpr double kCell = 1.0 / 6;
constexpr double kLine = 1.0 / 30;  // the densest line pitch: cells of neighbouring lines overlap

PrintedChar at(double x, double y, uint8_t code) { return {x, y, kCondensed, kCell, code}; }

bool inked(const std::vector<InkRect>& rects, double x, double y) {
    return std::ranges::any_of(rects, [&](const InkRect& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

struct MergeCase {
    std::string name;
    std::vector<PrintedChar> chars;
    size_t rects;  // as few as the ink allows
};

std::vector<MergeCase> mergeCases() {
    std::vector<MergeCase> cases;
    MergeCase line{"a line of 196", {}, 1};
    for (int column = 0; column < 60; ++column) {
        line.chars.push_back(at(1 + column * kCondensed, 1, 196));
    }
    cases.push_back(line);
    MergeCase bar{"a bar of 254 down printed lines", {}, 1};
    for (int row = 0; row < 12; ++row) bar.chars.push_back(at(2, 1 + row * kLine, 254));
    cases.push_back(bar);
    MergeCase steps{"squares a column apart on lines a pitch apart", {}, 0};
    for (int row = 0; row < 8; ++row) {
        steps.chars.push_back(at(1 + row * kCondensed, 1 + row * kLine, 254));
    }
    steps.rects = steps.chars.size();
    cases.push_back(steps);
    cases.push_back(
        {"a frame: its four sides",
         {at(1, 1, 218), at(1 + kCondensed, 1, 196), at(1 + 2 * kCondensed, 1, 191),
          at(1, 1 + kCell, 179), at(1 + 2 * kCondensed, 1 + kCell, 179), at(1, 1 + 2 * kCell, 192),
          at(1 + kCondensed, 1 + 2 * kCell, 196), at(1 + 2 * kCondensed, 1 + 2 * kCell, 217)},
         4});
    cases.push_back({"a shade beside a block and bars overprinted",
                     {at(1, 1, 176), at(1 + kCondensed, 1, 219), at(1 + 2 * kCondensed, 1, 22),
                      at(1 + 2 * kCondensed, 1 + kLine / 2, 22), at(1, 1 + kCell, 250)},
                     0});
    return cases;
}

// Every point of a grid over the ink, none of them on an edge, is inked alike by the
// characters' own rectangles and by the merged ones, which are fewer where ink runs on.
TEST(MergedInk, KeepsTheInkInFewerRectangles) {
    for (const MergeCase& test : mergeCases()) {
        SCOPED_TRACE(test.name);
        std::vector<InkRect> rects;
        for (const PrintedChar& printed : test.chars) appendShape(printed, rects);
        const std::vector<InkRect> merged = mergedInk(rects);
        if (test.rects > 0) {
            EXPECT_EQ(merged.size(), test.rects);
        }
        EXPECT_LE(merged.size(), rects.size());
        for (const InkRect& rect : merged) {
            for (const double edge : {rect.left, rect.top, rect.right, rect.bottom}) {
                EXPECT_DOUBLE_EQ(edge * kInkUnitsPerInch, std::round(edge * kInkUnitsPerInch));
            }
        }
        // Edges lie on multiples of 25 units here; the points lie 13 units past them.
        constexpr double kStep = 50 / kInkUnitsPerInch;
        size_t differ = 0;
        for (double y = 1 - 0.1 + 13 / kInkUnitsPerInch; y < 2; y += kStep) {
            for (double x = 1 - 0.1 + 13 / kInkUnitsPerInch; x < 2.2; x += kStep) {
                differ += inked(rects, x, y) != inked(merged, x, y);
            }
        }
        EXPECT_EQ(differ, 0u);
    }
}

}  // namespace
}  // namespace dji
