// Importing a century of daily history: the sample (36,583 trading days, 1896 to 2026) as a
// data provider's CSV. Reading checks every line; the import also sets the flags, makes the
// six derived files and writes the seven files to disk, flushed, all or nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "bench_support.h"
#include "csv_import.h"
#include "csv_reader.h"
#include "derive.h"
#include "sample.h"

namespace dji {
namespace {

// The sample as Date,Open,High,Low,Close,Adj Close,Volume with prices in points.
const std::string& centuryCsv() {
    static const std::string csv = [] {
        std::string text = "Date,Open,High,Low,Close,Adj Close,Volume\n";
        const auto points = [](const PriceBytes& price) {
            const uint32_t hundredths = decodePrice(price);
            if (hundredths == 0) return std::string();
            char field[16];
            std::snprintf(field, sizeof field, "%u.%02u", hundredths / 100, hundredths % 100);
            return std::string(field);
        };
        for (const PriceRecord& r : sampleDaily()) {
            const std::string d = r.dateText();
            text += d.substr(0, 4) + '-' + d.substr(4, 2) + '-' + d.substr(6, 2) + ",," +
                    points(r.high) + ',' + points(r.low) + ',' + points(r.close) + ',' +
                    points(r.close) + ",0\n";
        }
        return text;
    }();
    return csv;
}

void setLineCounters(benchmark::State& state) {
    const auto lines = static_cast<double>(sampleCalendar().size());
    state.counters["lines"] = lines;
    state.counters["per_line"] = benchmark::Counter(
        lines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadDailyCsv(benchmark::State& state) {
    const std::string& csv = centuryCsv();
    for (auto _ : state) {
        DailyCsv read = readDailyCsv(csv);
        benchmark::DoNotOptimize(read.daily.records.data());
    }
    setLineCounters(state);
}
BENCHMARK(BM_ReadDailyCsv)->Unit(benchmark::kMillisecond);

// Reading, flags and the derived files, without the disk.
void BM_ImportInMemory(benchmark::State& state) {
    const std::string& csv = centuryCsv();
    for (auto _ : state) {
        const DailyCsv read = readDailyCsv(csv);
        DatedRecords daily = read.daily;
        setWeekFlags(daily);
        DerivedFiles derived = deriveFiles(daily);
        benchmark::DoNotOptimize(derived.data());
    }
    setLineCounters(state);
}
BENCHMARK(BM_ImportInMemory)->Unit(benchmark::kMillisecond);

// `djidata import CSV DIR` whole: the file read, the set written and flushed to disk.
void BM_ImportCommand(benchmark::State& state) {
    const std::string dir = bench::sampleDir() + "import/";
    const std::string csvPath = bench::sampleDir() + "century.csv";
    {
        std::FILE* file = std::fopen(csvPath.c_str(), "wb");
        if (file == nullptr) {
            state.SkipWithError("cannot write the CSV");
            return;
        }
        std::fwrite(centuryCsv().data(), 1, centuryCsv().size(), file);
        std::fclose(file);
    }
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (importCommand(csvPath, dir, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
    }
    setLineCounters(state);
}
BENCHMARK(BM_ImportCommand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dji
