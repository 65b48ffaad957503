// The reversal sweep over the whole sample history (1896 to 2026): `djidata swings` as the
// command runs it, the daily file's dates read, one point-and-figure chart per reversal
// walked through the chart's own walk and its swings measured. Reversals of 3 % and more
// read the swing file (21,971 records), smaller ones the daily file (36,583 records).
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "commands.h"

namespace dji {
namespace {

void BM_SwingsCommand(benchmark::State& state, const char* reversals) {
    const std::vector<std::string> args{"swings", bench::sampleDir(),
                                        std::string("--reversal=") + reversals};
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (runDjidata(args, std::nullopt, out, err) != kExitSuccess) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        benchmark::DoNotOptimize(out.str().data());
    }
}
BENCHMARK_CAPTURE(BM_SwingsCommand, swing_file_3_5_10, "3,5,10")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SwingsCommand, daily_file_1_2_and_3, "1,2,3")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dji
