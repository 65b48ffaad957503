#include "csv_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <span>

#include "format/number_format.h"

namespace dji {

namespace {

// What is wrong with a price field of this status; nothing for a price or a missing one.
std::optional<std::string> priceFault(PriceStatus status, const NumberMarks& marks) {
    // Each text starts with a blank because readPrice puts the price's name and the field's text
    // before it.
    switch (status) {
    case PriceStatus::missing:
    case PriceStatus::price:
        break;
    case PriceStatus::notDecimal:
        return " is not a decimal number";
    case PriceStatus::misgrouped:
        return std::string(" has a '") + marks.grouping +
               "' that does not group thousands (the decimal mark of this file is '" +
               marks.decimal + "')";
    case PriceStatus::negative:
        return " is negative";
    case PriceStatus::tooLarge:
        return " is above " + pointsText(kMaxPrice) + ", the largest price the files hold";
    case PriceStatus::tooSmall:
        return " is below 0.005 and would round to 0.00, the mark of a missing price";
    }
    return std::nullopt;
}

// The number as a plain decimal: its thousands separators taken out and its decimal mark a
// point; nothing when a separator does not group exactly.
std::optional<std::string> ungrouped(std::string_view text, const NumberMarks& marks) {
    std::string plain;
    if (text.starts_with('-')) {
        plain += '-';
        text.remove_prefix(1);
    }
    // Without a decimal mark the position becomes the text's length, so `fraction` is empty.
    // Otherwise `fraction` starts with the mark itself.
    const size_t decimal = std::min(text.find(marks.decimal), text.size());
    const std::string_view whole = text.substr(0, decimal);
    const std::string_view fraction = text.substr(decimal);
    // With a decimal point and grouping commas, "1.234,56" splits into "1" and ".234,56"; the
    // comma after the decimal mark shows that the number was written the other way round, and it
    // is refused rather than misread.
    if (fraction.find(marks.grouping) != std::string_view::npos) return std::nullopt;
    // A whole part without separators is taken over as it is, letters included; splitDecimal
    // judges it afterwards.
    if (whole.find(marks.grouping) == std::string_view::npos) {
        plain += whole;
    } else {
        size_t start = 0;
        for (size_t group = 0;; ++group) {
            const size_t end = std::min(whole.find(marks.grouping, start), whole.size());
            const size_t length = end - start;
            // The first group has one to three characters and no leading zero, the later ones
            // exactly three. So "1,234,567" passes, while "12,34", "0,123" and "1,234," fail, the
            // last through its empty final group.
            const bool exact =
                group == 0 ? length >= 1 && length <= 3 && whole[0] != '0' : length == 3;
            if (!exact) return std::nullopt;
            plain += whole.substr(start, length);
            if (end == whole.size()) break;
            start = end + 1;
        }
    }
    // The file's own decimal mark is replaced by a point: in a semicolon file "1.234,5" becomes
    // "1234.5".
    if (!fraction.empty()) {
        plain += '.';
        plain += fraction.substr(1);
    }
    return plain;
}

// The columns the reader uses, the names that the header may give them and the option that
// names one the rules do not find.
enum Column : size_t { kDate, kHigh, kLow, kClose, kColumnCount };
constexpr std::string_view kDateNames[]{"date", "observation_date"};
constexpr std::string_view kHighNames[]{"high"};
constexpr std::string_view kLowNames[]{"low"};
constexpr std::string_view kCloseNames[]{"close", "close/last", "price", "last"};
// Read only where the file has no plain close: adjusted for dividends and splits, it can
// differ from the close itself.
constexpr std::string_view kAdjustedCloseNames[]{"adj close"};
// Trailing marks of a web page's headers ("Close*", "Adj Close**").
constexpr std::string_view kHeaderMarks = "*";

// How one column is found: by `names`, unless the member of CsvReadOptions that `named` points to
// holds a name given by the user.
struct ColumnRule {
    std::string_view name;  // as messages show it
    std::span<const std::string_view> names;
    std::string_view option;
    std::string CsvReadOptions::*named;
};
// Indexed by Column, so the rows must keep the order of that enum.
const ColumnRule kRules[kColumnCount]{
    {"Date", kDateNames, "date", &CsvReadOptions::date},
    {"High", kHighNames, "high", &CsvReadOptions::high},
    {"Low", kLowNames, "low", &CsvReadOptions::low},
    {"Close", kCloseNames, "close", &CsvReadOptions::close},
};
// In the order of Column from kHigh on, since readDay pairs kPriceNames[p] with the field kHigh +
// p.
constexpr std::array<std::string_view, 3> kPriceNames{"high", "low", "close"};

class CsvReader {
public:
    explicit CsvReader(const CsvReadOptions& options) : options_(options) {}

