#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "chart/chart_settings.h"

namespace dji {

// What stands before the price field of a chart line, after the date text and one blank.
enum class LineLabels {
    none,            // nothing
    highLowClose,    // the high, low and close of the column
    pointAndFigure,  // 14 characters: blanks and the high on rising lines, the low and blanks
                     // on falling ones
    lowHighByDate,   // the low and high, 14 columns further right on lines without a date
};

// What fills the line from the end of its text up to the bar.
enum class LineFiller {
    blanks,
    dots,             // middle dots
    dotsWhenUndated,  // middle dots on lines whose date text is blank, blanks on dated lines
};

struct Heading {
    int32_t column;  // counted from 1; 0 ends the list
    std::string_view text;
};

// One layout of the printed chart lines and of the scale lines above and below them. Price
// position q falls in column origin + q; the last position, priceFieldWidth, in column 132.
struct LineLayout {
    int32_t origin;
    int32_t priceFieldWidth;
    LineLabels labels;
    LineFiller filler;
    std::array<Heading, 4> headings;
    int32_t markSpacing;  // scale steps between two marks of the scale line
    int32_t markCount;
};

// A box character for each direction of a point-and-figure column.
struct BoxPair {
    uint8_t rising;
    uint8_t falling;
};

// Everything of a printed sheet that depends on the line density.
struct DensityRow {
    int16_t linesPerInch;
    const LineLayout* barLayout;
    const LineLayout* pointAndFigureLayout;
    int32_t dateEvery;  // every how many lines a line keeps its date
    int32_t blanksBeforeTitle;
    int32_t blanksAroundScale;  // before and again after the scale line
    uint8_t barBox;
    uint8_t closeMarker;
    BoxPair boxes;    // point-and-figure boxes on the dot-matrix printers
    BoxPair boxesHp;  // and on the HP
    // Smallest scale ratio of a bar chart, by period.
    float floorYearQuarter;
    float floorMonth;
    float floorWeek;
    float floorDay;
    // The point-and-figure ratio 1 + reversalPercent / divisor, limited to low..high.
    double reversalDivisor;
    float reversalLow;
    float reversalHigh;
};

// A bar period: how much of the date it prints, and its scale ratio floor and the step added
// to a ratio above the floor.
struct PeriodRow {
    BarPeriod barPeriod;
    size_t dateDigits;
    float DensityRow::*floor;
    float step;
};

// The settings of one printed chart. `period` is null for a point-and-figure chart, and so
// is a bar chart whose period is none of the five: the run walks that as point and figure.
struct PrintedChart {
    const DensityRow* density;
    const PeriodRow* period;
    const LineLayout* layout;
};

// Nothing for a density outside the six the options form offers: no sheet has a layout.
[[nodiscard]] std::optional<PrintedChart> printedChartFor(const ChartSettings& settings);

}  // namespace dji
