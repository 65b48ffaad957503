/*
 * Turns price records into the bytes of a set's files and back, and reads and writes those files
 * on disk. The order of priceSetFileNames, daily file first, ties names to records: writePriceSet
 * counts on it to pick the records for each name. The reader and the set writer underneath return
 * their failures as values; here these become FileError, so callers handle a single exception
 * type.
 */
#include "price_set.h"

#include <cstring>
#include <optional>

#include "cli/whole_input.h"
#include "store/set_folder.h"

namespace dji {

namespace {

// `error` is an errno value, which strerror puts into words. Being [[noreturn]], it lets the cases
// of readFileText that call it end without a break.
[[noreturn]] void fail(const std::string& path, const std::string& what, int error) {
    throw FileError(path + ": " + what + ": " + std::strerror(error));
}

}  // namespace

std::string readFileText(const std::string& path) {
    // djidata reads every input whole, and only regular files: a price history of over the
    // bound is none it was meant for.
    Expected<std::string, cli::InputFault> input =
        cli::readWholeInput(path, cli::InputKinds::regularFiles);
    if (input) return std::move(*input);
    const cli::InputFault& fault = input.error();
    switch (fault.kind) {
    case cli::InputFault::Kind::cannotOpen:
        fail(path, "cannot open", fault.error);
    case cli::InputFault::Kind::cannotRead:
        fail(path, "cannot read", fault.error);
    case cli::InputFault::Kind::notAccepted:
        throw FileError(path + ": is " + cli::fileKind(fault.mode) + ", not a file to read");
    // The one kind that leaves the switch, since its message is put together below: the size is
    // named only when the fault carries one, the bound in either case.
    case cli::InputFault::Kind::tooLarge:
        break;
    }
    const std::string size = fault.size ? std::to_string(*fault.size) + " bytes, " : "";
    throw FileError(path + ": too large to read: " + size + "more than " +
                    std::string(cli::kMostInputText));
}

std::string priceFileBytes(const std::vector<PriceRecord>& records, int recordLength) {
    const auto length = static_cast<size_t>(recordLength);
    std::string bytes(records.size() * length, '\0');
    for (size_t i = 0; i < records.size(); ++i) {
        // Record i fills its own slot from byte i * length, so the records lie end to end without
        // separators.
        formatRecord(records[i], recordLength, bytes.data() + i * length);
    }
    return bytes;
}

std::vector<std::string> priceSetFileNames() {
    std::vector<std::string> names{kDailyFileName};
    for (int i = 0; i < kDerivedFileCount; ++i) {
        names.push_back(derivedFileName(i));
    }
    return names;
}

void writePriceSet(const std::string& dir, const std::vector<PriceRecord>& daily,
                   const DerivedFiles& derived, std::ostream& err, const WriteCheck& check) {
    Expected<SetWritersLock, std::string> lock = SetWritersLock::take(
        dir, [&] { err << "djidata: waiting for another writer of " << dir << '\n'; });
    if (!lock) throw FileError(lock.error());
    if (check) {
        if (const std::optional<std::string> refusal = check()) throw FileError(*refusal);
    }
    std::vector<SetFile> files;
    for (const std::string& name : priceSetFileNames()) {
        // The number of files done so far is the index of this one: with none done the daily
        // records are due, with one done TRH001.DAT takes derived[0]. This holds only while each
        // turn pushes exactly one file.
        const std::vector<PriceRecord>& records = files.empty() ? daily : derived[files.size() - 1];
        files.push_back({name, priceFileBytes(records, recordLengthFor(name))});
    }
    if (Expected<void, std::string> written = writeSet(*lock, files); !written) {
        throw FileError(written.error());
    }
}

std::vector<PriceRecord> parseRecords(std::span<const uint8_t> bytes, int recordLength) {
    const size_t length = static_cast<size_t>(recordLength);
    std::vector<PriceRecord> records;
    records.reserve(bytes.size() / length);
    // A record is read only if it fits whole: 25 bytes at a length of 10 give records at 0 and 10,
    // and the last 5 bytes are dropped. The length must be above 0, or the division above fails.
    for (size_t at = 0; at + length <= bytes.size(); at += length) {
        records.push_back(parseRecord(bytes.data() + at, recordLength));
    }
    return records;
}

std::string recordCount(size_t count) {
    return std::to_string(count) + (count == 1 ? " record" : " records");
}

std::string describePriceSet(const std::vector<PriceRecord>& daily, const DerivedFiles& derived) {
    std::string text = std::string(kDailyFileName) + ' ' + recordCount(daily.size());
    for (int i = 0; i < kDerivedFileCount; ++i) {
        text += ", " + derivedFileName(i) + ' ' + recordCount(derived[i].size());
    }
    return text;
}

}  // namespace dji
