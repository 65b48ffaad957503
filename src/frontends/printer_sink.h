#pragma once
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pc/lpt1.h"

namespace dji {

// A sink named on the command line that cannot work (an empty command, a file that cannot
// be opened for appending).
struct PrinterSinkError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Printer bytes leaving for the host. They are held back and written out in large pieces: at
// every form feed (so a printer gets each sheet as soon as it is complete), at flush() (before
// the program waits for the user, at the end of a printing run), when more than
// kHeldBackLimit bytes are held, and at finish(). Nothing is opened before the first byte is
// written out, so nothing is created or started when nothing prints. A failure is kept (the
// first one), later bytes are dropped, and finish() hands it to main, which reports it and
// ends with status 1: lost output is never passed off as printed.
class PrinterSink : public ByteSink {
public:
    static constexpr size_t kHeldBackLimit = 64 * 1024;

    void write(std::string_view bytes) final;
    void flush() final;
    // Writes out what is held and ends the output (closes the file, waits for the command);
    // "" when every byte went out, else what went wrong.
    std::string finish();

protected:
    // Sends all of `bytes` on, opening the output first if it is not open yet; a failure is
    // kept with fail().
    virtual void writeOut(std::string_view bytes) = 0;
    // Closes the output if it is open.
    virtual void end() = 0;
    void fail(std::string error);
    bool failed() const { return !error_.empty(); }

private:
    std::string held_;
    std::string error_;
};

// A file or device, created if missing and appended to.
class FileSink : public PrinterSink {
public:
    explicit FileSink(std::string path) : path_(std::move(path)) {}
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    ~FileSink() override;

    // Whether `path` could be opened for appending, without creating it: "" or the reason.
    static std::string checkWritable(const std::string& path);

private:
    void writeOut(std::string_view bytes) override;
    void end() override;

    std::string path_;
    int fd_ = -1;
};

// A command run through the shell with the bytes on its standard input.
class PipeSink : public PrinterSink {
public:
    explicit PipeSink(std::string command) : command_(std::move(command)) {}
    PipeSink(const PipeSink&) = delete;
    PipeSink& operator=(const PipeSink&) = delete;
    ~PipeSink() override;

private:
    void writeOut(std::string_view bytes) override;
    void end() override;

    std::string command_;
    std::FILE* pipe_ = nullptr;
};

// The sink that an --lpt1 value names: "|command" pipes to the command, anything else is a
// file or device path. Throws PrinterSinkError when the value cannot work.
std::unique_ptr<PrinterSink> makePrinterSink(const std::string& spec);

}  // namespace dji
