// The chart run on outputs that record what they are shown: entry, choice of walk, column
// store and page cycle, key waits and the end of every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "chart_fixture.h"
#include "support/settings_codes.h"

namespace dji {
namespace {

using test::priceRecord;

using PageCycleTest = test::ChartRunTest;

// The records' dates with closes alternating by 10 % and no other price: at 2.5 % every record
// makes a point-and-figure column, the first rising.
void alternateCloses(std::vector<PriceRecord>& records) {
    for (size_t i = 0; i < records.size(); ++i) {
        // Both steps exceed a 2.5 % reversal: 100000 to 110000 is 10 % up, and the way back about
        // 9.1 % down. Odd indexes hold the higher close, so a range starting at index 1 opens with
        // a rise.
        const uint32_t close = i % 2 == 0 ? 100000 : 110000;
        records[i] = priceRecord(recordDate(records[i]), close, close, close, records[i].flag);
    }
}

// Record 1 stands before the range, so 69 records give 68 columns. The first page fills slots 5 to
// 62 with 58 of them. The second repeats the 58th in slot 5 and puts the other ten in slots 6 to
// 15, which is why the column index ends at 15.
TEST_F(PageCycleTest, ScreenPagesCarryTheLastColumnOverAndWaitForAKey) {
    const std::vector<PriceRecord> records = weekdays(69);  // 68 columns at 6 lines per inch
    writeDaily(records);
    start("{Enter}{Enter}");
    runChart();

    ASSERT_EQ(pages().size(), 2u);
    EXPECT_EQ(pages()[0].output, "plot");
    EXPECT_EQ(pages()[0].dated, slots(5, records, 1, 58));
    EXPECT_EQ(pages()[0].columnIndex, 62);
    EXPECT_EQ(pages()[0].keysTaken, 0u);
    std::vector<std::pair<int32_t, int32_t>> second = slots(5, records, 58, 1);
    for (const auto& slot : slots(6, records, 59, 10)) second.push_back(slot);
    EXPECT_EQ(pages()[1].dated, second);
    EXPECT_EQ(pages()[1].columnIndex, 15);
    // The first Enter is read between the two pages, and the second after the final page.
    EXPECT_EQ(pages()[1].keysTaken, 1u);
    EXPECT_EQ(machine->host.keysTaken(), 2u);
    // Bar pages are plotted on the screen as it is; the final output clears it first.
    EXPECT_FALSE(pages()[0].screenCleared);
    EXPECT_TRUE(pages()[1].screenCleared);
    EXPECT_EQ(outputs->events.front(), "frame");
    EXPECT_EQ(count("frame"), 1u);
    EXPECT_EQ(count("progress " + std::to_string(recordDate(records[1]))), 1u);
    // One frame, one progress date for each of the 68 columns and two plots; the carried column is
    // not reported a second time.
    EXPECT_EQ(outputs->events.size(), 1u + 68u + 2u);
    EXPECT_EQ(run->firstColumnDirection, ColumnDirection::none);
}

// With both targets a page is plotted, printed and then waited on, so the key count rises between
// pages and not between the two outputs of one page. The carry-over has to follow the print: done
// after the plot, it would leave the printer a page already shifted.
TEST_F(PageCycleTest, PrinterOutputNeverWaitsAndBothTargetsPlotPrintThenWait) {
    const std::vector<PriceRecord> records = weekdays(69);
    writeDaily(records);
    settings.displayTarget = DisplayTarget::printer;
    start("");  // a wait would end the program
    runChart();
    std::vector<std::string> outputsSeen;
    for (const test::PageShown& page : pages()) outputsSeen.push_back(page.output);
    EXPECT_EQ(outputsSeen, (std::vector<std::string>{"print", "print"}));
    EXPECT_EQ(pages()[1].dated.front(), std::make_pair(5, recordDate(records[58])));
    EXPECT_EQ(count("frame"), 1u);

    settings.displayTarget = DisplayTarget::both;
    start("{Enter}{Enter}");
    runChart();
    std::vector<std::pair<std::string, size_t>> seen;
    for (const test::PageShown& page : pages()) seen.emplace_back(page.output, page.keysTaken);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, size_t>>{
                        {"plot", 0}, {"print", 0}, {"plot", 1}, {"print", 1}}));
    // The printed page carries over: the screen plot saw the page as it was.
    EXPECT_EQ(pages()[1].dated, pages()[0].dated);
    EXPECT_EQ(pages()[2].dated.front(), std::make_pair(5, recordDate(records[58])));
    EXPECT_EQ(machine->host.keysTaken(), 2u);
}

