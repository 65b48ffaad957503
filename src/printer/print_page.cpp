#include "printer/print_page.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "chart/abandon.h"
#include "format/number_format.h"
#include "printer/print_fields.h"
#include "printer/print_layout.h"
#include "printer/printer_port.h"

namespace dji {

namespace {

constexpr float kPointAndFigureStep = 0.00005f;
constexpr char kMiddleDot = static_cast<char>(250);
constexpr char kFormFeed = 12;

// The prices a slot's bar spans. A low or high that is not positive takes the column's other
// one, and a column with neither takes its close; a column with no positive price has no bar
// (no logarithm exists).
struct Span {
    int32_t low;
    int32_t high;
};

std::optional<Span> slotSpan(const ChartColumns& columns, int32_t slot) {
    int32_t low = columns.columnLow[slot];
    int32_t high = columns.columnHigh[slot];
    if (low <= 0) low = high;
    if (high <= 0) high = low;
    if (low <= 0) low = high = columns.columnClose[slot];
    if (low <= 0) return std::nullopt;
    return Span{std::min(low, high), std::max(low, high)};
}

// Steps 1 to 5 of a sheet: the scale ratio for the page's range and the window that holds
// it. The extremes are taken over every dated slot of the page, so each printed bar lies in
// the window; the slots after columnIndex of a page that the run hands over are empty.
void fitScale(ChartRun& run, const PrintedChart& chart) {
    PriceScale& scale = run.scale;
    const int32_t width = chart.layout->priceFieldWidth;

    // No start value caps the low: a page above 9,999.99 points keeps its own low.
    float pageMax = 0;
    std::optional<float> pageMin;
    for (int32_t slot = run.pageFirstColumn; slot <= run.pageLastColumn; ++slot) {
        if (run.columns.columnDate[slot] == 0) continue;
        const std::optional<Span> span = slotSpan(run.columns, slot);
        if (!span) continue;
        pageMax = std::max(pageMax, static_cast<float>(span->high));
        if (!pageMin || static_cast<float>(span->low) < *pageMin)
            pageMin = static_cast<float>(span->low);
    }
    // A page without prices has no range: it gets the smallest ratio and keeps its window.
    const double natural =
        pageMin ? std::pow(double{pageMax} / double{*pageMin}, 1.0 / width) : 1.0;

    if (chart.period != nullptr) {
        const float floor = chart.density->*(chart.period->floor);
        scale.scaleRatio =
            natural <= floor ? floor : static_cast<float>(natural + chart.period->step);
    } else {
        const DensityRow& density = *chart.density;
        float ratio =
            static_cast<float>(1 + run.settings.reversalPercent / density.reversalDivisor);
        if (ratio > density.reversalHigh) ratio = density.reversalHigh;
        if (ratio < density.reversalLow) ratio = density.reversalLow;
        scale.pnfScaleRatio = ratio;
        scale.scaleRatio =
            natural <= ratio ? ratio : static_cast<float>(natural + kPointAndFigureStep);
    }

    // Every price file the run chooses holds the DJI.
    scale.scaleBase = kIndexScaleBase;
    if (!pageMin) return;
    const int32_t posMin = roundHalfEven(scalePosition(*pageMin, scale));
    const int32_t posMax = roundHalfEven(scalePosition(pageMax, scale));
    // A page that fits the window of the page before keeps it, so their prices share columns.
    const auto low = static_cast<float>(posMin);
    const auto high = static_cast<float>(posMax);
    if (high - scale.scaleOffset > static_cast<float>(width) || low - scale.scaleOffset < 1) {
        scale.scaleOffset = static_cast<float>(posMin - 1);
    }
}

// Appends the label text of a chart line, between the date text's blank and the filler.
void appendLabels(std::string& text, const LineLayout& layout, const ChartColumns& columns,
                  int32_t slot, bool dated, bool rising) {
    switch (layout.labels) {
    case LineLabels::none:
        return;
    case LineLabels::highLowClose:
        appendLabelField(text, columns.columnHigh[slot]);
        appendLabelField(text, columns.columnLow[slot]);
        appendLabelField(text, columns.columnClose[slot]);
        return;
    case LineLabels::pointAndFigure:
        if (rising) {
            text.append(kLabelFieldWidth, ' ');
            appendLabelField(text, columns.columnHigh[slot]);
        } else {
            appendLabelField(text, columns.columnLow[slot]);
            text.append(kLabelFieldWidth, ' ');
        }
        return;
    case LineLabels::lowHighByDate:
        if (!dated) text.append(2 * kLabelFieldWidth, ' ');
        appendLabelField(text, columns.columnLow[slot]);
        appendLabelField(text, columns.columnHigh[slot]);
        return;
    }
}

char fillerFor(LineFiller filler, bool dated) {
    switch (filler) {
    case LineFiller::blanks:
        return ' ';
    case LineFiller::dots:
        return kMiddleDot;
    case LineFiller::dotsWhenUndated:
        return dated ? ' ' : kMiddleDot;
    }
    return ' ';
}

// Makes `text` the chart line of one slot, without its line end; empty for an empty slot.
void makeChartLine(std::string& text, const ChartRun& run, const PrintedChart& chart,
                   const ScalePositions& positions, int32_t slot) {
    const ChartColumns& columns = run.columns;
    const ChartSettings& settings = run.settings;
    const LineLayout& layout = *chart.layout;
    const DensityRow& density = *chart.density;
    text.clear();
    if (columns.columnDate[slot] == 0) return;
    const std::optional<Span> span = slotSpan(columns, slot);
    if (!span) return;

    const int32_t line = slot - run.pageFirstColumn;
    const bool dated = line % density.dateEvery == 0;
    if (dated) {
        appendDateField(text, columns.columnDate[slot]);
    } else {
        text.append(kDateFieldWidth, ' ');
    }
    if (chart.period != nullptr) {
        std::fill(text.begin() + static_cast<std::ptrdiff_t>(chart.period->dateDigits), text.end(),
                  ' ');
    }

    int32_t qLow = positions.windowPosition(span->low);
    int32_t qHigh = positions.windowPosition(span->high);
    bool rising = true;
    const ColumnDirection firstDirection = run.firstColumnDirection;
    if (hasDirection(firstDirection)) {
        rising = (line % 2 == 0) == (firstDirection == ColumnDirection::rising);
        // Each column gives up the box it shares with the column before it.
        if (qLow != qHigh) {
            if (rising && qLow != layout.priceFieldWidth) ++qLow;
            if (!rising && qHigh != 1) --qHigh;
        }
    }
    const BoxPair boxes = chart.period != nullptr ? BoxPair{density.barBox, density.barBox}
                          : settings.printerKind == PrinterKind::hp ? density.boxesHp
                                                                    : density.boxes;
    const char box = static_cast<char>(rising ? boxes.rising : boxes.falling);

    text += ' ';
    appendLabels(text, layout, columns, slot, dated, rising);
    text.resize(static_cast<size_t>(layout.origin + qLow - 1), fillerFor(layout.filler, dated));
    text.append(static_cast<size_t>(qHigh - qLow + 1), box);

    // The close marker replaces a box of the bar; a close outside the bar has none.
    const int32_t close = columns.columnClose[slot];
    if (chart.period != nullptr && settings.priceBasis != PriceBasis::highLow && close > 0) {
        const int32_t qClose = positions.windowPosition(close);
        if (qClose >= qLow && qClose <= qHigh) {
            text[static_cast<size_t>(layout.origin + qClose - 1)] =
                static_cast<char>(density.closeMarker);
        }
    }
}

}  // namespace

void printPage(ChartRun& run, Machine& machine) {
    const std::optional<PrintedChart> chart = printedChartFor(run.settings);
    if (!chart) return;
    fitScale(run, *chart);
    // The scale block is the same above and below the lines.
    const std::string scale = scaleBlock(run);
    machine.lpt1.write(titleBlock(run));
    machine.lpt1.write(scale);
    // One line buffer and one ln(scaleRatio) for the whole sheet.
    const ScalePositions positions(run.scale);
    std::string line;
    for (int32_t slot = run.pageFirstColumn; slot <= run.pageLastColumn; ++slot) {
        makeChartLine(line, run, *chart, positions, slot);
        line += "\r\n";
        machine.lpt1.write(line);
        pollForEscape(machine);
        keepUpWithPrinter(machine);
    }
    machine.lpt1.write(scale);
    machine.lpt1.write(std::string_view(&kFormFeed, 1));
    keepUpWithPrinter(machine);
    // The printed page is the last output of a page whenever the printer is a target.
    if (showsPrinter(run.settings.displayTarget)) {
        run.columns.carryOverPage(run.pageFirstColumn, run.pageLastColumn);
    }
}

}  // namespace dji
