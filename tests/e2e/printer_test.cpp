// The printer of the built djichart: a default printer file that cannot be opened stops no
// chart on the screen, while a printed chart says why it cannot print. A FIFO that nobody
// reads, named on the command line, is among the bad options (djichart_test.cpp); a printer
// command that stops reading is given up on at the end after the sink's patience
// (PipeSink.ACommandThatDoesNotEndIsEnded, on a clock of its own) and after a stop signal at
// once (terminal_test.cpp).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/run_binary.h"
#include "support/form_keys.h"
#include "support/special_files.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::Outcome;
using test::readFile;
using test::TempDir;

// Daily bars of 1990 to 1999 from the first stop of the bar form, shown or printed: ten
// sheets, some 200 KB, more than a pipe holds.
std::string dailyChart(bool printed) {
    FormKeys form = test::barForm();
    form.choose(printed ? "optPrinter" : "optScreen");
    form.focus("txtBEGINDATE").type("19900201").focus("txtENDDATE").type("19991201");
    return test::barChart() + form.press("cmdOK").keys();
}

// A folder with the daily file of 1990 to 1999 in data/.
struct PrinterFolder {
    PrinterFolder() {
        std::filesystem::create_directory(dir / "data");
        test::writePriceFile(dir.path() + "data/", kDailyFileName,
                             test::dailyRecords(test::weekdayDates(19900102, 19991231)));
    }
    Outcome run(const std::string& keys, std::vector<std::string> args) const {
        args.insert(args.end(), {"--keys=-", "--data-dir=data", "--screens=shots"});
        return test::runDjichart(dir, args, keys);
    }
    // The text screen of the last wait.
    std::string lastScreen() const {
        std::filesystem::path text = test::savedScreens(dir / "shots").back();
        return readFile(text.replace_extension(".txt"));
    }

    TempDir dir;
};

TEST(Printer, ADefaultPrinterFileThatCannotBeOpenedStopsOnlyPrintedCharts) {
    struct Row {
        const char* what;
        std::optional<test::SpecialFile> special;  // LPT1.PRN; none: a read-only folder
        const char* reason;
    };
    const Row rows[] = {
        {"a folder", test::SpecialFile::folder, "cannot open LPT1.PRN: Is a directory"},
        {"a FIFO that nobody reads", test::SpecialFile::fifo,
         "nothing is reading the FIFO LPT1.PRN"},
        {"a read-only working directory", std::nullopt, "cannot open LPT1.PRN: Permission denied"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const PrinterFolder folder;
        if (row.special) {
            test::makeSpecialFile((folder.dir / "LPT1.PRN").string(), *row.special);
        } else {
            // The files of the run are there before the folder is made read-only.
            folder.run("", {});
            ::chmod(folder.dir.path().c_str(), 0555);
            if (::access(folder.dir.path().c_str(), W_OK) == 0) {
                ::chmod(folder.dir.path().c_str(), 0755);
                continue;  // a user who may write anyway (root) cannot show it
            }
        }
        const Outcome shown = folder.run(dailyChart(false), {});
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(shown.err, "");

        const Outcome printed = folder.run(dailyChart(true), {});
        EXPECT_EQ(printed.status, 1);
        EXPECT_EQ(printed.err,
                  std::string("djichart: printer output was lost: ") + row.reason + "\n");
        const std::string screen = folder.lastScreen();
        EXPECT_NE(screen.find("THE CHART CANNOT BE MADE:"), std::string::npos) << screen;
        EXPECT_NE(screen.find(row.reason), std::string::npos) << screen;
        ::chmod(folder.dir.path().c_str(), 0755);
    }
}

}  // namespace
}  // namespace dji
