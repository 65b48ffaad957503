// The standard descriptors of the built programs: standard output that cannot be written is
// an error named on standard error.
#include <gtest/gtest.h>

#include <filesystem>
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
        writePriceSet(set(), daily, deriveFiles(daily));
    }

    std::string set() const { return dir.path() + "set"; }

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

}  // namespace
}  // namespace dji
