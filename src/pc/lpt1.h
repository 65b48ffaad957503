#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dji {

// Where printer bytes end up: a file, a pipe, or memory in tests. A sink may hold bytes back
// to send them in large pieces; flush() sends what it holds. Writing never waits for the
// printer: a sink whose printer is slow or stopped says so (backedUp), and the program
// chooses when to wait for it. The defaults are those of a sink that takes every byte at once.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
    virtual void flush() = 0;
    // The program has ended a print job (a chart, after the printer's reset): what is held
    // back is sent, and a sink that gives each job an output of its own ends that output.
    virtual void endJob() { flush(); }
    // Where the bytes of the last print job went, in words for the user: "/home/ann/LPT1.PRN",
    // "the printer command 'lp' as job 2 in /home/ann". Empty when the sink has no name.
    virtual std::string jobDestination() const { return {}; }
    // The printer is so far behind that the program should let it catch up before it writes
    // more.
    virtual bool backedUp() const { return false; }
    // Waits at most `limit` for the printer to take some of what it has yet to take, unless it
    // took some since the last wait: whether it did.
    virtual bool awaitTaken(std::chrono::milliseconds /*limit*/) { return true; }
    // Why the bytes no longer reach the printer (it could not be opened, a write failed);
    // nothing while they do.
    virtual std::optional<std::string> failure() const { return std::nullopt; }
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
    // Sends on what the sink holds back: before the program waits for the user.
    void flush() { sink_->flush(); }
    // The end of a printing run, the printer reset: one print job.
    void endJob() { sink_->endJob(); }
    std::string jobDestination() const { return sink_->jobDestination(); }
    bool backedUp() const { return sink_->backedUp(); }
    bool awaitTaken(std::chrono::milliseconds limit) { return sink_->awaitTaken(limit); }
    std::optional<std::string> failure() const { return sink_->failure(); }

private:
    ByteSink* sink_;
};

}  // namespace dji
