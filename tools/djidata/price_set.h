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

// The names of a price set, the daily file first, then TRH001.DAT to TRH006.DAT.
std::vector<std::string> priceSetFileNames();

// Writes the daily file and the six derived files into `dir` (created when missing). Each is
// written under a temporary name first; only when all seven are complete are they renamed
// into place, so a failure leaves the files that were there before untouched.
void writePriceSet(const std::string& dir, const std::vector<PriceRecord>& daily,
                   const DerivedFiles& derived);

}  // namespace dji
