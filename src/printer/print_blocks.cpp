// The title block and the scale block of a printed sheet.
#include <array>
#include <cmath>
#include <string>

#include "chart/chart_titles.h"
#include "format/number_format.h"
#include "printer/print_fields.h"
#include "printer/print_layout.h"
#include "printer/print_page.h"

namespace dji {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

struct BasisText {
    PriceBasis priceBasis;
    std::string_view text;
};

constexpr BasisText kBasisTexts[] = {
    {PriceBasis::highLowClose, "HIGH LOW CLOSE DATA USED"},
    {PriceBasis::highLow, "ONLY HIGH LOW DATA USED"},
    {PriceBasis::high, "ONLY HIGH DATA USED"},
    {PriceBasis::low, "ONLY LOW DATA USED"},
    {PriceBasis::close, "ONLY CLOSE DATA USED"},
};

void appendBlankLines(std::string& block, int32_t count) {
    for (int32_t i = 0; i < count; ++i) block += kLineEnd;
}

// The index whose prices a file holds: every file the run can choose holds the DJI.
std::string_view indexName(const std::string& dataFileName) {
    return isIndexFile(dataFileName) ? "DJI" : "";
}

std::string_view basisText(PriceBasis priceBasis) {
    for (const BasisText& basis : kBasisTexts) {
        if (basis.priceBasis == priceBasis) return basis.text;
    }
    return "";
}

// Moves `line` to `column` (counted from 1) with blanks and writes `text` there.
void placeAt(std::string& line, int32_t column, std::string_view text) {
    line.resize(static_cast<size_t>(column - 1), ' ');
    line += text;
}

// The price in points at the lower edge of price position k + 1, rounded half up to one
// decimal.
double scaleValue(const PriceScale& scale, int32_t k) {
    const double price =
        scale.scaleBase * std::pow(double{scale.scaleRatio}, double{scale.scaleOffset} + k);
    return fix(price * 10 / 100 + 0.5) / 10;
}

}  // namespace

std::string titleBlock(const ChartRun& run) {
    const std::optional<PrintedChart> chart = printedChartFor(run.settings);
    if (!chart) return {};
    const ChartSettings& settings = run.settings;
    std::string block;
    appendBlankLines(block, chart->density->blanksBeforeTitle);

    const float percent = (run.scale.scaleRatio - 1.0f) * 100.0f;
    block += "EACH 17 CPI CHARACTER = " + fittedPattern(percent, "#.##") + " PERCENT";
    if (chart->period == nullptr) {
        block += "   -- REVERSALS = " + fittedPattern(settings.reversalPercent, "##.##") +
                 " PERCENT --    ";
        block += kPointAndFigureTitle;
    } else {
        block += std::string(39, ' ');
        block += barChartTitle(chart->period->barPeriod);
    }
    block += indexName(settings.dataFileName);
    block += "  --  ";
    // The line ends also after a basis without a text, so the sheet keeps its line count.
    block += basisText(settings.priceBasis);
    block += kLineEnd;
    return block;
}

std::string scaleBlock(const ChartRun& run) {
    const std::optional<PrintedChart> chart = printedChartFor(run.settings);
    if (!chart) return {};
    const LineLayout& layout = *chart->layout;
    std::string line;
    for (const Heading& heading : layout.headings) {
        if (heading.column == 0) break;
        placeAt(line, heading.column, heading.text);
    }
    // The mark of step k stands in the column of price position k + 1, over the chart
    // columns whose lower price edge it labels.
    for (int32_t mark = 0; mark < layout.markCount; ++mark) {
        const int32_t k = mark * layout.markSpacing;
        placeAt(line, layout.origin + k + 1, "x" + plainDecimal(scaleValue(run.scale, k)));
    }

    std::string block;
    appendBlankLines(block, chart->density->blanksAroundScale);
    block += line;
    block += kLineEnd;
    appendBlankLines(block, chart->density->blanksAroundScale);
    return block;
}

}  // namespace dji
