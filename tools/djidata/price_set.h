#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "derive.h"
#include "store/price_record.h"

namespace dji {

// A file that could not be read or written; the message names the file and the reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole content of a file.
std::vector<uint8_t> readFileBytes(const std::string& path);
// The same as text.
std::string readFileText(const std::string& path);

// The names of a price set, the daily file first, then TRH001.DAT to TRH006.DAT.
std::vector<std::string> priceSetFileNames();

// The bytes of a price file of `records`, each `recordLength` bytes long.
std::string priceFileBytes(const std::vector<PriceRecord>& records, int recordLength);

// Writes the daily file and the six derived files into `dir` (created when missing) as a
// whole: into a new set folder in `dir`, each file flushed to disk, and then one rename of the
// link `dir`/current makes it the set that the seven names, links current/NAME, show. A folder
// of plain files is first turned into that layout, each step showing the same files. However
// the write ends (a failure, a kill, a crash) the seven names show either the set before or
// the new one; set folders and links that a killed write left are removed by the next.
void writePriceSet(const std::string& dir, const std::vector<PriceRecord>& daily,
                   const DerivedFiles& derived);

// The whole records of a file's bytes; a trailing part is left out.
std::vector<PriceRecord> parseRecords(const std::vector<uint8_t>& bytes, int recordLength);

// "1 record", "36583 records".
std::string recordCount(size_t count);
// "TRNDHIST.DAT 36583 records, TRH001.DAT 6813 records, ..." for the seven files of a set.
std::string describePriceSet(const std::vector<PriceRecord>& daily, const DerivedFiles& derived);

}  // namespace dji