// The status is taken at two moments: as an output begins, when it names the work in progress, and
// at a key wait, when it says what a key will do. With both targets the words change from drawing
// to printing within one page.
TEST_F(PageCycleTest, TheStatusWordsNameTheChartItsPageAndWhatIsDoneWithIt) {
    const std::string drawing = " - drawing";
    const std::string printing = " - printing";
    const std::vector<std::string> waits = {" - page 1 - any key: next page, Esc: options",
                                            " - page 2 - last page - any key: options"};
    struct Row {
        DisplayTarget target;
        std::vector<std::string> outputs;  // as each output of a page began, after the name
        bool waits;
    };
    const Row rows[] = {
        {DisplayTarget::screen, {" - page 1" + drawing, " - page 2" + drawing}, true},
        {DisplayTarget::printer, {" - page 1" + printing, " - page 2" + printing}, false},
        {DisplayTarget::both,
         {" - page 1" + drawing, " - page 1" + printing, " - page 2" + drawing,
          " - page 2" + printing},
         true},
    };
    std::vector<PriceRecord> records = weekdays(69);  // two pages at 6 lines per inch
    writeDaily(records);
    for (const std::string chart : {"Daily bar chart", "Point and figure chart"}) {
        // The changed settings and records stay in force for all rows of this second pass. The
        // alternating closes again give 68 columns, so the same two pages and words are expected.
        if (chart == "Point and figure chart") {
            alternateCloses(records);
            writeDaily(records);
            settings.chartKind = ChartKind::pointAndFigure;
            settings.barPeriod = BarPeriod::none;
            settings.reversalPercent = 2.5;
        }
        for (const Row& row : rows) {
            SCOPED_TRACE(chart + ", target " + std::to_string(static_cast<int>(row.target)));
            settings.displayTarget = row.target;
            start("{Enter}{Enter}");
            runChart();
            std::vector<std::string> seen;
            for (const test::PageShown& page : pages()) seen.push_back(page.status);
            std::vector<std::string> expected;
            for (const std::string& words : row.outputs) expected.push_back(chart + words);
            EXPECT_EQ(seen, expected);
            // Stays empty for the printer, which must not wait even though the script holds keys.
            expected.clear();
            if (row.waits) {
                for (const std::string& words : waits) expected.push_back(chart + words);
            }
            EXPECT_EQ(machine->host.statusAtWaits, expected);
        }
    }
}

// At 6 lines per inch a page holds 58 columns, but each later page gives its first slot to the
// carried one and adds 57. So 115 columns fill two pages exactly, and 116 need a third showing
// two: the carried column and the new one. At 30 lines per inch the first page holds 286.
TEST_F(PageCycleTest, PagesThatFillExactlyMakeNoExtraPage) {
    struct Row {
        int16_t linesPerInch;
        size_t columns;
        size_t pages;
        size_t datedOnLastPage;
    };
    const Row rows[] = {
        {6, 10, 1, 10}, {6, 58, 1, 58},    {6, 59, 2, 2},   {6, 115, 2, 58},
        {6, 116, 3, 2}, {30, 286, 1, 286}, {30, 287, 2, 2},
    };
    for (const Row& row : rows) {
        const std::vector<PriceRecord> records = weekdays(row.columns + 1);
        writeDaily(records);
        settings.displayTarget = DisplayTarget::printer;
        settings.linesPerInch = row.linesPerInch;
        start("");
        runChart();
        ASSERT_EQ(pages().size(), row.pages) << row.linesPerInch << " lpi, " << row.columns;
        EXPECT_EQ(pages().back().dated.size(), row.datedOnLastPage)
            << row.linesPerInch << " lpi, " << row.columns;
        EXPECT_EQ(pages().back().dated.back().second, recordDate(records.back()))
            << row.linesPerInch << " lpi, " << row.columns;
    }
}

