// Whole chart runs with the program's own screen and printer pages.
#include "chart/run_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "chart_fixture.h"

namespace dji {
namespace {

using test::kEpsonReset;

class RunChartTest : public test::ChartRunTest {
protected:
    size_t sheets() const {
        const std::string bytes = printed();
        return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\f'));
    }
};

// 30 records: 29 columns on one page at 6 lines per inch; the walk polls after every record
// but the last (28 polls), the screen plot and the printed page once per slot (58 each).
constexpr int kWalkPolls = 28;

TEST_F(RunChartTest, PrintsOneSheetPerPageBetweenTheInitialisationAndTheReset) {
    writeDaily(weekdays(69));
    settings.displayTarget = DisplayTarget::printer;
    start("");  // printing waits for no key
    const std::string initialised = printed();
    runChart(program());
    EXPECT_EQ(sheets(), 2u);
    const std::string bytes = printed();
    EXPECT_TRUE(bytes.starts_with(initialised));
    EXPECT_EQ(bytes.substr(bytes.rfind('\f') + 1), kEpsonReset);
    expectReset();
}

TEST_F(RunChartTest, EscapeWhilePrintingStopsTheSheetAndResetsThePrinter) {
    writeDaily(weekdays(30));
    settings.displayTarget = DisplayTarget::printer;
    start("{Poll " + std::to_string(kWalkPolls + 10) + "}{Esc}");
    runChart(program());
    EXPECT_EQ(sheets(), 0u);
    EXPECT_EQ(machine->host.keysTaken(), 1u);
    expectReset();
}

TEST_F(RunChartTest, EscapeWhilePlottingEndsTheRunWithoutAWait) {
    writeDaily(weekdays(30));
    settings.displayTarget = DisplayTarget::both;
    // A wait would find the script used up and end the program.
    start("{Poll " + std::to_string(kWalkPolls + 5) + "}{Esc}");
    runChart(program());
    EXPECT_EQ(machine->host.keysTaken(), 1u);
    EXPECT_EQ(printed().find('\f'), std::string::npos);
    expectReset();
}

TEST_F(RunChartTest, EscapeAtAPageWaitEndsAfterThatPage) {
    writeDaily(weekdays(69));
    settings.displayTarget = DisplayTarget::both;
    start("{Esc}");
    runChart(program());
    EXPECT_EQ(sheets(), 1u);
    expectReset();
}

TEST_F(RunChartTest, PointAndFigureRunsToTheEnd) {
    std::vector<PriceRecord> records = weekdays(69);
    for (size_t i = 0; i < records.size(); ++i) {
        const uint32_t close = i % 2 == 0 ? 100000 : 110000;
        records[i] = test::priceRecord(recordDate(records[i]), close, close, close, '1');
    }
    writeDaily(records);
    settings.chartKind = ChartKind::pointAndFigure;
    settings.barPeriod = BarPeriod::none;
    settings.priceBasis = PriceBasis::close;
    settings.reversalPercent = 2.5;
    settings.displayTarget = DisplayTarget::both;
    start("{Enter}{Enter}");
    runChart(program());
    EXPECT_EQ(sheets(), 2u);
    EXPECT_EQ(machine->host.keysTaken(), 2u);
    expectReset();
}

}  // namespace
}  // namespace dji
