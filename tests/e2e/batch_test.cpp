// One chart from the command line of the built djichart: the same printed bytes and pages as
// the keys a user types for it, the correction form's message when the entries are refused,
// and the default printer file in the working directory. The options' own checks and the
// keys they make are tested in-process (tests/shell/batch_test.cpp).
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "derive.h"
#include "e2e/run_binary.h"
#include "price_set.h"
#include "support/form_keys.h"
#include "support/temp_dir.h"

namespace dji {
namespace {

using test::readFile;
using test::TempDir;

// A folder with the price set of 1994 to 1996 in data/: weekday records whose close rises by
// 0.10 a day from 100.00, and the six files derived from them.
struct BatchFolder {
    BatchFolder() {
        const auto daily = test::dailyRecords(test::weekdayDates(19940103, 19961231));
        writePriceSet(dir.path() + "data", daily, deriveFiles(daily), std::cerr);
    }

    test::Outcome run(std::vector<std::string> args) const {
        args.push_back("--data-dir=data");
        return test::runDjichart(dir, args);
    }

    TempDir dir;
};

// A key for each page wait, and more: the ones left over do nothing on the options form.
const std::string kPageKeys(40, ' ');

// The options form's dates typed.
FormKeys& typeDates(FormKeys& form, std::string_view begin, std::string_view end) {
    return form.focus("txtBEGINDATE").type(begin).focus("txtENDDATE").type(end);
}

TEST(Batch, AChartPrintsAndShowsWhatTheKeysAUserTypesForItDo) {
    FormKeys monthly = test::barForm();
    typeDates(monthly.choose("optPrinter").choose("optEpson24"), "19950101", "19951231");
    monthly.choose("optBARmonth").choose("optLperinch6").press("cmdOK");
    FormKeys pointFigure = test::pointFigureForm();
    pointFigure.choose("optBoth").chooseUp("optIBM").choose("optClose");
    typeDates(pointFigure.focus("txtREVERSE").type("2"), "19940104", "19961231").press("cmdOK");
    FormKeys daily = test::barForm();
    typeDates(daily.choose("optBoth"), "19940104", "19961231").choose("optLperinch12");
    daily.press("cmdOK");
    struct Row {
        const char* what;
        std::vector<std::string> options;
        std::string keys;  // the same chart typed on the forms, then a key for every page
        size_t pages;      // on the screen
        const char* sheets;
    };
    const Row rows[] = {
        {"monthly bars of 1995 on an Epson 24-pin at 6 lines per inch",
         {"--chart=M", "--from=19950101", "--to=19951231", "--target=printer", "--printer=epson24",
          "--lpi=6"},
         test::barChart() + monthly.keys(),
         0,
         "1 sheet"},
        {"point and figure of 2 % over the whole set, shown and printed on an IBM",
         {"--chart=P", "--reversal=2", "--target=both", "--printer=ibm", "--basis=close"},
         test::pointFigureChart() + pointFigure.keys() + kPageKeys,
         1,
         "1 sheet"},
        {"daily bars of the whole set at 12 lines per inch, shown and printed",
         {"--chart=D", "--target=both", "--lpi=12"},
         test::barChart() + daily.keys() + kPageKeys,
         7,
         "7 sheets"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const BatchFolder typed;
        test::writeFile(typed.dir / "keys.txt", row.keys);
        const test::Outcome byKeys =
            typed.run({"--keys=keys.txt", "--screens=shots", "--lpt1=typed.prn"});
        ASSERT_EQ(byKeys.status, 0) << byKeys.err;

        // The default printer file is the working directory's.
        std::vector<std::string> options = row.options;
        options.push_back("--screens=pages");
        const BatchFolder batch;
        const test::Outcome chart = batch.run(options);
        ASSERT_EQ(chart.status, 0) << chart.err;
        EXPECT_EQ(chart.err, "djichart: chart printed: " + std::string(row.sheets) + " to " +
                                 batch.dir.path() + "LPT1.PRN\n");
        EXPECT_EQ(chart.out, "");
        ASSERT_TRUE(std::filesystem::exists(batch.dir / "LPT1.PRN"));
        EXPECT_FALSE(std::filesystem::exists(batch.dir / "data" / "LPT1.PRN"));
        const std::string printed = readFile(batch.dir / "LPT1.PRN");
        EXPECT_NE(printed.find('\f'), std::string::npos) << "no sheet was printed";
        EXPECT_TRUE(printed == readFile(typed.dir / "typed.prn")) << "the printed bytes differ";

        // The pages the batch kept are the typed run's graphics snapshots, in order.
        std::vector<std::string> typedPages;
        for (const std::filesystem::path& png : test::savedScreens(typed.dir / "shots")) {
            std::filesystem::path text = png;
            if (!std::filesystem::exists(text.replace_extension(".txt"))) {
                typedPages.push_back(readFile(png));
            }
        }
        std::vector<std::string> batchPages;
        for (const std::filesystem::path& png : test::savedScreens(batch.dir / "pages")) {
            batchPages.push_back(readFile(png));
        }
        EXPECT_EQ(batchPages.size(), row.pages);
        EXPECT_TRUE(batchPages == typedPages) << "the pages differ";
    }
}

TEST(Batch, RefusedEntriesEndWithStatusOneAndTheCorrectionFormsGuidance) {
    const std::string dates =
        "DATE MUST BE BETWEEN 19940104 AND 19961231 FORMAT = YYYYMMDD DON'T USE SLASHES\n";
    struct Row {
        std::vector<std::string> options;
        std::string err;
    };
    const Row rows[] = {
        {{"--chart=D", "--from=19930104", "--to=19970102", "--target=printer"},
         "djichart: the chart options were refused:\n  BEGIN " + dates + "  END " + dates},
        {{"--chart=D", "--to=19961232", "--target=printer"},
         "djichart: the chart options were refused:\n  END " + dates},
        {{"--chart=M", "--no-vga", "--screens=pages"},
         "djichart: no chart was made:\n  THIS SOFTWARE WILL NOT BE ABLE TO DISPLAY ANY "
         "CHARTS\n  BECAUSE THIS VIDEO SYSTEM IS NOT A VGA SYSTEM\n"},
    };
    for (const Row& row : rows) {
        const BatchFolder folder;
        const test::Outcome run = folder.run(row.options);
        EXPECT_EQ(run.status, 1) << row.err;
        EXPECT_EQ(run.err, row.err);
        EXPECT_FALSE(std::filesystem::exists(folder.dir / "LPT1.PRN")) << row.err;
    }
}

// The daily file's first and last dates are typed for the dates not given, so they are taken
// only as dates: a record that holds none there is said, naming the file and the record, and
// nothing is typed, shown or printed.
TEST(Batch, ADailyFileWhoseFirstOrLastDateIsNoDateIsSaid) {
    struct Row {
        bool last;         // the last record, else the first dated one (2)
        std::string date;  // the record's eight date bytes
    };
    const Row rows[] = {
        {true, std::string(8, '\0')}, {true, "199{Esc}"}, {true, "19961301"}, {false, "1994-1-3"}};
    for (const Row& row : rows) {
        const BatchFolder folder;
        const std::filesystem::path daily = folder.dir / "data" / "TRNDHIST.DAT";
        const auto records = static_cast<int>(std::filesystem::file_size(daily) / 18);
        const int record = row.last ? records : 2;
        {
            std::fstream file(daily, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp((record - 1) * 18);
            file.write(row.date.data(), 8);
            ASSERT_TRUE(file.flush()) << row.date;
        }
        const test::Outcome run = folder.run({"--chart=M", "--target=printer"});
        EXPECT_EQ(run.status, 1) << row.date;
        EXPECT_EQ(run.err,
                  "djichart: the daily price file data/TRNDHIST.DAT holds no date in its " +
                      std::string(row.last ? "last" : "first dated") + " record (" +
                      std::to_string(record) + ")\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(folder.dir / "LPT1.PRN")) << row.date;
    }
}

// A chart without a column shows and prints nothing, and is told on standard error: a batch
// caller asked for that chart and did not get it (status 1); a key script goes on (0). End
// before begin, which the batch options refuse themselves, is typed.
TEST(Batch, AChartWithoutAColumnIsToldOnStandardError) {
    const BatchFolder folder;
    const test::Outcome batch = folder.run(
        {"--chart=P", "--reversal=10", "--from=19960102", "--to=19960105", "--screens=pages"});
    EXPECT_EQ(batch.status, 1);
    EXPECT_EQ(batch.err,
              "djichart: the chart has no column from 19960102 to 19960105: nothing to show or "
              "print\ndjichart: no chart was made\n");
    EXPECT_TRUE(test::savedScreens(folder.dir / "pages").empty());

    test::writeFile(folder.dir / "keys.txt",
                    test::barChart() + test::barEntries("19960105", "19960102").keys());
    const test::Outcome typed = folder.run({"--keys=keys.txt"});
    EXPECT_EQ(typed.status, 0);
    EXPECT_EQ(typed.err,
              "djichart: the chart has no column from 19960105 to 19960102: nothing to show or "
              "print\n");
}

}  // namespace
}  // namespace dji
