// The standard descriptors of the built programs: standard output that cannot be written is
// an error named on standard error, and a program started with a standard descriptor closed
// writes into no file it opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "derive.h"
#include "e2e/run_binary.h"
#include "price_set.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::TempDir;

// A folder with a price set in set/: the weekdays of 1995 and 1996.
struct SetFolder {
    SetFolder() {
        const auto daily = test::dailyRecords(test::weekdayDates(19950102, 19961231));
        writePriceSet(set(), daily, deriveFiles(daily), std::cerr);
    }

    std::string set() const { return dir.path() + "set"; }

    // The bytes of the seven files of the set.
    std::vector<std::string> files() const {
        std::vector<std::string> bytes;
        for (const std::string& name : priceSetFileNames()) {
            bytes.push_back(test::readFile(std::filesystem::path(set()) / name));
        }
        return bytes;
    }

    // Runs `command` in the folder with standard input, output and error on `paths`.
    int run(std::vector<std::string> command, const test::StandardPaths& paths) const {
        return test::runChild(dir, std::move(command), test::environmentWithoutDisplay(), paths);
    }

    TempDir dir;
};

TEST(StandardStreams, OutputThatCannotBeWrittenIsAnError) {
    SetFolder folder;
    const std::string set = folder.set();
    const std::vector<std::string> commands[] = {
        {DJIDATA_BINARY, "dump", set + "/TRNDHIST.DAT"},
        {DJIDATA_BINARY, "check", set},
        {DJIDATA_BINARY, "columns", set, "--chart=M"},
        {DJIDATA_BINARY, "swings", set, "--reversal=1,2"},
        {DJIDATA_BINARY, "--help"},
        {DJICHART_BINARY, "--help"},
        {DJICHART_BINARY, "--version"},
    };
    const std::string err = folder.dir.path() + "err";
    for (const std::vector<std::string>& command : commands) {
        const std::string program = std::filesystem::path(command[0]).filename();
        const std::string shown = program + " " + command[1];
        EXPECT_EQ(folder.run(command, {"/dev/null", "/dev/full", err}), 1) << shown;
        EXPECT_EQ(test::readFile(err), program + ": standard output: No space left on device\n")
            << shown;
    }
}

// djichart printing to /dev/stdout, started with standard output closed, would otherwise
// print into the price file that took descriptor 1.
TEST(StandardStreams, ClosedDescriptorsAreOpenedOnNothing) {
    SetFolder folder;
    const std::vector<std::string> before = folder.files();
    const std::string in = folder.dir.path() + "in";
    const std::string err = folder.dir.path() + "err";
    test::writeFile(in, "");
    const std::vector<std::string> printing = {DJICHART_BINARY,      "--chart=M",
                                               "--target=printer",   "--printer=epson24",
                                               "--lpt1=/dev/stdout", "--data-dir=" + folder.set()};
    // A headless run says where its printed sheets went, and only that.
    const std::string printed = "djichart: chart printed: 1 sheet to /dev/stdout\n";
    struct Row {
        const char* what;
        std::vector<std::string> command;
        test::StandardPaths paths;
        std::string said;
    };
    const Row rows[] = {
        {"djichart, output closed", printing, {in, std::nullopt, err}, printed},
        {"djichart, all closed", printing, {std::nullopt, std::nullopt, std::nullopt}, ""},
        {"djidata check, output closed",
         {DJIDATA_BINARY, "check", folder.set()},
         {in, std::nullopt, err},
         ""},
    };
    for (const Row& row : rows) {
        test::writeFile(err, "");
        EXPECT_EQ(folder.run(row.command, row.paths), 0) << row.what;
        EXPECT_EQ(test::readFile(err), row.said) << row.what;
        const std::vector<std::string> after = folder.files();
        for (size_t i = 0; i < after.size(); ++i) {
            // Not compared by EXPECT_EQ, which would print the files whole.
            EXPECT_TRUE(after[i] == before[i])
                << row.what << ": " << priceSetFileNames()[i] << " changed";
        }
    }
}

}  // namespace
}  // namespace dji
