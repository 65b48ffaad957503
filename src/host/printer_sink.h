#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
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
// at flush() (before the program waits for the user), at endJob(), when more than
// kHeldBackLimit bytes are held, and at finish(). A regular file takes each piece at once, in
// one write(), and holds each chart (endJob() to endJob()) whole: another program's chart
// appended to the same file goes before or after it, under an advisory lock (flock) held from
// the chart's first write to its end; while another program holds it the pieces wait in the
// sink, without holding the program up, and finish() waits for them until a stop signal.
// Anything else (a pipe, a FIFO, a device) may stop taking bytes, so a thread of
// the sink's own writes the pieces out without ever blocking the program: the pieces not yet
// taken are its backlog, and past kBacklogLimit the sink says it is backed up. A sink whose
// outputs are print jobs (a command) closes the output at the end of each job, once its
// backlog is written, and opens the next at the next byte; the process behind the one before
// is waited for then, so jobs follow each other as on a printer. A failure is kept (the first
// one), later bytes are dropped, and finish() hands it to main, which reports it and ends with
// status 1: lost output is never passed off as printed.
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
    void endJob() final;
    bool backedUp() const final;
    bool awaitTaken(std::chrono::milliseconds limit) final;
    std::optional<std::string> failure() const final;
    // Hands on what is held and ends the outputs: waits while the printer takes the backlog,
    // giving up once it has taken nothing for `patience`, or for one step of 100 ms once
    // `stopped` says so (a stop signal: a printer that takes data still gets the rest); then
    // closes the output and waits for a command to end; `now` times these waits. Done when
    // every byte went out, else what went wrong.
    Expected<void, std::string> finish(const std::function<bool()>& stopped = {},
                                       std::chrono::milliseconds patience = kPatience,
                                       const Now& now = std::chrono::steady_clock::now);
    // The first line a command that succeeded wrote to its standard error, in words for the
    // user ("the printer command 'lp' said: ..."), the first job's that said anything; kept
    // off the screen, so main tells it at the end. A command that failed says it in its
    // failure.
    const std::optional<std::string>& note() const { return note_; }

protected:
    // An opened output: the descriptor the bytes go to (-1 after fail()), the process that
    // reads it (a command), waited for once it is closed, and the read end of that process's
    // standard error; -1 for none.
    struct Output {
        int fd = -1;
        pid_t process = -1;
        int said = -1;
    };
    // Opens the output of print job `job`, 1 for the first.
    virtual Output open(int job) = 0;
    // Names the output in a message: a path, "the printer command '...'".
    virtual std::string target() const = 0;
    // Whether each print job has an output of its own (a command, which takes the end of its
    // input for the end of the job, as a spooler does), rather than all going to one stream.
    virtual bool outputPerJob() const { return false; }
    void fail(std::string error);
    // failure() has a reason: asked at every write, so nothing is copied.
    bool failed() const;
    // The print jobs whose output was opened so far.
    int jobs() const { return jobs_; }

private:
    class Feed;
    class Said;
    // An output, the process that reads it and what that process says on its standard error.
    struct Job {
        Job();
        Job(std::unique_ptr<Feed> feed, const Output& output, std::string target);
        Job(Job&&) noexcept;
        Job& operator=(Job&&) noexcept;
        ~Job();

        std::unique_ptr<Feed> feed;
        pid_t process = -1;
        std::unique_ptr<Said> said;
        std::string target;  // target() when it was opened
    };

    // Ends `job` as finish() says, its failures kept.
    void endOutput(Job& job, const std::function<bool()>& stopped,
                   std::chrono::milliseconds patience, const Now& now);
    // Waits for the process of `job` to end, as finish() says; `gaveUp` when bytes were left
    // unsent, which a process that still reads would not have been.
    void endProcess(Job& job, bool gaveUp, const std::function<bool()>& stopped,
                    std::chrono::milliseconds patience, const Now& now);

    std::string held_;
    Job current_;               // the open output: its feed is null while there is none
    std::optional<Job> ended_;  // the job before, its input closed once written
    int jobs_ = 0;
    std::optional<std::string> error_;  // the first failure
    std::optional<std::string> note_;
};

// A file or device, created if missing and appended to, or a FIFO: one stream for every job.
class FileSink : public PrinterSink {
public:
    // `opened`: the output already open (a FIFO that start-up found read), else -1.
    explicit FileSink(std::string path, int opened = -1);
    ~FileSink() override;

    // Whether `path` could be opened for appending, without creating it, or why not.
    static Expected<void, std::string> checkWritable(const std::string& path);
    // The file's whole path.
    std::string jobDestination() const override { return wholePath_; }

private:
    Output open(int job) override;
    std::string target() const override { return path_; }

    std::string path_;
    std::string wholePath_;
    int opened_;
};

// A command run through the shell for each print job, with the job's bytes on its standard
// input and its standard error read by the sink (so that it does not write over a terminal's
// screen; its first line is said in the failure or the note), in a process group of its own (a
// Ctrl+C typed to the program does not cut a print job short; the whole pipeline can be ended). Its
// environment is the program's with DJICHART_CHART, the job's number (so that "djiprint
// --pdf=chart-$DJICHART_CHART.pdf -" writes a file a chart), and `programFolder` at the end of
// PATH, so that the programs beside djichart are found where no others are.
class PipeSink : public PrinterSink {
public:
    explicit PipeSink(std::string command, std::filesystem::path programFolder = {});

    // "the printer command '...' as job N in FOLDER", the working directory it runs in.
    std::string jobDestination() const override;

private:
    Output open(int job) override;
    std::string target() const override { return "the printer command '" + command_ + "'"; }
    bool outputPerJob() const override { return true; }

    std::string command_;
    std::filesystem::path programFolder_;
    std::string workingFolder_;
};

// The sink that an --lpt1 value names: "|command" pipes to the command (with `programFolder`,
// djichart's own, on its PATH), anything else is a file or device path; a FIFO is opened at
// once, so that one nobody reads is refused. Throws PrinterSinkError when the value cannot
// work.
std::unique_ptr<PrinterSink> makePrinterSink(const std::string& spec,
                                             const std::filesystem::path& programFolder = {});

}  // namespace dji
