#include "pc/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace dji {

namespace {

// Bytes read per system call; a block holds whole records only.
constexpr int64_t kBlockBytes = 64 * 1024;

// Reads up to `size` bytes at `offset`: the number read, fewer when the file ends first, or 0
// on an error.
int64_t readUpTo(int fd, uint8_t* data, int64_t size, int64_t offset) {
    int64_t done = 0;
    while (done < size) {
        const ssize_t got = pread(fd, data + done, static_cast<size_t>(size - done), offset + done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return 0;
        if (got == 0) break;
        done += got;
    }
    return done;
}

}  // namespace

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      recordLength_(other.recordLength_),
      records_(other.records_),
      eof_(other.eof_),
      readCount_(other.readCount_),
      current_(std::exchange(other.current_, nullptr)),
      held_(std::move(other.held_)),
      block_(std::move(other.block_)),
      blockFirst_(other.blockFirst_),
      blockCount_(std::exchange(other.blockCount_, 0)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        recordLength_ = other.recordLength_;
        records_ = other.records_;
        eof_ = other.eof_;
        readCount_ = other.readCount_;
        current_ = std::exchange(other.current_, nullptr);
        held_ = std::move(other.held_);
        block_ = std::move(other.block_);
        blockFirst_ = other.blockFirst_;
        blockCount_ = std::exchange(other.blockCount_, 0);
    }
    return *this;
}

RecordFile::~RecordFile() { close(); }

Expected<void, OpenError> RecordFile::open(const std::string& path, int recordLength) {
    close();
    if (recordLength < 1) return Unexpected(OpenError{EINVAL});
    // Without O_NONBLOCK a FIFO would hold the open up until a writer came; a regular file
    // reads alike with it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Unexpected(OpenError{errno});
    struct stat info {};
    std::optional<OpenError> refused;
    if (fstat(fd, &info) != 0) {
        refused = OpenError{errno};
    } else if (!S_ISREG(info.st_mode)) {
        // Only a regular file has a size to count records in.
        refused = OpenError{S_ISDIR(info.st_mode) ? EISDIR : EINVAL, true};
    }
    if (refused) {
        ::close(fd);
        return Unexpected(*refused);
    }
    fd_ = fd;
    recordLength_ = recordLength;
    records_ = info.st_size / recordLength;
    held_.assign(static_cast<size_t>(recordLength), 0);
    current_ = held_.data();
    return {};
}

void RecordFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    recordLength_ = 0;
    records_ = 0;
    eof_ = false;
    readCount_ = 0;
    current_ = nullptr;
    held_.clear();
    block_.clear();
    blockFirst_ = 0;
    blockCount_ = 0;
}

bool RecordFile::loadBlock(int64_t index) {
    if (fd_ < 0 || index < 0 || index >= records_) return false;
    // The block is loaded over: the record buffer moves out of it first, so that a miss
    // keeps it.
    if (current_ != held_.data()) {
        std::memcpy(held_.data(), current_, static_cast<size_t>(recordLength_));
        current_ = held_.data();
    }
    const int64_t perBlock = std::max<int64_t>(kBlockBytes / recordLength_, 1);
    const int64_t first = index - index % perBlock;
    const int64_t count = std::min(perBlock, records_ - first);
    block_.resize(static_cast<size_t>(count * recordLength_));
    // The file may have been cut short since it was opened: the block holds the whole
    // records still there, and what cannot be read is past the end.
    blockFirst_ = first;
    blockCount_ =
        readUpTo(fd_, block_.data(), count * recordLength_, first * recordLength_) / recordLength_;
    return index < blockFirst_ + blockCount_;
}

}  // namespace dji
