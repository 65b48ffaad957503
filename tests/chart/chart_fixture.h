#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "chart/abandon.h"
#include "chart/column_sink.h"
#include "chart/page_outputs.h"
#include "chart/prepare_run.h"
#include "chart/walks.h"
#include "support/price_fixture.h"
#include "support/test_machine.h"

namespace dji {

inline void PrintTo(const ColumnFacts& f, std::ostream* os) {
    *os << "{start " << f.start << ", reversed " << f.reversalDate << ", " << f.records
        << " records}";
}

inline void PrintTo(const ChartColumn& c, std::ostream* os) {
    *os << "{" << c.date << ", " << c.high << ", " << c.low << ", " << c.close << ", dir "
        << static_cast<int>(c.direction) << "}";
}

namespace test {

// What a walk handed its sink: the columns as the chart shows them, their facts apart (which
// only the study tools read), and a trace with one letter per call in order: "p" record done,
// "c" a column, "L" the last column, "E" ended after an empty last record, "D" ended after a
// dropped last bar.
class RecordingSink : public ColumnSink {
public:
    void recordDone() override { trace += 'p'; }
    void storeColumn(const ChartColumn& column, bool last) override {
        ChartColumn shown = column;
        shown.facts = {};
        columns.push_back(shown);
        facts.push_back(column.facts);
        trace += last ? 'L' : 'c';
    }
    void endWithoutColumn(WalkEnd end) override {
        trace += end == WalkEnd::emptyLastRecord ? 'E' : 'D';
    }

    std::vector<ChartColumn> columns;
    std::vector<ColumnFacts> facts;
    std::string trace;
};

// A walk over a price file written for the test; the range is records `first` to `last`.
class WalkTest : public ::testing::Test {
protected:
    RecordingSink walk(RecordWalk recordWalk, std::string_view fileName,
                       const std::vector<PriceRecord>& records, int32_t first, int32_t last) {
        writePriceFile(dir.path(), fileName, records);
        PriceFile file;
        EXPECT_TRUE(file.open(dir.path(), std::string(fileName)));
        input.rangeFirstRecord = first;
        input.rangeLastRecord = last;
        RecordingSink sink;
        recordWalk(file, input, sink);
        return sink;
    }

    TempDir dir;
    WalkInput input;
};

// One page output as the outputs saw it.
struct PageShown {
    std::string output;  // "plot" or "print"
    int32_t columnIndex = 0;
    ColumnDirection firstColumnDirection = ColumnDirection::none;
    bool screenCleared = false;  // plot: the screen was cleared since the frame or last plot
    size_t keysTaken = 0;        // keystrokes the program had read before this output
    std::string status;          // the machine's status words as the output began
    std::vector<std::pair<int32_t, int32_t>> dated;  // (slot, date) of every dated slot
    std::vector<ChartColumn> columns;                // the columns of those slots
};

// Page outputs that draw nothing: they record what they were shown and, as the program's
// own do, the output that comes last for a page carries it over. The page output numbered
// `escapeAt` (from 1) abandons the run as Escape typed during it does; the one numbered
// `failAt` throws another error.
class RecordingOutputs : public ScreenPages, public PrintedPages {
public:
    explicit RecordingOutputs(TestMachine& machine) : machine_(machine) {}

    void drawScreenFrame(ChartRun& run) override {
        events.push_back("frame");
        scaleOffsetAtFrame.push_back(run.scale.scaleOffset);
        mark();
    }
    void showProgressDate(ChartRun& run) override {
        events.push_back("progress " + std::to_string(run.columns.columnDate[run.columnIndex]));
    }
    void plotScreenPage(ChartRun& run) override {
        const bool cleared = machine_.machine.vga.pixel(kMarkX, kMarkY) != kMark;
        output(run, "plot", cleared);
        mark();
        if (run.settings.displayTarget == DisplayTarget::screen) carryOver(run);
    }
    void printPage(ChartRun& run) override {
        output(run, "print", false);
        carryOver(run);
    }

    std::vector<std::string> events;
    std::vector<PageShown> pages;
    std::vector<float> scaleOffsetAtFrame;
    int escapeAt = 0;
    int failAt = 0;

private:
    static constexpr int kMarkX = 639;
    static constexpr int kMarkY = 479;
    static constexpr uint8_t kMark = 5;

    void mark() { machine_.machine.vga.setPixel(kMarkX, kMarkY, kMark); }

