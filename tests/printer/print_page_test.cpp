#include "printer/print_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/abandon.h"
#include "printer/printer_port.h"
#include "printer/sheet_fixture.h"
#include "support/lagging_printer.h"
#include "support/settings_codes.h"
#include "support/test_machine.h"

namespace dji {
namespace {

using test::atColumns;
using test::blanks;
using test::kCrLf;
using test::lineEnds;
using test::repeat;
using test::setUpSheet;
using test::SheetChart;
using test::sheetLines;
using test::storeColumn;

constexpr uint8_t kDoubleLine = 205;
constexpr uint8_t kSingleLine = 196;
constexpr uint8_t kClose68 = 203;
constexpr uint8_t kSquare = 254;
constexpr uint8_t kDot = 250;

std::string line(const std::string& text) { return text + std::string(kCrLf); }

// The page of the yearly plain-layout examples: three bars in slots 5 to 7 between 700 and
// 2,000 points, inside the window of offset 0 at 1.25 percent per character.
void putYearlyPage(ChartRun& run) {
    storeColumn(run, 5, 19950000, 90000, 70000, 85000);
    storeColumn(run, 6, 19960000, 120000, 88000, 120000);
    storeColumn(run, 7, 19970000, 200000, 110000, 150000);
}

// Positions: slot 5 low 10, high 31, close 26; slot 6 29, 54, 54; slot 7 47, 95, 72.
const std::string kYearlyTitle = line("EACH 17 CPI CHARACTER = 1.25 PERCENT" + blanks(39) +
                                      "    YEARLY BAR CHART OF DJI  --  HIGH LOW CLOSE DATA USED");
const std::string kYearlyScale = line(atColumns({{10, "x 619.1 "},
                                                 {29, "x 783.9 "},
                                                 {48, "x 992.6 "},
                                                 {67, "x 1256.9 "},
                                                 {86, "x 1591.5 "},
                                                 {105, "x 2015.2 "},
                                                 {124, "x 2551.6 "}}));
const std::string kYearlyLines[] = {
    line("1995     " + blanks(9) + repeat(kDoubleLine, 16) + repeat(kClose68, 1) +
         repeat(kDoubleLine, 5)),
    line("1996     " + blanks(28) + repeat(kDoubleLine, 25) + repeat(kClose68, 1)),
    line("1997     " + blanks(46) + repeat(kDoubleLine, 25) + repeat(kClose68, 1) +
         repeat(kDoubleLine, 23)),
};

TEST(PrintPage, PlainLayoutYearlyBars) {
    test::SheetRig tm;
    setUpSheet(tm.run, SheetChart{});
    putYearlyPage(tm.run);
    printPage(tm.run, tm.machine);

    const std::string expected = lineEnds(2) + kYearlyTitle + kYearlyScale + kYearlyLines[0] +
                                 kYearlyLines[1] + kYearlyLines[2] + lineEnds(62 - 7) +
                                 kYearlyScale + "\f";
    EXPECT_EQ(tm.printer.bytes(), expected);
    EXPECT_FLOAT_EQ(tm.run.scale.scaleRatio, 1.0125f);
    EXPECT_EQ(tm.run.scale.scaleBase, 61913);
    EXPECT_EQ(tm.run.scale.scaleOffset, 0.0f);
}

TEST(PrintPage, Bar8LayoutMonthlyBarsWithLabelsAboveTenThousandPoints) {
    test::SheetRig tm;
    setUpSheet(
        tm.run,
        {.barPeriod = BarPeriod::month, .linesPerInch = 8, .printerKind = PrinterKind::epson9});
    ChartRun& run = tm.run;
    storeColumn(run, 6, 19990100, 998000, 930000, 990000);
    storeColumn(run, 7, 19990200, 1012345, 985000, 1001050);
    storeColumn(run, 8, 19990300, 1100000, 1000000, 1050000);
    printPage(run, tm.machine);

    // The page lies above the window of offset 0: the window moves to 452, which puts the
    // page low 930000 on position 1.
    const std::string title = line("EACH 17 CPI CHARACTER = 0.60 PERCENT" + blanks(39) +
                                   "   MONTHLY BAR CHART OF DJI  --  HIGH LOW CLOSE DATA USED");
    const std::string scale = line(atColumns({{13, "HI"},
                                              {20, "LO"},
                                              {27, "CL"},
                                              {32, "x 9248.6 "},
                                              {50, "x 10300.1 "},
                                              {68, "x 11471.1 "},
                                              {86, "x 12775.2 "},
                                              {104, "x 14227.7 "},
                                              {122, "x 15845.2 "}}));
    // Positions (low, high, close): (1, 13, 12), (11, 16, 14), (14, 29, 22). The dots run from
    // column 31 to the column before the bar: as many as the low position.
    const std::string expected =
        lineEnds(3) + title + scale +
        line("199901   " + std::string(" 998000 930000 990000") + repeat(kDot, 1) +
             repeat(kDoubleLine, 11) + repeat(kClose68, 1) + repeat(kDoubleLine, 1)) +
        line("199902   " + std::string(" 10123. 985000 10011.") + repeat(kDot, 11) +
             repeat(kDoubleLine, 3) + repeat(kClose68, 1) + repeat(kDoubleLine, 2)) +
        line("199903   " + std::string(" 11000. 10000. 10500.") + repeat(kDot, 14) +
             repeat(kDoubleLine, 8) + repeat(kClose68, 1) + repeat(kDoubleLine, 7)) +
        lineEnds(83 - 8) + scale + "\f";
    EXPECT_EQ(tm.printer.bytes(), expected);
    EXPECT_EQ(run.scale.scaleOffset, 452.0f);
}

TEST(PrintPage, Bar18LayoutDailyHighLowBarsAboveTheFloor) {
    test::SheetRig tm;
    setUpSheet(tm.run, {.barPeriod = BarPeriod::day,
                        .priceBasis = PriceBasis::highLow,
                        .linesPerInch = 18,
                        .printerKind = PrinterKind::hp});
    ChartRun& run = tm.run;
    storeColumn(run, 14, 19871019, 60000, 50000, 55000);
    storeColumn(run, 15, 19871020, 62000, 56000, 61000);
    storeColumn(run, 16, 19871021, 70000, 60000, 65000);
    storeColumn(run, 17, 19871022, 69000, 64000, 68000);
    printPage(run, tm.machine);

    // The range 500 to 700 points is wider than 94 positions of the floor 1.0018: the ratio
    // is (70000 / 50000) ^ (1 / 94) + 0.000025. The page low lies below the scale base, so
    // its position is cut toward zero: -58, and the window moves to -59.
    EXPECT_FLOAT_EQ(run.scale.scaleRatio, 1.0036108f);
    EXPECT_EQ(run.scale.scaleOffset, -59.0f);
    const std::string title = line("EACH 17 CPI CHARACTER = 0.36 PERCENT" + blanks(39) +
                                   "     DAILY BAR CHART OF DJI  --  ONLY HIGH LOW DATA USED");
    const std::string scaleBlock = lineEnds(2) +
                                   line(atColumns({{13, "LO"},
                                                   {20, "HI"},
                                                   {27, "LO"},
                                                   {34, "HI"},
                                                   {39, "x 500.5 "},
                                                   {56, "x 532.2 "},
                                                   {73, "x 565.8 "},
                                                   {90, "x 601.5 "},
                                                   {107, "x 639.5 "},
                                                   {124, "x 680 "}})) +
                                   lineEnds(2);
    // Positions (low, high): (1, 52), (33, 60), (52, 94), (69, 90); no close markers. Dated
    // lines carry their labels after the date and blanks up to the bar; lines without a
    // date carry them 14 columns further right and dots from column 38.
    const std::string expected =
        lineEnds(7) + title + scaleBlock +
        line("19871019   50000  60000" + blanks(15) + repeat(kSingleLine, 52)) +
        line(blanks(23) + "  56000  62000" + repeat(kDot, 33) + repeat(kSingleLine, 28)) +
        line("19871021   60000  70000" + blanks(66) + repeat(kSingleLine, 43)) +
        line(blanks(23) + "  64000  69000" + repeat(kDot, 69) + repeat(kSingleLine, 22)) +
        lineEnds(185 - 17) + scaleBlock + "\f";
    EXPECT_EQ(tm.printer.bytes(), expected);
}

TEST(PrintPage, Pnf8LayoutBoxesXAndO) {
    test::SheetRig tm;
    setUpSheet(tm.run, {.chartKind = ChartKind::pointAndFigure,
                        .barPeriod = BarPeriod::none,
                        .linesPerInch = 8,
                        .reversalPercent = 5,
                        .firstColumnDirection = 1});
    ChartRun& run = tm.run;
    storeColumn(run, 6, 19870801, 270000, 250000, 270000);
    storeColumn(run, 7, 19871019, 268000, 180000, 180000);
    storeColumn(run, 8, 19871102, 200000, 185000, 200000);
    storeColumn(run, 9, 19871116, 195000, 195000, 195000);
    printPage(run, tm.machine);

    // 1 + 5 / 800 lies above the limit 1.006 for 8 lines per inch.
    EXPECT_FLOAT_EQ(run.scale.pnfScaleRatio, 1.006f);
    EXPECT_FLOAT_EQ(run.scale.scaleRatio, 1.006f);
    const std::string title = line(
        "EACH 17 CPI CHARACTER = 0.60 PERCENT   -- REVERSALS =  5.00 PERCENT --    "
        "POINT & FIGURE CHART OF DJI  --  HIGH LOW CLOSE DATA USED");
    const std::string scale = line(atColumns({{13, "LO"},
                                              {20, "HI"},
                                              {25, "x 1795.7 "},
                                              {45, "x 2023.9 "},
                                              {65, "x 2281.1 "},
                                              {85, "x 2571 "},
                                              {105, "x 2897.8 "},
                                              {125, "x 3266.1 "}}));
    // Positions (low, high): (56, 69) rising, (1, 67) falling, (5, 19) rising, (14, 14)
    // falling. A rising column gives up its bottom box, a falling one its top box, a column
    // of one box keeps it. Rising lines show the high, falling lines the low.
    const std::string expected =
        lineEnds(3) + title + scale +
        line("19870801 " + blanks(7) + " 270000" + repeat(kDot, 57) + std::string(13, 'x')) +
        line("19871019 " + std::string(" 180000") + blanks(7) + repeat(kDot, 1) +
             std::string(66, 'o')) +
        line("19871102 " + blanks(7) + " 200000" + repeat(kDot, 6) + std::string(14, 'x')) +
        line("19871116 " + std::string(" 195000") + blanks(7) + repeat(kDot, 14) + "o") +
        lineEnds(83 - 9) + scale + "\f";
    EXPECT_EQ(tm.printer.bytes(), expected);
}

TEST(PrintPage, Pnf18LayoutOnTheHpPrinter) {
    test::SheetRig tm;
    setUpSheet(tm.run, {.chartKind = ChartKind::pointAndFigure,
                        .barPeriod = BarPeriod::none,
                        .priceBasis = PriceBasis::close,
                        .linesPerInch = 18,
                        .printerKind = PrinterKind::hp,
                        .reversalPercent = 3,
                        .firstColumnDirection = 2});
    ChartRun& run = tm.run;
    storeColumn(run, 14, 19900716, 300000, 260000, 260000);
    storeColumn(run, 15, 19900823, 290000, 265000, 290000);
    storeColumn(run, 16, 19901011, 280000, 240000, 240000);
    printPage(run, tm.machine);

    EXPECT_FLOAT_EQ(run.scale.pnfScaleRatio, 1.0046154f);
    const std::string title = line(
        "EACH 17 CPI CHARACTER = 0.46 PERCENT   -- REVERSALS =  3.00 PERCENT --    "
        "POINT & FIGURE CHART OF DJI  --  ONLY CLOSE DATA USED");
    const std::string scaleBlock = lineEnds(2) +
                                   line(atColumns({{13, "LO"},
                                                   {20, "HI"},
                                                   {25, "x 2397.4 "},
                                                   {45, "x 2628.6 "},
                                                   {65, "x 2882.2 "},
                                                   {85, "x 3160.3 "},
                                                   {105, "x 3465.2 "},
                                                   {125, "x 3799.4 "}})) +
                                   lineEnds(2);
    // Positions (low, high): (18, 49) falling, (22, 42) rising, (1, 34) falling. The line
    // between the two dated ones has no date and a dotted filler.
    const std::string expected =
        lineEnds(7) + title + scaleBlock +
        line("19900716 " + std::string(" 260000") + blanks(7) + blanks(18) + repeat(kSquare, 31)) +
        line(blanks(9) + blanks(7) + " 290000" + repeat(kDot, 23) + repeat(kSquare, 20)) +
        line("19901011 " + std::string(" 240000") + blanks(7) + blanks(1) + repeat(kSquare, 33)) +
        lineEnds(185 - 16) + scaleBlock + "\f";
    EXPECT_EQ(tm.printer.bytes(), expected);
}

// Slot i prints on line i of the sheet, whatever the density; the blocks fill the lines
// above the first slot and the form feed follows the same number of lines on every sheet.
TEST(PrintPage, SheetGeometryByDensity) {
    struct Row {
        int16_t lpi;
        int titleLine;  // 1-based line of the title
        int scaleLine;  // and of the scale line above the chart
        int firstSlot;
        int lastSlot;
        int printedLines;
    };
    const Row rows[] = {
        {6, 3, 4, 5, 62, 63},      {8, 4, 5, 6, 83, 84},       {12, 5, 7, 9, 123, 126},
        {18, 8, 11, 14, 185, 190}, {24, 11, 15, 19, 247, 254}, {30, 14, 19, 24, 309, 318},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpi);
        test::SheetRig tm;
        setUpSheet(tm.run, {.barPeriod = BarPeriod::day, .linesPerInch = row.lpi});
        storeColumn(tm.run, row.firstSlot, 19950103, 90000, 88000, 89000);
        storeColumn(tm.run, row.lastSlot, 19950104, 91000, 89000, 90000);
        printPage(tm.run, tm.machine);

        const std::vector<std::string> lines = sheetLines(tm.printer.bytes());
        ASSERT_EQ(lines.size(), static_cast<size_t>(row.printedLines + 1));
        EXPECT_EQ(lines.back(), "\f");
        for (int number = 1; number <= row.printedLines; ++number) {
            const std::string& text = lines[static_cast<size_t>(number - 1)];
            const bool chartColumn = number == row.firstSlot || number == row.lastSlot;
            const bool blockLine = number == row.titleLine || number == row.scaleLine ||
                                   number == row.printedLines - (row.scaleLine - row.titleLine - 1);
            EXPECT_EQ(!text.empty(), chartColumn || blockLine) << "line " << number;
        }
        EXPECT_TRUE(lines[static_cast<size_t>(row.titleLine - 1)].starts_with("EACH 17 CPI"));
        EXPECT_EQ(lines[static_cast<size_t>(row.firstSlot - 1)].substr(0, 9), "19950103 ");
    }
}

TEST(PrintPage, DateTextThinnedByDensityAndCutByPeriod) {
    struct Row {
        int16_t lpi;
        std::string period;
        int32_t date;
        std::string dated;    // the first 9 characters of a dated line
        std::string pattern;  // per line from the page's first: D dated, . blank date
    };
    const Row rows[] = {
        {6, "D", 19950103, "19950103 ", "DDDDDDDDDDD"},
        {8, "W", 19950106, "19950106 ", "DDDDDDDDDDD"},
        {12, "M", 19950100, "199501   ", "D.D.D.D.D.D"},
        {18, "Q", 19950300, "199503   ", "D.D.D.D.D.D"},
        {24, "Y", 19950000, "1995     ", "D...D...D.."},
        {30, "D", 19950103, "19950103 ", "D....D....D"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lpi);
        test::SheetRig tm;
        setUpSheet(tm.run, {.barPeriod = test::period(row.period), .linesPerInch = row.lpi});
        const int32_t first = tm.run.pageFirstColumn;
        for (int32_t slot = first; slot < first + 11; ++slot) {
            storeColumn(tm.run, slot, row.date, 90000, 88000, 89000);
        }
        printPage(tm.run, tm.machine);

        const std::vector<std::string> lines = sheetLines(tm.printer.bytes());
        std::string pattern;
        for (int32_t slot = first; slot < first + 11; ++slot) {
            const std::string start = lines[static_cast<size_t>(slot - 1)].substr(0, 9);
            if (start == row.dated) {
                pattern += 'D';
            } else {
                EXPECT_EQ(start.substr(0, 8), blanks(8)) << "slot " << slot;
                pattern += '.';
            }
        }
        EXPECT_EQ(pattern, row.pattern);
    }
}

TEST(PrintPage, PointAndFigureBoxesByDensityAndPrinter) {
    struct Row {
        int16_t lpi;
        int16_t printerKind;
        int16_t firstDirection;
        uint8_t firstBox;
        uint8_t secondBox;
    };
    const Row rows[] = {
        {6, 1, 1, 'x', 'o'},  {6, 5, 1, 'x', 'o'},  {8, 3, 2, 'o', 'x'},  {8, 5, 0, 'x', 'x'},
        {12, 1, 1, '-', '-'}, {12, 5, 1, 254, 254}, {18, 2, 2, '-', '-'}, {18, 5, 2, 254, 254},
        {24, 3, 1, '-', '-'}, {24, 5, 1, 22, 22},   {30, 1, 1, '-', '-'}, {30, 5, 2, '-', '-'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.lpi << " lines per inch, printerKind " << row.printerKind);
        test::SheetRig tm;
        setUpSheet(tm.run, {.chartKind = ChartKind::pointAndFigure,
                            .barPeriod = BarPeriod::none,
                            .linesPerInch = row.lpi,
                            .printerKind = test::printer(row.printerKind),
                            .reversalPercent = 3,
                            .firstColumnDirection = row.firstDirection});
        const int32_t first = tm.run.pageFirstColumn;
        storeColumn(tm.run, first, 19870801, 270000, 250000, 270000);
        storeColumn(tm.run, first + 1, 19871019, 268000, 240000, 240000);
        printPage(tm.run, tm.machine);

        const std::vector<std::string> lines = sheetLines(tm.printer.bytes());
        const std::string& firstLine = lines[static_cast<size_t>(first - 1)];
        const std::string& secondLine = lines[static_cast<size_t>(first)];
        EXPECT_EQ(static_cast<uint8_t>(firstLine.back()), row.firstBox);
        EXPECT_EQ(static_cast<uint8_t>(secondLine.back()), row.secondBox);
    }
}

// A column never takes the logarithm of a price that is not positive: a missing low or high
// takes the other, a column with neither takes its close, a column with no price at all
// prints an empty line, a zero close has no marker, and none of them moves the window.
TEST(PrintPage, ZeroPricesAndEmptySlots) {
    test::SheetRig tm;
    setUpSheet(tm.run, SheetChart{});
    ChartRun& run = tm.run;
    storeColumn(run, 5, 19950000, 100000, 0, 90000);  // low 0: the high alone
    storeColumn(run, 6, 19960000, 0, 80000, 80000);   // high 0: the low alone
    storeColumn(run, 7, 19970000, 0, 0, 95000);       // the close alone
    storeColumn(run, 8, 19980000, 0, 0, 0);           // no price: an empty line
    storeColumn(run, 9, 19990000, 99000, 85000, 0);   // no close marker
    // An empty slot keeps the prices of an earlier page; they neither print nor scale.
    storeColumn(run, 10, 0, 5000000, 10, 20);
    storeColumn(run, 11, 20000000, 98000, 86000, 90000);
    printPage(run, tm.machine);

    // The page runs from 800 to 1,000 points, inside the window of offset 0. Positions:
    // 39; 21; 35; none; 26 to 38; none; 27 to 37 with the close at 31. The close 900 of
    // slot 5 (position 31) lies outside its bar of one box and gets no marker.
    EXPECT_EQ(run.scale.scaleOffset, 0.0f);
    const std::string expected =
        lineEnds(2) + kYearlyTitle + kYearlyScale +
        line("1995     " + blanks(38) + repeat(kDoubleLine, 1)) +
        line("1996     " + blanks(20) + repeat(kClose68, 1)) +
        line("1997     " + blanks(34) + repeat(kClose68, 1)) + lineEnds(1) +
        line("1999     " + blanks(25) + repeat(kDoubleLine, 13)) + lineEnds(1) +
        line("2000     " + blanks(26) + repeat(kDoubleLine, 4) + repeat(kClose68, 1) +
             repeat(kDoubleLine, 6)) +
        lineEnds(62 - 11) + kYearlyScale + "\f";
    EXPECT_EQ(tm.printer.bytes(), expected);
}

// A page above 9,999.99 points scales from its own low: its lowest bar starts on position 1.
TEST(PrintPage, PageAboveTenThousandPointsKeepsItsOwnLow) {
    test::SheetRig tm;
    setUpSheet(tm.run, SheetChart{});
    storeColumn(tm.run, 5, 20250000, 2100000, 2000000, 2050000);
    storeColumn(tm.run, 6, 20260000, 2300000, 2050000, 2200000);
    printPage(tm.run, tm.machine);

    EXPECT_EQ(tm.run.scale.scaleOffset, 279.0f);
    const std::vector<std::string> lines = sheetLines(tm.printer.bytes());
    // Positions (low, high, close): (1, 5, 3) and (3, 12, 9).
    EXPECT_EQ(lines[4],
              "2025     " + repeat(kDoubleLine, 2) + repeat(kClose68, 1) + repeat(kDoubleLine, 2));
    EXPECT_EQ(lines[5], "2026     " + blanks(2) + repeat(kDoubleLine, 6) + repeat(kClose68, 1) +
                            repeat(kDoubleLine, 3));
    EXPECT_EQ(lines[3], atColumns({{10, "x 19815.3 "},
                                   {29, "x 25090.4 "},
                                   {48, "x 31769.7 "},
                                   {67, "x 40227.2 "},
                                   {86, "x 50936.1 "},
                                   {105, "x 64495.8 "},
                                   {124, "x 81665.3 "}}));
}

// The printed page starts from the offset that the last output of the run left, the screen
// plot's included, and keeps it while the page fits that window.
TEST(PrintPage, StartsFromTheSharedScaleOffset) {
    struct Row {
        float startOffset;
        float endOffset;
        std::string firstLine;
        std::string firstMark;
    };
    const Row rows[] = {
        // The page spans positions 10 to 95: it fits the window from 5 on.
        {5.0f, 5.0f,
         "1995     " + blanks(4) + repeat(kDoubleLine, 16) + repeat(kClose68, 1) +
             repeat(kDoubleLine, 5),
         "x 658.8 "},
        // It does not fit the window from 50 on: the window moves to start at its low.
        {50.0f, 9.0f,
         "1995     " + repeat(kDoubleLine, 16) + repeat(kClose68, 1) + repeat(kDoubleLine, 5),
         "x 692.4 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.startOffset);
        test::SheetRig tm;
        setUpSheet(tm.run, SheetChart{.displayTarget = DisplayTarget::both});
        putYearlyPage(tm.run);
        tm.run.scale.scaleOffset = row.startOffset;
        printPage(tm.run, tm.machine);

        EXPECT_EQ(tm.run.scale.scaleOffset, row.endOffset);
        const std::vector<std::string> lines = sheetLines(tm.printer.bytes());
        EXPECT_EQ(lines[4], row.firstLine);
        EXPECT_EQ(lines[3].substr(0, 9 + row.firstMark.size()), blanks(9) + row.firstMark);
    }
}

// Fills slots 5 to 62 at 6 lines per inch with yearly bars from 5,000 points upwards.
void putFullYearlyPage(ChartRun& run) {
    for (int32_t slot = 5; slot <= 62; ++slot) {
        const int32_t low = 500000 + 1000 * (slot - 5);
        storeColumn(run, slot, (1900 + slot) * 10000, low + 20000, low, low + 10000);
    }
}

TEST(PrintPage, CarriesTheLastColumnOverWhenThePrinterIsATarget) {
    for (const DisplayTarget target : {DisplayTarget::printer, DisplayTarget::both}) {
        SCOPED_TRACE(static_cast<int>(target));
        test::SheetRig tm;
        setUpSheet(tm.run, {.displayTarget = target});
        putFullYearlyPage(tm.run);
        const ChartColumns before = tm.run.columns;
        printPage(tm.run, tm.machine);

        const ChartColumns& after = tm.run.columns;
        EXPECT_EQ(after.columnDate[5], before.columnDate[62]);
        EXPECT_EQ(after.columnHigh[5], before.columnHigh[62]);
        EXPECT_EQ(after.columnLow[5], before.columnLow[62]);
        EXPECT_EQ(after.columnClose[5], before.columnClose[62]);
        for (int32_t slot = 6; slot <= 62; ++slot) {
            EXPECT_EQ(after.columnDate[slot], 0) << "slot " << slot;
            EXPECT_EQ(after.columnHigh[slot], before.columnHigh[slot]) << "slot " << slot;
        }
    }
}

// The next sheet opens with the last column of the sheet before, in the same column, as
// long as the new page fits the window of the old one.
TEST(PrintPage, NextSheetRepeatsTheLastColumnInTheSameWindow) {
    test::SheetRig tm;
    setUpSheet(tm.run, SheetChart{});
    ChartRun& run = tm.run;
    putFullYearlyPage(run);
    printPage(run, tm.machine);
    const std::vector<std::string> first = sheetLines(tm.printer.bytes());
    const float offset = run.scale.scaleOffset;

    tm.printer.clear();
    run.columnIndex = run.pageFirstColumn;
    storeColumn(run, 6, 19630000, 600000, 560000, 590000);
    storeColumn(run, 7, 19640000, 640000, 590000, 600000);
    printPage(run, tm.machine);
    const std::vector<std::string> second = sheetLines(tm.printer.bytes());

    EXPECT_EQ(run.scale.scaleOffset, offset);
    EXPECT_EQ(second[4], first[61]);
    EXPECT_EQ(second[3], first[3]);
    EXPECT_EQ(second[62], first[62]);
}

TEST(PrintPage, EscapeWhilePrintingAbandonsTheRun) {
    test::SheetRig tm("{Poll 3}{Esc}");
    setUpSheet(tm.run, SheetChart{});
    putYearlyPage(tm.run);
    const ChartColumns before = tm.run.columns;

    EXPECT_THROW(printPage(tm.run, tm.machine), ChartAbandoned);
    // The third line was printed and polled; no scale block, form feed or carry-over follow.
    EXPECT_EQ(tm.printer.bytes(), lineEnds(2) + kYearlyTitle + kYearlyScale + kYearlyLines[0] +
                                      kYearlyLines[1] + kYearlyLines[2]);
    EXPECT_EQ(tm.run.columns.columnDate, before.columnDate);
}

TEST(PrintPage, OtherKeysWhilePrintingAreDiscarded) {
    test::SheetRig tm("{Poll 40}a");
    setUpSheet(tm.run, SheetChart{});
    putYearlyPage(tm.run);
    printPage(tm.run, tm.machine);

    EXPECT_EQ(tm.host.keysTaken(), 1u);
    EXPECT_TRUE(tm.machine.keyboard.empty());
    EXPECT_TRUE(tm.printer.bytes().ends_with(kYearlyScale + "\f"));
}

// A yearly sheet on a machine whose printer lags.
struct LaggingRig {
    explicit LaggingRig(std::string_view keys)
        : host(parseKeyScript(keys)), machine(host, printer, manual.clock(), MachineConfig{}) {
        setUpSheet(run, SheetChart{});
        putYearlyPage(run);
    }

    ManualClock manual;
    test::LaggingPrinter printer;
    test::TestHost host;
    Machine machine;
    ChartRun run;
};

const std::string kYearlyTwoLines =
    lineEnds(2) + kYearlyTitle + kYearlyScale + kYearlyLines[0] + kYearlyLines[1];

// The sheet waits for a printer that is behind, reading the keyboard all the while: Escape
// abandons the run there.
TEST(PrintPage, APrinterThatFallsBehindIsWaitedForAndEscapeStillAbandons) {
    LaggingRig rig("{Poll 5}{Esc}");
    rig.printer.behindAt = kYearlyTwoLines.size();
    EXPECT_THROW(printPage(rig.run, rig.machine), ChartAbandoned);
    // The second line's poll, then two waits each after a read; the third read is Escape.
    EXPECT_EQ(rig.printer.waits, 2);
    EXPECT_EQ(rig.printer.bytes(), kYearlyTwoLines);
}

TEST(PrintPage, APrinterThatFailsEndsTheSheetWhereItFailed) {
    LaggingRig rig("");
    rig.printer.failAt = kYearlyTwoLines.size();
    try {
        printPage(rig.run, rig.machine);
        ADD_FAILURE() << "the sheet went on";
    } catch (const PrinterFailed& failed) {
        EXPECT_STREQ(failed.what(), "cannot write to the printer command 'lp': Broken pipe");
    }
    EXPECT_EQ(rig.printer.bytes(), kYearlyTwoLines);
    EXPECT_EQ(rig.printer.waits, 0);
}

TEST(PrintPage, DensityWithoutLayoutPrintsNothing) {
    test::SheetRig tm;
    setUpSheet(tm.run, SheetChart{});
    putYearlyPage(tm.run);
    tm.run.settings.linesPerInch = 7;
    printPage(tm.run, tm.machine);
    EXPECT_EQ(tm.printer.bytes(), "");
}

}  // namespace
}  // namespace dji