TEST_F(PageCycleTest, AnEmptyRangeEndsAtOnce) {
    const std::vector<PriceRecord> records = weekdays(20);
    struct Row {
        const char* what;
        int32_t beginDate, endDate;
    };
    const Row rows[] = {
        {"end before begin", recordDate(records[10]), recordDate(records[5])},
        {"begin after the last date", 20100104, 20100104},
    };
    for (const Row& row : rows) {
        // Has to come before the row's dates are set, because it sets the begin and end dates from
        // the records.
        writeDaily(records);
        settings.displayTarget = DisplayTarget::both;
        settings.beginDate = row.beginDate;
        settings.endDate = row.endDate;
        start("");
        ASSERT_LT(run->rangeLastRecord, run->rangeFirstRecord) << row.what;
        EXPECT_EQ(runChart(), RunEnd::noColumn) << row.what;
        EXPECT_TRUE(outputs->events.empty()) << row.what;
    }
}

// The first three rows have no walk, and the last has a walk but no page geometry for 7 lines per
// inch. Either way the run must end before the frame is drawn, so no event at all is expected.
TEST_F(PageCycleTest, ARequestWithoutAWalkOrPageGeometryIsRefused) {
    struct Row {
        const char* chartKind;
        const char* barPeriod;
        int16_t linesPerInch;
    };
    const Row rows[] = {{"X", "D", 6}, {"B", "Z", 6}, {"B", "", 6}, {"B", "D", 7}};
    for (const Row& row : rows) {
        writeDaily(weekdays(20));
        // Prepared with valid settings each time; the row's values go into the run's own copy, so
        // the next row starts from a valid request again.
        start("");
        // The run setup refuses these itself; the run must not fall through to a walk.
        run->settings.chartKind = test::kind(row.chartKind);
        run->settings.barPeriod = test::period(row.barPeriod);
        run->settings.linesPerInch = row.linesPerInch;
        EXPECT_EQ(runChart(), RunEnd::noColumn);
        EXPECT_TRUE(outputs->events.empty()) << row.chartKind << row.barPeriod << row.linesPerInch;
    }
}

// The three columns stored before Escape reach neither the screen plot nor the printer: an
// abandoned run does not output the page it was filling.
TEST_F(PageCycleTest, EscapeWhileWalkingAbandonsThePartlyFilledPage) {
    writeDaily(weekdays(30));
    settings.displayTarget = DisplayTarget::both;
    start("{Poll 3}{Esc}");
    EXPECT_EQ(runChart(), RunEnd::abandoned);
    EXPECT_TRUE(pages().empty());
    EXPECT_EQ(outputs->events.size(), 1u + 3u);  // the frame and three columns
}

// With 68 columns the first wait comes between pages, and Escape there gives up the second page.
// With 29 columns the only wait follows the final page, when nothing is left to abandon, so the
// run counts as finished.
TEST_F(PageCycleTest, EscapeAtAPageWaitAbandonsAndAtTheFinalWaitEndsLikeAnyKey) {
    writeDaily(weekdays(69));
    settings.displayTarget = DisplayTarget::both;
    start("{Esc}");
    EXPECT_EQ(runChart(), RunEnd::abandoned);
    ASSERT_EQ(pages().size(), 2u);  // the first page plotted and printed, nothing after
    EXPECT_EQ(outputs->events.back(), "print");

    writeDaily(weekdays(30));
    start("{Esc}");
    EXPECT_EQ(runChart(), RunEnd::finished);  // Escape at the last wait ends like any key
    EXPECT_EQ(pages().size(), 2u);
    EXPECT_EQ(machine->host.keysTaken(), 1u);
}

TEST_F(PageCycleTest, EscapeDuringAPageOutputAbandonsTheRun) {
    writeDaily(weekdays(30));
    settings.displayTarget = DisplayTarget::both;
    start("");
    // Set after start(), which builds new outputs and would reset it. The recorder notes the page
    // before it throws, so the interrupted plot is still counted.
    outputs->escapeAt = 1;
    EXPECT_EQ(runChart(), RunEnd::abandoned);
    EXPECT_EQ(pages().size(), 1u);  // the screen plot, and no printed page
}

