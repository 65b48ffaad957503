#include "host/printer_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "support/special_files.h"
#include "support/succeeded.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::readFile;
using test::TempDir;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(FileSink, CreatesNothingUntilTheFirstByteThenAppends) {
    TempDir dir;
    {
        FileSink idle((dir / "idle.prn").string());
        idle.write("");
        EXPECT_TRUE(test::succeeded(idle.finish()));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "idle.prn"));

    test::writeFile(dir / "out.prn", "old");
    FileSink sink((dir / "out.prn").string());
    sink.write(std::string("\x1b@\0\xff", 4));
    sink.write("\f");
    EXPECT_TRUE(test::succeeded(sink.finish()));
    EXPECT_EQ(readFile(dir / "out.prn"), std::string("old\x1b@\0\xff\f", 8));
}

// Bytes are held back and go out whole and in order: up to a form feed (so the printer
// gets each sheet once it is complete), at a flush, past the limit, at the end.
TEST(FileSink, HoldsBytesBackUntilAFormFeedAFlushOrTheLimit) {
    TempDir dir;
    const std::filesystem::path out = dir / "out.prn";
    {
        FileSink sink(out.string());
        sink.write("\x1b@");
        sink.write("line 1\r\n");
        EXPECT_EQ(readFile(out), "") << "opened at the first byte, nothing written for a line";
        sink.write("line 2\r\n\f");
        EXPECT_EQ(readFile(out), "\x1b@line 1\r\nline 2\r\n\f");

        // A form feed inside a piece writes the whole piece out.
        sink.write("a\fb");
        EXPECT_EQ(readFile(out), "\x1b@line 1\r\nline 2\r\n\fa\fb");

        sink.write("reset");
        sink.flush();
        EXPECT_TRUE(readFile(out).ends_with("\fa\fbreset"));

        // A stream without form feeds is written out once more than the limit is held.
        const std::string block(PrinterSink::kHeldBackLimit, 'x');
        sink.write(block);
        EXPECT_TRUE(readFile(out).ends_with("reset"));
        sink.write("y");
        EXPECT_TRUE(readFile(out).ends_with("reset" + block + "y"));
        sink.write("held at the end");
    }
    EXPECT_TRUE(
        readFile(out).ends_with(std::string(PrinterSink::kHeldBackLimit, 'x') + "yheld at the end"))
        << "a sink that goes away writes out what it holds";
}

// A file or device stays one stream for the session, its jobs appended in order; the title
// names it by its whole path.
TEST(FileSink, TheJobsOfASessionAreOneStream) {
    TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    FileSink sink("out.prn");
    sink.write("chart 1\f");
    sink.endJob();
    sink.write("chart 2\f");
    sink.endJob();
    EXPECT_TRUE(test::succeeded(sink.finish()));
    EXPECT_EQ(readFile(dir / "out.prn"), "chart 1\fchart 2\f");
    EXPECT_EQ(sink.jobDestination(), (std::filesystem::current_path() / "out.prn").string());
    std::filesystem::current_path(before);
}

// A chart goes into a file whole: while another program's chart holds the file's lock the
// sheets wait in the sink, the program going on, and they go out together once it is free;
// the lock is held from the chart's first write to its end, so the other waits in turn.
TEST(FileSink, AChartWaitsForTheChartOfAnotherProgramAndGoesInWhole) {
    TempDir dir;
    const std::string path = (dir / "out.prn").string();
    test::writeFile(path, "");
    const auto lockedByAnother = [&] {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return locked;
    };
    const int other = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    FileSink sink(path);
    sink.write("sheet 1\f");
    sink.write("sheet 2\f");
    sink.flush();
    EXPECT_EQ(readFile(path), "");
    ::close(other);  // the other chart ends
    sink.write("sheet 3\f");
    EXPECT_EQ(readFile(path), "sheet 1\fsheet 2\fsheet 3\f");
    EXPECT_TRUE(lockedByAnother());
    sink.endJob();
    EXPECT_FALSE(lockedByAnother());
    EXPECT_TRUE(test::succeeded(sink.finish()));
}

