// Start-up (without the calibration, which takes half a second by design) and the run set-up
// on the sample history. The counters report record reads, which the probe keeps near
// N / 10,000 + 50 and the range scans near one read per leap plus a year's records.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "frontends/headless/headless_host.h"
#include "shell/run_setup.h"
#include "shell/startup.h"

namespace dji {
namespace {

struct Rig {
    Rig() : host({}, std::nullopt), machine(host, printer, manual.clock(), {}), program(machine) {
        program.startup.programDir = bench::sampleDir();
    }
    ManualClock manual;
    MemorySink printer;
    HeadlessHost host;
    Machine machine;
    Program program;
};

void BM_StartupWithoutCalibration(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        checkVideo(rig.program);
        readDailyFile(rig.program);
        benchmark::DoNotOptimize(rig.program.startup.lastDate);
    }
    PriceFile daily;
    if (!daily.open(bench::sampleDir(), kDailyFileName)) {
        state.SkipWithError("cannot open the sample's daily file");
        return;
    }
    const int32_t records = findLastRecord(daily).value_or(0);
    state.counters["records"] = records;
    state.counters["probe_reads"] = static_cast<double>(daily.readCount());
    state.counters["probe_bound"] = records / 10000.0 + 50;
}
BENCHMARK(BM_StartupWithoutCalibration);

// args: chart (0 daily, 1 monthly, 2 point and figure at 5 %), begin year
void BM_SetupChartRun(benchmark::State& state) {
    Rig rig;
    rig.program.startup.vgaOk = true;
    ChartSettings& settings = rig.program.settings;
    const int chart = static_cast<int>(state.range(0));
    settings.chartKind = chart == 2 ? ChartKind::pointAndFigure : ChartKind::bar;
    settings.barPeriod = chart == 0   ? BarPeriod::day
                         : chart == 1 ? BarPeriod::month
                                      : BarPeriod::none;
    settings.reversalPercent = 5;
    settings.priceBasis = PriceBasis::highLowClose;
    settings.displayTarget = DisplayTarget::screen;
    settings.linesPerInch = 30;
    const int32_t begin = static_cast<int32_t>(state.range(1)) * 10000 + 615;
    int64_t reads = 0;
    int32_t rangeRecords = 0;
    for (auto _ : state) {
        settings.beginDate = begin;
        settings.endDate = begin + 50000;
        RunSetup setup = setupChartRun(settings, rig.program.startup, rig.program.fileEnd,
                                       rig.program.machine.lpt1);
        if (!setup) {
            state.SkipWithError(setup.error().c_str());
            break;
        }
        reads = setup->file.readCount();
        rangeRecords = setup->rangeLastRecord - setup->rangeFirstRecord + 1;
    }
    state.counters["record_reads"] = static_cast<double>(reads);
    state.counters["range_records"] = rangeRecords;
}
BENCHMARK(BM_SetupChartRun)->Args({0, 1900})->Args({0, 2000})->Args({1, 1950})->Args({2, 1980});

}  // namespace
}  // namespace dji

BENCHMARK_MAIN();