    DailyCsv read(std::string_view text) {
        CsvTable table(
            text, CsvSeparator::fromHeader,
            [this](std::span<const std::string_view> fields, int64_t number,
                   std::vector<CsvProblem>& problems) {
                return readHeader(fields, number, problems);
            },
            result_.problems);
        // A line a day: room for them all at once, so that no growing vector holds two copies.
        // The lines are counted a search for LF at a time, which costs less than a look at
        // every byte.
        size_t lines = 1;
        for (size_t at = text.find('\n'); at != std::string_view::npos;
             at = text.find('\n', at + 1)) {
            ++lines;
        }
        result_.daily.records.reserve(lines);
        result_.daily.days.reserve(lines);
        result_.lines.reserve(lines);
        while (table.next()) readDay(table);
        checkOrder(text);
        if (table.headerLine() != 0 && result_.problems.empty() && result_.lines.empty()) {
            problem(table.headerLine(), "the header is followed by no day with a price");
        }
        return std::move(result_);
    }

private:
    void problem(int64_t line, std::string what) {
        result_.problems.push_back(CsvProblem{line, std::move(what)});
    }

    std::optional<CsvHeader> readHeader(std::span<const std::string_view> fields, int64_t number,
                                        std::vector<CsvProblem>& problems) {
        const std::vector<CsvHeaderName> names = csvHeaderNames(fields, kHeaderMarks);
        const size_t problemsBefore = problems.size();
        CsvHeader header;
        header.fieldCount = fields.size();
        header.fields.resize(kColumnCount);
        for (size_t c = 0; c < kColumnCount; ++c) {
            const ColumnRule& rule = kRules[c];
            const size_t before = problems.size();
            const std::string& named = options_.*rule.named;
            std::optional<size_t>& field = header.fields[c];
            if (!named.empty()) {
                const std::string key = csvHeaderKey(named, kHeaderMarks);
                const std::string_view keys[]{key};
                field = findCsvColumn(names, keys, rule.name, "", number, problems);
                if (!field && problems.size() == before) {
                    problems.push_back({number, "the header names no column " + shownField(named) +
                                                    " (--" + std::string(rule.option) + "=" +
                                                    named + ")"});
                }
                continue;
            }
            const std::string hint =
                "; name the one to read with --" + std::string(rule.option) + "=NAME";
            field = findCsvColumn(names, rule.names, rule.name, hint, number, problems);
            if (c == kClose && !field && problems.size() == before) {
                field =
                    findCsvColumn(names, kAdjustedCloseNames, rule.name, hint, number, problems);
            }
            if (c == kClose && !field && problems.size() == before) field = seriesColumn(header);
        }
        if (!header.fields[kDate] && problems.size() == problemsBefore) {
            problems.push_back(
                {number,
                 "the header names no Date column (Date or observation_date; --date=NAME names "
                 "another)"});
        }
        if (!header.fields[kClose] && problems.size() == problemsBefore) {
            problems.push_back({number,
                                "the header names no Close column (Close, Close/Last, Price, "
                                "Last or Adj Close; --close=NAME names another)"});
        }
        for (size_t a = 0; a < kColumnCount; ++a) {
            for (size_t b = a + 1; b < kColumnCount; ++b) {
                const std::optional<size_t> field = header.fields[a];
                if (!field || field != header.fields[b]) continue;
                problems.push_back({number, "field " + std::to_string(*field + 1) + ", " +
                                                shownField(names[*field].written) +
                                                ", cannot be both the " +
                                                std::string(kRules[a].name) + " and the " +
                                                std::string(kRules[b].name) + " column"});
            }
        }
        if (problems.size() != problemsBefore) return std::nullopt;
        header_ = header;
        CsvColumnsUsed& used = result_.columns;
        const auto written = [&](size_t c) { return names[*header.fields[c]].written; };
        used.date = written(kDate);
        datePlace_ = *header.fields[kDate];
        used.close = written(kClose);
        if (header.fields[kHigh]) used.high = written(kHigh);
        if (header.fields[kLow]) used.low = written(kLow);
        return header;
    }

