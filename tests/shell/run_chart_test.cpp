// Whole chart runs with the program's own screen and printer pages, each ended by the reset.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "chart/chart_fixture.h"
#include "printer/init_printer.h"
#include "shell/startup.h"

namespace dji {
namespace {

constexpr const char* kEpsonReset = "\x1b@";

class RunChartTest : public test::ChartRunTest {
protected:
    // The run setup's printer set-up, then the run with its reset.
    void startPrinting(std::string_view keys) {
        start(keys);
        initPrinter(run->settings, machine->machine.lpt1);
    }
    void runToTheEnd() { runPreparedChart(*run, machine->machine, unpaced); }

    std::string printed() const { return machine->printer.bytes(); }

    // The end-of-output reset ran: price file closed, text mode, printer reset.
    void expectReset() {
        EXPECT_FALSE(run->file.isOpen());
        EXPECT_EQ(machine->machine.vga.mode(), VideoMode::Text80);
        if (settings.displayTarget != DisplayTarget::screen) {
            EXPECT_TRUE(printed().ends_with(kEpsonReset));
        }
    }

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
    startPrinting("");  // printing waits for no key
    const std::string initialised = printed();
    runToTheEnd();
    EXPECT_EQ(sheets(), 2u);
    const std::string bytes = printed();
    EXPECT_TRUE(bytes.starts_with(initialised));
    EXPECT_EQ(bytes.substr(bytes.rfind('\f') + 1), kEpsonReset);
    expectReset();
}

// Escape ends the run wherever it is typed, after the sheets printed before it, without a wait
// for a key, and the output is reset.
TEST_F(RunChartTest, EscapeEndsTheRunWhereverItIsTyped) {
    struct Row {
        const char* what;
        size_t records;
        DisplayTarget target;
        std::string keys;
        size_t sheets;
    };
    const Row rows[] = {
        // The sheet being printed is not finished.
        {"while printing", 30, DisplayTarget::printer,
         "{Poll " + std::to_string(kWalkPolls + 10) + "}{Esc}", 0},
        // Neither a sheet nor a wait follows: a wait would find the script used up and end
        // the program.
        {"while plotting", 30, DisplayTarget::both,
         "{Poll " + std::to_string(kWalkPolls + 5) + "}{Esc}", 0},
        // The page before the wait is printed whole.
        {"at a page wait", 69, DisplayTarget::both, "{Esc}", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeDaily(weekdays(row.records));
        settings.displayTarget = row.target;
        startPrinting(row.keys);
        runToTheEnd();
        EXPECT_EQ(sheets(), row.sheets);
        EXPECT_EQ(machine->host.keysTaken(), 1u);
        expectReset();
    }
}

TEST_F(RunChartTest, AnEmptyRangeOnlyResets) {
    const std::vector<PriceRecord> records = weekdays(20);
    settings.displayTarget = DisplayTarget::both;
    writeDaily(records);
    settings.beginDate = recordDate(records[10]);
    settings.endDate = recordDate(records[5]);
    startPrinting("");
    const std::string initialised = printed();
    runToTheEnd();
    EXPECT_EQ(printed(), initialised + kEpsonReset);
    expectReset();
}

TEST_F(RunChartTest, EveryOtherWayOutResetsTheOutputAndPassesOn) {
    writeDaily(weekdays(30));
    settings.displayTarget = DisplayTarget::both;
    startPrinting("");  // the key script is used up at the first wait
    EXPECT_THROW(runToTheEnd(), ProgramExit);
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
    startPrinting("{Enter}{Enter}");
    runToTheEnd();
    EXPECT_EQ(sheets(), 2u);
    EXPECT_EQ(machine->host.keysTaken(), 2u);
    expectReset();
}

}  // namespace
}  // namespace dji
