/*
 * Turns command-line options into a chart request, runs the matching record walk over a price file
 * and writes the columns it yields as CSV. columnsCommand drives the whole path: it parses the
 * options, reads the set's bounds from the daily file, fits the request's dates to them, then
 * hands the request to chartLedger and the columns to writeLedgerCsv. The bounds have to come
 * first, because dates not given stay 0 until fitToSet fills them and the walk needs record 1's
 * close. Bad options end in UsageError, unusable files in FileError.
 */
#include "chart_ledger.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "base/expected.h"
#include "chart/walks.h"
#include "csv_reader.h"
#include "csv_text.h"
#include "dates.h"
#include "format/number_format.h"
#include "price_set.h"
#include "store/price_file.h"

namespace dji {

namespace {

// The store joins a folder and a file name as they stand.
std::string folderOf(const std::string& dir) {
    // An empty folder stays empty, so the file name is taken relative to the current directory;
    // adding a slash would point it at the root.
    return dir.empty() || dir.back() == '/' ? dir : dir + '/';
}

// Opens a price file of the set as a chart run does, which needs two records at least.
void openChartFile(PriceFile& file, const std::string& dir, const std::string& fileName) {
    if (const Expected<void, OpenError> opened = file.open(folderOf(dir), fileName); !opened) {
        throw FileError(file.path() + ": cannot open: " + std::strerror(opened.error().error));
    }
    // Besides proving that two records exist, this leaves record 2 as the current one, which
    // readSetBounds relies on for the set's first date.
    if (!file.read(2)) {
        throw FileError(file.path() + ": holds fewer than two records, too few for a chart");
    }
}

// Every column once, as the walk hands it over.
class LedgerSink : public ColumnSink {
public:
    void recordDone() override {}
    // Appends in the order of the walk, so the ledger's order is the walk's order. The flag passed
    // along makes no difference here.
    void storeColumn(const ChartColumn& column, bool) override { columns.push_back(column); }
    void endWithoutColumn(WalkEnd) override {}

