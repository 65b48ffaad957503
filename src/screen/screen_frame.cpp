#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "chart/chart_titles.h"
#include "format/float_chars.h"
#include "format/number_format.h"
#include "screen/screen_page.h"
#include "screen/screen_parts.h"

namespace dji {

namespace {

struct PaletteEntry {
    int attribute;
    int32_t red;
    int32_t green;
    int32_t blue;
};

// Loaded in this order; every other attribute keeps its default colour (bars: 14, yellow).
constexpr PaletteEntry kFramePalette[] = {
    {0, 0, 0, 26},     // background
    {9, 0, 0, 63},     // price grid
    {15, 44, 44, 44},  // all text
    {7, 63, 63, 63},   // close marks
};

struct BasisTitle {
    PriceBasis priceBasis;
    std::string_view text;
};

constexpr BasisTitle kBasisTitles[] = {
    {PriceBasis::highLowClose, "HIGH LOW CLOSE USED"},
    {PriceBasis::highLow, "ONLY HIGH LOW USED"},
    {PriceBasis::high, "ONLY HIGH USED"},
    {PriceBasis::low, "ONLY LOW USED"},
    {PriceBasis::close, "ONLY CLOSE USED"},
};

constexpr int kLabelRowBottom = 29;  // price labels every third row from here up to row 2
constexpr int kLabelRowTop = 2;
constexpr int kLabelRowStep = 3;
constexpr int kDateRow = 30;
constexpr int kDateColumns[] = {6, 22, 38, 54, 70};
constexpr char kDateTick = '\xDD';  // the left half block: a tick at the column's position
constexpr int kChartRight = 639;
constexpr int kGridTop = 27;
constexpr int kGridSpacing = 48;
constexpr int kGridLines = 10;
constexpr uint8_t kGridAttr = 9;
constexpr int kProgressColumn = 70;

// The price ratio of one pixel: a scale unit is two pixels.
float pixelRatio(float scaleRatio) { return std::sqrt(scaleRatio); }

// A whole number as plain digits. The value is FIX-ed already; any size prints.
std::string wholeDigits(double value) {
    std::array<char, 400> text{};
    const auto written = floating::to_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed, 0);
    return std::string(text.data(), written.ptr);
}

void drawPriceLabels(const ChartRun& run, Vga& vga) {
    const PriceScale& scale = run.scale;
    const double s = pixelRatio(scale.scaleRatio);
    for (int row = kLabelRowBottom; row >= kLabelRowTop; row -= kLabelRowStep) {
        // Row 29 shows the price at twice the offset in pixels; three rows are 48 pixels.
        const double exponent = 2.0 * scale.scaleOffset + 464 - 16 * row;
        const double value = fix(scale.scaleBase * std::pow(s, exponent) / 100 + 0.5);
        vga.locate(row, 1);
        vga.print(wholeDigits(value), false);
    }
}

// A column's date as its label: yearly bars show the year, monthly and quarterly bars the
// year and month, padded to the width of a full date.
std::string dateLabel(BarPeriod barPeriod, int32_t date) {
    const std::string digits = std::to_string(date);
    if (barPeriod == BarPeriod::year) return digits.substr(0, 4) + "    ";
    if (barPeriod == BarPeriod::quarter || barPeriod == BarPeriod::month) {
        return digits.substr(0, 6) + "  ";
    }
    return digits;
}

void drawDateLabels(const ChartRun& run, Vga& vga, const ScreenDensity& density) {
    for (const int col : kDateColumns) {
        // The last chart column at or left of the text column's left edge.
        const int32_t slot = run.pageFirstColumn + 8 * (col - 6) / density.pixelsPerColumn;
        // At 24 lines per inch the last text column lies right of the page: a slot past the
        // page may hold a column of an earlier chart, never one of this page.
        if (slot > run.pageLastColumn) continue;
        const int32_t date = run.columns.columnDate[slot];
        if (date == 0) continue;
        vga.locate(kDateRow, col);
        vga.print(kDateTick + dateLabel(run.settings.barPeriod, date), false);
    }
}

// Each line in 16-pixel segments from x = 40, the segments taking the masks in turn.
void drawGrid(Vga& vga, const ScreenDensity& density) {
    for (int line = 0; line < kGridLines; ++line) {
        vga.maskedRow(kGridTop + kGridSpacing * line, kChartLeft, kChartRight, density.gridMasks,
                      kGridAttr);
    }
}

}  // namespace

std::string screenTitle(const ChartRun& run) {
    const ChartSettings& settings = run.settings;
    std::string title(barChartTitle(settings.barPeriod));
    const bool pointFigure = settings.chartKind == ChartKind::pointAndFigure;
    if (pointFigure) title += kPointAndFigureTitle;
    if (isIndexFile(settings.dataFileName)) title += "DJI";
    title += "--";
    for (const BasisTitle& basis : kBasisTitles) {
        if (settings.priceBasis == basis.priceBasis) title += basis.text;
    }
    if (pointFigure) {
        title += "--REVERSALS=" + patternField(settings.reversalPercent, "##.##") + "%";
    }
    if (settings.chartKind == ChartKind::bar) {
        // The percentage change of price per pixel.
        const double s = pixelRatio(run.scale.scaleRatio);
        const float percent = static_cast<float>((s - 1) * 100);
        title += "--EACH PIXEL=" + patternField(percent, "#.###") + "%";
    }
    return title;
}

void printProgressDate(const ChartRun& run, Vga& vga, int32_t date) {
    const ChartSettings& settings = run.settings;
    int32_t shown = date;
    if (settings.chartKind == ChartKind::bar) {
        if (settings.barPeriod == BarPeriod::year) shown = date / 10000;
        if (settings.barPeriod == BarPeriod::quarter || settings.barPeriod == BarPeriod::month) {
            shown = date / 100;
        }
    } else if (settings.chartKind != ChartKind::pointAndFigure) {
        return;
    }
    vga.locate(1, kProgressColumn);
    vga.printLater(PlainNumber(shown).text(), true);
}

void drawScreenFrame(ChartRun& run, Vga& vga) {
    // Without VGA there is no screen page to draw on.
    if (!run.vgaOk) return;
    for (const PaletteEntry& entry : kFramePalette) {
        vga.setPalette(entry.attribute, entry.blue * 65536 + entry.green * 256 + entry.red);
    }
    if (run.frameMode == FrameMode::red) return;

    drawPriceLabels(run, vga);
    vga.locate(1, 1);
    vga.print(screenTitle(run), false);
    // A density the options form does not offer has no column pitch and no grid.
    if (const ScreenDensity* density = screenDensityFor(run.settings.linesPerInch)) {
        drawDateLabels(run, vga, *density);
        drawGrid(vga, *density);
    }
}

void showProgressDate(ChartRun& run, Machine& machine) {
    if (!run.vgaOk) return;
    printProgressDate(run, machine.vga, run.columns.columnDate[run.columnIndex]);
    // The readout tells the user the run goes on; the host throttles presents.
    machine.present();
}

}  // namespace dji
