#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "chart/chart_run.h"
#include "chart/page_outputs.h"
#include "pc/machine.h"

namespace dji {

// "RED": the palette only; otherwise the whole frame of a page (price labels, title line,
// date labels, grid) for the current price scale.
void drawScreenFrame(ChartRun& run, Vga& vga);
// The date of slot columnIndex in the top right corner.
void showProgressDate(ChartRun& run, Machine& machine);
// Draws the page's columns at the pace of drawSpeed; polls for Escape once per slot
// (throws ChartAbandoned). With the screen as the only target, carries the page over.
void plotScreenPage(ChartRun& run, Machine& machine, int64_t loopsPerSecond);
// Waits 1 / drawSpeed seconds by counting loopsPerSecond / drawSpeed rounds.
void paceDelay(Machine& machine, int64_t loopsPerSecond, int16_t drawSpeed);

// The calibrated rounds per second of the busy-wait loop, asked for when a paced page is
// plotted: the calibration may still be running then, and the plot waits for it.
using LoopsPerSecond = std::function<int64_t()>;
// No calibration: pages are drawn without pauses.
inline int64_t unpaced() { return 0; }

// The screen page of the runs on one machine, paced by the calibrated loop.
class ScreenOutput : public ScreenPages {
public:
    ScreenOutput(Machine& machine, LoopsPerSecond loopsPerSecond)
        : machine_(machine), loopsPerSecond_(std::move(loopsPerSecond)) {}
    // A 0 or nullptr would make an empty count that fails at the first plot: say `unpaced`.
    ScreenOutput(Machine& machine, std::nullptr_t) = delete;

    void drawScreenFrame(ChartRun& run) override { dji::drawScreenFrame(run, machine_.vga); }
    void showProgressDate(ChartRun& run) override { dji::showProgressDate(run, machine_); }
    void plotScreenPage(ChartRun& run) override {
        const bool paced = machine_.pacing() && run.settings.drawSpeed > 0;
        dji::plotScreenPage(run, machine_, paced ? loopsPerSecond_() : 0);
    }

private:
    Machine& machine_;
    LoopsPerSecond loopsPerSecond_;
};

}  // namespace dji
