#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "csv_reader.h"
#include "derive.h"
#include "price_set.h"
#include "store/price_record.h"

namespace dji {

// djidata import CSV DIR: the daily history of a CSV file (see readDailyCsv) as a new set in
// DIR, the daily file and the six derived files. Every bad line is reported, and then nothing
// is written; the set is written all or nothing (writePriceSet). The summary names the
// columns read. `check` may refuse the write under the folder's lock (writePriceSet).
int importCommand(const std::string& csvPath, const std::string& dir, std::ostream& out,
                  std::ostream& err, const CsvReadOptions& options = {},
                  const WriteCheck& check = {});

// djidata import --append CSV DIR: the days of the CSV file after the last day of the set in
// DIR are added to it and the derived files made anew from the whole history. Days of the
// CSV on or before that last day must be the stored days, prices and all: they are passed
// over, and any that differs or is not in the set is reported as an error. A set that another
// writer changed while the append read it is left as that writer left it, and the append
// refused.
int appendCommand(const std::string& csvPath, const std::string& dir, std::ostream& out,
                  std::ostream& err, const CsvReadOptions& options = {});

// The merge of `append`: `stored` (sound, ascending) followed by the days of `csv` after
// its last one. Problems are reported for the days on or before that last one which are
// not stored as they stand.
struct AppendedHistory {
    DatedRecords daily;
    size_t added = 0;
    size_t alreadyStored = 0;
    std::vector<CsvProblem> problems;
};
AppendedHistory appendDays(const DatedRecords& stored, const DailyCsv& csv);

}  // namespace dji