// Only the abandon signal becomes a run result; a program exit and an output error must reach the
// caller. The exit comes at the wait, after the single page was plotted and printed, while the
// error is raised by the print itself.
TEST_F(PageCycleTest, EveryOtherWayOutPassesOn) {
    writeDaily(weekdays(30));
    settings.displayTarget = DisplayTarget::both;
    start("");  // the key script is used up at the first wait
    EXPECT_THROW(runChart(), ProgramExit);
    EXPECT_EQ(pages().size(), 2u);

    start("");
    outputs->failAt = 2;
    EXPECT_THROW(runChart(), std::runtime_error);
}

// A price file cut short while its chart is drawn ends the run at the first record gone,
// naming the file and the record, for every walk, instead of drawing on from the last record
// read.
TEST_F(PageCycleTest, APriceFileCutShortDuringTheRunEndsItWithRecordLost) {
    struct Row {
        const char* what;
        ChartKind chartKind;
        BarPeriod barPeriod;
        double reversalPercent;
        std::string fileName;
    };
    const Row rows[] = {
        {"daily bars", ChartKind::bar, BarPeriod::day, 0, kDailyFileName},
        {"weekly bars", ChartKind::bar, BarPeriod::week, 0, "TRH001.DAT"},
        {"point and figure", ChartKind::pointAndFigure, BarPeriod::none, 1, kDailyFileName},
    };
    // Many blocks of records, so that the walk meets the cut in the file and not in the
    // block the run setup left read.
    const std::vector<PriceRecord> records =
        test::dailyRecords(test::weekdayDates(19600104, 20051230));
    constexpr int32_t kLeft = 5000;
    settings.displayTarget = DisplayTarget::printer;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeDaily(records);
        test::writePriceFile(dir.path(), row.fileName, records);
        settings.chartKind = row.chartKind;
        settings.barPeriod = row.barPeriod;
        settings.reversalPercent = row.reversalPercent;
        start("");
        // Cut after start(), so that the prepared range still runs to the old last record. The new
        // length is a whole number of records, which makes 5001 the first one gone.
        std::filesystem::resize_file(dir / row.fileName, kLeft * recordLengthFor(row.fileName));
        try {
            runChart();
            ADD_FAILURE() << "the run went on past the cut";
        } catch (const RecordLost& lost) {
            EXPECT_EQ(std::string(lost.what()), "the price file " + dir.path() + row.fileName +
                                                    " no longer holds record " +
                                                    std::to_string(kLeft + 1));
        }
    }
}

// Carrying a point-and-figure column over must carry its direction too, as the second page starts
// in the middle of the alternation. The 58th column is the record at index 58, which is even, so
// it fell to 100000.
TEST_F(PageCycleTest, PointFigurePagesClearTheScreenAndCarryTheDirection) {
    std::vector<PriceRecord> records = weekdays(69);
    alternateCloses(records);
    writeDaily(records);
    settings.chartKind = ChartKind::pointAndFigure;
    settings.barPeriod = BarPeriod::none;
    settings.priceBasis = PriceBasis::close;
    settings.reversalPercent = 2.5;
    for (const int16_t target : {int16_t{1}, int16_t{2}}) {
        settings.displayTarget = test::target(target);
        start("{Enter}{Enter}");
        runChart();
        ASSERT_EQ(pages().size(), 2u) << target;
        EXPECT_EQ(pages()[0].firstColumnDirection, ColumnDirection::rising) << target;
        // The 58th column fell; it opens the second page.
        EXPECT_EQ(pages()[1].firstColumnDirection, ColumnDirection::falling) << target;
        EXPECT_EQ(pages()[1].columns.front().low, 100000) << target;
        EXPECT_EQ(pages()[1].dated.size(), 11u) << target;
        // The frame is drawn again after the page break, whatever the target.
        const std::vector<std::string>& events = outputs->events;
        EXPECT_EQ(count("frame"), 2u) << target;
        // Index 60 follows the first frame, 58 progress dates and the first page's output.
        EXPECT_EQ(events[1 + 58 + 1], "frame") << target;
        if (target == 1) {
            EXPECT_TRUE(pages()[0].screenCleared);
            EXPECT_TRUE(pages()[1].screenCleared);
        }
    }
}

