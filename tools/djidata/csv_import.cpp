/*
 * Turns a CSV file of daily prices into a stored price set, or adds its later days to a set that
 * exists. Both commands parse the CSV with readDailyCsv, gather the problems of the whole file and
 * refuse before any write if there are some. What passes goes through writeHistory, so an append
 * remakes the derived files from the full history just as an import does. An append loads the
 * stored set first, merges with appendDays and hands the write a check that the set is still the
 * one it loaded. A FileError on the way becomes a message and a failing exit status.
 */
#include "csv_import.h"

#include <algorithm>

#include "check.h"
#include "commands.h"
#include "derive.h"
#include "price_set.h"

namespace dji {

namespace {

std::string dayCount(size_t count) {
    return std::to_string(count) + (count == 1 ? " day" : " days");
}

// Every problem, one line each, and why nothing was written; the exit status of a refusal.
int refuse(const std::string& csvPath, std::vector<CsvProblem> problems, const std::string& dir,
           std::ostream& err) {
    // An append passes the reader's problems followed by those of the merge, so line numbers can
    // start again midway. The stable sort interleaves them and keeps the reader's problem first
    // where a line has both.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const CsvProblem& a, const CsvProblem& b) { return a.line < b.line; });
    for (const CsvProblem& problem : problems) {
        err << describeProblem(csvPath, problem) << '\n';
    }
    err << "djidata: " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
        << " in " << csvPath << ", so nothing was written to " << dir << '\n';
    return kExitFailure;
}

// Sets the flags, makes the derived files and writes the set: the end of import and append.
DerivedFiles writeHistory(const std::string& dir, DatedRecords& daily, std::ostream& err,
                          const WriteCheck& check) {
    // The flags are set in `daily` itself, so this must come before its records are written.
    setWeekFlags(daily);
    DerivedFiles derived = deriveFiles(daily);
    writePriceSet(dir, daily.records, derived, err, check);
    return derived;
}

std::string shownPrices(const PriceRecord& record) {
    // A price of 0 marks a missing one, which pointsText would show as 0.00; 4250050 gives
    // 42500.50.
    const auto shown = [](const PriceBytes& price) {
        const uint32_t hundredths = decodePrice(price);
        return hundredths == 0 ? std::string("none") : pointsText(hundredths);
    };
    return "high " + shown(record.high) + ", low " + shown(record.low) + ", close " +
           shown(record.close);
}

// How the CSV was read, for the summary: date "Date", high "High", low "Low", close "Close",
// and whether it was turned round.
std::string readingText(const DailyCsv& csv) {
    const CsvColumnsUsed& columns = csv.columns;
    std::string text = "date " + shownField(columns.date);
    if (columns.high) text += ", high " + shownField(*columns.high);
    if (columns.low) text += ", low " + shownField(*columns.low);
    text += ", close " + shownField(columns.close);
    if (!columns.high && !columns.low) text += ", no high or low";
    if (csv.newestFirst) text += "; newest first, read in reverse";
    return text;
}

// Whole records are not compared: those fresh from the CSV have no week flags set yet, while
// stored ones may.
bool samePrices(const PriceRecord& a, const PriceRecord& b) {
    return a.high == b.high && a.low == b.low && a.close == b.close;
}

}  // namespace

// Entry i of csv.lines, csv.daily.records and csv.daily.days must be the same day. With a set
// ending 20241220, CSV days 20241219, 20241220 and 20241223 give two lookups and one added day.
// New days are compared with the stored last day, not with each other: a repeat within the CSV is
// added twice here, and it is the reader's own problem for it that makes appendCommand refuse.
AppendedHistory appendDays(const DatedRecords& dated, const DailyCsv& csv) {
    const std::vector<PriceRecord>& stored = dated.records;
    AppendedHistory history;
    history.daily = dated;
    const auto byDate = [](const PriceRecord& record, const std::array<char, 8>& date) {
        return record.date < date;
    };
    for (size_t i = 0; i < csv.lines.size(); ++i) {
        const PriceRecord& record = csv.daily.records[i];
        const int64_t line = csv.lines[i];
        // Eight-digit dates order as their texts do.
        if (stored.empty() || record.date > stored.back().date) {
            history.daily.records.push_back(record);
            history.daily.days.push_back(csv.daily.days[i]);
            ++history.added;
            continue;
        }
        const std::string date = record.dateText();
        // Finds the first stored day not before this one, so a day the set lacks lands on the next
        // later day; hence the test for an equal date below. The search needs `stored` ascending.
        const auto match = std::lower_bound(stored.begin(), stored.end(), record.date, byDate);
        if (match == stored.end() || match->date != record.date) {
            history.problems.push_back(
                {line, date + " is not in the set, and is before its last day " +
                           stored.back().dateText() + ": append adds only later days"});
        } else if (!samePrices(*match, record)) {
            history.problems.push_back({line, "the set holds " + date + " with " +
                                                  shownPrices(*match) + "; this line has " +
                                                  shownPrices(record)});
        } else {
            ++history.alreadyStored;
        }
    }
    return history;
}

int importCommand(const std::string& csvPath, const std::string& dir, std::ostream& out,
                  std::ostream& err, const CsvReadOptions& options, const WriteCheck& check) {
    try {
        DailyCsv csv = readDailyCsv(readFileText(csvPath), options);
        // A header with no priced day under it is a problem too, and stops here before front() and
        // back() are reached.
        if (!csv.problems.empty()) return refuse(csvPath, csv.problems, dir, err);
        // Only the days are moved out; the summary still reads the columns, the direction and the
        // empty rows from `csv`.
        DatedRecords daily = std::move(csv.daily);
        // clear() would keep the capacity, which the reader reserved at one entry per line of
        // text; the swap releases it before the files are derived.
        std::vector<int64_t>().swap(csv.lines);  // only the problems needed them
        const DerivedFiles derived = writeHistory(dir, daily, err, check);
        const std::vector<PriceRecord>& records = daily.records;
        out << "Imported " << dayCount(records.size()) << ", " << records.front().dateText()
            << " to " << records.back().dateText() << ", from " << csvPath << " into " << dir
            << " (" << readingText(csv) << "): " << describePriceSet(records, derived) << ".\n";
        if (csv.emptyRows != 0) {
            out << csv.emptyRows << (csv.emptyRows == 1 ? " row" : " rows")
                << " without any price left out.\n";
        }
    } catch (const FileError& error) {
        err << "djidata: " << error.what() << '\n';
        return kExitFailure;
    }
    return kExitSuccess;
}

int appendCommand(const std::string& csvPath, const std::string& dir, std::ostream& out,
                  std::ostream& err, const CsvReadOptions& options) {
    try {
        const std::optional<DatedRecords> sound =
            readSoundDailyFile(dir, "nothing was appended", err);
        if (!sound) return kExitFailure;
        const std::vector<PriceRecord>& stored = sound->records;
        const DailyCsv csv = readDailyCsv(readFileText(csvPath), options);
        // The merge runs even when the CSV has problems, so that one run reports both kinds.
        AppendedHistory history = appendDays(*sound, csv);
        std::vector<CsvProblem> problems = csv.problems;
        problems.insert(problems.end(), history.problems.begin(), history.problems.end());
        if (!problems.empty()) return refuse(csvPath, std::move(problems), dir, err);
        if (history.added == 0) {
            out << "No day of " << csvPath << " comes after " << stored.back().dateText()
                << ", the last day in " << dir << "; the set is unchanged.\n";
            return kExitSuccess;
        }
        // Another writer's set, written meanwhile, is not written over with days it lacks.
        const std::string read = priceFileBytes(stored, kDailyRecordLength);
        // Returns nothing to let the write go on, or the reason to refuse it. The daily file is
        // read afresh when the check is called, and compared with the bytes of the records as
        // loaded, not of the merged history.
        const auto unchanged = [&]() -> std::optional<std::string> {
            if (readFileText(dir + "/" + kDailyFileName) == read) return std::nullopt;
            return dir +
                   ": another writer changed the set while it was read; nothing was "
                   "appended (append again)";
        };
        const DerivedFiles derived = writeHistory(dir, history.daily, err, unchanged);
        const std::vector<PriceRecord>& records = history.daily.records;
        // The new days follow the copy of the stored ones, so the first sits at stored.size():
        // with 100 stored and 3 added, the range shown is records 100 to 102. The return for no
        // added days keeps this index valid.
        out << "Appended " << dayCount(history.added) << ", " << records[stored.size()].dateText()
            << " to " << records.back().dateText() << ", from " << csvPath << " to " << dir << " ("
            << readingText(csv) << "; " << dayCount(history.alreadyStored)
            << " already in the set): " << describePriceSet(records, derived) << ".\n";
    } catch (const FileError& error) {
        err << "djidata: " << error.what() << '\n';
        return kExitFailure;
    }
    return kExitSuccess;
}

}  // namespace dji
