#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace dji {

namespace line_detail {

// Where step `step` of a line lies across its major axis: quotient and remainder of
// (2 * step * minorDelta + steps) / (2 * steps), that is step * minorDelta / steps rounded
// half away from the start. Exact for any pair of int end points.
struct MinorPosition {
    int64_t offset = 0;
    int64_t remainder = 0;
};

inline MinorPosition minorPosition(int64_t step, int64_t minorDelta, int64_t steps) {
    __extension__ using Wide = unsigned __int128;
    const Wide numerator = Wide(2) * Wide(step) * Wide(minorDelta) + Wide(steps);
    const Wide denominator = Wide(2) * Wide(steps);
    return MinorPosition{static_cast<int64_t>(numerator / denominator),
                         static_cast<int64_t>(numerator % denominator)};
}

}  // namespace line_detail

// The pixels of a straight line on a width x height screen, the rule `Vga::line` draws by:
// calls plot(x, y) for every pixel on the screen that the 16-bit style mask sets. The mask
// is applied from the segment's left end (its top end for a vertical line), most
// significant bit first, one bit per step, so either order of the end points gives the same
// pixels; the steps off the screen still count for the mask.
template <typename Plot>
void forEachLinePixel(int x1, int y1, int x2, int y2, uint16_t mask, int width, int height,
                      Plot plot) {
    if (x2 < x1 || (x2 == x1 && y2 < y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = std::abs(int64_t{y2} - y1);
    const int64_t sy = y2 < y1 ? -1 : 1;
    const bool xMajor = dx >= dy;
    const int64_t steps = xMajor ? dx : dy;
    const int64_t minorDelta = xMajor ? dy : dx;

    // Step i lies at major offset i and at minorPosition(i) across. Only the steps whose
    // major coordinate is on the screen are walked, so a line with far-away ends costs no
    // more than a short one.
    int64_t first = 0;
    int64_t last = steps;
    if (xMajor) {
        first = std::max<int64_t>(first, -int64_t{x1});
        last = std::min<int64_t>(last, width - 1 - int64_t{x1});
    } else if (sy > 0) {
        first = std::max<int64_t>(first, -int64_t{y1});
        last = std::min<int64_t>(last, height - 1 - int64_t{y1});
    } else {
        first = std::max<int64_t>(first, int64_t{y1} - (height - 1));
        last = std::min<int64_t>(last, int64_t{y1});
    }
    if (first > last) return;

    if (steps == 0) {  // a single point: the first bit of the mask decides
        if ((mask & 0x8000) && y1 >= 0 && y1 < height) plot(x1, y1);
        return;
    }
    const int64_t twiceSteps = 2 * steps;
    auto [offset, remainder] = line_detail::minorPosition(first, minorDelta, steps);
    for (int64_t i = first; i <= last; ++i) {
        if ((mask >> (15 - i % 16)) & 1) {
            const int64_t x = xMajor ? x1 + i : x1 + offset;
            const int64_t y = xMajor ? y1 + sy * offset : y1 + sy * i;
            if (x >= 0 && x < width && y >= 0 && y < height) {
                plot(static_cast<int>(x), static_cast<int>(y));
            }
        }
        remainder += 2 * minorDelta;
        if (remainder >= twiceSteps) {
            remainder -= twiceSteps;
            ++offset;
        }
    }
}

}  // namespace dji
