#include "frontends/printer_sink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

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
        EXPECT_EQ(idle.finish(), "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "idle.prn"));

    test::writeFile(dir / "out.prn", "old");
    FileSink sink((dir / "out.prn").string());
    sink.write(std::string("\x1b@\0\xff", 4));
    sink.write("\f");
    EXPECT_EQ(sink.finish(), "");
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
        EXPECT_FALSE(std::filesystem::exists(out)) << "nothing opened for a line";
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

TEST(FileSink, WriteFailureIsKeptForTheEnd) {
    FileSink full("/dev/full");
    full.write("page");
    full.write("more");
    const std::string error = full.finish();
    EXPECT_TRUE(contains(error, "/dev/full")) << error;
    EXPECT_TRUE(contains(error, "No space left")) << error;

    TempDir dir;
    FileSink gone((dir / "no" / "such.prn").string());
    gone.write("x");
    EXPECT_TRUE(contains(gone.finish(), "such.prn"));
}

TEST(FileSink, StartUpCheckWithoutCreating) {
    TempDir dir;
    test::writeFile(dir / "there.prn", "");
    EXPECT_EQ(FileSink::checkWritable((dir / "there.prn").string()), "");
    EXPECT_EQ(FileSink::checkWritable((dir / "new.prn").string()), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "new.prn"));
    EXPECT_TRUE(contains(FileSink::checkWritable(dir.path()), "is a directory"));
    EXPECT_TRUE(contains(FileSink::checkWritable((dir / "no" / "x.prn").string()), "No such file"));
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
    EXPECT_EQ(sink.finish(), "");
    EXPECT_EQ(readFile(dir / "piped"), std::string("\x1b"
                                                   "E\0xy",
                                                   5));
}

// Reads what the file at `path` holds once it is `expected`, waiting for a command writing it
// at most 10 seconds; else what it holds then.
std::string contentOnceItIs(const std::filesystem::path& path, const std::string& expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string content = readFile(path);
    while (content != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        content = readFile(path);
    }
    return content;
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
    EXPECT_EQ(sink.finish(), "");
}

TEST(PipeSink, CommandIsNotStartedWhenNothingPrints) {
    TempDir dir;
    {
        PipeSink sink("touch '" + (dir / "started").string() + "'");
        EXPECT_EQ(sink.finish(), "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "started"));
}

TEST(PipeSink, FailingCommandIsReported) {
    PipeSink failing("cat > /dev/null; exit 3");
    failing.write("x");
    EXPECT_TRUE(contains(failing.finish(), "exit status 3"));

    // More than a pipe holds, to a command that reads nothing: a write error, not a signal.
    PipeSink deaf("exit 0");
    deaf.write(std::string(1 << 20, 'x'));
    deaf.write("after");
    EXPECT_TRUE(contains(deaf.finish(), "Broken pipe"));
}

}  // namespace
}  // namespace dji
