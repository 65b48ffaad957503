#include "stream_reader.h"

#include <algorithm>
#include <ios>

namespace dji {

bool StreamReader::readOn() {
    blockOffset_ += size_;
    size_ = 0;
    next_ = 0;
    // From the stream's buffer itself, which gives a whole block unless the stream ends
    // first: a stream would take whatever the buffer throws for the end.
    if (ended_) return false;
    try {
        const std::streamsize got =
            in_.rdbuf()->sgetn(block_.data(), static_cast<std::streamsize>(block_.size()));
        size_ = static_cast<size_t>(std::max<std::streamsize>(got, 0));
    } catch (const std::ios_base::failure& failure) {
        readError_ = failure.code().message();
    }
    ended_ = size_ == 0;
    return !ended_;
}

bool StreamReader::skip(size_t count) {
    while (count > 0) {
        if (!holds()) return false;
        const size_t step = std::min(count, size_ - next_);
        next_ += step;
        count -= step;
    }
    return true;
}

std::string_view StreamReader::start(size_t count) {
    holds();
    return {block_.data(), std::min(count, size_)};
}

}  // namespace dji
