// libFuzzer target: reading a price file of any bytes, as `djidata check` and a chart run
// read one. The input is
//   byte 0       the file: TRNDHIST.DAT, TRH001.DAT ... TRH006.DAT (the value modulo 7)
//   byte 1       the chart: point and figure below or at 3 % and more, or bars of a period
//   bytes 2..9   the begin and end dates, each a 32-bit number modulo 100,000,000 (YYYYMMDD)
//   the rest     the file's bytes.
// The check must list its problems without fault; the store must count the records and find
// a range within them, as its contract in store/price_file.h states.
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "check.h"
#include "price_set.h"
#include "store/price_file.h"

namespace {

struct Chart {
    dji::ChartKind chartKind;
    dji::BarPeriod barPeriod;
    double reversalPercent;
};

constexpr dji::ChartKind kBar = dji::ChartKind::bar;
constexpr dji::ChartKind kPointFigure = dji::ChartKind::pointAndFigure;
constexpr std::array<Chart, 7> kCharts{{
    {kPointFigure, dji::BarPeriod::none, 1.0},
    {kPointFigure, dji::BarPeriod::none, 5.0},
    {kBar, dji::BarPeriod::day, 0},
    {kBar, dji::BarPeriod::week, 0},
    {kBar, dji::BarPeriod::month, 0},
    {kBar, dji::BarPeriod::quarter, 0},
    {kBar, dji::BarPeriod::year, 0},
}};

[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "price_set_fuzz: %s\n", what.c_str());
    std::abort();
}

int32_t dateOf(const uint8_t* bytes) {
    const uint32_t value = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) |
                           (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
    return static_cast<int32_t>(value % 100'000'000);
}

// One folder for the whole run, removed at its end; each input replaces the file in it.
class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/djichart-fuzz-XXXXXX";
        if (mkdtemp(pattern) == nullptr) broken("mkdtemp failed");
        path_ = std::string(pattern) + "/";
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& scratchDir() {
    static const ScratchDir dir;
    return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 10) return 0;
    const std::vector<std::string> names = dji::priceSetFileNames();
    const std::string& name = names[data[0] % names.size()];
    const Chart& chart = kCharts[data[1] % kCharts.size()];
    int32_t beginDate = dateOf(data + 2);
    int32_t endDate = dateOf(data + 6);
    const std::vector<uint8_t> bytes(data + 10, data + size);

    const dji::FileCheck check = dji::checkPriceFile(name, bytes);
    const size_t length = static_cast<size_t>(dji::recordLengthFor(name));
    const size_t checked = check.records.size();
    if (checked != bytes.size() / length) {
        broken("the check counts " + std::to_string(checked) + " records");
    }

    std::FILE* file = std::fopen((scratchDir() + name).c_str(), "wb");
    if (file == nullptr) broken("cannot write the scratch file");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    dji::PriceFile prices;
    if (!prices.open(scratchDir(), name)) broken("cannot open the scratch file");
    const std::optional<int32_t> lastRecord = dji::findLastRecord(prices);
    if (!lastRecord || static_cast<size_t>(*lastRecord) != checked) {
        broken("findLastRecord does not count the whole records");
    }
    if (*lastRecord == 0) return 0;
    dji::alignRangeToPeriod(chart.barPeriod, dji::recordDate(prices.record()), beginDate, endDate);
    const dji::RecordRange range = dji::findRangeRecords(
        prices, beginDate, endDate, *lastRecord,
        dji::leapPerYear(chart.chartKind, chart.barPeriod, chart.reversalPercent));
    if (range.first < 1 || range.first > *lastRecord + 1 || range.last < range.first - 1 ||
        range.last > *lastRecord) {
        broken("range " + std::to_string(range.first) + " to " + std::to_string(range.last) +
               " of " + std::to_string(*lastRecord) + " records");
    }
    return 0;
}