    void output(const ChartRun& run, const std::string& name, bool cleared) {
        events.push_back(name);
        const ChartColumns& c = run.columns;
        PageShown page;
        page.output = name;
        page.columnIndex = run.columnIndex;
        page.firstColumnDirection = run.firstColumnDirection;
        page.screenCleared = cleared;
        page.keysTaken = machine_.host.keysTaken();
        page.status = machine_.machine.status();
        for (int32_t slot = run.pageFirstColumn; slot <= run.pageLastColumn; ++slot) {
            if (c.columnDate[slot] == 0) continue;
            page.dated.emplace_back(slot, c.columnDate[slot]);
            page.columns.push_back(
                {c.columnDate[slot], c.columnHigh[slot], c.columnLow[slot], c.columnClose[slot]});
        }
        pages.push_back(std::move(page));
        const int number = static_cast<int>(pages.size());
        if (number == escapeAt) throw ChartAbandoned{};
        if (number == failAt) throw std::runtime_error("output failed");
    }

    static void carryOver(ChartRun& run) {
        run.columns.carryOverPage(run.pageFirstColumn, run.pageLastColumn);
    }

    TestMachine& machine_;
};

// A chart run on the daily file (or another price file the test writes) with the settings
// below, on a fresh machine per start(); runChart() drives recording outputs.
class ChartRunTest : public ::testing::Test {
protected:
    ChartRunTest() {
        settings.chartKind = ChartKind::bar;
        settings.barPeriod = BarPeriod::day;
        settings.priceBasis = PriceBasis::highLowClose;
        settings.displayTarget = DisplayTarget::screen;
        settings.printerKind = PrinterKind::epson24;
        settings.linesPerInch = 6;
        settings.drawSpeed = 10000;
    }

    // Daily records on weekdays from 2 January 1995, with rising prices.
    static std::vector<PriceRecord> weekdays(size_t count) {
        std::vector<int32_t> dates = weekdayDates(19950102, 20051230);
        dates.resize(count);
        return dailyRecords(dates);
    }

    // Writes the daily file; the range runs from record 2 (record 1 stands before it) to the
    // last record.
    void writeDaily(const std::vector<PriceRecord>& records) {
        writePriceFile(dir.path(), kDailyFileName, records);
        recordOne = records.front();
        settings.beginDate = recordDate(records[1]);
        settings.endDate = recordDate(records.back());
    }

    // A fresh machine with `keys`, the settings above and the run prepared, in graphics mode.
    void start(std::string_view keys) {
        machine.emplace(keys);
        outputs.emplace(*machine);
        startup.programDir = dir.path();
        startup.vgaOk = true;
        startup.recordOneDate = recordOne.dateText();
        startup.recordOneFlag = recordOne.flag;
        startup.recordOneClose = recordOne.close;
        prepare(settings);
    }

    // Prepares a run of `chart` on the machine as it is.
    void prepare(ChartSettings chart) {
        RunSetup setup = prepareChartRun(chart, startup, fileEnd);
        ASSERT_TRUE(setup) << setup.error();
        run.emplace(std::move(*setup));
        EXPECT_TRUE(machine->machine.vga.setMode(VideoMode::Graphics12h));
    }

    RunEnd runChart() { return dji::runChart(*run, *outputs, *outputs, machine->machine); }

    const std::vector<PageShown>& pages() const { return outputs->pages; }
    size_t count(const std::string& event) const {
        const std::vector<std::string>& events = outputs->events;
        return static_cast<size_t>(std::count(events.begin(), events.end(), event));
    }

    // (slot, date) for `count` slots from `slot` holding the records from `first` on.
    static std::vector<std::pair<int32_t, int32_t>> slots(int32_t slot,
                                                          const std::vector<PriceRecord>& records,
                                                          size_t first, size_t count) {
        std::vector<std::pair<int32_t, int32_t>> result;
        for (size_t i = 0; i < count; ++i) {
            result.emplace_back(slot + static_cast<int32_t>(i), recordDate(records[first + i]));
        }
        return result;
    }

    TempDir dir;
    ChartSettings settings;
    PriceRecord recordOne;
    StartupValues startup;
    FileEnd fileEnd;
    std::optional<TestMachine> machine;
    std::optional<RecordingOutputs> outputs;
    std::optional<ChartRun> run;
};

}  // namespace test
}  // namespace dji