TEST(FileSink, WriteFailureIsKeptForTheEnd) {
    FileSink full("/dev/full");
    full.write("page");
    full.write("more");
    const Expected<void, std::string> lost = full.finish();
    ASSERT_FALSE(lost);
    EXPECT_TRUE(contains(lost.error(), "/dev/full")) << lost.error();
    EXPECT_TRUE(contains(lost.error(), "No space left")) << lost.error();

    TempDir dir;
    FileSink gone((dir / "no" / "such.prn").string());
    gone.write("x");
    const Expected<void, std::string> notOpened = gone.finish();
    ASSERT_FALSE(notOpened);
    EXPECT_TRUE(contains(notOpened.error(), "such.prn")) << notOpened.error();
}

TEST(FileSink, StartUpCheckWithoutCreating) {
    TempDir dir;
    test::writeFile(dir / "there.prn", "");
    EXPECT_TRUE(test::succeeded(FileSink::checkWritable((dir / "there.prn").string())));
    EXPECT_TRUE(test::succeeded(FileSink::checkWritable((dir / "new.prn").string())));
    EXPECT_FALSE(std::filesystem::exists(dir / "new.prn"));
    const struct {
        std::string path;
        const char* problem;
    } refused[] = {{dir.path(), "is a directory"},
                   {(dir / "no" / "x.prn").string(), "No such file"}};
    for (const auto& row : refused) {
        const Expected<void, std::string> writable = FileSink::checkWritable(row.path);
        ASSERT_FALSE(writable) << row.path;
        EXPECT_TRUE(contains(writable.error(), row.problem)) << writable.error();
    }
}

TEST(PrinterSink, SpecChoosesPipeOrFileAndRefusesWhatCannotWork) {
    TempDir dir;
    EXPECT_NE(dynamic_cast<PipeSink*>(makePrinterSink("|lp -o raw").get()), nullptr);
    EXPECT_NE(dynamic_cast<FileSink*>(makePrinterSink((dir / "a.prn").string()).get()), nullptr);
    const std::string bads[] = {"", "|", "| ", (dir / "no" / "a.prn").string(), dir.path()};
    for (const std::string& bad : bads) {
        EXPECT_THROW(makePrinterSink(bad), PrinterSinkError) << bad;
    }
}

TEST(PipeSink, CommandGetsTheBytes) {
    TempDir dir;
    PipeSink sink("cat > '" + (dir / "piped").string() + "'");
    sink.write(
        std::string("\x1b"
                    "E\0x",
                    4));
    sink.write("y");
    EXPECT_TRUE(test::succeeded(sink.finish()));
    EXPECT_EQ(readFile(dir / "piped"), std::string("\x1b"
                                                   "E\0xy",
                                                   5));
}

