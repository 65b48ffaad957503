/*
 * Measures the swings of point-and-figure charts and prints them for a list of reversal percents.
 * swingsCommand checks the options, reads the set's bounds and trading dates once, then has
 * chartLedger make the columns for each reversal. summarizeSwings sorts those columns into rising
 * and falling swings, and statsOf reduces each group to its figures. The results become rows of
 * text under a heading row, which writeCsv or writeTable prints after the last chart is done.
 */
#include "swings.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <optional>

#include "chart_ledger.h"
#include "price_set.h"
#include "store/price_file.h"

namespace dji {

namespace {

// One turned-back column: the size of its move without sign, the dates of the extremes it runs
// between, and the trading days from one to the other.
struct Swing {
    double percent = 0;
    int32_t from = 0;
    int32_t to = 0;
    int32_t days = 0;
};

// Takes a copy because it sorts. The values must not be empty, as the even branch would then index
// before the start. For 1, 2, 4, 10 the middle is 2, giving (2 + 4) / 2 = 3.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    if (values.size() % 2 == 1) return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

// The start value 0.0 makes accumulate add in double; a plain 0 would cut every partial sum to an
// int. An empty list would divide by zero.
double mean(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

SwingStats statsOf(const std::vector<Swing>& swings) {
    SwingStats stats;
    stats.count = swings.size();
    // Leaves all figures at 0 and keeps median, mean and the dereferenced max_element below away
    // from an empty list.
    if (swings.empty()) return stats;
    std::vector<double> percents;
    std::vector<double> days;
    for (const Swing& swing : swings) {
        percents.push_back(swing.percent);
        days.push_back(swing.days);
    }
    stats.medianPercent = median(percents);
    stats.meanPercent = mean(percents);
    stats.medianDays = median(days);
    stats.meanDays = mean(days);
    // max_element returns the first of equal elements as long as the comparison is a strict
    // less-than.
    const Swing& largest =
        *std::max_element(swings.begin(), swings.end(),
                          [](const Swing& a, const Swing& b) { return a.percent < b.percent; });
    stats.largestPercent = largest.percent;
    stats.largestFrom = largest.from;
    stats.largestTo = largest.to;
    stats.largestDays = largest.days;
    return stats;
}

std::vector<int32_t> tradingDates(const std::string& dir) {
    const std::string path = (std::filesystem::path(dir) / kDailyFileName).string();
    const std::string text = readFileText(path);
    const std::span<const uint8_t> bytes = textBytes(text);
    constexpr auto kLength = static_cast<size_t>(kDailyRecordLength);
    std::vector<int32_t> dates;
    dates.reserve(bytes.size() / kLength);
    for (size_t at = 0; at + kLength <= bytes.size(); at += kLength) {
        dates.push_back(recordDate(parseRecord(bytes.data() + at, kDailyRecordLength)));
    }
    return dates;
}

// Keeps empty items: "3,,5" gives "3", "" and "5", a trailing comma adds a last "", and an empty
// text gives one empty item. The min turns "no comma found" into the end of the text, which ends
// the loop.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = std::min(text.find(',', start), text.size());
        items.push_back(text.substr(start, comma - start));
        if (comma == text.size()) return items;
        start = comma + 1;
    }
}

// One line of the output: the reversal, the direction and the figures of SwingStats.
using Row = std::vector<std::string>;

// Both heading rows need as many cells as rowOf makes, in the same order. The size of this one
// also sets the length of an empty row and the number of column widths.
const Row kHeadings{"reversal %", "direction", "count", "median %", "mean %", "median days",
                    "mean days",  "largest %", "from",  "to",       "days"};
const Row kCsvHeadings{"reversal",     "direction",   "count",       "median_percent",
                       "mean_percent", "median_days", "mean_days",   "largest_percent",
                       "largest_from", "largest_to",  "largest_days"};

// Figures of a direction without swings are left empty.
Row rowOf(const std::string& reversal, const char* direction, const SwingStats& stats) {
    Row row{reversal, direction, std::to_string(stats.count)};
    if (stats.count == 0) {
        // Pads the three cells to full length with empty ones, so a CSV line keeps all its commas.
        row.resize(kHeadings.size());
        return row;
    }
    row.insert(row.end(), {fixedText(stats.medianPercent, 2), fixedText(stats.meanPercent, 2),
                           fixedText(stats.medianDays, 1), fixedText(stats.meanDays, 1),
                           fixedText(stats.largestPercent, 2), std::to_string(stats.largestFrom),
                           std::to_string(stats.largestTo), std::to_string(stats.largestDays)});
    return row;
}

void writeCsv(const std::vector<Row>& rows, std::ostream& out) {
    for (const Row& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) out << (i == 0 ? "" : ",") << row[i];
        out << '\n';
    }
}

