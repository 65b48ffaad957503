#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "chart_fixture.h"

namespace dji {
namespace {

using test::priceRecord;

// A record whose high, low and close are all `price`.
PriceRecord flat(int32_t date, uint32_t price) { return priceRecord(date, price, price, price); }

// Tests begin with the high, low and close basis and a 5 % reversal; one that wants other values
// sets them in its body. GoogleTest builds a new fixture for each test, so such a change does not
// reach the next. At 5 % a rising column with its top at 1100 turns near 1100 / 1.05 = 1047.6, and
// a falling one with its bottom at 1000 turns near 1050.
class PointFigureWalkTest : public test::WalkTest {
protected:
    PointFigureWalkTest() {
        input.priceBasis = PriceBasis::highLowClose;
        reversal(5);
    }
    // The ratios as the run setup derives them.
    void reversal(double percent) {
        // The two ratios belong to one percentage and must change together. The down ratio is the
        // reciprocal of the up ratio, so 5 % gives about 1 / 1.05 = 0.952 and not 0.95.
        const ReversalRatios ratios = reversalRatios(percent);
        input.upRatio = ratios.up;
        input.downRatio = ratios.down;
    }
    // Records are numbered from 1 and the size of the list is the last number, so a first of 2
    // leaves record 1 outside the range, where it supplies the reference close.
    test::RecordingSink walk(const std::vector<PriceRecord>& records, int32_t first) {
        return WalkTest::walk(pointFigureWalk, kDailyFileName, records, first,
                              static_cast<int32_t>(records.size()));
    }
};

// The order in which a day's three prices are read decides which of them can turn a column. The
// rows for rules 1 and 2 also satisfy a later rule, so they pin the order of the tests: with C = H
// = 110 and P = 120 the low still comes first. Where P equals C the column's direction decides:
// falling reads the low first, rising or none the high.
TEST_F(PointFigureWalkTest, DayPathRules) {
    struct Row {
        int rule;
        int32_t high, low, close, previousClose;
        ColumnDirection direction;
        std::array<int32_t, 3> path;
    };
    const Row rows[] = {
        {1, 110, 90, 110, 120, ColumnDirection::falling, {90, 110, 110}},  // C = H before P >= H
        {2, 110, 90, 90, 80, ColumnDirection::rising, {110, 90, 90}},      // C = L before P <= L
        {3, 110, 90, 100, 110, ColumnDirection::none, {110, 90, 100}},
        {3, 110, 90, 100, 120, ColumnDirection::none, {110, 90, 100}},
        {4, 110, 90, 100, 90, ColumnDirection::none, {90, 110, 100}},
        {4, 110, 90, 100, 80, ColumnDirection::none, {90, 110, 100}},
        {5, 110, 90, 100, 95, ColumnDirection::falling, {90, 110, 100}},
        {6, 110, 90, 100, 105, ColumnDirection::rising, {110, 90, 100}},
        {7, 110, 90, 100, 100, ColumnDirection::falling, {90, 110, 100}},
        {8, 110, 90, 100, 100, ColumnDirection::rising, {110, 90, 100}},
        {8, 110, 90, 100, 100, ColumnDirection::none, {110, 90, 100}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(dayPath(row.high, row.low, row.close, row.previousClose, row.direction), row.path)
            << "rule " << row.rule << ", P " << row.previousClose;
    }
}

TEST_F(PointFigureWalkTest, ThreePercentReversesAtTheSinglePrecisionRatio) {
    reversal(3);
    // The ratios are widened to double so that the comparison shows the exact single-precision
    // value and not a rounded 1.03.
    ASSERT_EQ(static_cast<double>(input.upRatio), 1.0299999713897705);
    ASSERT_EQ(static_cast<double>(input.downRatio), 0.9708738327026367);
    input.priceBasis = PriceBasis::close;
    struct Row {
        uint32_t price;
        std::vector<ChartColumn> columns;
        std::string trace;
    };
    // The top of 400000 times the down ratio 0.97087383 is 388349.53. A close of 388349 lies below
    // that and opens a falling column; 388350 lies above it and only lowers the low of the rising
    // one.
    const Row rows[] = {
        {388349,
         {{19950602, 400000, 390000, 400000, ColumnDirection::rising},
          {19950605, 400000, 388349, 388349, ColumnDirection::falling}},
         "pcpL"},
        // 400000 x 0.97 would reverse here.
        {388350, {{19950602, 400000, 388350, 400000, ColumnDirection::rising}}, "ppL"},
    };
    for (const Row& row : rows) {
        const test::RecordingSink sink =
            walk({flat(19950601, 390000), flat(19950602, 400000), flat(19950605, row.price),
                  flat(19950606, row.price)},
                 2);
        EXPECT_EQ(sink.columns, row.columns) << row.price;
        EXPECT_EQ(sink.trace, row.trace) << row.price;
    }
}

// A column turns at the prices whose quotient by its end passes the single-precision ratio:
// every price a step or two either side of the turning point, for ends and reversals of
// every size, turns a rising column (top over down ratio) and a falling one (bottom over up
// ratio) exactly when the quotient says so.
TEST_F(PointFigureWalkTest, EveryPriceAroundTheTurningPointTurnsAsItsQuotientSays) {
    input.priceBasis = PriceBasis::close;
    const int32_t ends[] = {2, 3, 7, 100, 12345, 388349, 400000, 9999991, 16777214};
    for (const double percent : {0.5, 1.0, 2.5, 3.0, 5.0, 10.0, 20.0, 50.0}) {
        reversal(percent);
        for (const int32_t end : ends) {
            const double at = static_cast<double>(end);
            for (const bool rising : {true, false}) {
                // A rising column from just below its top, a falling one from just above its
                // bottom, then a price near where it turns, taken twice (the last close
                // enters no column).
                const int32_t from = rising ? end - 1 : end + 1;
                const double ratio = rising ? input.downRatio : input.upRatio;
                const auto turningPoint = static_cast<int32_t>(at * ratio);
                for (int32_t price = turningPoint - 2; price <= turningPoint + 2; ++price) {
                    if (price < 1 || price > static_cast<int32_t>(kMaxPrice)) continue;
                    const double quotient = price / at;
                    const bool turns = rising ? quotient <= ratio : quotient >= ratio;
                    const test::RecordingSink sink =
                        walk({flat(19950601, static_cast<uint32_t>(from)),
                              flat(19950602, static_cast<uint32_t>(end)),
                              flat(19950605, static_cast<uint32_t>(price)),
                              flat(19950606, static_cast<uint32_t>(price))},
                             2);
                    ASSERT_EQ(sink.columns.size(), turns ? 2u : 1u)
                        << percent << "%, " << (rising ? "top " : "bottom ") << end << ", price "
                        << price;
                }
            }
        }
    }
}

TEST_F(PointFigureWalkTest, TheFirstMoveFromTheReferenceGivesTheDirectionAndTheWalkStartsAgain) {
    input.priceBasis = PriceBasis::close;
    struct Row {
        uint32_t move, next;
        ChartColumn column;
    };
    // The reference is 1000, so 1100 makes the column rising and 900 makes it falling. The last
    // record then carries it on to 1200 or 800, and the column takes that record's date.
    const Row rows[] = {
        {1100, 1200, {19950606, 1200, 1000, 1200, ColumnDirection::rising}},
        {900, 800, {19950606, 1000, 800, 800, ColumnDirection::falling}},
    };
    for (const Row& row : rows) {
        const test::RecordingSink sink =
            walk({flat(19950601, 1000), flat(19950602, 1000), flat(19950603, 1000),
                  flat(19950605, row.move), flat(19950606, row.next)},
                 2);
        // The column starts at the reference close.
        EXPECT_EQ(sink.columns, std::vector<ChartColumn>{row.column}) << row.move;
        // Two records scanned, no poll for the one that moved, then the walk from the start.
        EXPECT_EQ(sink.trace, "pppppL") << row.move;
    }
}

TEST_F(PointFigureWalkTest, TheReferenceCloseIsTheLastCloseBeforeTheRange) {
    input.priceBasis = PriceBasis::close;
    // No record in the list stands before record 1, so the reference comes from recordOneClose.
    // Measured from 1000, the 1100 is a rise and the column spans 1000 to 1100.
    input.recordOneClose = encodePrice(1000);
    // From record 1, record 1 of the daily file stands before the range.
    test::RecordingSink sink = walk({flat(19950601, 1100), flat(19950602, 1100)}, 1);
    EXPECT_EQ(sink.columns,
              (std::vector<ChartColumn>{{19950601, 1100, 1000, 1100, ColumnDirection::rising}}));

    // Records without a close are passed over.
    input.recordOneClose = encodePrice(5000);
    // From record 3 the search goes back over record 2, whose close is 0, and stops at the 1000 of
    // record 1. The 5000 has to stay unused: measured from it, 1100 would be a fall.
    sink = walk({flat(19950601, 1000), priceRecord(19950602, 1500, 1400, 0), flat(19950605, 1100),
                 flat(19950606, 1100)},
                3);
    EXPECT_EQ(sink.columns,
              (std::vector<ChartColumn>{{19950605, 1100, 1000, 1100, ColumnDirection::rising}}));
}

TEST_F(PointFigureWalkTest, ColumnsAlternateAndStartFromTheExtremeBefore) {
    input.priceBasis = PriceBasis::close;
    const test::RecordingSink sink =
        walk({flat(19950601, 1000), flat(19950602, 1100), flat(19950605, 1000),
              flat(19950606, 1100), flat(19950607, 1050)},
             2);
    // The closing 1050 stays above the turning point of 1047.6, so the third column remains open
    // and keeps the date of its top.
    EXPECT_EQ(sink.columns,
              (std::vector<ChartColumn>{{19950602, 1100, 1000, 1100, ColumnDirection::rising},
                                        {19950605, 1100, 1000, 1000, ColumnDirection::falling},
                                        {19950606, 1100, 1000, 1100, ColumnDirection::rising}}));
    EXPECT_EQ(sink.trace, "pcpcpL");
}

// Reversal 5 %: a column starts from the extreme of the one before it (the first from the
// reference close), is turned back by a record's price, and counts its records from the one
// that opened it to the one that turned it; the last column is still open.
TEST_F(PointFigureWalkTest, ColumnFactsForTheStudyTools) {
    // The facts are the starting price, the date of the record that turned the column, 0 while it
    // is open, and the number of records. A turning record counts for both columns it joins, and
    // an empty one for neither: in the late direction row, 2, 6 and 7 June make 3.
    struct Row {
        const char* what;
        std::vector<PriceRecord> records;
        std::vector<ColumnFacts> facts;
    };
    const Row rows[] = {
        {"one record per turn",
         {flat(19950601, 1000), flat(19950602, 1100), flat(19950605, 1000), flat(19950606, 1100),
          flat(19950607, 1050)},
         {{1000, 19950605, 2}, {1100, 19950606, 2}, {1000, 0, 2}}},
        // Rising and unchanged, the day reads 1110, 1000, 1100: the column tops at 1110, the
        // low turns it, and the close turns the falling column at once.
        {"two turns in one record",
         {flat(19950601, 1000), flat(19950602, 1100), priceRecord(19950605, 1110, 1000, 1100),
          flat(19950606, 1100)},
         {{1000, 19950605, 2}, {1110, 19950605, 1}, {1000, 0, 2}}},
        // The first records lie at the reference close; they count for the first column.
        {"direction found late, an empty record inside",
         {flat(19950601, 1000), flat(19950602, 1000), flat(19950605, 0), flat(19950606, 1100),
          flat(19950607, 1000), flat(19950608, 1000)},
         {{1000, 19950607, 3}, {1100, 0, 2}}},
        {"empty last record",
         {flat(19950601, 1000), flat(19950602, 900), flat(19950605, 880), flat(19950606, 0)},
         {{1000, 0, 2}}},
    };
    for (const Row& row : rows) {
        const test::RecordingSink sink = walk(row.records, 2);
        EXPECT_EQ(sink.facts, row.facts) << row.what;
    }
}

TEST_F(PointFigureWalkTest, TheCloseOfTheLastRecordEntersNoColumn) {
    struct Row {
        const char* what;
        PriceRecord last;
        std::vector<ChartColumn> columns;
        std::string trace;
    };
    // The rising column tops at 1100. The low of 1080 leaves it alone and the close of 900 is not
    // read, while a low of 1040 is under 1047.6 and turns it. No poll follows the last record, so
    // c is directly followed by L.
    const Row rows[] = {
        // Only the close would reverse the rising column.
        {"close",
         priceRecord(19950605, 1090, 1080, 900),
         {{19950602, 1100, 1000, 1100, ColumnDirection::rising}},
         "pL"},
        // The low before it does, and the new column is shown.
        {"low",
         priceRecord(19950605, 1090, 1040, 1050),
         {{19950602, 1100, 1000, 1100, ColumnDirection::rising},
          {19950605, 1100, 1040, 1040, ColumnDirection::falling}},
         "pcL"},
    };
    for (const Row& row : rows) {
        const test::RecordingSink sink =
            walk({flat(19950601, 1000), flat(19950602, 1100), row.last}, 2);
        EXPECT_EQ(sink.columns, row.columns) << row.what;
        EXPECT_EQ(sink.trace, row.trace) << row.what;
    }
}

TEST_F(PointFigureWalkTest, EmptyRecordsAndRangesWithoutADirection) {
    struct Row {
        const char* what;
        std::vector<PriceRecord> records;
        std::vector<ChartColumn> columns;
        std::string trace;
    };
    // A scan that finds no move polls for its last record too, giving pp for two records, and ends
    // without an L. An empty last record gets no poll in either pass, but an empty record inside
    // the range is polled like the others.
    const Row rows[] = {
        {"no price moves",
         {flat(19950601, 1000), flat(19950602, 1000), flat(19950605, 1000)},
         {},
         "pp"},
        {"empty last record before a direction",
         {flat(19950601, 1000), flat(19950602, 1000), flat(19950605, 0)},
         {},
         "p"},
        {"empty last record",
         {flat(19950601, 1000), flat(19950602, 1100), flat(19950605, 0)},
         {{19950602, 1100, 1000, 1100, ColumnDirection::rising}},
         "pL"},
        {"empty record inside",
         {flat(19950601, 1000), flat(19950602, 1100), flat(19950605, 0), flat(19950606, 1100)},
         {{19950602, 1100, 1000, 1100, ColumnDirection::rising}},
         "ppL"},
    };
    for (const Row& row : rows) {
        const test::RecordingSink sink = walk(row.records, 2);
        EXPECT_EQ(sink.columns, row.columns) << row.what;
        EXPECT_EQ(sink.trace, row.trace) << row.what;
    }
}

TEST_F(PointFigureWalkTest, APriceOfZeroNeitherReversesNorExtendsAColumn) {
    // The close of 0 would reverse the rising column to a bottom of 0.
    const test::RecordingSink sink =
        walk({flat(19950601, 1000), flat(19950602, 1100), priceRecord(19950605, 1150, 1120, 0),
              priceRecord(19950606, 1200, 1160, 1180), priceRecord(19950607, 1190, 1170, 1180)},
             2);
    // The high of 1150 in the record with the zero close still counts, and the next record lifts
    // the top to 1200. That top turns near 1142.9, below the last low of 1170, so a single column
    // remains.
    EXPECT_EQ(sink.columns,
              (std::vector<ChartColumn>{{19950606, 1200, 1000, 1200, ColumnDirection::rising}}));
    EXPECT_EQ(sink.trace, "pppL");
}

TEST_F(PointFigureWalkTest, AReferenceCloseOfZeroStartsTheFirstColumnAtTheFirstPrice) {
    input.priceBasis = PriceBasis::close;
    input.recordOneClose = encodePrice(0);
    const test::RecordingSink sink = walk(
        {flat(19950601, 1000), flat(19950602, 1100), flat(19950605, 900), flat(19950606, 920)}, 1);
    // A start at the reference would give the first column a low of 0; it begins at the first
    // close, 1000. The turn at 900 comes next, and 920 stays below 900 x 1.05 = 945, so the
    // falling column is left open.
    EXPECT_EQ(sink.columns,
              (std::vector<ChartColumn>{{19950602, 1100, 1000, 1100, ColumnDirection::rising},
                                        {19950605, 1100, 900, 900, ColumnDirection::falling}}));
    EXPECT_EQ(sink.trace, "ppcpL");
}

}  // namespace
}  // namespace dji
