// Whole chart runs on the sample history: the walk, the column store and page cycle and the
// page outputs, on a headless machine without pacing. The counters give the time per record
// of the range and per page (sheet or screen page).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "chart/page_outputs.h"
#include "chart/walks.h"
#include "format/number_format.h"
#include "frontends/headless/headless_host.h"
#include "host/printer_sink.h"
#include "shell/run_setup.h"
#include "shell/startup.h"

namespace dji {
namespace {

struct ChartRequest {
    const char* name;
    ChartKind chartKind;
    BarPeriod barPeriod;
    double reversalPercent;
    int16_t linesPerInch;
    DisplayTarget displayTarget;
};

// The whole sample history, from the first date the forms accept to the last.
constexpr ChartKind kBar = ChartKind::bar;
constexpr ChartKind kPnf = ChartKind::pointAndFigure;
constexpr DisplayTarget kPrinter = DisplayTarget::printer;
constexpr DisplayTarget kBoth = DisplayTarget::both;
constexpr DisplayTarget kScreen = DisplayTarget::screen;
constexpr ChartRequest kRequests[] = {
    {"daily 30 lpi, printer", kBar, BarPeriod::day, 0, 30, kPrinter},
    {"daily 30 lpi, both", kBar, BarPeriod::day, 0, 30, kBoth},
    {"daily 6 lpi, printer", kBar, BarPeriod::day, 0, 6, kPrinter},
    {"daily 6 lpi, both", kBar, BarPeriod::day, 0, 6, kBoth},
    {"monthly 30 lpi, both", kBar, BarPeriod::month, 0, 30, kBoth},
    {"P&F 1 %, printer", kPnf, BarPeriod::none, 1, 30, kPrinter},
    {"P&F 1 %, both", kPnf, BarPeriod::none, 1, 30, kBoth},
    {"P&F 5 %, both", kPnf, BarPeriod::none, 5, 30, kBoth},
    {"daily 30 lpi, screen", kBar, BarPeriod::day, 0, 30, kScreen},
    {"daily 6 lpi, screen", kBar, BarPeriod::day, 0, 6, kScreen},
};

// More page waits than any request makes; a used-up script would end the program.
constexpr size_t kEnterKeys = 5000;

// A program on a headless machine that answers every page wait with Enter.
struct ChartRig {
    explicit ChartRig(ByteSink& printer)
        : host(std::vector<ScriptKey>(kEnterKeys, ScriptKey{Key::character(kEnter), 0}),
               std::nullopt),
          machine(host, printer, manual.clock(),
                  MachineConfig{.vga = true, .pacing = false, .programPath = {}}),
          program(machine) {}

    ManualClock manual;
    HeadlessHost host;
    Machine machine;
    Program program;
    std::optional<ChartRun> run;  // as setUpChart prepared it
};

// Start-up values and the run setup of `request`, as the options form's OK leaves them;
// gives the number of records in the range, 0 when the setup failed.
int32_t setUpChart(ChartRig& rig, const ChartRequest& request) {
    Program& program = rig.program;
    program.startup.programDir = bench::sampleDir();
    program.startup.vgaOk = true;
    readDailyFile(program);
    ChartSettings& settings = program.settings;
    settings.chartKind = request.chartKind;
    settings.barPeriod = request.barPeriod;
    settings.priceBasis = PriceBasis::highLowClose;
    settings.beginDate = roundHalfEven(leadingNumber(program.startup.firstDate));
    settings.endDate = roundHalfEven(leadingNumber(program.startup.lastDate));
    settings.reversalPercent = request.reversalPercent;
    settings.displayTarget = request.displayTarget;
    settings.printerKind = PrinterKind::epson24;
    settings.linesPerInch = request.linesPerInch;
    settings.drawSpeed = 10000;
    RunSetup setup =
        setupChartRun(settings, program.startup, program.fileEnd, program.machine.lpt1);
    if (!setup || !program.machine.vga.setMode(VideoMode::Graphics12h)) return 0;
    rig.run.emplace(std::move(*setup));
    return rig.run->rangeLastRecord - rig.run->rangeFirstRecord + 1;
}

// Seconds per `count` things made in every iteration.
benchmark::Counter timePer(double count) {
    return benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ChartRun(benchmark::State& state) {
    const ChartRequest& request = kRequests[state.range(0)];
    state.SetLabel(request.name);
    int32_t records = 0;
    int64_t pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<MemorySink> printer;
        printer.emplace();
        std::optional<ChartRig> rig;
        rig.emplace(*printer);
        records = setUpChart(*rig, request);
        if (records == 0) {
            state.SkipWithError("the run setup failed");
            break;
        }
        state.ResumeTiming();
        runPreparedChart(*rig->run, rig->machine, unpaced);
        state.PauseTiming();
        // Sheets printed; without the printer, the screen pages, each waited on.
        pages = showsPrinter(request.displayTarget)
                    ? std::count(printer->bytes().begin(), printer->bytes().end(), '\f')
                    : static_cast<int64_t>(rig->host.keysTaken());
        rig.reset();
        printer.reset();
        state.ResumeTiming();
    }
    state.counters["records"] = records;
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["per_record"] = timePer(records);
    state.counters["per_page"] = timePer(static_cast<double>(pages));
}
BENCHMARK(BM_ChartRun)->DenseRange(0, std::size(kRequests) - 1)->Unit(benchmark::kMillisecond);

// A sink that only counts, for the cost of a walk by itself.
class CountingSink : public ColumnSink {
public:
    void recordDone() override { ++records; }
    void storeColumn(const ChartColumn& column, bool) override {
        ++columns;
        benchmark::DoNotOptimize(column);
    }
    void endWithoutColumn(WalkEnd) override {}

    int64_t records = 0;
    int64_t columns = 0;
};

// The record walks alone over the whole history: args index kRequests.
void BM_RecordWalk(benchmark::State& state) {
    const ChartRequest& request = kRequests[state.range(0)];
    state.SetLabel(request.name);
    MemorySink printer;
    ChartRig rig(printer);
    const int32_t records = setUpChart(rig, request);
    ChartRun& run = *rig.run;
    const WalkInput input = walkInputOf(run);
    const RecordWalk walk = chooseWalk(run.settings.chartKind, run.settings.barPeriod);
    int64_t columns = 0;
    for (auto _ : state) {
        CountingSink sink;
        walk(run.file, input, sink);
        columns = sink.columns;
    }
    state.counters["records"] = records;
    state.counters["columns"] = static_cast<double>(columns);
    state.counters["per_record"] = timePer(records);
}
BENCHMARK(BM_RecordWalk)->Arg(0)->Arg(4)->Arg(5)->Arg(7)->Unit(benchmark::kMicrosecond);

// The full daily history printed to a file, as a headless djichart run with --lpt1 prints
// it; run alone under /usr/bin/time -v for the peak resident memory of such a run.
void BM_DailyHistoryToPrinterFile(benchmark::State& state) {
    const ChartRequest& request = kRequests[0];
    state.SetLabel(request.name);
    int32_t records = 0;
    for (auto _ : state) {
        FileSink printer("/dev/null");
        ChartRig rig(printer);
        records = setUpChart(rig, request);
        runPreparedChart(*rig.run, rig.machine, unpaced);
        if (!printer.finish()) state.SkipWithError("printing failed");
    }
    state.counters["records"] = records;
    state.counters["per_record"] = timePer(records);
}
BENCHMARK(BM_DailyHistoryToPrinterFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dji