// Columns two blanks apart, the direction to the left and every figure to the right; an empty
// figure shows as "-".
void writeTable(std::vector<Row> rows, std::ostream& out) {
    constexpr size_t kDirection = 1;
    std::vector<size_t> widths(kHeadings.size());
    for (Row& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            // Filled in before measuring, so that the width counts the dash. The headings are
            // among the rows and widen their columns too.
            if (row[i].empty()) row[i] = "-";
            widths[i] = std::max(widths[i], row[i].size());
        }
    }
    for (const Row& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            const std::string padding(widths[i] - row[i].size(), ' ');
            line += (i == 0 ? "" : "  ") + (i == kDirection ? row[i] + padding : padding + row[i]);
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

}  // namespace

Swings summarizeSwings(const std::vector<ChartColumn>& columns,
                       const std::vector<int32_t>& tradingDates) {
    // The number of trading dates before `date`, which is its place in the list when it is a
    // trading day. The difference of two places is the swing's length: from place 10 to place 13
    // is 3 days. The search needs ascending dates.
    const auto dayIndex = [&](int32_t date) {
        return static_cast<int32_t>(
            std::lower_bound(tradingDates.begin(), tradingDates.end(), date) -
            tradingDates.begin());
    };
    std::vector<Swing> rising;
    std::vector<Swing> falling;
    // Starting at 1 leaves out the first column and makes columns[i - 1] valid; with one column or
    // none the loop does not run.
    for (size_t i = 1; i < columns.size(); ++i) {
        const ChartColumn& column = columns[i];
        const std::optional<double> move = columnMovePercent(column);
        // A reversal date of 0 marks a column that has not been turned back. One without a move in
        // percent has no size to count.
        if (column.facts.reversalDate == 0 || !move) continue;
        const int32_t from = columns[i - 1].date;
        const Swing swing{std::abs(*move), from, column.date,
                          dayIndex(column.date) - dayIndex(from)};
        (column.direction == ColumnDirection::rising ? rising : falling).push_back(swing);
    }
    return {statsOf(rising), statsOf(falling)};
}

int swingsCommand(const std::string& dir, const Options& options, std::ostream& out) {
    const auto reversal = options.find("reversal");
    if (reversal == options.end()) {
        throw UsageError("--reversal=R[,R...] is required, as --reversal=3,5,10");
    }
    // The texts are kept beside the parsed numbers so that the rows show each reversal as it was
    // typed.
    const std::vector<std::string> reversals = splitList(reversal->second);
    std::vector<double> percents;
    // Every percent is parsed before the set is read, so a bad one late in the list stops the
    // command before any chart is made.
    for (const std::string& text : reversals) percents.push_back(reversalOption(text));
    ChartRequest request;
    request.chartKind = ChartKind::pointAndFigure;
    readRangeOptions(options, HighLowBasis::refused, request);
    const bool csv = options.contains("csv");

    const SetBounds bounds = readSetBounds(dir);
    fitToSet(bounds, request);
    const std::vector<int32_t> dates = tradingDates(dir);
    std::vector<Row> rows{csv ? kCsvHeadings : kHeadings};
    for (size_t r = 0; r < percents.size(); ++r) {
        // Set before ledgerFileName and chartLedger see the request; the range and basis stay the
        // same for every reversal.
        request.reversalPercent = percents[r];
        const Swings swings =
            summarizeSwings(chartLedger(dir, ledgerFileName(request), bounds, request), dates);
        rows.push_back(rowOf(reversals[r], "rising", swings.rising));
        rows.push_back(rowOf(reversals[r], "falling", swings.falling));
    }
    // Nothing goes to `out` until every chart has succeeded, so an exception on a later reversal
    // leaves no partial table. The table needs all rows in any case to find its widths.
    if (csv) {
        writeCsv(rows, out);
    } else {
        writeTable(std::move(rows), out);
    }
    return kExitSuccess;
}

}  // namespace dji
