/*
 * Drives setupChartRun over small price files in a temporary directory and checks the ChartRun or
 * the error text it gives back. The fixture prepares one valid request, a daily bar chart for the
 * screen; a test changes the fields it is about and calls setup(), which leaves either a run or an
 * error. The settings and the file end are written to by that call, so within a test they carry
 * over to the next one. Printer bytes pile up in the test machine, which shows whether a screen
 * run or a refusal printed anything.
 */
#include "shell/run_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chart/page_geometry.h"
#include "printer/init_printer.h"
#include "support/price_fixture.h"
#include "support/settings_codes.h"
#include "support/special_files.h"
#include "support/test_machine.h"

namespace dji {
namespace {

// A week and a bit of daily records around a weekend, and the same month in a monthly file.
class RunSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Records count from 1 in this order, and the range test relies on it: 19950605 is record
        // 3 and 19950609 is record 7. The last argument is the weekday with Monday as 1, so
        // Thursday 1 June 1995 carries 4. The weekend dates 3, 4, 10 and 11 June have no record.
        test::writePriceFile(dir.path(), kDailyFileName,
                             {test::priceRecord(19950601, 100, 90, 95, '4'),
                              test::priceRecord(19950602, 101, 91, 96, '5'),
                              test::priceRecord(19950605, 102, 92, 97, '1'),
                              test::priceRecord(19950606, 103, 93, 98, '2'),
                              test::priceRecord(19950607, 104, 94, 99, '3'),
                              test::priceRecord(19950608, 105, 95, 100, '4'),
                              test::priceRecord(19950609, 106, 96, 101, '5'),
                              test::priceRecord(19950612, 107, 97, 102, '1')});
        startup.programDir = dir.path();
        startup.vgaOk = true;
        settings.chartKind = ChartKind::bar;
        settings.barPeriod = BarPeriod::day;
        settings.priceBasis = PriceBasis::highLowClose;
        settings.displayTarget = DisplayTarget::screen;
        settings.printerKind = PrinterKind::hp;
        settings.linesPerInch = 30;
        settings.drawSpeed = 10000;
        settings.beginDate = 19950602;
        settings.endDate = 19950612;
    }

    // Success moves the new run in and clears the error; a refusal drops any earlier run and keeps
    // the message. After a false result the optional is empty, so a test must not reach through
    // run.
    bool setup() {
        RunSetup made = setupChartRun(settings, startup, fileEnd, machine.machine.lpt1);
        if (made) {
            run.emplace(std::move(*made));
            error.clear();
        } else {
            run.reset();
            error = made.error();
        }
        return run.has_value();
    }

    test::TempDir dir;
    test::TestMachine machine;
    StartupValues startup;
    // The setup writes the chosen file name and, for a monthly chart, the aligned dates back into
    // this.
    ChartSettings settings;
    FileEnd fileEnd;
    std::optional<ChartRun> run;
    std::string error;
};

TEST_F(RunSetupTest, PageGeometryByDensity) {
    // Both end columns belong to the page: 6 lines per inch gives 5 to 62, which is 58 slots, and
    // 30 gives 24 to 309, which is 286.
    const PageGeometry rows[] = {{6, 5, 62},    {8, 6, 83},    {12, 9, 123},
                                 {18, 14, 185}, {24, 19, 247}, {30, 24, 309}};
    for (const PageGeometry& row : rows) {
        settings.linesPerInch = row.linesPerInch;
        ASSERT_TRUE(setup()) << error;
        EXPECT_EQ(run->pageFirstColumn, row.pageFirstColumn) << row.linesPerInch;
        EXPECT_EQ(run->pageLastColumn, row.pageLastColumn) << row.linesPerInch;
        EXPECT_EQ(run->columnIndex, row.pageFirstColumn) << row.linesPerInch;
    }
}

TEST_F(RunSetupTest, EveryRunStartsAfresh) {
    ASSERT_TRUE(setup()) << error;
    // These three values differ from those of a new run, so the checks after the second setup fail
    // if anything of the old run is kept.
    run->firstColumnDirection = ColumnDirection::falling;
    run->frameMode = FrameMode::blue;
    run->columns.columnDate[30] = 19950602;
    ASSERT_TRUE(setup()) << error;
    EXPECT_EQ(run->scaleHeight, 220);
    EXPECT_EQ(run->firstColumnDirection, ColumnDirection::none);
    EXPECT_EQ(run->frameMode, FrameMode::red);
    EXPECT_EQ(run->columns.columnDate[30], 0);
    EXPECT_EQ(run->settings.dataFileName, "TRNDHIST.DAT");
    EXPECT_TRUE(run->file.isOpen());
}

TEST_F(RunSetupTest, WithoutVgaTheScaleHeightStaysZero) {
    startup.vgaOk = false;
    ASSERT_TRUE(setup()) << error;
    EXPECT_EQ(run->scaleHeight, 0);
}

TEST_F(RunSetupTest, PrinterIsInitialisedOnlyWhenItIsATarget) {
    ASSERT_TRUE(setup()) << error;
    EXPECT_EQ(machine.printer.bytes(), "");

    std::string expected;
    for (const std::string& command : printerInitCommands(PrinterKind::hp, 30)) expected += command;
    for (const int16_t target : {int16_t{2}, int16_t{3}}) {
        // The bytes of the first target would otherwise still stand before those of the second.
        machine.printer.clear();
        settings.displayTarget = test::target(target);
        ASSERT_TRUE(setup()) << error;
        EXPECT_EQ(machine.printer.bytes(), expected) << "target " << target;
    }
}

