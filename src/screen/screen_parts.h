#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "chart/chart_run.h"
#include "pc/vga.h"

namespace dji {

// The x of the page's first chart column, where the grid starts.
inline constexpr int kChartLeft = 40;

// The screen constants of one lines-per-inch value.
struct ScreenDensity {
    int16_t linesPerInch;
    int pixelsPerColumn;  // between neighbouring chart columns
    int closeMarkExtent;  // pixels a close mark reaches right of its bar's left pixel column
    // Smallest price ratio per printed scale position of a bar page, by period Y, Q, M, W, D.
    std::array<float, 5> barMinimum;
    // A point-and-figure page: ratio 1 + reversal / divisor, held between lower and upper.
    float reversalDivisor;
    float pnfLower;
    float pnfUpper;
    // The dotted grid: 16-pixel segments from x = 40 to 639 take these masks in turn.
    std::span<const uint16_t> gridMasks;
};

// Null for a density the options form does not offer.
const ScreenDensity* screenDensityFor(int16_t linesPerInch);

// The title line of a page, for the current price scale.
std::string screenTitle(const ChartRun& run);

// The progress readout in the top right corner, for a column dated `date`.
void printProgressDate(const ChartRun& run, Vga& vga, int32_t date);

// Rounds of the counting loop that make one pause: loopsPerSecond / drawSpeed, nearest, ties
// to even; none without a speed.
int64_t paceRounds(int64_t loopsPerSecond, int16_t drawSpeed);

}  // namespace dji
