#pragma once
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "csv_text.h"
#include "price_set.h"
#include "store/price_record.h"

namespace dji {

// Prices in constant money: a set restated in the money of its last month by a monthly
// consumer price index.

// Index values are kept exactly, in millionths.
inline constexpr uint64_t kCpiScale = 1000000;

// One line of the index.
struct CpiMonth {
    int64_t line = 0;
    int32_t month = 0;              // YYYYMM
    std::optional<uint64_t> value;  // in millionths; nothing for a month given without one
};

struct CpiCsv {
    std::vector<CpiMonth> months;      // ascending
    std::vector<CsvProblem> problems;  // in line order; `months` may be used only when empty
};

// A header naming the columns "Date" and "CPI", in any order and case (others are passed
// over), then one line per month, each month after the month of the line before. A month is
// written YYYY-MM or as any day of it (YYYY-MM-DD, and YYYYMMDD or MM/DD/YYYY as the import
// reads them). A value is a plain decimal above 0, below 100,000 and with six decimals at
// most, read exactly; an empty field, "." or "null" is a month without a value. Byte order
// mark, CRLF, blank lines, quotes as the import allows them.
CpiCsv readCpiCsv(std::string_view text);

// The daily records restated in the money of the month of the last record.
struct DeflatedHistory {
    std::vector<PriceRecord> daily;
    int32_t baseMonth = 0;                   // YYYYMM
    uint64_t baseValue = 0;                  // its index value, in millionths
    std::vector<CsvProblem> cpiProblems;     // months with trading days and no value
    std::vector<std::string> priceProblems;  // "DATE: what", prices that do not fit
};

// Every price of `daily` (sound, ascending) times CPI(last month) / CPI(month of the record),
// rounded to hundredths half up; a missing price (0) stays missing. Refused, each with the
// line of the index or the date of the record: a month with trading days that has no value
// in `months` (the last month among them), and a price that no longer fits 24 bits or that
// would round to 0.00, the mark of a missing price. `daily` holds the result only when there
// are no problems.
DeflatedHistory deflateHistory(const std::vector<PriceRecord>& daily,
                               const std::vector<CpiMonth>& months);

// djidata deflate DIR CPI OUT: the set in DIR restated in the money of its last month as a
// new set in OUT (which may be DIR), its derived files made anew and written all or nothing;
// every problem is listed and then nothing is written.
// `check` may refuse the write under OUT's lock (writePriceSet).
int deflateCommand(const std::string& dir, const std::string& cpiPath, const std::string& outDir,
                   std::ostream& out, std::ostream& err, const WriteCheck& check = {});

}  // namespace dji