// 1991 has no close and is dropped without using up a slot, so 1992 stands in slot 6 right after
// 1990. Its high 12500 and low 10000 come from its own two records, not from the 21000 and 5000 of
// the dropped year.
TEST_F(PageCycleTest, ADroppedBarLeavesItsSlotToTheNextBar) {
    test::writePriceFile(
        dir.path(), "TRH003.DAT",
        {priceRecord(19901130, 10000, 9000, 9500), priceRecord(19901231, 11000, 9200, 10500),
         priceRecord(19910131, 20000, 5000, 0), priceRecord(19911231, 21000, 6000, 0),
         priceRecord(19920131, 12000, 10000, 11500), priceRecord(19921231, 12500, 10500, 12000)});
    // The file was written without writeDaily(), so the range dates have to be set by hand.
    settings.barPeriod = BarPeriod::year;
    settings.beginDate = 19900101;
    settings.endDate = 19921231;
    start("{Enter}");
    runChart();
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(pages()[0].dated,
              (std::vector<std::pair<int32_t, int32_t>>{{5, 19900000}, {6, 19920000}}));
    EXPECT_EQ(pages()[0].columns[1], (ChartColumn{19920000, 12500, 10000, 12000}));
}

TEST_F(PageCycleTest, AFinalOutputWithoutALastColumnShowsTheLastColumnStored) {
    // The daily walk's empty last record: the screen is not cleared before the plot.
    std::vector<PriceRecord> records = weekdays(62);
    // The date is kept, so the record still ends the range. That leaves 60 columns: 58 on the
    // first page, then the carried one and two more in slots 5 to 7.
    records.back() = priceRecord(recordDate(records.back()), 0, 0, 0, records.back().flag);
    writeDaily(records);
    start("{Enter}{Enter}");
    runChart();
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_FALSE(pages()[1].screenCleared);
    EXPECT_EQ(pages()[1].dated.back().first, 7);
    EXPECT_EQ(pages()[1].columnIndex, 7);

    // The period walk's dropped last bar: cleared as any final output.
    test::writePriceFile(
        dir.path(), "TRH003.DAT",
        {priceRecord(19900131, 10000, 9000, 9500), priceRecord(19910131, 11000, 9200, 10500),
         priceRecord(19920131, 12000, 10000, 0)});
    settings.barPeriod = BarPeriod::year;
    settings.beginDate = 19900101;
    settings.endDate = 19921231;
    // One Enter is enough, as two stored years fit on one page. The column index must stay at 6,
    // the slot of 1991, and not move on for the dropped 1992.
    start("{Enter}");
    runChart();
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_TRUE(pages()[0].screenCleared);
    EXPECT_EQ(pages()[0].dated.size(), 2u);
    EXPECT_EQ(pages()[0].columnIndex, 6);
}

// Record 1 keeps its prices but stands before the range, so it must not provide a column. The
// range does hold records here, unlike an empty one, and still ends without an output or a wait,
// which the empty key script would turn into a program exit.
TEST_F(PageCycleTest, ARangeWithoutAnyColumnShowsNothing) {
    std::vector<PriceRecord> records = weekdays(10);
    for (size_t i = 1; i < records.size(); ++i) {
        records[i] = priceRecord(recordDate(records[i]), 0, 0, 0, records[i].flag);
    }
    writeDaily(records);
    settings.displayTarget = DisplayTarget::both;
    start("");
    EXPECT_EQ(runChart(), RunEnd::noColumn);
    EXPECT_TRUE(pages().empty());
}

TEST_F(PageCycleTest, ARunShowsOnlyItsOwnColumnsAndStartsAtScaleOffsetZero) {
    const std::vector<PriceRecord> records = weekdays(60);
    writeDaily(records);
    start("{Poll 30}{Esc}{Enter}");
    runChart();  // abandoned with slots 5 to 34 filled
    ASSERT_TRUE(pages().empty());

    // Prepared without start(), so the machine, its remaining Enter and the outputs carry on from
    // the abandoned run. Ten columns fill slots 5 to 14; a date left over from the first run in a
    // later slot of the page would be listed as well, because the recorder skips only slots dated
    // zero.
    ChartSettings later = settings;
    later.beginDate = recordDate(records[50]);
    prepare(later);
    // Set after the preparation, so that the zero seen at the frame can only come from the run
    // itself.
    run->scale.scaleOffset = 7;
    runChart();
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(pages()[0].dated, slots(5, records, 50, 10));
    EXPECT_EQ(outputs->scaleOffsetAtFrame.back(), 0.0f);
}

}  // namespace
}  // namespace dji
