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
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/dialog_keys.h"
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
    // Each run keeps its own snapshots: shots/ is emptied first, as djichart refuses a folder
    // with an earlier run's.
    Outcome run(const std::string& keys, std::vector<std::string> args) const {
        std::error_code none;  // no shots/ yet
        for (const std::filesystem::path& shot : test::savedScreens(dir / "shots")) {
            std::filesystem::remove(shot, none);
            std::filesystem::remove(std::filesystem::path(shot).replace_extension(".txt"), none);
        }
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

// Each printed chart of a session is one job of a printer command, as a spooler wants it: a run
// of the command a chart, with the chart's number in DJICHART_CHART to name its output by,
// whose input ends with the chart. The jobs hold, chart by chart, the bytes a file gets.
TEST(Printer, APrinterCommandGetsOneJobAChart) {
    FormKeys options = test::barForm();
    options.choose("optPrinter").focus("txtBEGINDATE").type("19900201");
    options.focus("txtENDDATE").type("19900601").press("cmdOK");
    const std::string hp = test::barChart() + options.takeKeys();
    afterOptionsOk(options);
    const std::string keys = hp + options.choose("optEpson24").press("cmdOK").keys();
    const PrinterFolder folder;
    ASSERT_EQ(folder.run(keys, {"--lpt1=session.prn"}).status, 0);

    const std::string command = "cat > chart-$DJICHART_CHART.prn";
    const Outcome piped = folder.run(keys, {"--lpt1=|" + command});
    ASSERT_EQ(piped.status, 0) << piped.err;
    const std::string first = readFile(folder.dir / "chart-1.prn");
    const std::string second = readFile(folder.dir / "chart-2.prn");
    EXPECT_FALSE(std::filesystem::exists(folder.dir / "chart-3.prn"));
    EXPECT_TRUE(first + second == readFile(folder.dir / "session.prn")) << "other bytes";
    EXPECT_TRUE(first.starts_with("\x1b"
                                  "E") &&
                first.ends_with("\f\x1b"
                                "E"))
        << "HP";
    EXPECT_TRUE(second.starts_with("\x1b@") && second.ends_with("\f\x1b@")) << "Epson";
    // Four months of days make a sheet.
    std::string told;
    for (const char* job : {"1", "2"}) {
        told += "djichart: chart printed: 1 sheet to the printer command '" + command +
                "' as job " + job + " in " +
                folder.dir.path().substr(0, folder.dir.path().size() - 1) + "\n";
    }
    EXPECT_EQ(piped.err, told);
}

// Two programs that print to one file at once leave each chart whole in it, one after the
// other, as each alone prints it: an Epson chart never goes on under an HP chart's set-up.
TEST(Printer, TwoProgramsPrintingToOneFileLeaveEachChartWhole) {
    const PrinterFolder folders[2];
    const auto chart = [&](int n, const std::string& lpt1) {
        return test::runDjichart(
            folders[n].dir,
            {"--chart=D", "--from=19900201", "--to=19991201", "--target=printer",
             n == 0 ? "--printer=hp" : "--printer=epson24", "--data-dir=data", "--lpt1=" + lpt1});
    };
    std::string alone[2];
    for (int n : {0, 1}) {
        ASSERT_EQ(chart(n, "alone.prn").status, 0);
        alone[n] = readFile(folders[n].dir / "alone.prn");
    }
    const std::string shared = (folders[0].dir / "shared.prn").string();
    int hpFirst = 0;
    for (int round = 0; round < 20; ++round) {
        std::filesystem::remove(shared);
        auto other = std::async(std::launch::async, [&] { return chart(1, shared); });
        const Outcome hp = chart(0, shared);
        const Outcome epson = other.get();
        ASSERT_EQ(hp.status, 0) << hp.err;
        ASSERT_EQ(epson.status, 0) << epson.err;
        const std::string printed = readFile(shared);
        const bool inTurn = printed == alone[0] + alone[1];
        ASSERT_TRUE(inTurn || printed == alone[1] + alone[0]) << "round " << round << ": mixed";
        hpFirst += inTurn;
    }
    std::cout << "HP first in " << hpFirst << " rounds of 20\n";
}

// The printing examples work from a build tree: the built djichart's printer command finds
// djiprint beside it, where PATH has none.
TEST(Printer, APrinterCommandFindsDjiprintBesideDjichart) {
    const PrinterFolder folder;
    const Outcome printed =
        test::runDjichart(folder.dir,
                          {"--chart=D", "--from=19900201", "--to=19900301", "--target=printer",
                           "--lpt1=|djiprint --png=sheets -", "--data-dir=data"},
                          "", {"PATH=/usr/bin:/bin"});
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_TRUE(std::filesystem::exists(folder.dir / "sheets" / "0001.png")) << printed.err;
}

}  // namespace
}  // namespace dji