    // A download of one series has the date and a column named after the series' code
    // ("DJIA"): that column is the close, whatever its name.
    static std::optional<size_t> seriesColumn(const CsvHeader& header) {
        // With exactly two fields, 1 minus the date's index is the other one: 1 when the date is
        // field 0, and 0 when it is field 1.
        if (header.fieldCount != 2 || !header.fields[kDate]) return std::nullopt;
        const size_t other = 1 - *header.fields[kDate];
        // In a file of Date and High, the second field is already the high and does not become the
        // close as well.
        if (header.fields[kHigh] == other || header.fields[kLow] == other) return std::nullopt;
        return other;
    }

    void readDay(const CsvTable& table) {
        const int64_t number = table.line();
        const size_t problemsBefore = result_.problems.size();
        const std::optional<LineDate> date = readDate(
            number, *table.field(kDate), csvDateForms(table.separator(), options_.currentYear));
        const NumberMarks marks = numberMarks(table.separator());
        std::array<uint32_t, 3> prices{};  // high, low, close; 0 missing
        for (size_t p = 0; p < prices.size(); ++p) {
            if (const std::optional<std::string_view> field = table.field(kHigh + p)) {
                prices[p] = readPrice(number, kPriceNames[p], *field, marks);
            }
        }
        checkPriceOrder(number, prices);
        // Every chart of a day uses its close: a high or low alone is half a day. (A close
        // that is there but bad has been reported already.)
        if (prices[2] == 0 && (prices[0] != 0 || prices[1] != 0) &&
            parseCsvPrice(*table.field(kClose), marks).status == PriceStatus::missing) {
            problem(number, "has a high or a low but no close");
        }
        if (result_.problems.size() != problemsBefore) return;
        if (prices == std::array<uint32_t, 3>{}) {
            ++result_.emptyRows;
            return;
        }
        PriceRecord& record = result_.daily.records.emplace_back();
        record.date = dateText(date->date);
        record.high = encodePrice(prices[0]);
        record.low = encodePrice(prices[1]);
        record.close = encodePrice(prices[2]);
        result_.daily.days.push_back(date->day);
        result_.lines.push_back(number);
    }

    // The day's date and its day number; its order is judged once all are known (checkOrder).
    struct LineDate {
        CivilDate date;
        int64_t day = 0;
    };
    std::optional<LineDate> readDate(int64_t number, std::string_view field,
                                     const CsvDateForms& forms) {
        const std::string_view text = trimmedField(field);
        if (text.empty()) {
            problem(number, "the date is missing");
            return std::nullopt;
        }
        const CsvDate parsed = parseCsvDate(text, forms);
        if (!parsed.date) {
            problem(number,
                    "date " + shownField(text) +
                        (parsed.wellFormed ? " is not a calendar date"
                                           : " is not in the form " + csvDateFormsText(forms)));
            return std::nullopt;
        }
        const int64_t day = dayNumber(*parsed.date);
        if (previousDay_) {
            rising_ += day > *previousDay_ ? 1 : 0;
            falling_ += day < *previousDay_ ? 1 : 0;
            repeats_ += day == *previousDay_ ? 1 : 0;
        }
        previousDay_ = day;
        return LineDate{*parsed.date, day};
    }

    // A line with a date, as the order of the dates is judged.
    struct DatedLine {
        int64_t line = 0;
        int64_t day = 0;
        std::string_view lineText;
    };