TEST_F(RunSetupTest, ReversalRatiosInSinglePrecision) {
    settings.chartKind = ChartKind::pointAndFigure;
    settings.barPeriod = BarPeriod::none;
    settings.reversalPercent = 1;
    ASSERT_TRUE(setup()) << error;
    EXPECT_EQ(run->upRatio, 1.01f);
    // The up ratio is rounded to single precision first; its reciprocal is then taken in double
    // precision and rounded in turn.
    EXPECT_EQ(run->downRatio, static_cast<float>(1.0 / static_cast<double>(1.01f)));

    settings.reversalPercent = 3;
    test::writePriceFile(
        dir.path(), "TRH005.DAT",
        {test::priceRecord(19950601, 100, 100, 100), test::priceRecord(19950609, 106, 106, 106)});
    ASSERT_TRUE(setup()) << error;
    EXPECT_EQ(settings.dataFileName, "TRH005.DAT");
    // The digits pin that order of rounding: 1 / 1.0299999713897705 rounds to about 0.97087383,
    // while 1 / 1.03 would round to the next lower single-precision value, about 0.97087377.
    EXPECT_EQ(static_cast<double>(run->upRatio), 1.0299999713897705);
    EXPECT_EQ(static_cast<double>(run->downRatio), 0.9708738327026367);
}

TEST_F(RunSetupTest, LocatesTheRangeBetweenWeekendDates) {
    // The first record is the earliest one dated on or after the begin, and the last is the latest
    // one not past the end. An empty range has its last record just before its first: for 19950609
    // to 19950605 that is 7 and 6, although the end date itself is record 3. The setup still
    // succeeds then, so code that uses the range must cope with last below first.
    const struct {
        int32_t begin, end, first, last;
    } rows[] = {
        {19950603, 19950611, 3, 7},  // Saturday to Sunday: Monday to Friday
        {19950602, 19991231, 2, 8},  // an end after the file's last date
        {19950101, 19950601, 1, 1},  // a begin before the first record
        {19950609, 19950605, 7, 6},  // end before begin: an empty range
        {19960101, 19960105, 9, 8},  // a begin after the last date: an empty range
    };
    for (const auto& row : rows) {
        settings.beginDate = row.begin;
        settings.endDate = row.end;
        ASSERT_TRUE(setup()) << error;
        EXPECT_EQ(run->rangeFirstRecord, row.first) << row.begin << "-" << row.end;
        EXPECT_EQ(run->rangeLastRecord, row.last) << row.begin << "-" << row.end;
        EXPECT_EQ(fileEnd.lastRecord, 8);
        EXPECT_EQ(fileEnd.lastFileDate, 19950612);
    }
}

TEST_F(RunSetupTest, MonthlyChartAlignsTheDatesAndReadsTheMonthlyFile) {
    test::writePriceFile(
        dir.path(), "TRH003.DAT",
        {test::priceRecord(19950531, 100, 80, 90), test::priceRecord(19950630, 110, 85, 100)});
    settings.barPeriod = BarPeriod::month;
    // Both dates lie inside June and are widened to the whole month. Without that the range would
    // be empty, because the June record is dated 19950630, after an end of 19950615.
    settings.beginDate = 19950615;
    settings.endDate = 19950615;
    ASSERT_TRUE(setup()) << error;
    EXPECT_EQ(settings.dataFileName, "TRH003.DAT");
    EXPECT_EQ(settings.beginDate, 19950601);
    EXPECT_EQ(settings.endDate, 19950630);
    EXPECT_EQ(run->rangeFirstRecord, 2);
    EXPECT_EQ(run->rangeLastRecord, 2);
}

TEST_F(RunSetupTest, RefusesBeforeAnythingIsPrinted) {
    settings.displayTarget = DisplayTarget::both;
    settings.barPeriod = BarPeriod::week;  // TRH001.DAT is missing
    EXPECT_FALSE(setup());
    EXPECT_NE(error.find(dir.path() + "TRH001.DAT"), std::string::npos) << error;

    test::writePriceFile(dir.path(), "TRH001.DAT", {test::priceRecord(19950602, 1, 1, 1)});
    EXPECT_FALSE(setup());
    EXPECT_NE(error.find("fewer than two records"), std::string::npos) << error;

    settings.barPeriod = test::period("X");
    EXPECT_FALSE(setup());
    EXPECT_NE(error.find("unknown chart request"), std::string::npos) << error;

    // Covers all three refusals, as the printer is not cleared between them.
    EXPECT_EQ(machine.printer.bytes(), "");
}

// A chart's file that is no regular file is refused without waiting on it, as a FIFO that
// nobody writes would make a plain open wait.
TEST_F(RunSetupTest, RefusesAPriceFileThatIsNotARegularFile) {
    settings.displayTarget = DisplayTarget::both;
    settings.barPeriod = BarPeriod::week;
    const std::string file = dir.path() + "TRH001.DAT";
    const test::HangGuard guard;
    for (const test::SpecialFile kind : test::kSpecialFiles) {
        SCOPED_TRACE(test::nameOf(kind));
        // Frees the name for the next kind. On the first pass there is nothing to remove, which
        // this call does not treat as an error.
        std::filesystem::remove(file);
        test::makeSpecialFile(file, kind);
        EXPECT_FALSE(setup());
        EXPECT_EQ(error, "the price file " + file + " is not a regular file");
    }
    EXPECT_EQ(machine.printer.bytes(), "");
}

}  // namespace
}  // namespace dji
