#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dji {

// Reads a stream front to back a block at a time, keeping the offset of every byte: a stream
// of any length, a pipe that never ends among them, is printed in the memory of one block and
// a sheet. A read that fails ends the stream there, and `readError` tells why; anything else
// the stream's buffer throws (memory that ran out) passes on.
class StreamReader {
public:
    explicit StreamReader(std::istream& in) : in_(in) {}

    size_t offset() const { return blockOffset_ + next_; }
    // The next byte, or nothing at the end of the stream.
    std::optional<uint8_t> take() {
        if (!holds()) return std::nullopt;
        return static_cast<uint8_t>(block_[next_++]);
    }
    std::optional<uint8_t> peek() {
        if (!holds()) return std::nullopt;
        return static_cast<uint8_t>(block_[next_]);
    }
    // Skips up to `count` bytes; false when the stream ends first.
    [[nodiscard]] bool skip(size_t count);
    // The stream's first `count` bytes (fewer when it is shorter), while none is taken.
    std::string_view start(size_t count);
    // Why the read that failed did, nothing while none has.
    const std::optional<std::string>& readError() const { return readError_; }

    static constexpr size_t kBlockSize = 65536;

private:
    // True when there is a next byte in the block, read into it when the last is taken.
    bool holds() { return next_ < size_ || readOn(); }
    bool readOn();

    std::istream& in_;
    std::vector<char> block_ = std::vector<char>(kBlockSize);
    size_t size_ = 0;         // bytes in the block
    size_t next_ = 0;         // the next byte's place in the block
    size_t blockOffset_ = 0;  // the stream offset of the block's first byte
    bool ended_ = false;
    std::optional<std::string> readError_;
};

}  // namespace dji
