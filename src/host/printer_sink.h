#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "pc/lpt1.h"

namespace dji {

// A sink named on the command line that cannot work (an empty command, a file that cannot
// be opened for appending, a FIFO that nobody reads).
struct PrinterSinkError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Printer bytes leaving for the host. The output is opened at the first byte written, so
// nothing is created or started when nothing prints. Bytes are held back and handed on in
// large pieces: at every form feed (so a printer gets each sheet as soon as it is complete),
// at flush() (before the program waits for the user, at the end of a printing run), when more
// than kHeldBackLimit bytes are held, and at finish(). A regular file takes each piece at
// once, in one write(). Anything else (a pipe, a FIFO, a device) may stop taking bytes, so a
// thread of the sink's own writes the pieces out without ever blocking the program: the
// pieces not yet taken are its backlog, and past kBacklogLimit the sink says it is backed up.
// A failure is kept (the first one), later bytes are dropped, and finish() hands it to main,
// which reports it and ends with status 1: lost output is never passed off as printed.
class PrinterSink : public ByteSink {
public:
    static constexpr size_t kHeldBackLimit = 64 * 1024;
    static constexpr size_t kBacklogLimit = 1024 * 1024;
    // How long finish() waits for a printer that takes nothing, and for a command to end once
    // its input has.
    static constexpr std::chrono::milliseconds kPatience{5000};
    // Where finish() reads the time: the steady clock, or one a test moves by hand.
    using Now = std::function<std::chrono::steady_clock::time_point()>;

    PrinterSink();
    ~PrinterSink() override;
    PrinterSink(const PrinterSink&) = delete;
    PrinterSink& operator=(const PrinterSink&) = delete;

    void write(std::string_view bytes) final;
    void flush() final;
    bool backedUp() const final;
    bool awaitTaken(std::chrono::milliseconds limit) final;
    std::optional<std::string> failure() const final;
    // Hands on what is held and ends the output: waits while the printer takes the backlog,
    // giving up once it has taken nothing for `patience`, or for one step of 100 ms once
    // `stopped` says so (a stop signal: a printer that takes data still gets the rest); then
    // closes the output and waits for a command to end; `now` times these waits. Done when
    // every byte went out, else what went wrong.
    Expected<void, std::string> finish(const std::function<bool()>& stopped = {},
                                       std::chrono::milliseconds patience = kPatience,
                                       const Now& now = std::chrono::steady_clock::now);

protected:
    // Opens the output: its descriptor, or -1 after fail().
    virtual int open() = 0;
    // Names the output in a message: a path, "the printer command '...'".
    virtual std::string target() const = 0;
    // What is left to end once the output is closed (a command); `gaveUp` when bytes were
    // left unsent.
    virtual void end(bool gaveUp, const std::function<bool()>& stopped,
                     std::chrono::milliseconds patience, const Now& now);
    void fail(std::string error);
    bool failed() const { return failure().has_value(); }

private:
    class Feed;

    std::string held_;
    std::unique_ptr<Feed> feed_;        // the open output
    std::optional<std::string> error_;  // the first failure
};

// A file or device, created if missing and appended to, or a FIFO.
class FileSink : public PrinterSink {
public:
    // `opened`: the output already open (a FIFO that start-up found read), else -1.
    explicit FileSink(std::string path, int opened = -1)
        : path_(std::move(path)), opened_(opened) {}
    ~FileSink() override;

    // Whether `path` could be opened for appending, without creating it, or why not.
    static Expected<void, std::string> checkWritable(const std::string& path);

private:
    int open() override;
    std::string target() const override { return path_; }

    std::string path_;
    int opened_;
};

// A command run through the shell with the bytes on its standard input, in a process group
// of its own (a Ctrl+C typed to the program does not cut a print job short; the whole
// pipeline can be ended).
class PipeSink : public PrinterSink {
public:
    explicit PipeSink(std::string command) : command_(std::move(command)) {}
    ~PipeSink() override;

private:
    int open() override;
    std::string target() const override { return "the printer command '" + command_ + "'"; }
    void end(bool gaveUp, const std::function<bool()>& stopped, std::chrono::milliseconds patience,
             const Now& now) override;

    std::string command_;
    pid_t pid_ = -1;
};

// The sink that an --lpt1 value names: "|command" pipes to the command, anything else is a
// file or device path; a FIFO is opened at once, so that one nobody reads is refused. Throws
// PrinterSinkError when the value cannot work.
std::unique_ptr<PrinterSink> makePrinterSink(const std::string& spec);

}  // namespace dji
