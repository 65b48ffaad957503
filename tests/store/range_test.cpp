/*
 * Checks the steps that turn a requested pair of dates into record numbers: widening the dates to
 * whole periods, choosing how many records to leap per year, and finding the first and last record
 * of the range. The first two are checked against tables and the standard calendar. The record
 * search runs on real files written to a temporary folder, while the same dates stay in memory so
 * that a plain binary search can supply the expected answer. Dates are YYYYMMDD integers and
 * records are numbered from 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "store/price_file.h"
#include "support/codes.h"
#include "support/price_fixture.h"

namespace dji {
namespace {

using test::dailyRecords;
using test::TempDir;
using test::toDate;
using test::toDays;
using test::weekdayDates;
using test::writePriceFile;

// Larger than any real eight-digit date, so passing it as the last file date leaves the end uncut.
constexpr int32_t kNoLimit = 99999999;

struct AlignRow {
    const char* barPeriod;
    int32_t begin;
    int32_t end;
    int32_t lastFileDate;
    int32_t expectedBegin;
    int32_t expectedEnd;
};

// alignRangeToPeriod changes both dates in place, so it works on copies and the row keeps its
// input for the failure message.
void expectAligned(const AlignRow& row) {
    int32_t begin = row.begin;
    int32_t end = row.end;
    alignRangeToPeriod(test::period(row.barPeriod), row.lastFileDate, begin, end);
    EXPECT_EQ(begin, row.expectedBegin) << row.barPeriod << " " << row.begin << ".." << row.end;
    EXPECT_EQ(end, row.expectedEnd) << row.barPeriod << " " << row.begin << ".." << row.end;
}

TEST(AlignRangeToPeriod, MovesDatesToPeriodBoundsAndLimitsTheEnd) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Limiting comes after widening: a yearly end of 19851103 grows to 19851231, then a last file
    // date of 19851010 cuts it to 19851010. As the begin is not limited, it can finish after the
    // end, as in the 19990101 to 19961231 row. For the largest int, the year part is 2147483647 /
    // 10000 = 214748, so the year begins at 2147480101. Its month part is 36, which falls in the
    // quarter of months 34 to 36.
    const AlignRow rows[] = {
        {"M", 19960110, 19960215, kNoLimit, 19960101, 19960229},
        {"M", 19950131, 19950215, kNoLimit, 19950101, 19950228},
        {"M", 19950415, 19950415, kNoLimit, 19950401, 19950430},
        {"Q", 19950815, 19950815, kNoLimit, 19950701, 19950930},
        {"Q", 19950101, 19950331, kNoLimit, 19950101, 19950331},
        {"Q", 19950430, 19950501, kNoLimit, 19950401, 19950630},
        {"Q", 19951231, 19951001, kNoLimit, 19951001, 19951231},
        {"Y", 19800615, 19851103, kNoLimit, 19800101, 19851231},
        {"Y", 19800615, 19851103, 19851010, 19800101, 19851010},
        {"M", 19950615, 19950615, 19950620, 19950601, 19950620},
        // The end is limited for every period; the begin never is.
        {"D", 19950617, 19990101, 19961231, 19950617, 19961231},
        {"W", 19990101, 19990101, 19961231, 19990101, 19961231},
        {"", 19950617, 19950618, kNoLimit, 19950617, 19950618},
        {"X", 19950617, 19950618, kNoLimit, 19950617, 19950618},
        {"M", 19990115, 19990115, 19961231, 19990101, 19961231},
        // Whole parts truncate toward zero, and the extremes do not overflow.
        {"Y", kMax, kMax, kMax, 2147480101, 2147481231},
        {"Q", kMax, kMax, kMax, 2147483401, 2147483631},
        {"M", kMax, kMax, kMax, 2147483601, 2147483631},
        {"Y", kMin, kMin, kMax, -2147479899, -2147478769},
        {"Q", kMin, kMin, kMax, -2147483499, -2147483269},
        {"M", kMin, kMin, kMax, -2147483599, -2147483569},
        {"Q", 2147479915, 2147479915, kMax, 2147479701, 2147479931},
    };
    for (const AlignRow& row : rows) expectAligned(row);
}

TEST(AlignRangeToPeriod, MonthsEndOnTheirLastDayWithFebruaryLongEveryFourthYear) {
    using namespace std::chrono;
    for (int32_t year = 1896; year <= 2030; ++year) {
        for (unsigned month = 1; month <= 12; ++month) {
            // The standard calendar supplies the month lengths, so the expected value does not
            // come from the code under test. Within these years only 1900 needs the override
            // below, because the calendar gives its February 28 days.
            const auto last = year_month_day_last{std::chrono::year{year},
                                                  month_day_last{std::chrono::month{month}}};
            unsigned lastDay = static_cast<unsigned>(last.day());
            if (month == 2 && year % 4 == 0) lastDay = 29;  // 1900 and 2100 too
            const int32_t middle = year * 10000 + static_cast<int32_t>(month) * 100 + 15;
            const int32_t first = year * 10000 + static_cast<int32_t>(month) * 100 + 1;
            int32_t begin = middle;
            int32_t end = middle;
            alignRangeToPeriod(BarPeriod::month, kNoLimit, begin, end);
            ASSERT_EQ(begin, first);
            // Subtracting 1 from the first of the month gives day 00, to which the length is
            // added: 19000201 - 1 + 29 = 19000229.
            ASSERT_EQ(end, first - 1 + static_cast<int32_t>(lastDay)) << middle;
        }
    }
}

TEST(AlignRangeToPeriod, QuartersOfEveryMonth) {
    // Month and day of the quarter's bounds, indexed by month - 1.
    const int32_t quarterBegin[] = {101, 101, 101, 401, 401, 401, 701, 701, 701, 1001, 1001, 1001};
    const int32_t quarterEnd[] = {331, 331, 331, 630, 630, 630, 930, 930, 930, 1231, 1231, 1231};
    for (int32_t month = 1; month <= 12; ++month) {
        // Day 31 is used for short months too: 19950231 is no calendar date, yet it must still
        // align to 19950101 and 19950331.
        for (const int32_t day : {1, 15, 31}) {
            const int32_t date = 19950000 + month * 100 + day;
            expectAligned({"Q", date, date, kNoLimit, 19950000 + quarterBegin[month - 1],
                           19950000 + quarterEnd[month - 1]});
        }
    }
}

TEST(LeapPerYear, PeriodsFirstThenPointAndFigureByReversal) {
    struct Row {
        const char* chartKind;
        const char* barPeriod;
        double reversalPercent;
        int32_t expected;
    };
    // A known period decides alone, so "P" with "W" gives 52 whatever its reversal. Without a
    // period, point and figure gives 200 below a reversal of 3 percent and 1 from exactly 3.0
    // upwards. All other combinations fall back to 1.
    const Row rows[] = {
        {"B", "D", 0, 200}, {"B", "W", 0, 52},    {"B", "M", 0, 12}, {"B", "Q", 0, 12},
        {"B", "Y", 0, 12},  {"P", "", 2.99, 200}, {"P", "", 3.0, 1}, {"P", "", 10, 1},
        {"P", "W", 1, 52},  {"B", "", 1, 1},      {"X", "Z", 1, 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(leapPerYear(test::kind(row.chartKind), test::period(row.barPeriod),
                              row.reversalPercent),
                  row.expected)
            << row.chartKind << " " << row.barPeriod << " " << row.reversalPercent;
    }
}

// A price file of the given dates, open, with its last record found.
class RangeFile {
public:
    // The dates must be ascending, since expected() searches them by halves. The file name also
    // picks the record layout, so TRNDHIST.DAT is written with 18-byte records and the others with
    // 17. Writing has to come before opening, and the last record found must equal the number of
    // dates.
    RangeFile(std::string_view fileName, std::vector<int32_t> dates) : dates_(std::move(dates)) {
        writePriceFile(dir_.path(), fileName, dailyRecords(dates_));
        EXPECT_TRUE(file_.open(dir_.path(), std::string(fileName)));
        EXPECT_EQ(findLastRecord(file_), lastRecord());
    }

    int32_t lastRecord() const { return static_cast<int32_t>(dates_.size()); }
    // Record numbers start at 1, so record 1 is element 0. A number outside the file makes at()
    // throw instead of reading a stray element.
    int32_t dateOf(int32_t record) const { return dates_.at(static_cast<size_t>(record - 1)); }
    int64_t readCount() const { return file_.readCount(); }
    bool eof() const { return file_.eof(); }

    RecordRange find(int32_t beginDate, int32_t endDate, int32_t leap) {
        return findRangeRecords(file_, beginDate, endDate, lastRecord(), leap);
    }

    // What the scans are for: the first record on or after the begin date and the last on or
    // before the end date, or just before the first when the end comes before it.
    RecordRange expected(int32_t beginDate, int32_t endDate) const {
        // The number of dates before the begin, plus one, is the first record; the number of dates
        // up to the end is the last record. With dates 19950616 and 19950619 and a request for
        // 19950617 to 19950618, both counts are 1, so first is 2 and last is 1: an empty range.
        // The max keeps last at first - 1 even when the end lies far before the begin.
        const auto before = std::lower_bound(dates_.begin(), dates_.end(), beginDate);
        const auto upTo = std::upper_bound(dates_.begin(), dates_.end(), endDate);
        RecordRange range;
        range.first = static_cast<int32_t>(before - dates_.begin()) + 1;
        range.last = std::max(static_cast<int32_t>(upTo - dates_.begin()), range.first - 1);
        return range;
    }

private:
    // Members are destroyed in reverse order, so file_ goes before the folder that holds its file.
    TempDir dir_;
    std::vector<int32_t> dates_;
    PriceFile file_;
};

// Every calendar date from a month before the file to a month after it, as begin and as end.
void expectEveryDateFound(RangeFile& file, int32_t leap) {
    // Needs at least one record, because dateOf(1) throws for an empty file.
    const int32_t firstDate = file.dateOf(1);
    const int32_t lastDate = file.dateOf(file.lastRecord());
    const auto from = toDays(firstDate) - std::chrono::days{31};
    const auto to = toDays(lastDate) + std::chrono::days{31};
    for (auto day = from; day <= to; day += std::chrono::days{1}) {
        const int32_t date = toDate(day);
        // Each date serves once as begin, with the end fixed at the last date, and once as end,
        // with the begin fixed at the first. The extra month on either side therefore also
        // produces ranges whose end comes before their begin.
        for (const auto& [begin, end] : {std::pair{date, lastDate}, std::pair{firstDate, date}}) {
            const RecordRange range = file.find(begin, end, leap);
            const RecordRange expected = file.expected(begin, end);
            ASSERT_EQ(range.first, expected.first) << begin << ".." << end << " leap " << leap;
            ASSERT_EQ(range.last, expected.last) << begin << ".." << end << " leap " << leap;
        }
    }
}

std::vector<int32_t> weekEnds(int32_t first, int32_t last) {
    std::vector<int32_t> dates;
    for (const int32_t date : weekdayDates(first, last)) {
        // Only Fridays are kept, so a final week cut off before its Friday adds no date.
        if (std::chrono::weekday{toDays(date)} == std::chrono::Friday) dates.push_back(date);
    }
    return dates;
}

std::vector<int32_t> monthEnds(int32_t first, int32_t last) {
    std::vector<int32_t> dates;
    for (const int32_t date : weekdayDates(first, last)) {
        // Dividing by 100 drops the day, so 19900130 and 19900131 both give 199001 and the later
        // one replaces the earlier. What remains is the last weekday of each month, or the last
        // one up to `last` in the final month.
        const bool sameMonth = !dates.empty() && dates.back() / 100 == date / 100;
        if (sameMonth) {
            dates.back() = date;
        } else {
            dates.push_back(date);
        }
    }
    return dates;
}

TEST(FindRangeRecords, EveryDateInDailyWeeklyAndMonthlyFiles) {
    // The three leaps are the values leapPerYear gives for daily, weekly and monthly bars. 200 is
    // well below the roughly 261 weekdays in a year, so in a daily file without gaps a leap lands
    // short of its target year.
    RangeFile daily("TRNDHIST.DAT", weekdayDates(19900102, 19961231));
    expectEveryDateFound(daily, 200);
    RangeFile weekly("TRH001.DAT", weekEnds(19900101, 19961231));
    expectEveryDateFound(weekly, 52);
    RangeFile monthly("TRH003.DAT", monthEnds(19900101, 19961231));
    expectEveryDateFound(monthly, 12);
}

TEST(FindRangeRecords, NamedCases) {
    RangeFile daily("TRNDHIST.DAT", weekdayDates(19900102, 19961231));
    const int32_t last = daily.lastRecord();

    // Begin on a Saturday, end on a Sunday.
    RecordRange range = daily.find(19950617, 19950618, 200);
    // No record falls on that weekend, so first is the Monday after it and last the Friday before
    // it.
    EXPECT_EQ(daily.dateOf(range.first), 19950619);
    EXPECT_EQ(daily.dateOf(range.last), 19950616);
    EXPECT_EQ(range.last, range.first - 1);

    range = daily.find(19950610, 19950618, 200);
    EXPECT_EQ(daily.dateOf(range.first), 19950612);
    EXPECT_EQ(daily.dateOf(range.last), 19950616);

    // Begin before the first record, end after the last.
    range = daily.find(19800101, 20050101, 200);
    EXPECT_EQ(range.first, 1);
    EXPECT_EQ(range.last, last);

    // An end before the begin gives an empty range at the begin.
    range = daily.find(19950615, 19940615, 200);
    EXPECT_EQ(daily.dateOf(range.first), 19950615);
    EXPECT_EQ(range.last, range.first - 1);

    // A begin after the last date gives an empty range past the file, read within it.
    range = daily.find(19970102, 19961231, 200);
    EXPECT_EQ(range.first, last + 1);
    EXPECT_EQ(range.last, last);
    EXPECT_FALSE(daily.eof());
}

TEST(FindRangeRecords, LeapOverAYearGapThatWouldPassTheTarget) {
    // 1993 is missing: four years from 2 January 1990 leap 800 records, past 3 January 1994,
    // which is record 784.
    std::vector<int32_t> dates = weekdayDates(19900102, 19921231);
    const std::vector<int32_t> after = weekdayDates(19940103, 19961231);
    dates.insert(dates.end(), after.begin(), after.end());
    RangeFile gapped("TRNDHIST.DAT", dates);
    // The weekdays of 1990 to 1992 number 260 + 261 + 262 = 783, which makes the first date of
    // 1994 record 784. A leap of 800 from record 1 reaches record 801, and the next check shows
    // that this lies beyond the end date as well.
    ASSERT_EQ(gapped.dateOf(784), 19940103);
    ASSERT_GT(gapped.dateOf(801), 19940110);

    const RecordRange range = gapped.find(19940103, 19940110, 200);
    EXPECT_EQ(range.first, 784);
    EXPECT_EQ(gapped.dateOf(range.last), 19940110);
    // Starting from the first record, the search for the end has to cross the gap itself and must
    // still stop at the same record.
    EXPECT_EQ(gapped.find(19900102, 19940110, 200).last, range.last);

    expectEveryDateFound(gapped, 200);
}

TEST(FindRangeRecords, LeapIsHeldAtTheLastRecord) {
    // A last record years after the rest: a leap from 1990 would carry far past the file.
    std::vector<int32_t> dates = weekdayDates(19900102, 19911231);
    dates.push_back(19950601);
    RangeFile sparse("TRH005.DAT", dates);
    // The file holds 260 + 261 + 1 = 522 records, while five years at 200 records each would lead
    // from record 1 to record 1001.
    const int32_t last = sparse.lastRecord();

    EXPECT_EQ(sparse.find(19950601, 19950601, 200).first, last);
    // This begin falls inside the gap, so the next record after it is the lone last one.
    EXPECT_EQ(sparse.find(19950101, 19950601, 200).first, last);
    RecordRange range = sparse.find(19970101, 19970101, 200);
    EXPECT_EQ(range.first, last + 1);
    EXPECT_EQ(range.last, last);
    EXPECT_EQ(sparse.find(19900101, 19970101, 200).last, last);
    EXPECT_FALSE(sparse.eof());
    expectEveryDateFound(sparse, 200);
}

TEST(FindRangeRecords, LeapsKeepTheReadsFew) {
    RangeFile daily("TRNDHIST.DAT", weekdayDates(19700102, 20091231));
    // The file must be long enough for a scan of one record at a time to break the read limit
    // below: a begin in 2005 lies some 9,000 records in.
    ASSERT_GT(daily.lastRecord(), 10000);
    // Per scan: a few leaps, then at most a year of records (261) one by one.
    const int64_t perScan = 12 + 261;
    const std::pair<int32_t, int32_t> ranges[] = {
        {20050110, 20050620}, {19750101, 20081231}, {19700101, 20091231}, {20091201, 20101231}};
    for (const auto& [begin, end] : ranges) {
        const int64_t before = daily.readCount();
        const RecordRange range = daily.find(begin, end, 200);
        // One find makes two scans, one for each end of the range, so the limit is 2 * 273 = 546
        // reads. The count runs on over the file's life, hence the difference.
        EXPECT_LE(daily.readCount() - before, 2 * perScan) << begin << ".." << end;
        EXPECT_EQ(range.first, daily.expected(begin, end).first);
        EXPECT_EQ(range.last, daily.expected(begin, end).last);
    }
}

TEST(FindRangeRecords, EmptyFileAndLeapsThatDoNotMove) {
    RangeFile empty("TRH002.DAT", {});
    // Taken after the constructor has looked for the last record, so only reads made by find would
    // show; with no records there must be none.
    const int64_t before = empty.readCount();
    const RecordRange range = empty.find(19950101, 19951231, 200);
    EXPECT_EQ(range.first, 1);
    EXPECT_EQ(range.last, 0);
    EXPECT_EQ(empty.readCount(), before);

    RangeFile daily("TRNDHIST.DAT", weekdayDates(19940103, 19961231));
    // A leap of zero or less must neither hang the search nor carry it backwards; the result has
    // to be the same as with a useful leap.
    for (const int32_t leap : {0, -200}) {
        const RecordRange found = daily.find(19960105, 19960610, leap);
        EXPECT_EQ(found.first, daily.expected(19960105, 19960610).first) << leap;
        EXPECT_EQ(found.last, daily.expected(19960105, 19960610).last) << leap;
    }
}

}  // namespace
}  // namespace dji