    // Every line with a date, in order, read again from `text` as the reading found them: the
    // header read before, the rows that the table gives and whose date is a date. Only the
    // messages of dates out of order need this.
    template <typename Visit>
    void eachDatedLine(std::string_view text, Visit visit) const {
        std::vector<CsvProblem> reported;  // once already
        CsvTable table(
            text, CsvSeparator::fromHeader,
            [this](std::span<const std::string_view>, int64_t, std::vector<CsvProblem>&) {
                return header_;
            },
            reported);
        while (table.next()) {
            const std::string_view field = trimmedField(*table.field(kDate));
            const CsvDate parsed =
                parseCsvDate(field, csvDateForms(table.separator(), options_.currentYear));
            if (field.empty() || !parsed.date) continue;
            visit(DatedLine{table.line(), dayNumber(*parsed.date), table.lineText()}, table);
        }
    }

    // The dates run the way most of them run from line to line: oldest first (and so on a
    // tie), or newest first, when the days are turned round. Each date that does not follow
    // the one of the line before it in that order is a problem of its line, before the
    // line's other problems.
    void checkOrder(std::string_view text) {
        result_.newestFirst = falling_ > rising_;
        if (repeats_ != 0 || (result_.newestFirst ? rising_ : falling_) != 0) {
            mergeOrderProblems(text);
        }
        if (result_.newestFirst) {
            DatedRecords& daily = result_.daily;
            std::reverse(daily.records.begin(), daily.records.end());
            std::reverse(daily.days.begin(), daily.days.end());
            std::reverse(result_.lines.begin(), result_.lines.end());
        }
    }

    void mergeOrderProblems(std::string_view text) {
        std::vector<CsvProblem> order;
        std::optional<DatedLine> before;
        eachDatedLine(text, [&](const DatedLine& line, const CsvTable& table) {
            // The date as written, split again from its line: only a message needs it.
            const auto written = [&](const DatedLine& dated) {
                CsvFields fields;
                (void)splitCsvFields(dated.lineText, table.separator(), fields);  // it split before
                return shownField(trimmedField(fields.views[datePlace_]));
            };
            if (before) {
                const auto against = [&](std::string_view relation, const std::string& after) {
                    order.push_back({line.line, "date " + written(line) + std::string(relation) +
                                                    std::to_string(before->line) + after});
                };
                if (line.day == before->day) {
                    against(" repeats the date of line ", "");
                } else if (result_.newestFirst && line.day > before->day) {
                    against(" is after the date of line ",
                            ", " + written(*before) + ", in a file that runs newest first");
                } else if (!result_.newestFirst && line.day < before->day) {
                    against(" is before the date of line ", ", " + written(*before));
                }
            }
            before = line;
        });
        std::vector<CsvProblem> problems;
        std::merge(order.begin(), order.end(), result_.problems.begin(), result_.problems.end(),
                   std::back_inserter(problems),
                   [](const CsvProblem& a, const CsvProblem& b) { return a.line < b.line; });
        result_.problems = std::move(problems);
    }

    uint32_t readPrice(int64_t number, std::string_view name, std::string_view field,
                       const NumberMarks& marks) {
        const std::string_view text = trimmedField(field);
        const CsvPrice price = parseCsvPrice(text, marks);
        if (price.status == PriceStatus::price) return price.hundredths;
        if (const std::optional<std::string> fault = priceFault(price.status, marks)) {
            problem(number, std::string(name) + ' ' + shownField(text) + *fault);
        }
        return price.hundredths;
    }

    // The rules a price file holds its records to, each where both prices are there.
    void checkPriceOrder(int64_t number, const std::array<uint32_t, 3>& prices) {
        // Several rules can fail on one line: high 10.00, low 20.00 and close 15.00 break all
        // three and give three problems.
        const auto compare = [&](size_t a, size_t b, const char* relation) {
            problem(number, std::string(kPriceNames[a]) + ' ' + pointsText(prices[a]) + relation +
                                std::string(kPriceNames[b]) + ' ' + pointsText(prices[b]));
        };
        const uint32_t high = prices[0];
        const uint32_t low = prices[1];
        const uint32_t close = prices[2];
        if (high != 0 && low != 0 && high < low) compare(0, 1, " is below ");
        if (close != 0 && high != 0 && close > high) compare(2, 0, " is above ");
        if (close != 0 && low != 0 && close < low) compare(2, 1, " is below ");
    }

