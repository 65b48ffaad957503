#include "frontends/printer_sink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
