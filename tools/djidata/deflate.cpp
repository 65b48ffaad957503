/*
 * Restates a daily price history in the money of its last month by a monthly index, in
 * whole-number arithmetic throughout. readCpiCsv turns the index text into ascending months,
 * missingMonths compares them with the months that have trading days, and deflateHistory scales
 * the prices. The binary searches rely on the ascending order, and values are read without a test
 * only after missingMonths has found nothing lacking. deflateCommand runs these steps, gathers
 * their problems, and derives and writes the new set only when there are none.
 */
#include "deflate.h"

#include <algorithm>

#include "check.h"
#include "commands.h"
#include "csv_reader.h"
#include "derive.h"
#include "format/number_format.h"
#include "price_set.h"
#include "store/price_file.h"

namespace dji {

namespace {

// readCpiCsv asks for fields by these values, so they keep the order of kCpiColumns.
enum CpiColumn : size_t { kDate, kValue };
constexpr CsvColumn kCpiColumns[]{{"date", "Date", true}, {"cpi", "CPI", true}};

// Values are below 100,000 with six decimals at most: in millionths below 10^11, so a price of
// 24 bits times a value stays below 2^64 with room for the rounding.
constexpr size_t kCpiDecimals = 6;
constexpr size_t kCpiWholeDigits = 5;

std::string monthText(int32_t month) {
    // The last two digits are the month and the rest the year, unpadded: 202003 gives 2020-03, and
    // 101, the smallest month parseMonth lets through, gives 1-01.
    const std::string digits = std::to_string(month);
    return digits.substr(0, digits.size() - 2) + '-' + digits.substr(digits.size() - 2);
}

// YYYY-MM, or the month of a day YYYY-MM-DD, YYYYMMDD or MM/DD/YYYY (the plain forms only).
std::optional<int32_t> parseMonth(std::string_view text) {
    // The length is tested first, which keeps the index and the substr calls within the text. Text
    // of another shape is left to parseCsvDate.
    if (text.size() == 7 && allDigits(text.substr(0, 4)) && text[4] == '-' &&
        allDigits(text.substr(5, 2))) {
        const int year = digitValue(text.substr(0, 4));
        const int month = digitValue(text.substr(5, 2));
        if (year < 1 || month < 1 || month > 12) return std::nullopt;
        return year * 100 + month;
    }
    const CsvDate day = parseCsvDate(text);
    if (!day.date) return std::nullopt;
    return day.date->year * 100 + day.date->month;
}

// Tells three outcomes apart: a value, a fault, or neither for a month listed without a value. The
// last is no fault here; missingMonths reports it only if the month has trading days.
struct CpiValue {
    std::optional<uint64_t> millionths;
    std::string fault;  // empty when the field is a value or no value
};

CpiValue parseCpiValue(std::string_view text) {
    if (text.empty() || text == "." || equalsIgnoringCase(text, "null")) return {};
    const std::optional<DecimalText> decimal = splitDecimal(text);
    if (!decimal) return {std::nullopt, " is not a decimal number"};
    if (decimal->negative) return {std::nullopt, " is not above 0"};
    // Leading zeros are dropped before the digits are counted, so 000313.689 is not refused as too
    // large. When all are zeros the search finds nothing, and std::min turns that into an empty
    // whole part.
    const std::string_view whole = decimal->whole.substr(
        std::min(decimal->whole.find_first_not_of('0'), decimal->whole.size()));
    if (whole.size() > kCpiWholeDigits) return {std::nullopt, " is 100000 or more"};
    if (decimal->fraction.size() > kCpiDecimals) {
        return {std::nullopt, " has more than six decimals"};
    }
    std::string fraction(decimal->fraction);
    // Padding on the right makes the fraction a count of millionths: "689" becomes 689000, so
    // 313.689 is read as 313689000.
    fraction.resize(kCpiDecimals, '0');
    const uint64_t value = static_cast<uint64_t>(digitValue(whole)) * kCpiScale +
                           static_cast<uint64_t>(digitValue(fraction));
    // Zero can be told only once both parts are joined, as 0.5 has a zero whole part too. Refusing
    // it also keeps deflateHistory from dividing by zero.
    if (value == 0) return {std::nullopt, " is not above 0"};
    return {value, ""};
}

// The months of `daily` without a value in `months`: one problem for a month listed without
// a value (on its line), and one for every run of trading months that the index leaps over
// (on the line after the leap, or on the last line when the index ends before them).
std::vector<CsvProblem> missingMonths(const std::vector<int32_t>& tradingMonths,
                                      const std::vector<CpiMonth>& months) {
    std::vector<CsvProblem> problems;
    struct Gap {
        int32_t first = 0;
        int32_t last = 0;
        size_t next = 0;  // the index's month after the gap; months.size() when none is
    };
    std::optional<Gap> gap;
    // Reports the open gap, if there is one, and clears it; calling it with none open does
    // nothing.
    const auto closeGap = [&] {
        if (!gap) return;
        const bool atEnd = gap->next == months.size();
        const CpiMonth& neighbour = months[atEnd ? months.size() - 1 : gap->next];
        const std::string span = gap->first == gap->last
                                     ? monthText(gap->first) + ", a month with trading days,"
                                     : monthText(gap->first) + " to " + monthText(gap->last) +
                                           ", months with trading days,";
        problems.push_back({neighbour.line, "no CPI for " + span +
                                                (atEnd ? " after " : " before ") + "this line's " +
                                                monthText(neighbour.month)});
        gap.reset();
    };
    for (const int32_t month : tradingMonths) {
        // The position found serves twice: it shows whether the month is listed, and if not, it
        // names the leap the month falls into. With 2020-01 and 2020-04 listed, 2020-02 and
        // 2020-03 both get position 1 and so share one problem, on the line of 2020-04.
        const auto found = std::lower_bound(
            months.begin(), months.end(), month,
            [](const CpiMonth& cpi, int32_t wanted) { return cpi.month < wanted; });
        const size_t next = static_cast<size_t>(found - months.begin());
        if (found != months.end() && found->month == month) {
            // The gap is closed before this month's own problem is added, so problems come in
            // month order.
            closeGap();
            if (!found->value) {
                problems.push_back({found->line, "no CPI value for " + monthText(month) +
                                                     ", a month with trading days"});
            }
            continue;
        }
        // The position changes between two unlisted months when the index lists a month without
        // trading days between them; that makes two leaps, not one.
        if (gap && gap->next != next) closeGap();
        if (!gap) gap = Gap{month, month, next};
        gap->last = month;
    }
    closeGap();
    return problems;
}

// The exact decimal of a value: 313.689, 100.
std::string cpiText(uint64_t millionths) {
    // Adding the scale puts a 1 in front that keeps the fraction's leading zeros, and substr
    // removes it: 5000 becomes 1005000, then "005000", and in the end ".005".
    std::string fraction = std::to_string(millionths % kCpiScale + kCpiScale).substr(1);
    // For a fraction of zeros alone the search gives npos, and npos + 1 wraps to 0, so the whole
    // text is erased and no point is written.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return std::to_string(millionths / kCpiScale) + (fraction.empty() ? "" : "." + fraction);
}

int32_t monthOf(const PriceRecord& record) { return recordDate(record) / 100; }

// Days in order put the days of a month together: a month ends where the year and month
// digits of the dates change.
bool sameMonth(const PriceRecord& a, const PriceRecord& b) {
    constexpr size_t kMonthDigits = 6;
    return std::equal(a.date.begin(), a.date.begin() + kMonthDigits, b.date.begin());
}

}  // namespace

CpiCsv readCpiCsv(std::string_view text) {
    CpiCsv result;
    CsvTable table(text, kCpiColumns, result.problems);
    int64_t previousLine = 0;
    int32_t previousMonth = 0;
    // A fault does not end the loop, so one run lists the problems of all lines, and a line can
    // have one for its date and another for its value.
    while (table.next()) {
        const int64_t number = table.line();
        const auto problem = [&](std::string what) {
            result.problems.push_back({number, std::move(what)});
        };
        const std::string_view dateField = trimmedField(*table.field(kDate));
        const std::optional<int32_t> month = parseMonth(dateField);
        bool ordered = month.has_value();
        if (!month) {
            problem("date " + shownField(dateField) +
                    " is not a month YYYY-MM or a day of it YYYY-MM-DD");
        } else if (previousLine != 0 && *month <= previousMonth) {
            // A month out of order is neither kept nor compared with later ones: after 2020-03,
            // 2020-01 and 2020-04, only the second line is at fault.
            ordered = false;
            problem("month " + monthText(*month) +
                    (*month == previousMonth
                         ? " repeats the month of line " + std::to_string(previousLine)
                         : " is before the month of line " + std::to_string(previousLine) + ", " +
                               monthText(previousMonth)));
        }
        const std::string_view valueField = trimmedField(*table.field(kValue));
        const CpiValue value = parseCpiValue(valueField);
        if (!value.fault.empty()) problem("CPI " + shownField(valueField) + value.fault);
        // A month whose value is faulty is still kept, so the order of later lines is checked
        // against it; the problem already recorded bars the list from use.
        if (ordered) {
            result.months.push_back({number, *month, value.millionths});
            previousLine = number;
            previousMonth = *month;
        }
    }
    // An empty list is reported only when no other problem explains it.
    if (table.headerLine() != 0 && result.problems.empty() && result.months.empty()) {
        result.problems.push_back({table.headerLine(), "the header is followed by no month"});
    }
    return result;
}

DeflatedHistory deflateHistory(const std::vector<PriceRecord>& daily,
                               const std::vector<CpiMonth>& months) {
    DeflatedHistory history;
    std::vector<int32_t> tradingMonths;
    for (size_t i = 0; i < daily.size(); ++i) {
        if (i == 0 || !sameMonth(daily[i - 1], daily[i]))
            tradingMonths.push_back(monthOf(daily[i]));
    }
    history.cpiProblems = missingMonths(tradingMonths, months);
    // valueOf below dereferences both the search result and its value, which holds because every
    // trading month has passed missingMonths. An empty history must leave here as well, since
    // daily.back() needs a record.
    if (!history.cpiProblems.empty() || daily.empty()) return history;

    const auto valueOf = [&](int32_t month) {
        return *std::lower_bound(
                    months.begin(), months.end(), month,
                    [](const CpiMonth& cpi, int32_t wanted) { return cpi.month < wanted; })
                    ->value;
    };
    history.baseMonth = monthOf(daily.back());
    history.baseValue = valueOf(history.baseMonth);
    const std::string money = " in the money of " + monthText(history.baseMonth);
    history.daily.reserve(daily.size());
    // Moves on under the same sameMonth test that filled tradingMonths, so the two stay in step.
    size_t month = 0;  // of tradingMonths
    uint64_t value = 0;
    for (size_t i = 0; i < daily.size(); ++i) {
        const PriceRecord& record = daily[i];
        // A month's value is looked up once, on its first day.
        if (i == 0 || !sameMonth(daily[i - 1], record)) value = valueOf(tradingMonths[month++]);
        PriceRecord restated = record;
        // With a base of 300 and a month's value of 200, 100.00 becomes 150.00, and 0.01 becomes
        // 0.02, as 1.5 hundredths round up. In the base month the two values are equal and prices
        // come out unchanged.
        const auto restate = [&](const char* name, PriceBytes& price) {
            const uint64_t hundredths = decodePrice(price);
            // A missing price leaves before the checks, so it is not taken for one that rounded to
            // zero.
            if (hundredths == 0) return;
            // price x base / value, rounded half up.
            const uint64_t scaled = (2 * hundredths * history.baseValue + value) / (2 * value);
            const auto refuse = [&](const std::string& why) {
                history.priceProblems.push_back(record.dateText() + ": the " + name + ' ' +
                                                pointsText(static_cast<uint32_t>(hundredths)) +
                                                " is " + why);
            };
            if (scaled > kMaxPrice) {
                refuse("above " + pointsText(kMaxPrice) + money +
                       ", the largest price the files hold");
            } else if (scaled == 0) {
                refuse("0.00" + money + ", the mark of a missing price");
            }
            price = encodePrice(static_cast<uint32_t>(scaled));
        };
        restate("high", restated.high);
        restate("low", restated.low);
        restate("close", restated.close);
        history.daily.push_back(restated);
    }
    // The loop goes through all days to list every price that does not fit; a single one then
    // empties the result, so no partly restated history is returned.
    if (!history.priceProblems.empty()) history.daily.clear();
    return history;
}

int deflateCommand(const std::string& dir, const std::string& cpiPath, const std::string& outDir,
                   std::ostream& out, std::ostream& err, const WriteCheck& check) {
    const std::string refusal = "nothing was written to " + outDir;
    std::optional<DatedRecords> daily = readSoundDailyFile(dir, refusal, err);
    if (!daily) return kExitFailure;
    if (daily->records.empty()) {
        err << "djidata: " << dir << ": the daily file holds no day, so " << refusal << '\n';
        return kExitFailure;
    }
    CpiCsv cpi = readCpiCsv(readFileText(cpiPath));
    DeflatedHistory history;
    // Only an index read without problems is applied. The list below therefore holds either
    // reading problems or missing months, not both.
    if (cpi.problems.empty()) history = deflateHistory(daily->records, cpi.months);
    std::vector<CsvProblem> lines = std::move(cpi.problems);
    lines.insert(lines.end(), history.cpiProblems.begin(), history.cpiProblems.end());
    // A leap and the listed month after it can share a line, when that month has no value; the
    // stable sort keeps the leap first, as found.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const CsvProblem& a, const CsvProblem& b) { return a.line < b.line; });
    for (const CsvProblem& problem : lines) err << describeProblem(cpiPath, problem) << '\n';
    for (const std::string& problem : history.priceProblems) {
        err << kDailyFileName << ": " << problem << '\n';
    }
    const size_t problems = lines.size() + history.priceProblems.size();
    if (problems != 0) {
        err << "djidata: " << problems << (problems == 1 ? " problem" : " problems") << ", so "
            << refusal << '\n';
        return kExitFailure;
    }
    // The restated records keep their dates, and so the day numbers read.
    const DatedRecords restated(std::move(history.daily), std::move(daily->days));
    // The weekly, monthly and swing records are made from the restated days instead of being
    // scaled themselves. They thus agree with the rounded daily prices, and 1 % turns are found in
    // the new prices, where a change of index between months can move them.
    const DerivedFiles derived = deriveFiles(restated);
    // The daily records and the index are in memory by now, so outDir may be the directory they
    // were read from.
    writePriceSet(outDir, restated.records, derived, err, check);
    out << "Deflated " << restated.records.size() << " days of " << dir << " to the money of "
        << monthText(history.baseMonth) << " (CPI " << cpiText(history.baseValue) << ") into "
        << outDir << ": " << describePriceSet(restated.records, derived) << ".\n";
    return kExitSuccess;
}

}  // namespace dji