    const CsvReadOptions& options_;
    DailyCsv result_;
    std::optional<CsvHeader> header_;  // once it has been read
    size_t datePlace_ = 0;             // the date's field in a line, once the header is read
    // How each date stands to the one of the line with a date before it.
    std::optional<int64_t> previousDay_;
    size_t rising_ = 0;
    size_t falling_ = 0;
    size_t repeats_ = 0;
};

}  // namespace

DailyCsv readDailyCsv(std::string_view text, const CsvReadOptions& options) {
    return CsvReader(options).read(text);
}

// A semicolon as separator goes with a decimal comma, so the two marks swap roles: "1.234,50"
// there is the number "1,234.50" is elsewhere.
NumberMarks numberMarks(char separator) {
    return separator == ';' ? NumberMarks{',', '.'} : NumberMarks{'.', ','};
}

namespace {

// The status of a price of `hundredths`, rounded, from a number that is `zero` when all its
// digits are.
CsvPrice hundredthsPrice(uint32_t hundredths, bool zero) {
    if (hundredths > kMaxPrice) return CsvPrice{PriceStatus::tooLarge, 0};
    if (hundredths == 0) return CsvPrice{zero ? PriceStatus::missing : PriceStatus::tooSmall, 0};
    return CsvPrice{PriceStatus::price, hundredths};
}

// Digits with a point and decimals or without, as most files write a price, read in one pass;
// nothing for any other text.
std::optional<CsvPrice> plainPointPrice(std::string_view text) {
    // From 10^6 points on a price is too large whatever follows, so the whole part stops there.
    constexpr uint32_t kTooManyPoints = 1'000'000;
    uint32_t whole = 0;
    size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        whole = std::min(whole * 10 + static_cast<uint32_t>(text[i] - '0'), kTooManyPoints);
    }
    size_t digits = i;
    std::array<uint32_t, 3> decimals{};  // the first three, the third for the rounding
    bool zeroFraction = true;
    if (i < text.size() && text[i] == '.') {
        for (size_t d = 0; ++i < text.size() && text[i] >= '0' && text[i] <= '9'; ++d) {
            const auto digit = static_cast<uint32_t>(text[i] - '0');
            if (d < decimals.size()) decimals[d] = digit;
            zeroFraction = zeroFraction && digit == 0;
            ++digits;
        }
    }
    if (i != text.size() || digits == 0) return std::nullopt;
    if (whole >= kTooManyPoints) return CsvPrice{PriceStatus::tooLarge, 0};
    return hundredthsPrice(
        whole * 100 + decimals[0] * 10 + decimals[1] + (decimals[2] >= 5 ? 1 : 0),
        whole == 0 && zeroFraction);
}

}  // namespace

