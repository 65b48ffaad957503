#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csv_text.h"
#include "dates.h"
#include "derive.h"
#include "store/price_record.h"

namespace dji {

// Reading a daily price history from CSV text, as data providers offer it for download:
// a header naming the columns, then one line per trading day. The reader never stops at the
// first bad line: every problem of every line is listed, so one run shows all that needs
// mending.

// The header's names of the columns read, as written.
struct CsvColumnsUsed {
    std::string date;
    std::string close;
    std::optional<std::string> high;  // nothing when the file has none
    std::optional<std::string> low;
};

struct DailyCsv {
    // The trading days of the text, oldest first, with the day number of each date. The
    // records' flags are not set (setWeekFlags does that once the whole history is known).
    DatedRecords daily;
    std::vector<int64_t> lines;        // the line of each day
    std::vector<CsvProblem> problems;  // in line order; `daily` may be used only when empty
    int64_t emptyRows = 0;             // rows without any price, left out
    CsvColumnsUsed columns;            // once the header has been read
    bool newestFirst = false;          // the file ran newest first: `daily` is turned round
};

// What the command line tells the reader: columns it names (--date=NAME, --close=NAME,
// --high=NAME, --low=NAME; empty when not given), compared as the header's names are.
struct CsvReadOptions {
    std::string date;
    std::string close;
    std::string high;
    std::string low;
    // A two-digit year is the latest year with those last digits not after this one.
    int currentYear = thisYear();
};

// The header's first non-blank line names the columns, in any order, compared trimmed,
// without regard to case and without the marks "*" and "**" after a name; its fields are
// separated by commas, semicolons or tabs, whichever it holds most (findCsvSeparator), and so
// are those of every line. "Date" (also "observation_date") and a close are required: the
// close is "Close", "Close/Last", "Price" or "Last", else "Adj Close", else the other column
// of a header of two; "High" and "Low" are read when present; every other column ("Open",
// "Volume", ...) is passed over. A column an option names is read instead. Every other
// non-blank line is one day and must have as many fields as the header. Lines end at LF,
// CRLF or a CR alone; a UTF-8 byte order mark at the start, blank lines and lines of empty
// fields are allowed, UTF-16 with its byte order mark is read as UTF-16 (CsvTable); fields
// may be quoted ("" inside quotes is a quote) but cannot span lines.
//
// Dates are read in the forms of csvDateForms, prices by parseCsvPrice with the marks of the
// separator (numberMarks). The dates must run one way: each day's date after the date of the
// line before it, or each before it in a file that runs newest first (as most of its lines
// do), whose days are given oldest first all the same. A row whose prices are all missing is
// no trading day and is left out (counted in `emptyRows`); a day with a high or a low must
// have a close, which every chart of it uses. The prices of a row must hold together as the
// price files require: a high not below the low, a close within them (each rule where both
// prices are there).
DailyCsv readDailyCsv(std::string_view text, const CsvReadOptions& options = {});

// A price field, text as in the file.
enum class PriceStatus {
    missing,     // empty, "null" in any case, "." or "-" alone, or zero: a missing price
    price,       // `hundredths` holds it
    notDecimal,  // not digits with an optional decimal mark (exponents included)
    misgrouped,  // a thousands separator that does not group the digits by three
    negative,
    tooLarge,  // above 167,772.15, the largest price 24 bits hold
    tooSmall,  // not zero, but below 0.005, so it would round to the missing mark
};

struct CsvPrice {
    PriceStatus status = PriceStatus::missing;
    uint32_t hundredths = 0;
};

// The marks of a number in a layout: with commas or tabs between fields a point marks the
// decimals and a comma groups thousands ("19,881.76"), with semicolons the other way round
// ("19.881,76").
struct NumberMarks {
    char decimal = '.';
    char grouping = ',';
};
NumberMarks numberMarks(char separator);

// Exact decimal arithmetic on the digits, no binary floating point: the price is rounded to
// hundredths half up (101.004 is 101.00, 101.005 is 101.01). Blanks and tabs around the
// text are ignored. A thousands separator is taken out where it groups exactly: after a
// first group of one to three digits (not a 0 alone), groups of three up to the decimal mark
// or the end.
CsvPrice parseCsvPrice(std::string_view text, const NumberMarks& marks = {});

struct CsvDate {
    bool wellFormed = false;        // in one of the forms asked for
    std::optional<CivilDate> date;  // when it also names a real day (year 1 to 9999)
};

// The forms of a date besides YYYY-MM-DD and YYYYMMDD; by default the month-first slashes
// alone.
struct CsvDateForms {
    bool monthFirst = true;   // M/D/YYYY, month and day of one or two digits
    bool dayFirst = false;    // D.M.YYYY
    bool monthNames = false;  // Mon D, YYYY and D Mon YYYY: "Dec 20, 2024", "20 December 2024"
    int currentYear = 0;      // not 0: these forms may also end in a two-digit year
};

// The forms of the import in a layout: every one, but for slashes in a semicolon file, which
// a European locale writes day first, where the dots take their place.
CsvDateForms csvDateForms(char separator, int currentYear);
// "YYYY-MM-DD, YYYYMMDD, MM/DD/YYYY, ...", the forms for messages.
std::string csvDateFormsText(const CsvDateForms& forms);

CsvDate parseCsvDate(std::string_view text, const CsvDateForms& forms = {});

// A price in hundredths as the messages show it: "1234.05".
std::string pointsText(uint32_t hundredths);
// The same written at `out`, kMostPointsText characters at most; gives the end of them.
inline constexpr size_t kMostPointsText = 11;
char* writePointsText(char* out, uint32_t hundredths);

}  // namespace dji
