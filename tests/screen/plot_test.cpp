#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/abandon.h"
#include "screen/screen_page.h"
#include "screen/screen_parts.h"
#include "screen_fixture.h"
#include "support/settings_codes.h"

namespace dji {
namespace {

using test::Extent;
using test::extentOf;
using test::screenMachine;
using test::storeColumn;
using test::textAt;

constexpr double kScreenPower = 123.0 / 220.0;

float screenRatio(float printedRatio) {
    return static_cast<float>(std::pow(static_cast<double>(printedRatio), kScreenPower));
}

int attrCount(const Vga& vga, uint8_t attr) {
    int count = 0;
    for (int y = 0; y < Vga::kHeight; ++y) {
        for (int x = 0; x < Vga::kWidth; ++x) count += vga.pixel(x, y) == attr;
    }
    return count;
}

int columnX(const ChartRun& run, int32_t slot) {
    return 40 + (slot - run.pageFirstColumn) *
                    screenDensityFor(run.settings.linesPerInch)->pixelsPerColumn;
}

void usePointAndFigure(ChartRun& run, double reversalPercent) {
    run.settings.chartKind = ChartKind::pointAndFigure;
    run.settings.barPeriod = BarPeriod::none;
    run.settings.reversalPercent = reversalPercent;
    run.settings.dataFileName = "TRH005.DAT";
}

TEST(ScreenPlotTest, BarAndCloseMarkByDensity) {
    struct Row {
        int16_t linesPerInch;
        int barWidth;
        int closeMarkExtent;
    };
    const Row rows[] = {{6, 2, 4}, {8, 2, 3}, {12, 2, 3}, {18, 1, 1}, {24, 1, 1}, {30, 1, 1}};
    for (const Row& row : rows) {
        auto test = screenMachine(row.linesPerInch);
        ChartRun& run = test->run;
        const int32_t first = run.pageFirstColumn;
        storeColumn(run, first, 19950601, 110000, 100000, 100000);      // closed at the low
        storeColumn(run, first + 1, 19950602, 110000, 100000, 110000);  // at the high
        test->plot();
        const Vga& vga = test->machine.vga;
        const int x0 = columnX(run, first);
        const int x1 = columnX(run, first + 1);
        const std::string where = std::to_string(row.linesPerInch) + " lines per inch";

        // The first page of a run breaks out of the window: its lowest low sits at y = 458.
        // The close mark covers the bar's two lowest pixels there.
        for (int x = x0; x <= x0 + row.closeMarkExtent; ++x) {
            EXPECT_EQ(vga.pixel(x, 458), 7) << where << ", x " << x;
            EXPECT_EQ(vga.pixel(x, 459), 7) << where << ", x " << x;
        }
        EXPECT_NE(vga.pixel(x0 + row.closeMarkExtent + 1, 458), 7) << where;
        EXPECT_EQ(vga.pixel(x0, 457), 14) << where;
        EXPECT_EQ(vga.pixel(x0 + 1, 457), row.barWidth == 2 ? 14 : 0) << where;

        // The second bar ends at the same high, where its close mark lies.
        const std::optional<Extent> bar = extentOf(vga, x0, 14);
        const std::optional<Extent> mark = extentOf(vga, x1, 7);
        ASSERT_TRUE(bar && mark) << where;
        EXPECT_EQ(bar->bottom, 457) << where;
        EXPECT_EQ(*mark, (Extent{bar->top, bar->top + 1})) << where;
        EXPECT_EQ(vga.pixel(x1, bar->top + 2), 14) << where;
        EXPECT_EQ(vga.pixel(x1, 458), 14) << where;
        EXPECT_EQ(vga.pixel(x1, 460), 0) << where;
        EXPECT_EQ(extentOf(vga, x1 + row.closeMarkExtent, 7), mark) << where;
        EXPECT_LT(bar->top, 440) << where;
    }
}

TEST(ScreenPlotTest, CloseMarksOnlyOnBarChartsWithAClose) {
    struct Row {
        const char* chartKind;
        int32_t priceBasis;
        bool marks;
    };
    const Row rows[] = {{"B", 1, true}, {"B", 2, false}, {"B", 5, true}, {"P", 1, false}};
    for (const Row& row : rows) {
        auto test = screenMachine(6);
        ChartRun& run = test->run;
        if (row.chartKind == std::string("P")) usePointAndFigure(run, 3);
        run.settings.priceBasis = test::basis(row.priceBasis);
        for (int32_t slot = 5; slot <= 8; ++slot) {
            storeColumn(run, slot, 19950600 + slot, 110000, 100000, 105000);
        }
        test->plot();
        EXPECT_EQ(attrCount(test->machine.vga, 7) > 0, row.marks)
            << row.chartKind << " basis " << row.priceBasis;
        EXPECT_GT(attrCount(test->machine.vga, 14), 0) << row.chartKind;
    }
}

// Top and bottom of the bars of the slots from the first, on a point-and-figure page.
std::vector<Extent> pointAndFigureColumns(int16_t linesPerInch, int16_t firstColumnDirection) {
    auto test = screenMachine(linesPerInch);
    ChartRun& run = test->run;
    usePointAndFigure(run, 3);
    run.firstColumnDirection = static_cast<ColumnDirection>(firstColumnDirection);
    const int32_t first = run.pageFirstColumn;
    storeColumn(run, first, 19950601, 120000, 100000, 120000);
    storeColumn(run, first + 1, 19950602, 120000, 105000, 105000);
    storeColumn(run, first + 2, 19950605, 125000, 105000, 125000);
    storeColumn(run, first + 3, 19950606, 110000, 110000, 110000);  // one unit tall
    test->plot();
    std::vector<Extent> extents;
    for (int32_t slot = first; slot <= first + 3; ++slot) {
        const int x = columnX(run, slot);
        extents.push_back(extentOf(test->machine.vga, x, 14).value_or(Extent{-1, -1}));
        // Two pixels wide at 12 lines per inch or fewer, one pixel otherwise.
        const std::optional<Extent> second = extentOf(test->machine.vga, x + 1, 14);
        if (linesPerInch <= 12) {
            EXPECT_EQ(second, extents.back()) << "slot " << slot;
        } else {
            EXPECT_FALSE(second) << "slot " << slot;
        }
    }
    return extents;
}

TEST(ScreenPlotTest, PointAndFigureEndsAreShortenedAlternately) {
    for (const int16_t linesPerInch : {int16_t{6}, int16_t{12}, int16_t{18}, int16_t{30}}) {
        const int moved = linesPerInch <= 12 ? 4 : 2;  // d units of 2 pixels
        const std::vector<Extent> whole = pointAndFigureColumns(linesPerInch, 0);
        EXPECT_EQ(whole[3].top, whole[3].bottom) << "a column one unit tall is one pixel high";

        // Rising first: the rising columns lose their bottom end, the falling ones their top.
        const std::vector<Extent> rising = pointAndFigureColumns(linesPerInch, 1);
        EXPECT_EQ(rising[0], (Extent{whole[0].top, whole[0].bottom - moved})) << linesPerInch;
        EXPECT_EQ(rising[1], (Extent{whole[1].top + moved, whole[1].bottom})) << linesPerInch;
        EXPECT_EQ(rising[2], (Extent{whole[2].top, whole[2].bottom - moved})) << linesPerInch;
        EXPECT_EQ(rising[3], whole[3]) << linesPerInch;

        const std::vector<Extent> falling = pointAndFigureColumns(linesPerInch, 2);
        EXPECT_EQ(falling[0], (Extent{whole[0].top + moved, whole[0].bottom})) << linesPerInch;
        EXPECT_EQ(falling[1], (Extent{whole[1].top, whole[1].bottom - moved})) << linesPerInch;
        EXPECT_EQ(falling[2], (Extent{whole[2].top + moved, whole[2].bottom})) << linesPerInch;
        EXPECT_EQ(falling[3], whole[3]) << linesPerInch;
    }
}

// A page of daily bars that barely moves, around `level` hundredths of a point.
void storeQuietPage(ChartRun& run, int32_t level) {
    for (int32_t slot = run.pageFirstColumn; slot < run.pageFirstColumn + 20; ++slot) {
        const int32_t high = level + level / 100 + slot;  // a range of 1 %
        storeColumn(run, slot, 19950600 + slot, high, level + slot, high);
    }
}

TEST(ScreenPlotTest, QuietPagesAreDrawnOnTheSmallestRatioOfTheirPeriod) {
    struct Row {
        int16_t linesPerInch;
        float y, q, m, w, d;
    };
    const Row rows[] = {
        {6, 1.0125f, 1.0125f, 1.005f, 1.0023f, 1.0012f},
        {8, 1.0125f, 1.0125f, 1.006f, 1.0028f, 1.0014f},
        {12, 1.0125f, 1.0125f, 1.007f, 1.0032f, 1.0016f},
        {18, 1.0125f, 1.0125f, 1.0125f, 1.004f, 1.0018f},
        {24, 1.0125f, 1.0125f, 1.0125f, 1.0043f, 1.002f},
        {30, 1.0125f, 1.0125f, 1.0125f, 1.005f, 1.0022f},
    };
    for (const Row& row : rows) {
        const std::pair<const char*, float> periods[] = {
            {"Y", row.y}, {"Q", row.q}, {"M", row.m}, {"W", row.w}, {"D", row.d}};
        for (const auto& [period, printedRatio] : periods) {
            // The same ratio at 619 points and at 40,000 points.
            for (const int32_t level : {61913, 4000000}) {
                auto test = screenMachine(row.linesPerInch);
                ChartRun& run = test->run;
                run.settings.barPeriod = test::period(period);
                storeQuietPage(run, level);
                test->plot();
                EXPECT_EQ(run.scale.scaleRatio, screenRatio(printedRatio))
                    << row.linesPerInch << " lines per inch, period " << period << ", level "
                    << level;
                // The page breaks out of the first window: its low lands at the bottom.
                EXPECT_EQ(extentOf(test->machine.vga, 40, 14)->bottom, 458) << level;
            }
        }
    }
}

TEST(ScreenPlotTest, EachPixelFigureOfAQuietDailyPage) {
    auto test = screenMachine(6);
    storeQuietPage(test->run, 100000);
    test->plot();
    // 1.0012 ^ (123 / 220) is 1.000671 per unit: 0.0335 percent per pixel.
    const std::string title = "     DAILY BAR CHART OF DJI--HIGH LOW CLOSE USED--EACH PIXEL=0.034%";
    EXPECT_EQ(screenTitle(test->run), title);
    EXPECT_EQ(textAt(test->machine.vga, 1, 1, static_cast<int>(title.size())), title);
}

TEST(ScreenPlotTest, AWidePageFillsTheWindow) {
    auto test = screenMachine(6);
    ChartRun& run = test->run;
    storeColumn(run, 5, 19950601, 120000, 100000, 110000);
    storeColumn(run, 6, 19950602, 1000000, 900000, 950000);
    test->plot();
    EXPECT_GT(run.scale.scaleRatio, screenRatio(1.0012f));
    const Vga& vga = test->machine.vga;
    EXPECT_EQ(extentOf(vga, 40, 14)->bottom, 458);
    EXPECT_EQ(vga.pixel(40, 460), 0);
    // Tenfold in 220 units: the high lands at the top position (y = 20), or one above it
    // when the truncated positions of the low and the high fall that way.
    const int top = extentOf(vga, 50, 14)->top;
    EXPECT_GE(top, 18);
    EXPECT_LE(top, 22);
}

TEST(ScreenPlotTest, PointAndFigureRatioFollowsTheReversalWithinItsBounds) {
    auto ratioFor = [](double reversalPercent) {
        auto test = screenMachine(6);
        ChartRun& run = test->run;
        usePointAndFigure(run, reversalPercent);
        storeColumn(run, 5, 19950601, 100100, 100000, 100100);
        test->plot();
        EXPECT_EQ(run.scale.scaleRatio, run.scale.pnfScaleRatio) << reversalPercent;
        return run.scale.pnfScaleRatio;
    };
    // At 6 lines per inch 1 + reversal / 875, held within 1.0012 to 1.005 per printed position.
    EXPECT_EQ(ratioFor(0.5), screenRatio(1.0012f));
    EXPECT_EQ(ratioFor(1), screenRatio(1.0012f));
    EXPECT_EQ(ratioFor(2), static_cast<float>(std::pow(1 + 2 / 875.0, kScreenPower)));
    EXPECT_EQ(ratioFor(10), screenRatio(1.005f));
    EXPECT_EQ(ratioFor(20), screenRatio(1.005f));

    // A page wider than the reversal's scale gets its own.
    auto test = screenMachine(6);
    ChartRun& run = test->run;
    usePointAndFigure(run, 3);
    storeColumn(run, 5, 19950601, 1000000, 100000, 1000000);
    test->plot();
    EXPECT_GT(run.scale.scaleRatio, run.scale.pnfScaleRatio);
}

// Stores the slots of a page after the carried-over first one.
void storeNextPage(ChartRun& run, int32_t low) {
    for (int32_t slot = run.pageFirstColumn + 1; slot <= run.pageLastColumn; ++slot) {
        storeColumn(run, slot, 19950600 + slot, low + 200, low, low + 200);
    }
}

TEST(ScreenPlotTest, TheWindowMovesOnlyWhenAPageBreaksOut) {
    auto test = screenMachine(6);
    ChartRun& run = test->run;
    const Vga& vga = test->machine.vga;
    storeColumn(run, 5, 19950501, 100200, 100000, 100200);
    storeNextPage(run, 100100);
    test->plot();
    const float firstOffset = run.scale.scaleOffset;
    EXPECT_EQ(extentOf(vga, 40, 14)->bottom, 458);
    const std::optional<Extent> lastColumn = extentOf(vga, 610, 14);
    const std::string labels = textAt(vga, 29, 1, 5) + textAt(vga, 2, 1, 5);

    // Page 2 fits the window: same offset, same labels, and the carried-over column is
    // drawn again at x = 40, where it was at x = 610 before.
    storeNextPage(run, 100300);
    test->plot();
    EXPECT_EQ(run.scale.scaleOffset, firstOffset);
    EXPECT_EQ(textAt(vga, 29, 1, 5) + textAt(vga, 2, 1, 5), labels);
    EXPECT_EQ(extentOf(vga, 40, 14), lastColumn);
    EXPECT_LT(extentOf(vga, 50, 14)->bottom, 458);

    // Page 3 breaks out below: its lowest low moves to the bottom.
    storeNextPage(run, 90000);
    test->plot();
    EXPECT_LT(run.scale.scaleOffset, firstOffset);
    EXPECT_EQ(extentOf(vga, 50, 14)->bottom, 458);

    // Page 4 breaks out above: all of it far higher.
    const float thirdOffset = run.scale.scaleOffset;
    storeColumn(run, 5, 19950501, 200200, 200000, 200200);
    storeNextPage(run, 200000);
    test->plot();
    EXPECT_GT(run.scale.scaleOffset, thirdOffset);
    EXPECT_EQ(extentOf(vga, 40, 14)->bottom, 458);
}

TEST(ScreenPlotTest, FractionalOffsetsRoundPositionsToEven) {
    auto test = screenMachine(6);
    ChartRun& run = test->run;
    run.settings.displayTarget = DisplayTarget::both;  // the page stays as it is
    storeQuietPage(run, 100000);
    test->plot();
    const float lowAtTheBottom = run.scale.scaleOffset;  // the page low at position 1
    const std::pair<float, int> rows[] = {{0.5f, 456}, {1.5f, 456}, {2.5f, 452}};
    for (const auto& [below, y] : rows) {
        // An offset the printed page may leave: the page still fits, so it is kept.
        run.scale.scaleOffset = lowAtTheBottom - below;
        test->plot();
        EXPECT_EQ(run.scale.scaleOffset, lowAtTheBottom - below);
        EXPECT_EQ(extentOf(test->machine.vga, 40, 14)->bottom, y) << "position " << 1 + below;
    }
}

TEST(ScreenPlotTest, ScreenOnlyOutputCarriesThePageOver) {
    for (const int16_t target : {int16_t{1}, int16_t{3}}) {
        auto test = screenMachine(6);
        ChartRun& run = test->run;
        run.settings.displayTarget = test::target(target);
        storeColumn(run, 5, 19950501, 100200, 100000, 100100);
        storeNextPage(run, 100100);
        const ChartColumns before = run.columns;
        test->plot();
        EXPECT_EQ(run.frameMode, FrameMode::red) << target;
        const ChartColumns& after = run.columns;
        if (target == 3) {  // the printed page carries it over instead
            EXPECT_EQ(after.columnDate, before.columnDate);
            continue;
        }
        EXPECT_EQ(after.columnDate[5], before.columnDate[62]);
        EXPECT_EQ(after.columnHigh[5], before.columnHigh[62]);
        EXPECT_EQ(after.columnLow[5], before.columnLow[62]);
        EXPECT_EQ(after.columnClose[5], before.columnClose[62]);
        for (int32_t slot = 6; slot <= 62; ++slot) EXPECT_EQ(after.columnDate[slot], 0) << slot;
        EXPECT_EQ(after.columnHigh[30], before.columnHigh[30]);
    }
}

TEST(ScreenPlotTest, ThePartlyFilledFinalPageStopsAtTheLastColumn) {
    auto test = screenMachine(6);
    ChartRun& run = test->run;
    storeColumn(run, 5, 19950601, 110000, 100000, 105000);
    storeColumn(run, 6, 19950602, 111000, 101000, 106000);
    test->plot();
    const Vga& vga = test->machine.vga;
    EXPECT_TRUE(extentOf(vga, 50, 14));
    for (int x = 60; x < Vga::kWidth; ++x) EXPECT_FALSE(extentOf(vga, x, 14)) << x;
    EXPECT_EQ(textAt(vga, 1, 70, 10), " 19950602 ");  // the readout of the last drawn column
}

TEST(ScreenPlotTest, EscapeAbandonsThePlotAtItsSlot) {
    // Polls: slot 5, the empty slot 6, slot 7; Escape comes with the third.
    auto test = screenMachine(6, "{Poll 3}{Esc}");
    ChartRun& run = test->run;
    storeColumn(run, 5, 19950601, 110000, 100000, 105000);
    storeColumn(run, 7, 19950605, 110000, 100000, 105000);
    storeColumn(run, 8, 19950606, 110000, 100000, 105000);
    EXPECT_THROW(test->plot(), ChartAbandoned);
    const Vga& vga = test->machine.vga;
    EXPECT_TRUE(extentOf(vga, 40, 14));
    EXPECT_TRUE(extentOf(vga, 60, 14));
    EXPECT_FALSE(extentOf(vga, 70, 14));
    EXPECT_EQ(run.columns.columnDate[7], 19950605) << "an abandoned page is not carried over";
}

TEST(ScreenPlotTest, OtherKeysArePassedOverAndForgotten) {
    auto test = screenMachine(6, "{Poll 2}x");
    ChartRun& run = test->run;
    storeColumn(run, 5, 19950601, 110000, 100000, 105000);
    storeColumn(run, 6, 19950602, 110000, 100000, 105000);
    test->plot();
    EXPECT_EQ(test->host.keysTaken(), 1u);
    EXPECT_TRUE(extentOf(test->machine.vga, 50, 14));
    // Nothing is left for the wait after the page: the used-up script ends the program.
    EXPECT_FALSE(test->machine.pollKey());
    EXPECT_THROW(test->machine.waitKey(), ProgramExit);
}

TEST(ScreenPlotTest, ColumnsWithoutSomePricesTakeTheirOtherPrices) {
    auto test = screenMachine(6);
    ChartRun& run = test->run;
    storeColumn(run, 5, 19950601, 110000, 100000, 100000);  // closed at the low
    storeColumn(run, 6, 19950602, 110000, 0, 100000);       // low from the close
    storeColumn(run, 7, 19950605, 110000, -5, 100000);      // no negative low either
    storeColumn(run, 8, 19950606, 110000, 100000, 110000);  // closed at the high
    storeColumn(run, 9, 19950607, 0, 100000, 110000);       // high from the close
    storeColumn(run, 10, 19950608, 110000, 100000, 0);      // no close mark
    storeColumn(run, 11, 19950609, 0, 0, 105000);           // the close alone
    storeColumn(run, 12, 19950612, 0, 0, 0);                // nothing to draw
    test->plot();
    const Vga& vga = test->machine.vga;

    // Columns are 10 pixels apart, and so are the grid dots: equal columns look the same.
    auto band = [&vga](int32_t slot) {
        std::vector<uint8_t> pixels;
        const int x = 40 + (slot - 5) * 10;
        for (int y = 16; y < 464; ++y) {
            for (int dx = 0; dx < 10; ++dx) pixels.push_back(vga.pixel(x + dx, y));
        }
        return pixels;
    };
    EXPECT_EQ(band(6), band(5));
    EXPECT_EQ(band(7), band(5));
    EXPECT_EQ(band(9), band(8));

    EXPECT_FALSE(extentOf(vga, 90, 7));
    EXPECT_EQ(extentOf(vga, 90, 14), (Extent{extentOf(vga, 40, 14)->top, 458}));

    // A column of one unit under its close mark.
    const std::optional<Extent> mark = extentOf(vga, 100, 7);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->bottom, mark->top + 1);
    EXPECT_FALSE(extentOf(vga, 100, 14));

