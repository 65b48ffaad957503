#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dji {

// Where printer bytes end up: a file, a pipe, or memory in tests.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

class MemorySink : public ByteSink {
public:
    void write(std::string_view bytes) override { bytes_.append(bytes); }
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

private:
    ByteSink* sink_;
};

}  // namespace dji
