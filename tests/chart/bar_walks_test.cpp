/*
 * Runs the daily and period walks over small price files and compares the bars they hand to the
 * sink, along with the order of the calls. Each walk() writes the records to a file, opens it,
 * sets the record range in the shared input and returns a new recording sink. The price basis or
 * bar period must therefore be set in the input before the call, and it stays set for later walks
 * in the same test. The trace shows what the columns alone cannot: which records were polled, when
 * a bar was closed and how the run ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "support/codes.h"

namespace dji {
namespace {

using test::priceRecord;

// Gives these tests their own suite name; the fixture is built anew for each test, so input
// settings do not carry over from one to the next.
class BarWalkTest : public test::WalkTest {};

// A record of the given date text and prices.
PriceRecord dated(const char* text, uint32_t high, uint32_t low, uint32_t close) {
    // The date 0 is a placeholder that the copy below overwrites in full. The text must have at
    // least as many characters as the date field, since copy_n does not stop at a terminator. This
    // allows dates with blanks or letters, which a numeric date could not express.
    PriceRecord record = priceRecord(0, high, low, close);
    std::copy_n(text, record.date.size(), record.date.begin());
    return record;
}

TEST_F(BarWalkTest, ChoosesTheWalkOfARequest) {
    struct Row {
        const char* chartKind;
        const char* barPeriod;
        RecordWalk walk;
    };
    // Kind P gets its walk with or without a bar period, while B needs a known one. Anything else
    // yields a null walk.
    const Row rows[] = {
        {"P", "", pointFigureWalk}, {"P", "D", pointFigureWalk}, {"B", "D", dailyWalk},
        {"B", "W", periodWalk},     {"B", "M", periodWalk},      {"B", "Q", periodWalk},
        {"B", "Y", periodWalk},     {"B", "", nullptr},          {"B", "X", nullptr},
        {"X", "D", nullptr},        {"", "", nullptr},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(chooseWalk(test::kind(row.chartKind), test::period(row.barPeriod)), row.walk)
            << row.chartKind << " " << row.barPeriod;
    }
}

TEST_F(BarWalkTest, DailyBarsTakeMissingPricesFromTheCloseThenThePriceBasis) {
    // The second record lacks high and low, the third only its low. A missing price is filled from
    // the close before the basis picks one: on basis 4 the third bar is 11000, its close, and not
    // 0.
    const std::vector<PriceRecord> records = {priceRecord(19950601, 12000, 9000, 10000, '4'),
                                              priceRecord(19950602, 0, 0, 10500, '5'),
                                              priceRecord(19950605, 13000, 0, 11000, '1')};
    struct Row {
        int32_t priceBasis;
        std::vector<ChartColumn> columns;
    };
    const Row rows[] = {
        {1,
         {{19950601, 12000, 9000, 10000},
          {19950602, 10500, 10500, 10500},
          {19950605, 13000, 11000, 11000}}},
        {2,
         {{19950601, 12000, 9000, 10000},
          {19950602, 10500, 10500, 10500},
          {19950605, 13000, 11000, 11000}}},
        {3,
         {{19950601, 12000, 12000, 12000},
          {19950602, 10500, 10500, 10500},
          {19950605, 13000, 13000, 13000}}},
        {4,
         {{19950601, 9000, 9000, 9000},
          {19950602, 10500, 10500, 10500},
          {19950605, 11000, 11000, 11000}}},
        {5,
         {{19950601, 10000, 10000, 10000},
          {19950602, 10500, 10500, 10500},
          {19950605, 11000, 11000, 11000}}},
    };
    for (const Row& row : rows) {
        input.priceBasis = test::basis(row.priceBasis);
        const test::RecordingSink sink = walk(dailyWalk, kDailyFileName, records, 1, 3);
        EXPECT_EQ(sink.columns, row.columns) << "price basis " << row.priceBasis;
        // Each daily bar is stored before its record is reported done, and the last bar ends the
        // run with no report after it: c p, c p, L.
        EXPECT_EQ(sink.trace, "cpcpL") << "price basis " << row.priceBasis;
    }
}

TEST_F(BarWalkTest, DailyWalkSkipsEmptyRecordsAndEndsOnAnEmptyLastRecordWithoutABar) {
    input.priceBasis = PriceBasis::highLowClose;
    const std::vector<PriceRecord> records = {
        priceRecord(19950601, 110, 90, 100), priceRecord(19950602, 0, 0, 0),
        priceRecord(19950605, 120, 95, 105), priceRecord(19950606, 0, 0, 0)};

    // Record 2 is polled but gives no bar, and the empty record 4 ends the run with E. The bar of
    // record 3 was already stored as an ordinary column, so no column is marked last.
    test::RecordingSink sink = walk(dailyWalk, kDailyFileName, records, 1, 4);
    EXPECT_EQ(sink.trace, "cppcpE");
    EXPECT_EQ(sink.columns,
              (std::vector<ChartColumn>{{19950601, 110, 90, 100}, {19950605, 120, 95, 105}}));

    // With the range cut to records 2 and 3, the empty one leaves only its poll and the bar of
    // record 3 becomes the last column.
    sink = walk(dailyWalk, kDailyFileName, records, 2, 3);
    EXPECT_EQ(sink.trace, "pL");
    EXPECT_EQ(sink.columns, (std::vector<ChartColumn>{{19950605, 120, 95, 105}}));
}

TEST_F(BarWalkTest, WeeksFromDailyFlagsIncludingAWeekWithoutAFirstDay) {
    input.barPeriod = BarPeriod::week;
    // The flags run 4 5, 2 3, 1 2 3, so the drops from 5 to 2 and from 3 to 1 split the records
    // into three weeks. The empty record of 13 June must not pull the third week's low down to 0:
    // its bar has high 140, low 120 and the close 132 of its last record, whose date it takes.
    const std::vector<PriceRecord> records = {
        priceRecord(19950601, 110, 100, 105, '4'), priceRecord(19950602, 120, 101, 115, '5'),
        // A holiday Monday: the week starts at the flag that is lower than its predecessor's.
        priceRecord(19950606, 125, 110, 120, '2'), priceRecord(19950607, 130, 112, 118, '3'),
        priceRecord(19950612, 140, 120, 130, '1'), priceRecord(19950613, 0, 0, 0, '2'),
        priceRecord(19950614, 135, 125, 132, '3')};
    const test::RecordingSink sink = walk(periodWalk, kDailyFileName, records, 1, 7);
    EXPECT_EQ(sink.columns, (std::vector<ChartColumn>{{19950602, 120, 100, 115},
                                                      {19950607, 130, 110, 118},
                                                      {19950614, 140, 120, 132}}));
    // The record after the range closes the last bar; the first record never closes one.
    EXPECT_EQ(sink.trace, "ppcppcpppL");
}

TEST_F(BarWalkTest, EveryRecordOfAWeeklyFileIsAWeek) {
    input.barPeriod = BarPeriod::week;
    // No flags are given here, yet under this file name each record makes a bar of its own, with
    // its prices and full date unchanged.
    const std::vector<PriceRecord> records = {priceRecord(19950602, 110, 100, 105),
                                              priceRecord(19950609, 120, 101, 115),
                                              priceRecord(19950616, 125, 110, 120)};
    const test::RecordingSink sink = walk(periodWalk, "TRH001.DAT", records, 1, 3);
    EXPECT_EQ(sink.columns, (std::vector<ChartColumn>{{19950602, 110, 100, 105},
                                                      {19950609, 120, 101, 115},
                                                      {19950616, 125, 110, 120}}));
    // Unlike the daily walk, a period walk also reports the last record done before it stores the
    // last column. A bar closed by a new period is stored before the record that opened that
    // period is reported.
    EXPECT_EQ(sink.trace, "pcpcpL");
}

TEST_F(BarWalkTest, MonthsQuartersAndYearsFromMonthlyRecords) {
    struct Row {
        const char* barPeriod;
        std::vector<PriceRecord> records;
        std::vector<ChartColumn> columns;
    };
    // A month or quarter bar is dated by the first six characters of its last record, read as a
    // number and multiplied by 100; a year bar by the first four, multiplied by 10,000. So "19950
    // " gives 1995000 and " 995" gives 9950000.
    const Row rows[] = {
        // January, February and March make one quarter, dated by March.
        {"Q",
         {priceRecord(19950131, 100, 90, 95), priceRecord(19950228, 110, 92, 105),
          priceRecord(19950331, 108, 99, 100), priceRecord(19950428, 120, 100, 115)},
         {{19950300, 110, 90, 100}, {19950400, 120, 100, 115}}},
        // A year missing from the file: the same month of two years is one bar.
        {"M",
         {priceRecord(19950315, 100, 90, 95), priceRecord(19960320, 130, 120, 125),
          priceRecord(19960415, 140, 130, 135)},
         {{19960300, 130, 90, 125}, {19960400, 140, 130, 135}}},
        {"Q",
         {priceRecord(19950215, 100, 90, 95), priceRecord(19960310, 130, 120, 125),
          priceRecord(19960415, 140, 130, 135)},
         {{19960300, 130, 90, 125}, {19960400, 140, 130, 135}}},
        {"Y",
         {priceRecord(19951130, 100, 90, 95), priceRecord(19951229, 110, 92, 105),
          priceRecord(19960131, 120, 100, 115)},
         {{19950000, 110, 90, 105}, {19960000, 120, 100, 115}}},
        // Prices of 10,000 points and more: every low and close still counts.
        {"M",
         {priceRecord(19990129, 1250000, 1100000, 1200000),
          priceRecord(19990226, 1300000, 1150000, 1280000)},
         {{19990100, 1250000, 1100000, 1200000}, {19990200, 1300000, 1150000, 1280000}}},
        // Years, quarters and months are the leading numbers of their fields, digits or not:
        // a field with blanks, or one that begins with a letter, is read as a number's text.
        // Months 0, 3 and 3; the first bar is dated by "19950 ".
        {"M",
         {dated("19950 15", 100, 90, 95), dated("1995 315", 110, 92, 105),
          dated("19950315", 108, 99, 100)},
         {{1995000, 100, 90, 95}, {19950300, 110, 92, 100}}},
        // Years 1995, 995 and 19.
        {"Y",
         {dated("19951130", 100, 90, 95), dated(" 9951229", 110, 92, 105),
          dated("19 60131", 108, 99, 100)},
         {{19950000, 100, 90, 95}, {9950000, 110, 92, 105}, {190000, 108, 99, 100}}},
        // Months 1, 2 and 0 ("x3"), the last a quarter of its own, dated by "1995x3".
        {"Q",
         {dated("1995 131", 100, 90, 95), dated("19950228", 110, 92, 105),
          dated("1995x331", 108, 99, 100)},
         {{19950200, 110, 90, 105}, {199500, 108, 99, 100}}},
    };
    for (const Row& row : rows) {
        input.barPeriod = test::period(row.barPeriod);
        // The range covers the whole file, so the last bar of each row is closed by the end of the
        // records and not by a new period.
        const int32_t last = static_cast<int32_t>(row.records.size());
        const test::RecordingSink sink = walk(periodWalk, "TRH003.DAT", row.records, 1, last);
        EXPECT_EQ(sink.columns, row.columns)
            << row.barPeriod << " from " << row.records[0].dateText();
    }
}

TEST_F(BarWalkTest, TheFirstRecordOfTheRangeNeverClosesABar) {
    input.barPeriod = BarPeriod::month;
    const std::vector<PriceRecord> records = {
        priceRecord(19950131, 100, 90, 95), priceRecord(19950228, 110, 92, 105),
        priceRecord(19950331, 108, 99, 100), priceRecord(19950428, 120, 100, 115)};
    // February differs from January, but record 2 opens the range and so only starts a bar. The
    // February low of 92 shows that January's 90 stayed out, and April's prices do not reach the
    // March bar.
    const test::RecordingSink sink = walk(periodWalk, "TRH003.DAT", records, 2, 3);
    EXPECT_EQ(sink.trace, "pcpL");
    EXPECT_EQ(sink.columns,
              (std::vector<ChartColumn>{{19950200, 110, 92, 105}, {19950300, 108, 99, 100}}));
}

TEST_F(BarWalkTest, AYearWithoutACloseIsDroppedWithItsHighsAndLows) {
    input.barPeriod = BarPeriod::year;
    // Both records of 1991 have a close of 0. Their high of 210 and low of 50 must not leak into
    // 1992, which keeps its own 120 and 100.
    const std::vector<PriceRecord> records = {
        priceRecord(19901130, 100, 90, 95), priceRecord(19901231, 110, 92, 105),
        priceRecord(19910131, 200, 50, 0), priceRecord(19911231, 210, 60, 0),
        priceRecord(19920131, 120, 100, 115)};

    test::RecordingSink sink = walk(periodWalk, "TRH003.DAT", records, 1, 5);
    EXPECT_EQ(sink.columns,
              (std::vector<ChartColumn>{{19900000, 110, 90, 105}, {19920000, 120, 100, 115}}));
    // The first record of 1991 closes 1990, but the first of 1992 closes nothing, as 1991 was
    // dropped; hence three polls in a row before L.
    EXPECT_EQ(sink.trace, "ppcpppL");

    // Dropped as the run's last bar: the run ends without a column of its own.
    sink = walk(periodWalk, "TRH003.DAT", records, 1, 4);
    EXPECT_EQ(sink.columns, (std::vector<ChartColumn>{{19900000, 110, 90, 105}}));
    EXPECT_EQ(sink.trace, "ppcppD");
}

TEST_F(BarWalkTest, AWeekWithoutACloseTakesTheLastCloseAndAWeekWithoutPricesIsDropped) {
    input.barPeriod = BarPeriod::week;
    // The second week has a high and a low but no close, so it takes 105 from the week before,
    // even though that lies below its own low of 108. The third has no prices at all and gives no
    // bar.
    const std::vector<PriceRecord> records = {
        priceRecord(19950602, 110, 100, 105), priceRecord(19950609, 120, 108, 0),
        priceRecord(19950616, 0, 0, 0), priceRecord(19950623, 130, 120, 125)};
    const test::RecordingSink sink = walk(periodWalk, "TRH001.DAT", records, 1, 4);
    EXPECT_EQ(sink.columns, (std::vector<ChartColumn>{{19950602, 110, 100, 105},
                                                      {19950609, 120, 108, 105},
                                                      {19950623, 130, 120, 125}}));
    // The third record closes the second week, while the fourth finds nothing to close and is only
    // polled.
    EXPECT_EQ(sink.trace, "pcpcppL");
}

}  // namespace
}  // namespace dji
