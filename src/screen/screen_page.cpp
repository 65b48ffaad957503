#include "screen/screen_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "chart/abandon.h"
#include "format/number_format.h"
#include "screen/screen_parts.h"

namespace dji {

namespace {

// The bar periods in the order they are tested, with what a fitted ratio gets on top so the
// page's extremes stay inside the window.
constexpr std::array<BarPeriod, 5> kBarPeriods = {
    BarPeriod::year, BarPeriod::quarter, BarPeriod::month, BarPeriod::week, BarPeriod::day};
constexpr std::array<float, 5> kBarFitMargin = {0.0001f, 0.0001f, 0.00005f, 0.000025f, 0.0000125f};
constexpr float kPnfFitMargin = 0.000025f;
// The printed scale is 123 positions wide; its ratios are converted to the screen's units.
constexpr double kPrintedPositions = 123;
constexpr int32_t kWindowBottom = 460;  // y of scale position 0; one position is 2 pixels
constexpr int32_t kWindowTop = 220;     // the highest scale position
constexpr uint8_t kBarAttr = 14;
constexpr uint8_t kCloseAttr = 7;

// A single-precision constant raised to a power in extended precision, stored in single.
float power(double base, double exponent) { return static_cast<float>(std::pow(base, exponent)); }

// The prices a column is drawn with. The logarithm needs positive prices: a missing low or
// high takes the smallest or largest of the column's other positive prices; a close of 0 is
// no close (0 here). Empty when the column has no positive price at all.
struct ColumnPrices {
    int32_t low = 0;
    int32_t high = 0;
    int32_t close = 0;
};

std::optional<ColumnPrices> drawnPrices(const ChartColumns& columns, int32_t slot) {
    const int32_t low = columns.columnLow[slot];
    const int32_t high = columns.columnHigh[slot];
    const int32_t close = columns.columnClose[slot];
    std::optional<int32_t> least;
    std::optional<int32_t> most;
    for (const int32_t price : {low, high, close}) {
        if (price <= 0) continue;
        least = std::min(least.value_or(price), price);
        most = std::max(most.value_or(price), price);
    }
    if (!least) return std::nullopt;
    return ColumnPrices{low > 0 ? low : *least, high > 0 ? high : *most, close > 0 ? close : 0};
}

struct PageExtremes {
    float high = 0;
    float low = 0;
};

// Over the slots filled on this page.
std::optional<PageExtremes> pageExtremes(const ChartRun& run) {
    std::optional<PageExtremes> extremes;
    for (int32_t slot = run.pageFirstColumn; slot <= std::min(run.columnIndex, run.pageLastColumn);
         ++slot) {
        const std::optional<ColumnPrices> prices = drawnPrices(run.columns, slot);
        if (!prices) continue;
        const auto high = static_cast<float>(prices->high);
        const auto low = static_cast<float>(prices->low);
        extremes = extremes
                       ? PageExtremes{std::max(extremes->high, high), std::min(extremes->low, low)}
                       : PageExtremes{high, low};
    }
    return extremes;
}

// The ratio between neighbouring scale units: the page's own when it is wide, else the
// smallest of its period or reversal. Empty for a chart with neither.
std::optional<float> pageScaleRatio(ChartRun& run, const ScreenDensity& density, float fit) {
    const ChartSettings& settings = run.settings;
    const double k = kPrintedPositions / run.scaleHeight;
    for (size_t period = 0; period < kBarPeriods.size(); ++period) {
        if (settings.barPeriod != kBarPeriods[period]) continue;
        const float minimum = power(density.barMinimum[period], k);
        return fit > minimum ? fit + kBarFitMargin[period] : minimum;
    }
    if (settings.chartKind != ChartKind::pointAndFigure) return std::nullopt;
    float& pnf = run.scale.pnfScaleRatio;
    pnf = power(1 + settings.reversalPercent / density.reversalDivisor, k);
    const float upper = power(density.pnfUpper, k);
    const float lower = power(density.pnfLower, k);
    if (pnf > upper) pnf = upper;
    if (pnf < lower) pnf = lower;
    return fit > pnf ? fit + kPnfFitMargin : pnf;
}

// Works out the page's price scale; false when the chart has none the screen can show.
bool fitPageScale(ChartRun& run, const ScreenDensity& density) {
    if (!isIndexFile(run.settings.dataFileName)) return false;
    const int16_t height = run.scaleHeight;
    const std::optional<PageExtremes> extremes = pageExtremes(run);
    // A page without prices is shown on the smallest ratio.
    const float fit =
        extremes ? power(static_cast<double>(extremes->high) / extremes->low, 1.0 / height) : 0;
    const std::optional<float> ratio = pageScaleRatio(run, density, fit);
    if (!ratio) return false;
    PriceScale& scale = run.scale;
    scale.scaleRatio = *ratio;
    scale.scaleBase = kIndexScaleBase;
    if (extremes) {
        const double low = scalePosition(extremes->low, scale);
        const double high = scalePosition(extremes->high, scale);
        // The window moves only when the page breaks out of it, putting the page low at
        // the bottom position 1; otherwise pages keep their neighbours' offset.
        if (high - scale.scaleOffset > height || low - scale.scaleOffset < 1) {
            scale.scaleOffset = static_cast<float>(low - 1);
        }
    }
    return true;
}

void drawColumn(const ChartRun& run, Vga& vga, const ScreenDensity& density,
                const ScalePositions& positions, int32_t slot, const ColumnPrices& prices) {
    const ChartSettings& settings = run.settings;
    int32_t low = positions.windowPosition(prices.low);
    int32_t high = positions.windowPosition(prices.high);

    // Point-and-figure columns alternate in direction. A column is shortened at the end it
    // starts from, so neighbouring columns do not meet; one unit tall, it keeps both ends.
    // At 12 lines per inch or fewer columns are 2 pixels wide and ends move by 2 units.
    const bool coarse = settings.linesPerInch <= 12;
    const ColumnDirection first = run.firstColumnDirection;
    if (hasDirection(first) && low != high) {
        const bool sameAsFirst = (slot - run.pageFirstColumn) % 2 == 0;
        const ColumnDirection direction = sameAsFirst ? first : opposite(first);
        const int32_t shortening = coarse ? 2 : 1;
        if (direction == ColumnDirection::rising && low != kWindowTop) low += shortening;
        if (direction == ColumnDirection::falling && high != 1) high -= shortening;
    }
    const int x = kChartLeft + (slot - run.pageFirstColumn) * density.pixelsPerColumn;
    const int yLow = kWindowBottom - 2 * low;
    const int yHigh = kWindowBottom - 2 * high;
    vga.line(x, yLow, x, yHigh, kBarAttr);
    if (coarse) vga.line(x + 1, yLow, x + 1, yHigh, kBarAttr);
    if (settings.priceBasis != PriceBasis::highLow &&
        settings.chartKind != ChartKind::pointAndFigure && prices.close != 0) {
        const int yClose = kWindowBottom - 2 * positions.windowPosition(prices.close);
        vga.fillRect(x, yClose, x + density.closeMarkExtent, yClose + 1, kCloseAttr);
    }
}

// Every slot of the page is polled for Escape, empty or not; only drawn columns pause.
void drawPageColumns(ChartRun& run, Machine& machine, const ScreenDensity& density,
                     int64_t loopsPerSecond) {
    const ChartColumns& columns = run.columns;
    const ScalePositions positions(run.scale);
    for (int32_t slot = run.pageFirstColumn; slot <= run.pageLastColumn; ++slot) {
        const std::optional<ColumnPrices> prices = drawnPrices(columns, slot);
        if (columns.columnDate[slot] != 0 && prices) {
            drawColumn(run, machine.vga, density, positions, slot, *prices);
            printProgressDate(run, machine.vga, columns.columnDate[slot]);
            machine.present();
            paceDelay(machine, loopsPerSecond, run.settings.drawSpeed);
        }
        pollForEscape(machine);
    }
}

}  // namespace

void plotScreenPage(ChartRun& run, Machine& machine, int64_t loopsPerSecond) {
    run.frameMode = FrameMode::blue;
    // Without a scale window (no VGA), a known density or a scale for the chart, nothing is
    // drawn; the page is still handed on.
    const ScreenDensity* density = screenDensityFor(run.settings.linesPerInch);
    if (run.scaleHeight > 0 && density && fitPageScale(run, *density)) {
        machine.vga.clear(0);
        drawScreenFrame(run, machine.vga);
        drawPageColumns(run, machine, *density, loopsPerSecond);
    }
    // With the printer as a target too, the printed page comes last and carries over.
    if (run.settings.displayTarget == DisplayTarget::screen) {
        run.columns.carryOverPage(run.pageFirstColumn, run.pageLastColumn);
    }
    run.frameMode = FrameMode::red;
}

int64_t paceRounds(int64_t loopsPerSecond, int16_t drawSpeed) {
    if (drawSpeed <= 0 || loopsPerSecond <= 0) return 0;
    const int64_t whole = loopsPerSecond / drawSpeed;
    const int64_t twiceRest = 2 * (loopsPerSecond % drawSpeed);
    const bool up = twiceRest > drawSpeed || (twiceRest == drawSpeed && whole % 2 != 0);
    return whole + (up ? 1 : 0);
}

void paceDelay(Machine& machine, int64_t loopsPerSecond, int16_t drawSpeed) {
    if (!machine.pacing()) return;
    const int64_t rounds = paceRounds(loopsPerSecond, drawSpeed);
    if (rounds > 0) machine.countWithClock(rounds);
}

}  // namespace dji
