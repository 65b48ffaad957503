/*
 * Selects the constant tables a sheet is printed by. The line density picks a row that names both
 * a bar and a point-and-figure layout; unless the chart is point and figure, the bar period then
 * picks how many date digits stay and which ratio floor of that row applies. The result only
 * points into these tables, so it can be copied and kept.
 */
#include "printer/print_layout.h"

namespace dji {

namespace {

// Code page 437 characters of the chart lines.
constexpr uint8_t kDoubleLine = 205;
constexpr uint8_t kSingleLine = 196;
constexpr uint8_t kDoubleDownAndHorizontal = 203;
constexpr uint8_t kBlackSquare = 254;
constexpr uint8_t kBlackRectangle = 22;

// In each layout origin + priceFieldWidth is 132, and origin must cover the date, its blank and
// the labels, or makeChartLine would cut labels off. For kBar8 that text is 8 + 1 + 3 * 7 = 30
// characters, so position 1 falls in column 32.
constexpr LineLayout kPlain{9, 123, LineLabels::none, LineFiller::blanks, {}, 19, 7};
constexpr LineLayout kBar8{
    31, 101, LineLabels::highLowClose, LineFiller::dots, {{{13, "HI"}, {20, "LO"}, {27, "CL"}}},
    18, 6};
constexpr LineLayout kPnf8{
    24, 108, LineLabels::pointAndFigure, LineFiller::dots, {{{13, "LO"}, {20, "HI"}}}, 20, 6};
constexpr LineLayout kPnf18{
    24, 108, LineLabels::pointAndFigure, LineFiller::dotsWhenUndated, {{{13, "LO"}, {20, "HI"}}},
    20, 6};
constexpr LineLayout kBar18{38,
                            94,
                            LineLabels::lowHighByDate,
                            LineFiller::dotsWhenUndated,
                            {{{13, "LO"}, {20, "HI"}, {27, "LO"}, {34, "HI"}}},
                            17,
                            6};

constexpr BoxPair kXo{'x', 'o'};
constexpr BoxPair kDash{'-', '-'};
constexpr BoxPair kSquare{kBlackSquare, kBlackSquare};
constexpr BoxPair kRectangle{kBlackRectangle, kBlackRectangle};

// At 6 lines per inch a reversal of 3 percent gives 1 + 3 / 875, about 1.0034, within the limits;
// 5 percent gives about 1.0057 and is held at 1.005.
constexpr DensityRow kDensities[] = {
    {6, &kPlain, &kPlain, 1, 2, 0, kDoubleLine, kDoubleDownAndHorizontal, kXo, kXo, 1.0125f, 1.005f,
     1.0023f, 1.0012f, 875, 1.0012f, 1.005f},
    {8, &kBar8, &kPnf8, 1, 3, 0, kDoubleLine, kDoubleDownAndHorizontal, kXo, kXo, 1.0125f, 1.006f,
     1.0028f, 1.0014f, 800, 1.0014f, 1.006f},
    {12, &kPlain, &kPlain, 2, 4, 1, kSingleLine, kBlackSquare, kDash, kSquare, 1.0125f, 1.007f,
     1.0032f, 1.0016f, 725, 1.0016f, 1.0075f},
    {18, &kBar18, &kPnf18, 2, 7, 2, kSingleLine, kBlackSquare, kDash, kSquare, 1.0125f, 1.0125f,
     1.004f, 1.0018f, 650, 1.0018f, 1.0085f},
    {24, &kPlain, &kPlain, 4, 10, 3, kSingleLine, kBlackSquare, kDash, kRectangle, 1.0125f, 1.0125f,
     1.0043f, 1.002f, 575, 1.002f, 1.01f},
    {30, &kPlain, &kPlain, 5, 13, 4, kSingleLine, kBlackSquare, kDash, kDash, 1.0125f, 1.0125f,
     1.005f, 1.0022f, 500, 1.0022f, 1.0125f},
};

// The floor is a pointer to member, so one row serves every density: a weekly chart at 8 lines per
// inch reads 1.0028.
constexpr PeriodRow kPeriods[] = {
    {BarPeriod::year, 4, &DensityRow::floorYearQuarter, 0.0002f},
    {BarPeriod::quarter, 6, &DensityRow::floorYearQuarter, 0.0002f},
    {BarPeriod::month, 6, &DensityRow::floorMonth, 0.0001f},
    {BarPeriod::week, 8, &DensityRow::floorWeek, 0.00005f},
    {BarPeriod::day, 8, &DensityRow::floorDay, 0.000025f},
};

}  // namespace

std::optional<PrintedChart> printedChartFor(const ChartSettings& settings) {
    const DensityRow* density = nullptr;
    for (const DensityRow& row : kDensities) {
        if (row.linesPerInch == settings.linesPerInch) density = &row;
    }
    if (density == nullptr) return std::nullopt;
    const PeriodRow* period = nullptr;
    if (settings.chartKind != ChartKind::pointAndFigure) {
        for (const PeriodRow& row : kPeriods) {
            if (row.barPeriod == settings.barPeriod) period = &row;
        }
    }
    // The layout follows the period rather than chartKind, so it agrees with callers that test
    // period for null.
    const LineLayout* layout =
        period != nullptr ? density->barLayout : density->pointAndFigureLayout;
    return PrintedChart{density, period, layout};
}

}  // namespace dji
