#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "derive.h"
#include "store/price_record.h"

namespace dji {

// The outcome of checking one price file.
struct FileCheck {
    std::vector<PriceRecord> records;  // the whole records, as parseRecords reads them
    std::vector<int64_t> days;         // the day number of each date, when all are sound
    std::string firstDate;             // of record 1 and of the last whole record, shown printable
    std::string lastDate;
    std::vector<std::string> problems;  // each "FILE: record N: what is wrong"
};

// Checks the bytes of one price file against the rules of its layout, which its name
// decides: whole records; dates of eight digits naming a real day, strictly ascending (the
// swing files TRH005.DAT and TRH006.DAT may repeat a date, as a day can hold more than one
// extreme); in the daily file flags "1" to "7" giving the day's place in its calendar week;
// a non-zero high not below a non-zero low, a non-zero close within them.
FileCheck checkPriceFile(const std::string& fileName, std::span<const uint8_t> bytes);

// The derived files that were not made from the daily records `daily` (sound ones), one line
// each, "FILE: does not belong to TRNDHIST.DAT, the set is mixed: ...": a weekly or monthly
// file that is not record for record the one the daily file makes (the first difference
// named), a swing file that starts before the daily file's first day or does not end with the
// close of its last trading day. `derived` holds the records of TRH001.DAT to TRH006.DAT,
// nothing for a file the set does not have.
using DerivedRecords = std::array<std::optional<std::vector<PriceRecord>>, kDerivedFileCount>;
std::vector<std::string> mixedSetProblems(const DatedRecords& daily, const DerivedRecords& derived);

// The records of the daily file of the set in `dir`, dated, which a command that builds on
// them wants sound. When it is not, its problems go to `err`, then "djidata: FILE is not
// sound, so `consequence`", and there are none. FileError when the file cannot be read.
std::optional<DatedRecords> readSoundDailyFile(const std::string& dir,
                                               const std::string& consequence, std::ostream& err);

}  // namespace dji
