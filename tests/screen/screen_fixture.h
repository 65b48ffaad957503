#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "chart/chart_run.h"
#include "chart/page_geometry.h"
#include "pc/font.h"
#include "screen/screen_page.h"
#include "support/run_columns.h"
#include "support/test_machine.h"

namespace dji::test {

// A chart run on a test machine, as a screen chart run has them: mode 12h, VGA found, the
// 220-unit window, the page geometry of `linesPerInch`, a daily high-low-close bar chart of
// the daily file on the screen only, drawn without pauses (loopsPerSecond is 0).
struct ScreenRig : TestMachine {
    ScreenRig(int16_t linesPerInch, std::string_view keys);

    // The screen page operations on this machine.
    void frame() { drawScreenFrame(run, machine.vga); }
    void progress() { showProgressDate(run, machine); }
    void plot() { plotScreenPage(run, machine, loopsPerSecond); }

    ChartRun run;
    int64_t loopsPerSecond = 0;
};

// Puts a run and its screen into the state of a screen chart run.
inline void prepareScreenRun(ChartRun& run, Vga& vga, int16_t linesPerInch) {
    EXPECT_TRUE(vga.setMode(VideoMode::Graphics12h));
    run.vgaOk = true;
    ChartSettings& settings = run.settings;
    settings.chartKind = ChartKind::bar;
    settings.barPeriod = BarPeriod::day;
    settings.priceBasis = PriceBasis::highLowClose;
    settings.displayTarget = DisplayTarget::screen;
    settings.linesPerInch = linesPerInch;
    settings.drawSpeed = 10000;
    settings.dataFileName = "TRNDHIST.DAT";
    run.scaleHeight = 220;
    run.frameMode = FrameMode::red;
    if (const PageGeometry* geometry = pageGeometryFor(linesPerInch)) {
        run.pageFirstColumn = geometry->pageFirstColumn;
        run.pageLastColumn = geometry->pageLastColumn;
    }
    run.columnIndex = run.pageFirstColumn;
}

inline ScreenRig::ScreenRig(int16_t linesPerInch, std::string_view keys) : TestMachine(keys) {
    prepareScreenRun(run, machine.vga, linesPerInch);
}

// A test machine prepared for a screen run. The machine is large: it lives on the heap.
inline std::unique_ptr<ScreenRig> screenMachine(int16_t linesPerInch, std::string_view keys = "") {
    return std::make_unique<ScreenRig>(linesPerInch, keys);
}

// True when text cell (row, col) shows glyph `ch` in attribute 15 on 0.
inline bool cellShows(const Vga& vga, int row, int col, uint8_t ch) {
    const Glyph& glyph = cp437Font()[ch];
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 8; ++c) {
            const uint8_t expected = (glyph[r] >> (7 - c)) & 1 ? 15 : 0;
            if (vga.pixel(8 * (col - 1) + c, 16 * (row - 1) + r) != expected) return false;
        }
    }
    return true;
}

// The text shown in `length` cells from (row, col), read back glyph by glyph; a cell that
// shows no glyph reads as '?'. Blank cells read as spaces.
inline std::string textAt(const Vga& vga, int row, int col, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        char shown = '?';
        // The printable characters first, so a blank cell is a space.
        for (int code = 32; code < 32 + 256; ++code) {
            if (cellShows(vga, row, col + i, static_cast<uint8_t>(code))) {
                shown = static_cast<char>(code);
                break;
            }
        }
        text += shown;
    }
    return text;
}

// True when no pixel of the plane is set.
inline bool planeIsBlank(const Vga& vga) {
    return std::all_of(vga.plane().begin(), vga.plane().end(), [](uint8_t a) { return a == 0; });
}

// The pixels of attribute `attr` in pixel column x: the topmost and the bottommost y.
struct Extent {
    int top = 0;
    int bottom = 0;
    bool operator==(const Extent&) const = default;
};

inline std::optional<Extent> extentOf(const Vga& vga, int x, uint8_t attr) {
    std::optional<Extent> extent;
    for (int y = 0; y < Vga::kHeight; ++y) {
        if (vga.pixel(x, y) != attr) continue;
        if (!extent) extent = Extent{y, y};
        extent->bottom = y;
    }
    return extent;
}

inline std::ostream& operator<<(std::ostream& out, const Extent& extent) {
    return out << "y " << extent.top << " to " << extent.bottom;
}

}  // namespace dji::test