    std::vector<ChartColumn> columns;
};

// The length is tested before the copy because the array holds exactly eight characters; longer
// text would run past it. Text of another length, or that is no calendar date, leaves `date` empty
// and ends in the same error.
int32_t dateOption(const std::string& option, const std::string& text) {
    std::array<char, 8> digits{};
    std::optional<CivilDate> date;
    if (text.size() == digits.size()) {
        std::copy(text.begin(), text.end(), digits.begin());
        date = parseDateText(digits);
    }
    if (!date) throw UsageError("--" + option + "=" + text + " is not a date YYYYMMDD");
    return dateNumber(*date);
}

}  // namespace

// The daily file has one current record, so the order of the reads matters: record 2 is current
// after the opening and gives the first date, then record 1 gives the close, then the search for
// the last record moves on to the one that gives the last date.
SetBounds readSetBounds(const std::string& dir) {
    PriceFile daily;
    openChartFile(daily, dir, kDailyFileName);
    SetBounds bounds;
    bounds.firstDate = recordDate(daily.record());
    (void)daily.read(1);  // openChartFile read record 2, so record 1 is there
    bounds.recordOneClose = daily.record().close;
    if (!findLastRecord(daily)) {
        throw FileError(daily.path() + ": holds more than 10,000,000 records");
    }
    bounds.lastDate = recordDate(daily.record());
    return bounds;
}

std::string ledgerFileName(const ChartRequest& request) {
    return chooseDataFile(request.chartKind, request.barPeriod, request.priceBasis,
                          request.reversalPercent, "");
}

std::vector<ChartColumn> chartLedger(const std::string& dir, const std::string& fileName,
                                     const SetBounds& bounds, const ChartRequest& request) {
    // Chosen before the file is opened, so a kind and period without a walk is reported even when
    // the file is missing.
    const RecordWalk walk = chooseWalk(request.chartKind, request.barPeriod);
    if (walk == nullptr) {
        throw std::invalid_argument("no chart of kind \"" + codeText(request.chartKind) +
                                    "\" and period \"" + codeText(request.barPeriod) + "\"");
    }
    PriceFile file;
    openChartFile(file, dir, fileName);
    ChartRange range;
    range.beginDate = request.beginDate;
    range.endDate = request.endDate;
    locateChartRange(file, request.chartKind, request.barPeriod, request.reversalPercent, range);
    // This also protects the reserve below: with first 9 and last 4 the difference of -5 would
    // become a huge size_t.
    if (range.records.last < range.records.first) return {};

    WalkInput input;
    input.rangeFirstRecord = range.records.first;
    input.rangeLastRecord = range.records.last;
    input.barPeriod = request.barPeriod;
    input.priceBasis = request.priceBasis;
    if (request.chartKind == ChartKind::pointAndFigure) {
        const ReversalRatios ratios = reversalRatios(request.reversalPercent);
        input.upRatio = ratios.up;
        input.downRatio = ratios.down;
    }
    // Taken from the daily file by way of the bounds, even when the walk reads another file of the
    // set.
    input.recordOneClose = bounds.recordOneClose;
    LedgerSink sink;
    // A column takes one record of the range at least.
    sink.columns.reserve(static_cast<size_t>(range.records.last - range.records.first) + 1);
    walk(file, input, sink);
    // A member of a local is not moved implicitly on return, so without std::move the vector would
    // be copied.
    return std::move(sink.columns);
}

// An option not given leaves its field of `request` as the caller set it: in a fresh request,
// high-low-close and dates of 0.
void readRangeOptions(const Options& options, HighLowBasis highLow, ChartRequest& request) {
    if (const auto basis = options.find("basis"); basis != options.end()) {
        const std::string& name = basis->second;
        if (name == "hlc") {
            request.priceBasis = PriceBasis::highLowClose;
        } else if (name == "hl" && highLow == HighLowBasis::allowed) {
            request.priceBasis = PriceBasis::highLow;
        } else if (name == "close") {
            request.priceBasis = PriceBasis::close;
        } else {
            // Reached by "hl" too where it is refused, so the message lists just the names this
            // command takes.
            throw UsageError(
                "--basis=" + name + ": the prices are " +
                (highLow == HighLowBasis::allowed ? "hlc, hl or close" : "hlc or close"));
        }
    }
    if (const auto from = options.find("from"); from != options.end()) {
        request.beginDate = dateOption("from", from->second);
    }
    if (const auto to = options.find("to"); to != options.end()) {
        request.endDate = dateOption("to", to->second);
    }
}

void fitToSet(const SetBounds& bounds, ChartRequest& request) {
    // Builds the error without throwing it; the throw stands at the check that failed.
    const auto outside = [&](const char* option, int32_t date) {
        return UsageError(std::string("--") + option + "=" + std::to_string(date) +
                          " is outside the dates of the set, " + std::to_string(bounds.firstDate) +
                          " to " + std::to_string(bounds.lastDate));
    };
    // Filling in comes before the checks, which would otherwise refuse a 0 as outside the set.
    if (request.beginDate == 0) request.beginDate = bounds.firstDate;
    if (request.endDate == 0) request.endDate = bounds.lastDate;
    if (request.beginDate < bounds.firstDate || request.beginDate > bounds.lastDate) {
        throw outside("from", request.beginDate);
    }
    if (request.endDate < bounds.firstDate || request.endDate > bounds.lastDate) {
        throw outside("to", request.endDate);
    }
    if (request.endDate < request.beginDate) {
        throw UsageError("--to=" + std::to_string(request.endDate) +
                         " is before --from=" + std::to_string(request.beginDate));
    }
}

double reversalOption(const std::string& text) {
    const std::optional<DecimalText> decimal = splitDecimal(text);
    // Text that is no plain decimal and a negative one both become 0, so the one test below
    // refuses them together with a typed 0.
    const double percent = decimal && !decimal->negative ? leadingNumber(text) : 0;
    if (percent <= 0) {
        throw UsageError("--reversal=" + text + ": a reversal is a percent above 0, as 3 or 2.5");
    }
    return percent;
}

// From a start of 10000, a close of 10300 gives 3 and a close of 9700 gives -3. The cast makes the
// division a floating-point one, and a start of 0 is turned away before it could divide.
std::optional<double> columnMovePercent(const ChartColumn& column) {
    if (column.facts.start == 0) return std::nullopt;
    return (static_cast<double>(column.close) / column.facts.start - 1) * 100;
}

std::string fixedText(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

void writeLedgerCsv(const ChartRequest& request, const std::vector<ChartColumn>& columns,
                    std::ostream& out) {
    const bool pointFigure = request.chartKind == ChartKind::pointAndFigure;
    // Each line is made in place and the lines go out a block at a time: a stream's
    // insertions cost more than the digits they write.
    constexpr size_t kBlock = 65536;
    // `put` and writePointsText are not told where the buffer ends, so a field added to the line
    // must still fit this length.
    constexpr size_t kLongestLine = 160;  // nine numbers and two words
    std::string text = "date,high,low,close";
    text += pointFigure ? ",direction,reversal_date,move_percent,records,state\n" : "\n";
    // A line is appended while the text is shorter than kBlock, so it reaches at most 65535 + 160
    // bytes and stays within this capacity.
    text.reserve(kBlock + kLongestLine);
    char line[kLongestLine];
    const auto put = [&](char* at, std::string_view word) {
        return std::copy(word.begin(), word.end(), at);
    };
    const auto number = [&](char* at, int32_t value) {
        return std::to_chars(at, std::end(line), value).ptr;
    };
    for (const ChartColumn& column : columns) {
        char* at = number(line, column.date);
        for (const int32_t price : {column.high, column.low, column.close}) {
            *at++ = ',';
            at = writePointsText(at, static_cast<uint32_t>(price));
        }
        if (pointFigure) {
            // A reversal date of 0 marks a column not yet turned. Its date field is left empty but
            // keeps its comma: a rising open column of 12 records that moved 3 percent ends in
            // ",rising,,3.00,12,open".
            const bool open = column.facts.reversalDate == 0;
            at = put(at, column.direction == ColumnDirection::rising ? ",rising," : ",falling,");
            if (!open) at = number(at, column.facts.reversalDate);
            *at++ = ',';
            // Without a move the field stays empty, and the comma after it keeps the later fields
            // under their headings.
            if (const std::optional<double> move = columnMovePercent(column)) {
                at = put(at, fixedText(*move, 2));
            }
            *at++ = ',';
            at = number(at, column.facts.records);
            at = put(at, open ? ",open" : ",turned");
        }
        *at++ = '\n';
        text.append(line, static_cast<size_t>(at - line));
        if (text.size() >= kBlock) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    // Writes what is left below a full block; for an empty ledger that is the heading line alone.
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

int columnsCommand(const std::string& dir, const Options& options, std::ostream& out) {
    ChartRequest request;
    const auto chart = options.find("chart");
    if (chart == options.end()) throw UsageError("--chart=D|W|M|Q|Y|P is required");
    const std::string& letter = chart->second;
    if (letter == "P") {
        request.chartKind = ChartKind::pointAndFigure;
    } else if (letter.size() == 1 &&
               std::string_view("DWMQY").find(letter[0]) != std::string_view::npos) {
        request.chartKind = ChartKind::bar;
        // The letters of the command line are the codes of the periods.
        request.barPeriod = static_cast<BarPeriod>(letter[0]);
    } else {
        throw UsageError("--chart=" + letter +
                         ": the chart is D, W, M, Q or Y (bars of a day, week, month, quarter "
                         "or year) or P (point and figure)");
    }
    const auto reversal = options.find("reversal");
    if (request.chartKind == ChartKind::pointAndFigure) {
        if (reversal == options.end()) {
            throw UsageError("--chart=P needs --reversal=R, a percent above 0");
        }
        request.reversalPercent = reversalOption(reversal->second);
    } else if (reversal != options.end()) {
        // Refused rather than ignored, so a reversal typed for a bar chart does not go unnoticed.
        throw UsageError("--reversal is for point and figure, --chart=P");
    }
    readRangeOptions(options, HighLowBasis::allowed, request);
    // The options are parsed by now, so a malformed one is reported before a file is opened. Dates
    // outside the set can be told apart only after this read.
    const SetBounds bounds = readSetBounds(dir);
    fitToSet(bounds, request);
    writeLedgerCsv(request, chartLedger(dir, ledgerFileName(request), bounds, request), out);
    return kExitSuccess;
}

}  // namespace dji
