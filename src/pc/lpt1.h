#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dji {

// Where printer bytes end up: a file, a pipe, or memory in tests. A sink may hold bytes back
// to send them in large pieces; flush() sends what it holds.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
    virtual void flush() = 0;
};

class MemorySink : public ByteSink {
public:
    void write(std::string_view bytes) override { bytes_.append(bytes); }
    void flush() override {}
    const std::string& bytes() const { return bytes_; }
    void clear() { bytes_.clear(); }

private:
    std::string bytes_;
};

// The first parallel port: raw bytes, nothing translated, nothing added.
class Lpt1 {
public:
    explicit Lpt1(ByteSink& sink) : sink_(&sink) {}
    void write(std::string_view bytes) { sink_->write(bytes); }
    void write(std::initializer_list<uint8_t> bytes);
    // Sends on what the sink holds back: before the program waits for the user, and at the
    // end of a printing run.
    void flush() { sink_->flush(); }

private:
    ByteSink* sink_;
};

}  // namespace dji
