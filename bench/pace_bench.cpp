// The drawing pace of a screen page on the real clock: "Slow" and "Medium" must draw close
// to 10 and 40 columns per second once the busy loop is calibrated.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

#include "chart/page_geometry.h"
#include "frontends/headless/headless_host.h"
#include "screen/screen_page.h"
#include "shell/calibration.h"
#include "shell/startup.h"

namespace dji {
namespace {

// args: drawSpeed
void BM_PacedScreenPage(benchmark::State& state) {
    MemorySink printer;
    HeadlessHost host({}, std::nullopt);
    Machine machine(host, printer, Clock(), {});
    auto program = std::make_unique<Program>(machine);
    const std::atomic<bool> never{false};
    // The busy loop is calibrated once, before the timed loop, so its cost stays out of the
    // measured time; the result is what plotScreenPage gets to pace by.
    const int64_t loopsPerSecond = measureLoopsPerSecond(machine.clock, never);
    if (!machine.vga.setMode(VideoMode::Graphics12h)) {
        state.SkipWithError("no VGA");
        return;
    }
    auto chart = std::make_unique<ChartRun>();
    ChartRun& run = *chart;
    run.vgaOk = true;
    ChartSettings& settings = run.settings;
    settings.chartKind = ChartKind::bar;
    settings.barPeriod = BarPeriod::day;
    settings.priceBasis = PriceBasis::highLowClose;
    settings.displayTarget = DisplayTarget::both;  // the printed page would carry the page over
    settings.linesPerInch = 6;
    settings.drawSpeed = static_cast<int16_t>(state.range(0));
    settings.dataFileName = kDailyFileName;
    // The 6 here must match settings.linesPerInch above, since the slots filled below and the
    // column count both come from this geometry.
    const PageGeometry* geometry = pageGeometryFor(6);
    run.scaleHeight = 220;
    run.frameMode = FrameMode::red;
    run.pageFirstColumn = geometry->pageFirstColumn;
    run.pageLastColumn = geometry->pageLastColumn;
    run.columnIndex = geometry->pageLastColumn;
    // Prices rise by 100 per slot with the close midway between low and high: slot 40 gets 394000,
    // 399000 and 404000. The dates only need to ascend here; a slot above 30 gives a number that
    // is no calendar date.
    for (int32_t slot = run.pageFirstColumn; slot <= run.pageLastColumn; ++slot) {
        run.columns.columnDate[slot] = 19950101 + slot;
        run.columns.columnHigh[slot] = 400000 + 100 * slot;
        run.columns.columnLow[slot] = 390000 + 100 * slot;
        run.columns.columnClose[slot] = 395000 + 100 * slot;
    }
    // Both end slots are drawn, hence the 1: slots 5 to 64 would make 60 columns.
    const int32_t columns = run.pageLastColumn - run.pageFirstColumn + 1;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        plotScreenPage(run, machine, loopsPerSecond);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // UseManualTime makes the library report this value instead of its own timing.
        state.SetIterationTime(elapsed.count());
        // 60 columns in 6 seconds would give 10, to be compared with target_per_s.
        state.counters["columns_per_s"] = columns / elapsed.count();
    }
    state.counters["target_per_s"] = settings.drawSpeed;
    state.counters["loops_per_s"] = static_cast<double>(loopsPerSecond);
}
// The arguments are the draw speeds; one iteration is fixed because a paced page takes seconds by
// intent.
BENCHMARK(BM_PacedScreenPage)
    ->Arg(10)
    ->Arg(40)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dji
