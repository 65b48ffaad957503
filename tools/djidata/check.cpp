#include "check.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "dates.h"
#include "derive.h"
#include "field_text.h"
#include "format/number_format.h"
#include "price_set.h"
#include "store/price_record.h"

namespace dji {

namespace {

// Takes a size because the fields are fixed runs of characters without a terminator; a flag is
// passed as a run of one.
std::string quoted(const char* data, size_t size) { return '"' + printableText(data, size) + '"'; }

// The checks that follow one record to the next: the last good date and the day's place
// in its week.
class FileChecker {
public:
    // The record length tells the daily file from the others, and only the daily file has its
    // flags checked. Derived files are counted from 0, so 4 and 5 are TRH005.DAT and TRH006.DAT,
    // the two that may repeat a date.
    FileChecker(const std::string& fileName, int recordLength)
        : fileName_(fileName),
          daily_(recordLength == kDailyRecordLength),
          repeatsDates_(fileName == derivedFileName(4) || fileName == derivedFileName(5)) {}

    // The day number of the record's date; nothing when it is not a date.
    std::optional<int64_t> check(int32_t number, const PriceRecord& record) {
        number_ = number;
        const DateCheck date = checkDate(record);
        if (daily_) {
            checkFlag(record, date);
        }
        checkPrices(record);
        if (date.day) {
            previousDay_ = date.day;
            previousNumber_ = number;
        }
        return date.day;
    }

    // Public because checkPriceFile also reports a cut-off end through it, which belongs to no
    // record passed to check().
    void problem(int32_t number, const std::string& what) {
        problems_.push_back(fileName_ + ": record " + std::to_string(number) + ": " + what);
    }

    // Empties the checker's list, so it has to come after the last problem has been added.
    std::vector<std::string> takeProblems() { return std::move(problems_); }

private:
    // Three outcomes are possible: no day at all, a day out of order, or a day in order. `inOrder`
    // is never true without a day.
    struct DateCheck {
        std::optional<int64_t> day;  // the day number of a real date
        bool inOrder = false;        // a real date in the order of the file
    };

    DateCheck checkDate(const PriceRecord& record) {
        const std::optional<CivilDate> date = parseDateText(record.date);
        // Worded only for a problem: most records have none.
        const auto shown = [&] { return quoted(record.date.data(), record.date.size()); };
        if (!date) {
            const bool digits = allDigits({record.date.data(), record.date.size()});
            problem(number_, "date " + shown() +
                                 (digits ? " is not a calendar date" : " is not eight digits"));
            return DateCheck{};
        }
        const int64_t day = dayNumber(*date);
        const bool inOrder =
            !previousDay_ || day > *previousDay_ || (day == *previousDay_ && repeatsDates_);
        if (!inOrder) {
            problem(number_, "date " + shown() +
                                 (repeatsDates_ ? " is before " : " is not after ") +
                                 "the date of record " + std::to_string(previousNumber_));
        }
        return DateCheck{day, inOrder};
    }

    // The day's place in its week counts on from the record before. A record whose date is
    // not a date takes its place from its own flag, and so do a record whose date is out of
    // order and the record after it (either of the two dates may be the wrong one): one
    // broken record is then reported once, not again at every later day of its week.
    void checkFlag(const PriceRecord& record, const DateCheck& date) {
        const char flag = record.flag;
        const bool digit = flag >= '1' && flag <= '7';
        if (!digit) {
            problem(number_, "flag " + quoted(&flag, 1) + " is not a digit from 1 to 7");
        }
        // Reads the mark left by the record before, so it must stand ahead of the next line, which
        // sets the mark for the record to come.
        const bool judged = date.inOrder && !afterDisorder_;
        afterDisorder_ = date.day && !date.inOrder;
        if (!judged) {
            // Without a usable flag, the count goes on by one from the record before.
            place_ = digit ? flag - '0' : place_ + 1;
            return;
        }
        const bool sameWeek = previousDay_ && weekNumber(*date.day) == weekNumber(*previousDay_);
        // The place counts the records of a week, not its weekdays: if Monday has no record,
        // Tuesday is 1 and Wednesday 2. With no real date before it, a record also gets 1.
        place_ = sameWeek ? place_ + 1 : 1;
        // A flag that is no digit has been reported above and is not reported twice. `place_`
        // keeps the counted value even when the flag disagrees, so flags 1, 2, 5, 4 within one
        // week give a single problem, at the 5.
        if (digit && flag - '0' != place_) {
            problem(number_, "flag " + quoted(&flag, 1) + " should be \"" + std::to_string(place_) +
                                 "\", the day's place in its week");
        }
    }

    // A price of 0 takes part in no comparison. The three tests are independent, so one record can
    // break several: high 100, low 200 and close 150 give three problems.
    void checkPrices(const PriceRecord& record) {
        const uint32_t high = decodePrice(record.high);
        const uint32_t low = decodePrice(record.low);
        const uint32_t close = decodePrice(record.close);
        if (high != 0 && low != 0 && high < low) {
            problem(number_,
                    "high " + std::to_string(high) + " is below low " + std::to_string(low));
        }
        if (close != 0 && high != 0 && close > high) {
            problem(number_,
                    "close " + std::to_string(close) + " is above high " + std::to_string(high));
        }
        if (close != 0 && low != 0 && close < low) {
            problem(number_,
                    "close " + std::to_string(close) + " is below low " + std::to_string(low));
        }
    }