CsvPrice parseCsvPrice(std::string_view text, const NumberMarks& marks) {
    text = trimmedField(text);
    if (marks.decimal == '.') {
        if (const std::optional<CsvPrice> plain = plainPointPrice(text)) return *plain;
    }
    if (text.empty() || text == "." || text == "-" || equalsIgnoringCase(text, "null")) {
        return CsvPrice{};
    }
    // Most prices are plain decimals with a point; only the others can hold a grouping.
    std::optional<DecimalText> decimal = splitDecimal(text);
    std::optional<std::string> plain;
    if (!decimal || marks.decimal != '.') {
        plain = ungrouped(text, marks);
        if (!plain) return CsvPrice{PriceStatus::misgrouped, 0};
        decimal = splitDecimal(*plain);
    }
    if (!decimal) return CsvPrice{PriceStatus::notDecimal, 0};
    const std::string_view whole = decimal->whole;
    const std::string_view fraction = decimal->fraction;
    const auto allZero = [](std::string_view digits) {
        return digits.find_first_not_of('0') == std::string_view::npos;
    };
    const bool zero = allZero(whole) && allZero(fraction);
    if (decimal->negative && !zero) return CsvPrice{PriceStatus::negative, 0};
    // Leading zeros aside, more than six whole digits are too large for 24 bits anyway.
    const std::string_view significant =
        whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    if (significant.size() > 6) return CsvPrice{PriceStatus::tooLarge, 0};
    const auto fractionDigit = [&](size_t i) -> uint32_t {
        return i < fraction.size() ? static_cast<uint32_t>(fraction[i] - '0') : 0;
    };
    return hundredthsPrice(static_cast<uint32_t>(digitValue(significant)) * 100 +
                               fractionDigit(0) * 10 + fractionDigit(1) +
                               (fractionDigit(2) >= 5 ? 1 : 0),
                           zero);
}

// Slashed dates with the month first and dotted dates with the day first are never allowed
// together; the separator decides, so a date such as 3/4/2024 has one reading in a file.
CsvDateForms csvDateForms(char separator, int currentYear) {
    const bool semicolons = separator == ';';
    return CsvDateForms{!semicolons, semicolons, true, currentYear};
}

