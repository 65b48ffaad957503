#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/expected.h"

namespace dji {

// Why a file did not open: the errno of the failure, and whether the path was there but held
// no regular file (a FIFO, a device or a folder; its errno EISDIR for a folder, else EINVAL).
struct OpenError {
    int error = 0;
    bool notRegular = false;
};

// A DOS random-access file of fixed-length records, read by record number (1-based).
// Reads past the last whole record set the end-of-file flag; the next good read clears it.
// Records are served from an in-memory block, so a walk costs few system calls, and a read
// inside the block copies nothing: the record buffer is the record's place in the block.
class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    ~RecordFile();

    // Opens `path` read-only, or says why it cannot be opened (EINVAL for a record length
    // below 1). Only a regular file opens, and nothing else can hold the open up: a FIFO, a
    // device or a folder is refused at once, as notRegular.
    Expected<void, OpenError> open(const std::string& path, int recordLength);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // Reads record `number` into the record buffer. False, with eof() set, when the record
    // is not wholly in the file; the buffer then keeps its previous contents.
    [[nodiscard]] bool read(int32_t number) {
        ++readCount_;
        const int64_t index = int64_t{number} - 1;
        // A walk reads the records of one block after another: most reads load nothing.
        const bool inBlock = index >= blockFirst_ && index < blockFirst_ + blockCount_;
        if (!inBlock && !loadBlock(index)) {
            eof_ = true;
            return false;
        }
        current_ = block_.data() + (index - blockFirst_) * recordLength_;
        eof_ = false;
        return true;
    }
    bool eof() const { return eof_; }
    const uint8_t* record() const { return current_; }
    int recordLength() const { return recordLength_; }
    // Number of record reads asked for since open (benchmarks report it).
    int64_t readCount() const { return readCount_; }

private:
    // Loads the block that holds the record at 0-based `index`; false when the record is not
    // wholly in the file.
    bool loadBlock(int64_t index);

    int fd_ = -1;
    int recordLength_ = 0;
    int64_t records_ = 0;  // the whole records at open, counted once: a walk reads them all
    bool eof_ = false;
    int64_t readCount_ = 0;
    const uint8_t* current_ = nullptr;  // the record buffer: in block_, or held_
    std::vector<uint8_t> held_;         // the record buffer while block_ loads: a miss keeps it
    std::vector<uint8_t> block_;
    int64_t blockFirst_ = 0;  // 0-based index of the first record in block_
    int64_t blockCount_ = 0;
};

}  // namespace dji
