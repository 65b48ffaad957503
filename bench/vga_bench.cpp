// The VGA drawing that a screen page repeats for every column: the progress readout in the
// top right corner, the column's vertical bar and its close mark, and the dotted grid of
// every frame.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>

#include "pc/vga.h"

namespace dji {
namespace {

std::unique_ptr<Vga> graphicsVga() {
    auto vga = std::make_unique<Vga>();
    (void)vga->setMode(VideoMode::Graphics12h);  // a Vga made present takes every mode
    return vga;
}

// Prints the two texts in turn at row `row`, column `col`.
void printInTurn(benchmark::State& state, const std::array<std::string, 2>& texts, int row, int col,
                 bool newline) {
    auto vga = graphicsVga();
    size_t next = 0;
    for (auto _ : state) {
        vga->locate(row, col);
        vga->print(texts[next], newline);
        next ^= 1;
    }
    benchmark::DoNotOptimize(vga->plane().data());
}

// The readout as a run prints it: `changing` is how many of its trailing digits differ from
// one print to the next (0: the same text again, 8: a wholly new date).
void BM_VgaPrintReadout(benchmark::State& state) {
    const auto changing = static_cast<int>(state.range(0));
    std::array<std::string, 2> texts = {" 19500101", " 19500101"};
    for (int i = 0; i < changing; ++i) texts[1][texts[1].size() - 1 - i] = '7';
    printInTurn(state, texts, 1, 70, true);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VgaPrintReadout)->Arg(0)->Arg(1)->Arg(8);

// A whole text row of glyphs that differ from the ones before.
void BM_VgaPrintRow(benchmark::State& state) {
    printInTurn(state, {std::string(80, 'A'), std::string(80, 'B')}, 5, 1, false);
    state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_VgaPrintRow);

// One daily column at 30 lines per inch: a bar `range(0)` pixels tall and its close mark.
void BM_VgaColumn(benchmark::State& state) {
    const auto height = static_cast<int>(state.range(0));
    auto vga = graphicsVga();
    int x = 40;
    for (auto _ : state) {
        vga->line(x, 400, x, 400 - height, 14);
        vga->fillRect(x, 400 - height / 2, x + 2, 401 - height / 2, 7);
        x = x == 639 ? 40 : x + 1;
    }
    benchmark::DoNotOptimize(vga->plane().data());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VgaColumn)->Arg(4)->Arg(40)->Arg(200);

// The dotted grid of a frame: ten rows of 16-pixel segments with style masks.
void BM_VgaGrid(benchmark::State& state) {
    auto vga = graphicsVga();
    constexpr std::array<uint16_t, 5> kMasks = {0x0200, 0x8020, 0x0802, 0x0080, 0x2008};
    for (auto _ : state) {
        for (int y = 27; y < 480; y += 48) vga->maskedRow(y, 40, 639, kMasks, 9);
    }
    benchmark::DoNotOptimize(vga->plane().data());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VgaGrid);

}  // namespace
}  // namespace dji
