#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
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
std::string readFileText(const std::string& path);
// The bytes of such a text, a price file's say, as they are.
inline std::span<const uint8_t> textBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The names of a price set, the daily file first, then TRH001.DAT to TRH006.DAT.
std::vector<std::string> priceSetFileNames();

// The bytes of a price file of `records`, each `recordLength` bytes long.
std::string priceFileBytes(const std::vector<PriceRecord>& records, int recordLength);

// Why a set may not be written into a folder as it stands now: the message, or nothing when
// the write may go ahead. Asked under the folder's lock, right before the write, since
// another writer may have changed the folder after a command looked at it.
using WriteCheck = std::function<std::optional<std::string>()>;

// Writes the daily file and the six derived files into `dir` (created when missing) as a
// whole, in the layout of writeSet (src/store/set_folder.h). Writers of one folder take turns:
// one that finds the folder's lock held says so on `err` ("djidata: waiting for another writer
// of DIR") and waits; then `check`, when given, may refuse the write. A refusal or a failure
// is a FileError, and the set that was there stays as it was.
void writePriceSet(const std::string& dir, const std::vector<PriceRecord>& daily,
                   const DerivedFiles& derived, std::ostream& err, const WriteCheck& check = {});

// The whole records of a file's bytes; a trailing part is left out.
std::vector<PriceRecord> parseRecords(std::span<const uint8_t> bytes, int recordLength);

// "1 record", "36583 records".
std::string recordCount(size_t count);
// "TRNDHIST.DAT 36583 records, TRH001.DAT 6813 records, ..." for the seven files of a set.
std::string describePriceSet(const std::vector<PriceRecord>& daily, const DerivedFiles& derived);

}  // namespace dji