// Reads what the file at `path` holds once `done` says it is complete, waiting for a command
// writing it at most 10 seconds; else what it holds then.
std::string contentOnce(const std::filesystem::path& path,
                        const std::function<bool(const std::string&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string content = readFile(path);
    while (!done(content) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        content = readFile(path);
    }
    return content;
}

std::string contentOnceItIs(const std::filesystem::path& path, const std::string& expected) {
    return contentOnce(path,
                       [&expected](const std::string& content) { return content == expected; });
}

// A command feeding a printer has each sheet while the next one is printed, and what a flush
// sends before the program waits for the user.
TEST(PipeSink, CommandGetsEachSheetOnceItIsComplete) {
    TempDir dir;
    const std::filesystem::path piped = dir / "piped";
    PipeSink sink("cat > '" + piped.string() + "'");
    sink.write("\x1b@sheet 1\r\n");
    sink.write("\f");
    EXPECT_EQ(contentOnceItIs(piped, "\x1b@sheet 1\r\n\f"), "\x1b@sheet 1\r\n\f");
    sink.write("sheet 2\r\n");
    sink.flush();
    EXPECT_EQ(contentOnceItIs(piped, "\x1b@sheet 1\r\n\fsheet 2\r\n"),
              "\x1b@sheet 1\r\n\fsheet 2\r\n");
    EXPECT_TRUE(test::succeeded(sink.finish()));
}

// Each print job is a run of the command of its own, as a spooler takes it: started at the
// job's first byte with the job's number in DJICHART_CHART, its input closed at the job's end
// (the command sees it and ends while the program goes on), the next started after it ended.
TEST(PipeSink, EachJobIsARunOfTheCommandItsInputClosedAtItsEnd) {
    const test::HangGuard guard;
    TempDir dir;
    const std::string out = (dir / "job-").string();
    const std::string command =
        "cat > '" + out + "'$DJICHART_CHART; echo ended > '" + out + "'$DJICHART_CHART.ended";
    PipeSink sink(command);
    sink.write("\x1b@chart 1\f");
    sink.write("\x1b@");
    sink.endJob();
    // The end of the input, seen while the program goes on: the command ended.
    EXPECT_EQ(contentOnceItIs(dir / "job-1.ended", "ended\n"), "ended\n");
    EXPECT_EQ(readFile(dir / "job-1"), "\x1b@chart 1\f\x1b@");
    EXPECT_TRUE(contains(sink.jobDestination(), " as job 1 in ")) << sink.jobDestination();

    sink.write("\x1b@chart 2\f\x1b@");
    sink.endJob();
    EXPECT_TRUE(test::succeeded(sink.finish()));
    EXPECT_EQ(readFile(dir / "job-2"), "\x1b@chart 2\f\x1b@");
    EXPECT_EQ(sink.jobDestination(), "the printer command '" + command + "' as job 2 in " +
                                         std::filesystem::current_path().string());
    // A job is no job until its first byte: nothing more was started.
    EXPECT_FALSE(std::filesystem::exists(dir / "job-3"));
}

// A job whose command failed stops the next one at its first byte, with the reason.
TEST(PipeSink, AFailedJobIsSaidAtTheNextOne) {
    const test::HangGuard guard;
    TempDir dir;
    PipeSink sink("cat > /dev/null; touch '" + (dir / "job").string() + "'$DJICHART_CHART; exit 3");
    sink.write("chart 1");
    sink.endJob();
    sink.write("chart 2");
    ASSERT_TRUE(sink.failure().has_value());
    EXPECT_TRUE(contains(*sink.failure(), "exit status 3")) << *sink.failure();
    EXPECT_FALSE(test::succeeded(sink.finish()));
    EXPECT_TRUE(std::filesystem::exists(dir / "job1"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job2"));
}

// What a command writes to its standard error is read by the sink, not left to the terminal:
// its first line is the reason of a command that failed, a note of one that succeeded. A
// command that says nothing is no note.
TEST(PipeSink, WhatTheCommandSaysOnItsStandardErrorIsTold) {
    const test::HangGuard guard;
    const struct {
        const char* command;
        std::optional<std::string> failure;
        std::optional<std::string> note;
    } rows[] = {
        {"echo oops >&2; cat >/dev/null; exit 1", "failed with exit status 1: oops", {}},
        {"cat >/dev/null; printf 'lp: Error - no such printer\\r\\nsecond\\n' >&2; exit 2",
         "failed with exit status 2: lp: Error - no such printer",
         {}},
        {"cat >/dev/null; printf ' warn\\033]0;x\\007 ' >&2", {}, "said: warn ]0;x"},
        {"echo said early >&2; cat > /dev/null", {}, "said: said early"},
        {"cat > /dev/null", {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        PipeSink sink(row.command);
        const std::string named = "the printer command '" + std::string(row.command) + "' ";
        sink.write("chart");
        sink.endJob();
        const Expected<void, std::string> finished = sink.finish();
        if (row.failure) {
            ASSERT_FALSE(finished);
            EXPECT_EQ(finished.error(), named + *row.failure);
        } else {
            EXPECT_TRUE(test::succeeded(finished));
        }
        EXPECT_EQ(sink.note(), row.note ? std::optional(named + *row.note) : std::nullopt);
    }
}

// More than a pipe holds written to its standard error does not hold the command up.
TEST(PipeSink, ACommandThatSaysMuchIsNotHeldUp) {
    const test::HangGuard guard;
    PipeSink sink("cat > /dev/null; head -c 1000000 /dev/zero | tr '\\0' x >&2");
    sink.write("chart");
    sink.endJob();
    EXPECT_TRUE(test::succeeded(sink.finish()));
    ASSERT_TRUE(sink.note().has_value());
    EXPECT_TRUE(contains(*sink.note(), "said: xxx")) << *sink.note();
}

// The command finds the programs beside djichart's where the PATH it was given has none.
TEST(PipeSink, TheProgramFolderIsAtTheEndOfTheCommandsPath) {
    TempDir dir;
    const std::filesystem::path folder = dir / "bin";
    std::filesystem::create_directory(folder);
    test::writeFile(folder / "beside", "#!/bin/sh\ncat > \"$1\"\n");
    std::filesystem::permissions(folder / "beside", std::filesystem::perms::owner_all);
    PipeSink sink("beside '" + (dir / "out").string() + "'; echo \"$PATH\" > '" +
                      (dir / "path").string() + "'",
                  folder);
    sink.write("bytes");
    EXPECT_TRUE(test::succeeded(sink.finish()));
    EXPECT_EQ(readFile(dir / "out"), "bytes");
    EXPECT_TRUE(readFile(dir / "path").ends_with(":" + folder.string() + "\n"))
        << readFile(dir / "path");
}

TEST(PipeSink, CommandIsNotStartedWhenNothingPrints) {
    TempDir dir;
    {
        PipeSink sink("touch '" + (dir / "started").string() + "'");
        EXPECT_TRUE(test::succeeded(sink.finish()));
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "started"));
}

TEST(PipeSink, FailingCommandIsReported) {
    PipeSink failing("cat > /dev/null; exit 3");
    failing.write("x");
    const Expected<void, std::string> failed = failing.finish();
    ASSERT_FALSE(failed);
    EXPECT_TRUE(contains(failed.error(), "exit status 3")) << failed.error();

    // More than a pipe holds, to a command that reads nothing: a write error, not a signal.
    PipeSink deaf("exit 0");
    deaf.write(std::string(1 << 20, 'x'));
    deaf.write("after");
    const Expected<void, std::string> unread = deaf.finish();
    ASSERT_FALSE(unread);
    EXPECT_TRUE(contains(unread.error(), "Broken pipe")) << unread.error();
}

// A FIFO whose reader is open but reads only when told to: a printer that stops taking data.
struct StalledFifo {
    StalledFifo() {
        EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
        reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(reader, 0);
    }
    ~StalledFifo() { ::close(reader); }
    StalledFifo(const StalledFifo&) = delete;
    StalledFifo& operator=(const StalledFifo&) = delete;

    // Reads what the FIFO holds now (at most `most` bytes).
    std::string read(size_t most = SIZE_MAX) {
        std::string bytes;
        char buffer[4096];
        while (bytes.size() < most) {
            const ssize_t n = ::read(reader, buffer, std::min(sizeof buffer, most - bytes.size()));
            if (n <= 0) break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
        return bytes;
    }

    TempDir dir;
    std::string path = (dir / "printer").string();
    int reader = -1;
};

// Sheets until the sink says it is backed up, or more than it may ever hold without saying so.
std::string writeSheetsUntilBackedUp(PrinterSink& sink) {
    const std::string sheet = std::string(20000, 'x') + "\f";
    std::string written;
    while (!sink.backedUp() && written.size() < 4 * PrinterSink::kBacklogLimit) {
        sink.write(sheet);
        written += sheet;
    }
    return written;
}

// The writes to a printer that stops reading return; the sink says it is backed up, a wait
// for it times out until it reads again, and finish() gives up on it after its patience, or
// after a step once a stop signal came, saying how many bytes it did not send. What the
// reader got is what was written, in order, up to there.
TEST(PrinterSink, APrinterThatStopsReadingHoldsNothingUp) {
    const test::HangGuard guard;
    const struct {
        const char* what;
        std::chrono::milliseconds patience;
        bool stopped;
    } rows[] = {{"patience used up", std::chrono::milliseconds(100), false},
                {"a stop signal", std::chrono::hours(1), true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        StalledFifo fifo;
        std::unique_ptr<PrinterSink> sink = makePrinterSink(fifo.path);
        const std::string written = writeSheetsUntilBackedUp(*sink);
        ASSERT_TRUE(sink->backedUp()) << written.size() << " bytes written";
        EXPECT_EQ(sink->failure(), std::nullopt);
        // A wait for it ends without a byte taken, once the FIFO is full.
        while (sink->awaitTaken(std::chrono::milliseconds(10))) {
        }

        std::string received = fifo.read(100000);
        EXPECT_TRUE(sink->awaitTaken(std::chrono::seconds(20))) << "reading makes room";

        const Expected<void, std::string> finished =
            sink->finish([&] { return row.stopped; }, row.patience);
        received += fifo.read();
        EXPECT_EQ(received, written.substr(0, received.size()));
        ASSERT_FALSE(finished);
        EXPECT_EQ(finished.error(), "the printer is not taking data, " +
                                        std::to_string(written.size() - received.size()) +
                                        " bytes not sent");
        EXPECT_FALSE(sink->backedUp()) << "a failed sink drops bytes, holds none";
    }
}

// A FIFO is opened without waiting for a reader: one that nobody reads is refused at once,
// named on the command line or met at the first printed byte.
TEST(PrinterSink, AFifoThatNobodyReadsIsSaidAtOnce) {
    const test::HangGuard guard;
    TempDir dir;
    const std::string fifo = (dir / "printer").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string unread = "nothing is reading the FIFO " + fifo;
    try {
        makePrinterSink(fifo);
        ADD_FAILURE() << "accepted";
    } catch (const PrinterSinkError& e) {
        EXPECT_EQ(std::string(e.what()), unread);
    }
    FileSink atFirstByte(fifo);
    atFirstByte.write("\x1b@");
    EXPECT_EQ(atFirstByte.failure(), unread);
    atFirstByte.write("more");
    const Expected<void, std::string> finished = atFirstByte.finish();
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error(), unread);
}

// A steady clock that moves on a second at every reading: a wait of finish() on it lasts a few
// of its steps, not the seconds it waits for.
struct SteppingClock {
    PrinterSink::Now now() {
        return [this] { return time += std::chrono::seconds(1); };
    }
    std::chrono::steady_clock::duration waited() const { return time - start; }

    const std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point time = start;
};

// A command that does not end after its input has, or stopped reading it, is given up on after
// the sink's patience and ended (the shell it runs in is gone once finish() returns), not left
// running nor waited for without end; what happened is said.
TEST(PipeSink, ACommandThatDoesNotEndIsEnded) {
    const test::HangGuard guard;
    const struct {
        const char* what;
        size_t bytes;
        const char* error;  // a pattern, the command named as "the command"
    } rows[] = {
        {"all of its input in the pipe", 100,
         "the command did not end when its input did: ended it by SIGTERM"},
        {"its input not read", 3 * PrinterSink::kBacklogLimit,
         "the printer is not taking data, [1-9][0-9]* bytes not sent"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        const std::filesystem::path pidFile = dir / "pid";
        const std::string command = "echo $$ > '" + pidFile.string() + ".new'; mv '" +
                                    pidFile.string() + ".new' '" + pidFile.string() +
                                    "'; exec sleep 1000";
        PipeSink sink(command);
        sink.write(std::string(row.bytes, 'x'));
        sink.flush();
        // The shell has started and said who it is.
        const std::string pid =
            contentOnce(pidFile, [](const std::string& content) { return !content.empty(); });
        ASSERT_FALSE(pid.empty());
        SteppingClock clock;
        const Expected<void, std::string> finished =
            sink.finish({}, PrinterSink::kPatience, clock.now());
        EXPECT_GE(clock.waited(), PrinterSink::kPatience) << "given up before its patience";
        ASSERT_FALSE(finished);
        const std::string named = "the printer command '" + command + "'";
        std::string said = finished.error();
        if (said.starts_with(named)) said.replace(0, named.size(), "the command");
        EXPECT_TRUE(std::regex_match(said, std::regex(row.error))) << finished.error();
        EXPECT_TRUE(::kill(std::stoi(pid), 0) != 0 && errno == ESRCH) << "left running";
    }
}

}  // namespace
}  // namespace dji
