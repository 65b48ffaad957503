#include "derive.h"

#include <gtest/gtest.h>

#include "djidata_fixture.h"

namespace dji {
namespace {

using test::record;
using test::show;
using History = std::vector<PriceRecord>;

// Two and a half weeks around a month end on a Friday, a week whose Monday is a holiday, a
// day with a close only, and a week that spans the end of April.
std::vector<PriceRecord> weeksFixture() {
    return {
        record("19970129", 1050, 1000, 1040),  // Wednesday: the first day of the file
        record("19970130", 1070, 1030, 1035),
        record("19970131", 1060, 1020, 1055),  // Friday, the month's last trading day
        record("19970203", 1080, 1050, 1075),
        record("19970204", 0, 0, 1090),  // close only: high and low take the close
        record("19970205", 1085, 1040, 1045),
        record("19970211", 1050, 1010, 1020),  // Monday 10 February a holiday
        record("19970212", 1030, 1000, 1025),
        record("19970214", 1040, 1020, 1030),
        record("19970430", 1100, 1060, 1095),
        record("19970501", 1120, 1090, 1110),
    };
}

TEST(Derive, WeekFlagsCountTheTradingDaysOfEachCalendarWeek) {
    std::vector<PriceRecord> daily = weeksFixture();
    setWeekFlags(daily);
    std::string flags;
    for (const PriceRecord& r : daily) {
        flags += r.flag;
    }
    EXPECT_EQ(flags, "12312312312");
}

TEST(Derive, PeriodFilesMatchAHandRecomputation) {
    const std::vector<PriceRecord> daily = weeksFixture();
    struct Row {
        Period period;
        FileBasis basis;
        std::vector<PriceRecord> expected;
    };
    const Row rows[] = {
        {Period::week,
         FileBasis::highLowClose,
         {record("19970131", 1070, 1000, 1055), record("19970205", 1090, 1040, 1045),
          record("19970214", 1050, 1000, 1030), record("19970501", 1120, 1060, 1110)}},
        {Period::week,
         FileBasis::closeOnly,
         {record("19970131", 1055, 1035, 1055), record("19970205", 1090, 1045, 1045),
          record("19970214", 1030, 1020, 1030), record("19970501", 1110, 1095, 1110)}},
        {Period::month,
         FileBasis::highLowClose,
         {record("19970131", 1070, 1000, 1055), record("19970214", 1090, 1000, 1030),
          record("19970430", 1100, 1060, 1095), record("19970501", 1120, 1090, 1110)}},
        {Period::month,
         FileBasis::closeOnly,
         {record("19970131", 1055, 1035, 1055), record("19970214", 1090, 1020, 1030),
          record("19970430", 1095, 1095, 1095), record("19970501", 1110, 1110, 1110)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "period " << static_cast<int>(row.period) << ", basis "
                                        << static_cast<int>(row.basis));
        EXPECT_EQ(show(periodRecords(daily, row.period, row.basis)), show(row.expected));
    }
    const DerivedFiles files = deriveFiles(daily);
    EXPECT_EQ(show(files[0]), show(rows[0].expected));
    EXPECT_EQ(show(files[1]), show(rows[1].expected));
    EXPECT_EQ(show(files[2]), show(rows[2].expected));
    EXPECT_EQ(show(files[3]), show(rows[3].expected));
}

// A week without a close is left out. A day with a high but no close still counts for the
// week's high, as the chart's own gathering does, and as a trading day it dates the week in
// both bases; a day without any price is no trading day.
TEST(Derive, PeriodsWithoutACloseAreLeftOut) {
    const std::vector<PriceRecord> daily{
        record("19970106", 1050, 1000, 1040), record("19970107", 1090, 0, 0),
        record("19970108", 0, 0, 0),          record("19970113", 0, 0, 0),
        record("19970114", 1200, 1100, 0),    record("19970120", 1060, 1010, 1020),
    };
    EXPECT_EQ(show(periodRecords(daily, Period::week, FileBasis::highLowClose)),
              show(std::vector<PriceRecord>{record("19970107", 1090, 1000, 1040),
                                            record("19970120", 1060, 1010, 1020)}));
    EXPECT_EQ(show(periodRecords(daily, Period::week, FileBasis::closeOnly)),
              show(std::vector<PriceRecord>{record("19970107", 1040, 1040, 1040),
                                            record("19970120", 1020, 1020, 1020)}));
}

// Closes only: a turn of exactly 1 % counts, 0.99 % does not; the extreme in progress and
// the last close end the file.
TEST(Derive, SwingsOfClosesAtOnePercent) {
    const std::vector<PriceRecord> daily{
        record("19970106", 0, 0, 10000), record("19970107", 0, 0, 10050),
        record("19970108", 0, 0, 10100), record("19970109", 0, 0, 10000),  // 10100 / 1.01
        record("19970110", 0, 0, 9950),  record("19970113", 0, 0, 10040),  // under 1 % up
        record("19970114", 0, 0, 10050), record("19970115", 0, 0, 10060),
        record("19970116", 0, 0, 10000),
    };
    const std::vector<PriceRecord> expected{
        record("19970106", 10000, 10000, 10000), record("19970108", 10100, 10100, 10100),
        record("19970110", 9950, 9950, 9950),    record("19970115", 10060, 10060, 10060),
        record("19970116", 10000, 10000, 10000),
    };
    EXPECT_EQ(show(swingRecords(daily, FileBasis::closeOnly)), show(expected));
    EXPECT_EQ(show(swingRecords(daily, FileBasis::highLowClose)), show(expected));
}

// The high-low-close path: one day can hold two swings, a high then a low, and the close can
// turn the path again; the extreme of the last day and its close end the file.
TEST(Derive, SwingsOfTheDayPath) {
    const std::vector<PriceRecord> daily{
        record("19970106", 10100, 9900, 10000),   // the start: its close only
        record("19970107", 10200, 10000, 10150),  // rule 4: low, high, close
        record("19970108", 10250, 10000, 10100),  // rule 6: high, low, close
        record("19970109", 10300, 10050, 10300),  // rule 1: low, high, close
        record("19970110", 10310, 10150, 10200),  // rule 6
    };
    const std::vector<PriceRecord> expected{
        record("19970106", 10000, 10000, 10000), record("19970108", 10250, 10250, 10250),
        record("19970108", 10000, 10000, 10000), record("19970110", 10310, 10310, 10310),
        record("19970110", 10150, 10150, 10150), record("19970110", 10200, 10200, 10200),
    };
    EXPECT_EQ(show(swingRecords(daily, FileBasis::highLowClose)), show(expected));
    // From the closes the same days hold no turn of 1 %: the start, the high, the last close.
    const std::vector<PriceRecord> closes{
        record("19970106", 10000, 10000, 10000),
        record("19970109", 10300, 10300, 10300),
        record("19970110", 10200, 10200, 10200),
    };
    EXPECT_EQ(show(swingRecords(daily, FileBasis::closeOnly)), show(closes));
}

TEST(Derive, SwingFilesOfTinyFiles) {
    EXPECT_TRUE(swingRecords({}, FileBasis::highLowClose).empty());
    EXPECT_EQ(show(swingRecords(History{record("19970106", 0, 0, 500)}, FileBasis::highLowClose)),
              show(std::vector<PriceRecord>{record("19970106", 500, 500, 500)}));
    // A rise to the last close is one record on the last day, not two.
    EXPECT_EQ(
        show(swingRecords(History{record("19970106", 0, 0, 500), record("19970107", 0, 0, 600)},
                          FileBasis::closeOnly)),
        show(std::vector<PriceRecord>{record("19970106", 500, 500, 500),
                                      record("19970107", 600, 600, 600)}));
}

TEST(Derive, RefusesDatesThatAreNotAscendingDays) {
    std::vector<PriceRecord> daily{record("19970107", 0, 0, 1), record("19970107", 0, 0, 1)};
    EXPECT_THROW(setWeekFlags(daily), std::invalid_argument);
    EXPECT_THROW(deriveFiles(History{record("19970230", 0, 0, 1)}), std::invalid_argument);
}

}  // namespace
}  // namespace dji