    std::string fileName_;
    bool daily_ = false;
    bool repeatsDates_ = false;
    int32_t number_ = 0;
    std::optional<int64_t> previousDay_;
    // The record `previousDay_` came from. It can lie more than one record back when those between
    // have no real date.
    int32_t previousNumber_ = 0;
    int place_ = 0;
    // Set when the record before had a real date out of order; the flag of the record in hand is
    // then taken as it is and not judged.
    bool afterDisorder_ = false;
    std::vector<std::string> problems_;
};

// Prices appear as the whole numbers decodePrice gives, without a decimal point.
std::string shownRecord(const PriceRecord& record) {
    return printableText(record.date.data(), record.date.size()) + " high " +
           std::to_string(decodePrice(record.high)) + " low " +
           std::to_string(decodePrice(record.low)) + " close " +
           std::to_string(decodePrice(record.close));
}

// The flag is not compared, as only the layout of the daily file has one.
bool sameRecord(const PriceRecord& a, const PriceRecord& b) {
    return a.date == b.date && a.high == b.high && a.low == b.low && a.close == b.close;
}

// How a weekly or monthly file differs from the one the daily file makes, at its first
// difference; nothing when it is the same.
std::optional<std::string> periodDifference(const std::vector<PriceRecord>& records,
                                            const std::vector<PriceRecord>& made) {
    const auto [at, madeAt] =
        std::mismatch(records.begin(), records.end(), made.begin(), made.end(), sameRecord);
    const size_t number = static_cast<size_t>(at - records.begin()) + 1;
    if (at == records.end() && madeAt == made.end()) return std::nullopt;
    if (at == records.end()) {
        return "it ends after record " + std::to_string(number - 1) + ", the daily file makes " +
               recordCount(made.size());
    }
    if (madeAt == made.end()) {
        return "record " + std::to_string(number) + " is " + shownRecord(*at) +
               ", past the last the daily file makes (" + recordCount(made.size()) + ")";
    }
    return "record " + std::to_string(number) + " is " + shownRecord(*at) +
           ", the daily file makes " + shownRecord(*madeAt);
}

// How a swing file falls outside the daily file's days, as written it starts on or after the
// daily file's first day and ends with the record of its last trading day.
std::optional<std::string> swingDifference(const std::vector<PriceRecord>& records,
                                           const std::vector<PriceRecord>& daily,
                                           const std::vector<PriceRecord>& made) {
    if (records.empty()) return std::nullopt;  // reported as a file without records
    // Dates are eight characters, year first, so comparing them as text gives calendar order.
    // `daily` must not be empty here, which mixedSetProblems sees to.
    if (records.front().date < daily.front().date) {
        return "it starts on " + shownRecord(records.front()) + ", before the daily file's " +
               "first day " + daily.front().dateText();
    }
    // Must come before made.back(), which needs at least one record.
    if (made.empty()) return "the daily file has no close to make it of";
    if (!sameRecord(records.back(), made.back())) {
        return "it ends on " + shownRecord(records.back()) + ", not on the daily file's last " +
               "trading day, " + shownRecord(made.back());
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> mixedSetProblems(const DatedRecords& dated,
                                          const DerivedRecords& derived) {
    const std::vector<PriceRecord>& daily = dated.records;
    std::vector<std::string> problems;
    if (daily.empty()) return problems;
    const DerivedFiles made = deriveFiles(dated);
    for (int i = 0; i < kDerivedFileCount; ++i) {
        const std::optional<std::vector<PriceRecord>>& records = derived[static_cast<size_t>(i)];
        if (!records) continue;
        const std::vector<PriceRecord>& madeRecords = made[static_cast<size_t>(i)];
        const bool swings = i >= 4;
        const std::optional<std::string> difference =
            swings ? swingDifference(*records, daily, madeRecords)
                   : periodDifference(*records, madeRecords);
        if (difference) {
            problems.push_back(derivedFileName(i) + ": does not belong to " + kDailyFileName +
                               ", the set is mixed: " + *difference);
        }
    }
    return problems;
}

FileCheck checkPriceFile(const std::string& fileName, std::span<const uint8_t> bytes) {
    const int recordLength = recordLengthFor(fileName);
    const size_t length = static_cast<size_t>(recordLength);
    FileCheck result;
    result.records = parseRecords(bytes, recordLength);
    const auto whole = static_cast<int32_t>(result.records.size());
    FileChecker checker(fileName, recordLength);
    result.days.reserve(result.records.size());
    for (int32_t n = 1; n <= whole; ++n) {
        const PriceRecord& record = result.records[static_cast<size_t>(n - 1)];
        result.days.push_back(checker.check(n, record).value_or(0));
    }
    if (whole != 0) {
        const auto shown = [](const PriceRecord& record) {
            return printableText(record.date.data(), record.date.size());
        };
        result.firstDate = shown(result.records.front());
        result.lastDate = shown(result.records.back());
    }
    const size_t trailing = bytes.size() % length;
    if (trailing != 0) {
        checker.problem(whole + 1, "trailing part of " + std::to_string(trailing) +
                                       " bytes, short of the " + std::to_string(recordLength) +
                                       "-byte record");
    }
    result.problems = checker.takeProblems();
    if (whole == 0) {
        result.problems.push_back(fileName + ": holds no whole record");
    }
    return result;
}

std::optional<DatedRecords> readSoundDailyFile(const std::string& dir,
                                               const std::string& consequence, std::ostream& err) {
    const std::string path = (std::filesystem::path(dir) / kDailyFileName).string();
    FileCheck check = checkPriceFile(kDailyFileName, textBytes(readFileText(path)));
    if (!check.problems.empty()) {
        for (const std::string& problem : check.problems) err << problem << '\n';
        err << "djidata: " << path << " is not sound, so " << consequence << '\n';
        return std::nullopt;
    }
    return DatedRecords(std::move(check.records), std::move(check.days));
}

}  // namespace dji
