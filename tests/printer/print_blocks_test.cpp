/*
 * Checks the two text blocks around a printed chart, the title and the price scale, without
 * printing a page. Each case builds a fresh rig, lets setUpSheet fill the run from a chart
 * description, then writes the scale values straight into run.scale, which titleBlock and
 * scaleBlock read. Both return their text, blank lines included, so the tests compare strings and
 * no printer output is involved.
 */
#include <gtest/gtest.h>

#include <string>

#include "printer/print_page.h"
#include "printer/sheet_fixture.h"
#include "support/codes.h"
#include "support/test_machine.h"

namespace dji {
namespace {

using test::atColumns;
using test::blanks;
using test::lineEnds;
using test::setUpSheet;
using test::SheetChart;

TEST(PrintTitleBlock, TitleLineByChart) {
    struct Row {
        std::string chartKind;
        std::string barPeriod;
        int32_t priceBasis;
        float scaleRatio;
        double reversalPercent;
        std::string title;
    };
    // A bar chart leaves this gap where a point and figure title carries its reversal text. The
    // period names after it are padded on the left to ten characters, so the words that follow
    // start in the same column for each period.
    const std::string bar = blanks(39);
    // The first number is the scale ratio less one, as a percentage: 1.0125 gives 1.25. It has
    // four characters, so 12.34 from a ratio of 1.1234 gives up a decimal and prints as 12.3. The
    // reversal has five: 150 prints as 150.0, and 123456 has too many digits and becomes
    // asterisks.
    const Row rows[] = {
        {"B", "Y", 1, 1.0125f, 0,
         "1.25 PERCENT" + bar + "    YEARLY BAR CHART OF DJI  --  HIGH LOW CLOSE DATA USED"},
        {"B", "Q", 2, 1.0125f, 0,
         "1.25 PERCENT" + bar + " QUARTERLY BAR CHART OF DJI  --  ONLY HIGH LOW DATA USED"},
        {"B", "M", 3, 1.0034f, 0,
         "0.34 PERCENT" + bar + "   MONTHLY BAR CHART OF DJI  --  ONLY HIGH DATA USED"},
        {"B", "W", 4, 1.0023f, 0,
         "0.23 PERCENT" + bar + "    WEEKLY BAR CHART OF DJI  --  ONLY LOW DATA USED"},
        {"B", "D", 5, 1.0012f, 0,
         "0.12 PERCENT" + bar + "     DAILY BAR CHART OF DJI  --  ONLY CLOSE DATA USED"},
        {"P", "", 1, 1.006f, 5,
         "0.60 PERCENT   -- REVERSALS =  5.00 PERCENT --    "
         "POINT & FIGURE CHART OF DJI  --  HIGH LOW CLOSE DATA USED"},
        {"P", "", 2, 1.0125f, 12.345,
         "1.25 PERCENT   -- REVERSALS = 12.35 PERCENT --    "
         "POINT & FIGURE CHART OF DJI  --  ONLY HIGH LOW DATA USED"},
        // Values too wide for their patterns keep the field's width.
        {"B", "Y", 1, 1.1234f, 0,
         "12.3 PERCENT" + bar + "    YEARLY BAR CHART OF DJI  --  HIGH LOW CLOSE DATA USED"},
        {"P", "", 1, 1.0125f, 150,
         "1.25 PERCENT   -- REVERSALS = 150.0 PERCENT --    "
         "POINT & FIGURE CHART OF DJI  --  HIGH LOW CLOSE DATA USED"},
        {"P", "", 1, 1.0125f, 123456,
         "1.25 PERCENT   -- REVERSALS = ***** PERCENT --    "
         "POINT & FIGURE CHART OF DJI  --  HIGH LOW CLOSE DATA USED"},
        // A basis without a text still ends the line, which the sheet counts as one.
        {"B", "Y", 0, 1.0125f, 0, "1.25 PERCENT" + bar + "    YEARLY BAR CHART OF DJI  --  "},
        {"B", "Y", 6, 1.0125f, 0, "1.25 PERCENT" + bar + "    YEARLY BAR CHART OF DJI  --  "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        test::SheetRig tm;
        setUpSheet(tm.run, {.chartKind = test::kind(row.chartKind),
                            .barPeriod = test::period(row.barPeriod),
                            .priceBasis = test::basis(row.priceBasis),
                            .reversalPercent = row.reversalPercent});
        // No page is scaled here, so the ratio that printPage would work out has to be set by
        // hand.
        tm.run.scale.scaleRatio = row.scaleRatio;
        EXPECT_EQ(titleBlock(tm.run),
                  lineEnds(2) + "EACH 17 CPI CHARACTER = " + row.title + "\r\n");
    }
}

TEST(PrintTitleBlock, BlankLinesBeforeTheTitleByDensity) {
    const std::pair<int16_t, int> rows[] = {{6, 2}, {8, 3}, {12, 4}, {18, 7}, {24, 10}, {30, 13}};
    for (const auto& [lpi, blankLines] : rows) {
        SCOPED_TRACE(lpi);
        test::SheetRig tm;
        setUpSheet(tm.run, {.linesPerInch = lpi});
        tm.run.scale.scaleRatio = 1.0125f;
        // Comparing the start alone still fixes the exact count, because one blank line too many
        // would stand where EACH is expected.
        EXPECT_TRUE(titleBlock(tm.run).starts_with(lineEnds(blankLines) + "EACH 17 CPI"));
    }
}

// With offset 0 the first mark shows the scale base in points: 619.1. The marks stand at
// the columns of price positions 1, 20, 39, ... and carry the price at their lower edge.
TEST(PrintScaleBlock, PlainScaleLineAtOffsetZero) {
    // Position p lies in column p + 9. Marks are 19 positions apart, so each price is the one
    // before it times 1.0125 ^ 19, about 1.26621: 619.13 grows to about 783.948 and prints as
    // 783.9. The unrounded price is carried on, not the printed one.
    const std::string scaleLine = atColumns({{10, "x 619.1 "},
                                             {29, "x 783.9 "},
                                             {48, "x 992.6 "},
                                             {67, "x 1256.9 "},
                                             {86, "x 1591.5 "},
                                             {105, "x 2015.2 "},
                                             {124, "x 2551.6 "}}) +
                                  "\r\n";
    // The blank lines are the same in number above and below the scale line, and at 6 lines per
    // inch there are none.
    const std::pair<int16_t, int> rows[] = {{6, 0}, {12, 1}, {24, 3}, {30, 4}};
    for (const auto& [lpi, blankLines] : rows) {
        SCOPED_TRACE(lpi);
        test::SheetRig tm;
        setUpSheet(tm.run, {.linesPerInch = lpi});
        tm.run.scale.scaleRatio = 1.0125f;
        tm.run.scale.scaleBase = 61913;
        tm.run.scale.scaleOffset = 0;
        EXPECT_EQ(scaleBlock(tm.run), lineEnds(blankLines) + scaleLine + lineEnds(blankLines));
    }
}

TEST(PrintScaleBlock, MarksBelowOnePointLoseTheirLeadingZero) {
    test::SheetRig tm;
    setUpSheet(tm.run, SheetChart{});
    tm.run.scale.scaleRatio = 1.0125f;
    tm.run.scale.scaleBase = 61913;
    // 61913 * 1.0125 ^ -600 hundredths is 0.36 points.
    tm.run.scale.scaleOffset = -600;
    // From 0.36, printed as .4, each mark is again about 1.26621 times the last: 0.45 prints as
    // .5. The digit before the point returns once the price reaches one point, as in 1.2.
    EXPECT_EQ(scaleBlock(tm.run), atColumns({{10, "x .4 "},
                                             {29, "x .5 "},
                                             {48, "x .6 "},
                                             {67, "x .7 "},
                                             {86, "x .9 "},
                                             {105, "x 1.2 "},
                                             {124, "x 1.5 "}}) +
                                      "\r\n");
}

}  // namespace
}  // namespace dji