std::string csvDateFormsText(const CsvDateForms& forms) {
    std::vector<std::string_view> names{"YYYY-MM-DD", "YYYYMMDD"};
    if (forms.monthFirst) names.push_back("MM/DD/YYYY");
    if (forms.dayFirst) names.push_back("DD.MM.YYYY");
    if (forms.monthNames) names.insert(names.end(), {"Mon D, YYYY", "D Mon YYYY"});
    std::string text(names.front());
    // For a comma file this gives "YYYY-MM-DD, YYYYMMDD, MM/DD/YYYY, Mon D, YYYY or D Mon YYYY".
    for (size_t i = 1; i < names.size(); ++i) {
        text += (i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    }
    return text;
}

namespace {

// A day or month of one or two digits.
std::optional<int> shortNumber(std::string_view part) {
    // The range is not checked here: "99" passes and is refused later by parseCsvDate as no
    // calendar date.
    if (part.empty() || part.size() > 2 || !allDigits(part)) return std::nullopt;
    return digitValue(part);
}

// Takes four digits as they are. Two digits need a current year to place them in a century, and a
// current year of 0 turns them down.
std::optional<int> yearNumber(std::string_view part, int currentYear) {
    if (!allDigits(part)) return std::nullopt;
    if (part.size() == 4) return digitValue(part);
    if (part.size() != 2 || currentYear == 0) return std::nullopt;
    // The latest year not after the current one: in 2026 "26" is 2026, "27" 1927.
    const int digits = digitValue(part);
    // For "27" in 2026, 1999 % 100 is 99, and 2026 - 99 is 1927. Adding 100 before the second
    // remainder keeps the distance between 0 and 99 even if the subtraction is negative.
    return currentYear - ((currentYear - digits) % 100 + 100) % 100;
}

std::optional<int> monthNumber(std::string_view word) {
    static constexpr std::string_view kMonths[]{"january",   "february", "march",    "april",
                                                "may",       "june",     "july",     "august",
                                                "september", "october",  "november", "december"};
    // Accepts the full name or exactly its first three letters, in any case: "Sep" and "September"
    // match, "Sept" does not.
    for (size_t m = 0; m < std::size(kMonths); ++m) {
        if (equalsIgnoringCase(word, kMonths[m]) ||
            (word.size() == 3 && equalsIgnoringCase(word, kMonths[m].substr(0, 3)))) {
            return static_cast<int>(m) + 1;
        }
    }
    return std::nullopt;
}

// Year, month and day of a form; not yet checked to be a real day.
using DateParts = std::optional<CivilDate>;

// One unreadable part means the text does not have the form at all, which differs from readable
// parts that name no real day.
DateParts dateParts(std::optional<int> year, std::optional<int> month, std::optional<int> day) {
    if (!year || !month || !day) return std::nullopt;
    return CivilDate{*year, *month, *day};
}

// M/D/YYYY or D.M.YYYY: three numbers split by `mark`.
DateParts numericDate(std::string_view text, char mark, bool dayFirst, int currentYear) {
    // The year is all that follows the second mark, so a third mark leaves a non-digit in it and
    // the text is refused.
    const size_t first = text.find(mark);
    const size_t second = first == std::string_view::npos ? first : text.find(mark, first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::optional<int> a = shortNumber(text.substr(0, first));
    const std::optional<int> b = shortNumber(text.substr(first + 1, second - first - 1));
    const std::optional<int> year = yearNumber(text.substr(second + 1), currentYear);
    return dayFirst ? dateParts(year, b, a) : dateParts(year, a, b);
}

// "Dec 20, 2024" or "20 Dec 2024", the words split by blanks.
DateParts namedDate(std::string_view text, int currentYear) {
    std::vector<std::string_view> words;
    // Runs of blanks give no empty words, because a word is kept only when it has a length.
    for (size_t i = 0; i < text.size();) {
        const size_t end = std::min(text.find_first_of(" \t", i), text.size());
        if (end > i) words.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    if (words.size() != 3) return std::nullopt;
    const std::optional<int> year = yearNumber(words[2], currentYear);
    // The comma after the second word decides the order. "Dec 20 2024" without it is read as day,
    // month, year and refused, because "20" is no month.
    if (words[1].ends_with(',')) {
        return dateParts(year, monthNumber(words[0]),
                         shortNumber(words[1].substr(0, words[1].size() - 1)));
    }
    return dateParts(year, monthNumber(words[1]), shortNumber(words[0]));
}

// The first shape that fits decides: a text with a slash that fails as a numeric date is not tried
// as a named one. The two forms that start with the year are accepted whatever the separator.
DateParts formDate(std::string_view text, const CsvDateForms& forms) {
    const auto digitsAt = [&](size_t at, size_t count) {
        return at + count <= text.size() && allDigits(text.substr(at, count));
    };
    if (text.size() == 10 && digitsAt(0, 4) && text[4] == '-' && digitsAt(5, 2) && text[7] == '-' &&
        digitsAt(8, 2)) {
        return CivilDate{digitValue(text.substr(0, 4)), digitValue(text.substr(5, 2)),
                         digitValue(text.substr(8, 2))};
    }
    if (text.size() == 8 && allDigits(text)) {
        return CivilDate{digitValue(text.substr(0, 4)), digitValue(text.substr(4, 2)),
                         digitValue(text.substr(6, 2))};
    }
    if (forms.monthFirst && text.find('/') != std::string_view::npos) {
        return numericDate(text, '/', false, forms.currentYear);
    }
    if (forms.dayFirst && text.find('.') != std::string_view::npos) {
        return numericDate(text, '.', true, forms.currentYear);
    }
    if (forms.monthNames) return namedDate(text, forms.currentYear);
    return std::nullopt;
}

}  // namespace

CsvDate parseCsvDate(std::string_view text, const CsvDateForms& forms) {
    const DateParts parts = formDate(trimmedField(text), forms);
    if (!parts) return CsvDate{};
    CsvDate result;
    result.wellFormed = true;
    const auto [year, month, day] = *parts;
    // The month is checked before daysInMonth is asked about it. "2023-02-29" passes the month
    // check but not the day check, so it stays well formed without a date.
    if (year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month)) {
        result.date = parts;
    }
    return result;
}

std::string pointsText(uint32_t hundredths) {
    char text[kMostPointsText];
    return std::string(text, writePointsText(text, hundredths));
}

char* writePointsText(char* out, uint32_t hundredths) {
    out = std::to_chars(out, out + kMostPointsText - 3, hundredths / 100).ptr;
    const uint32_t cents = hundredths % 100;
    *out++ = '.';
    *out++ = static_cast<char>('0' + cents / 10);
    *out++ = static_cast<char>('0' + cents % 10);
    return out;
}

}  // namespace dji
