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

// Printer bytes leaving for the host. Nothing is opened before the first byte, so nothing is
// created or started when nothing prints. A failure is kept (the first one), later bytes are
// dropped, and finish() hands it to main, which reports it and ends with status 1: lost
// output is never passed off as printed.
class PrinterSink : public ByteSink {
public:
    // Ends the output (closes the file, waits for the command); "" when every byte went out,
    // else what went wrong.
    virtual std::string finish() = 0;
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

    void write(std::string_view bytes) override;
    std::string finish() override;

private:
    void close();

    std::string path_;
    int fd_ = -1;
    std::string error_;
};

// A command run through the shell with the bytes on its standard input.
class PipeSink : public PrinterSink {
public:
    explicit PipeSink(std::string command) : command_(std::move(command)) {}
    PipeSink(const PipeSink&) = delete;
    PipeSink& operator=(const PipeSink&) = delete;
    ~PipeSink() override;

    void write(std::string_view bytes) override;
    std::string finish() override;

private:
    std::string command_;
    std::FILE* pipe_ = nullptr;
    std::string error_;
};

// The sink that an --lpt1 value names: "|command" pipes to the command, anything else is a
// file or device path. Throws PrinterSinkError when the value cannot work.
std::unique_ptr<PrinterSink> makePrinterSink(const std::string& spec);

}  // namespace dji