    // The slot without prices is left as an empty slot is.
    EXPECT_EQ(band(12), band(13));
    for (int dx = 0; dx < 10; ++dx) EXPECT_FALSE(extentOf(vga, 110 + dx, 14)) << dx;
    EXPECT_EQ(textAt(vga, 1, 70, 10), " 19950609 ");
}

TEST(ScreenPlotTest, APageWithoutPricesShowsOnlyItsFrame) {
    auto test = screenMachine(6);
    ChartRun& run = test->run;
    run.scale.scaleOffset = 700;
    storeColumn(run, 5, 19950601, 0, 0, 0);
    test->plot();
    EXPECT_EQ(run.scale.scaleOffset, 700);
    EXPECT_EQ(run.scale.scaleRatio, screenRatio(1.0012f));
    EXPECT_EQ(attrCount(test->machine.vga, 14), 0);
    EXPECT_EQ(attrCount(test->machine.vga, 9), 600);
    EXPECT_EQ(textAt(test->machine.vga, 1, 6, 5), "DAILY");
}

TEST(ScreenPlotTest, WithoutAScaleWindowThePageIsOnlyHandedOn) {
    auto test = screenMachine(6, "{Poll 1}{Esc}");
    ChartRun& run = test->run;
    run.scaleHeight = 0;
    storeColumn(run, 5, 19950601, 110000, 100000, 105000);
    storeColumn(run, 62, 19950602, 110000, 100000, 105000);
    test->plot();
    EXPECT_TRUE(test::planeIsBlank(test->machine.vga));
    EXPECT_EQ(test->host.keysTaken(), 0u);
    EXPECT_EQ(run.columns.columnDate[5], 19950602);
    EXPECT_EQ(run.columns.columnDate[62], 0);
    EXPECT_EQ(run.frameMode, FrameMode::red);
}

// Counts the presents of a headless run.
class CountingHost : public ScriptedHost {
public:
    CountingHost() : ScriptedHost({}) {}
    void present(Machine&) override { ++presents; }
    int presents = 0;
};

TEST(ScreenPlotTest, EveryDrawnColumnIsPresented) {
    struct Rig {
        ManualClock manual;
        MemorySink printer;
        CountingHost host;
        Machine machine{host, printer, manual.clock(), {}};
        ChartRun run;
    };
    auto rig = std::make_unique<Rig>();
    ChartRun& run = rig->run;
    test::prepareScreenRun(run, rig->machine.vga, 6);
    storeColumn(run, 5, 19950601, 110000, 100000, 105000);
    storeColumn(run, 7, 19950605, 110000, 100000, 105000);
    storeColumn(run, 8, 19950606, 110000, 100000, 105000);
    plotScreenPage(run, rig->machine, 0);
    EXPECT_EQ(rig->host.presents, 3);
    showProgressDate(run, rig->machine);
    EXPECT_EQ(rig->host.presents, 4);
}

TEST(ScreenPaceTest, RoundsPerPause) {
    struct Row {
        int64_t loopsPerSecond;
        int16_t drawSpeed;
        int64_t rounds;
    };
    const Row rows[] = {
        {1000, 10, 100},
        {1004, 10, 100},
        {1006, 10, 101},
        {1005, 10, 100},  // 100.5: to even
        {1015, 10, 102},  // 101.5: to even
        {5, 2, 2},
        {7, 2, 4},
        {123456789, 1, 123456789},
        {int64_t{1} << 40, 10000, 109951163},
        {std::numeric_limits<int64_t>::max(), 2, (std::numeric_limits<int64_t>::max() >> 1) + 1},
        {0, 10, 0},    // not calibrated
        {1000, 0, 0},  // no speed
        {1000, -10, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(paceRounds(row.loopsPerSecond, row.drawSpeed), row.rounds)
            << row.loopsPerSecond << " / " << row.drawSpeed;
    }
}

// Pacing reads the clock after every block of rounds it counts, so the readings show whether
// it counted: without pacing, a speed or a calibration it counts nothing.
TEST(ScreenPaceTest, NoCountingWithoutPacingOrSpeed) {
    constexpr int64_t kThreeBlocks = 3 * Machine::kRoundsPerReading;
    struct Row {
        const char* what;
        bool pacing;
        int64_t loopsPerSecond;
        int16_t drawSpeed;
        uint32_t readings;
    };
    const Row rows[] = {
        {"paced", true, kThreeBlocks, 1, 3},
        {"no pacing", false, kThreeBlocks, 1, 0},
        {"no speed", true, kThreeBlocks, 0, 0},
        {"not calibrated", true, 0, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto test = std::make_unique<test::TestMachine>(
            "", MachineConfig{.vga = true, .pacing = row.pacing, .programPath = ""});
        test->manual.ticksPerReading = 1;
        paceDelay(test->machine, row.loopsPerSecond, row.drawSpeed);
        EXPECT_EQ(test->manual.ticks, row.readings);
    }
}

}  // namespace
}  // namespace dji
