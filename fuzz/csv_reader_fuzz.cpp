// libFuzzer target: the CSV reader of `djidata import` on any bytes. Besides the sanitizers'
// findings it checks the reader's promise: a text it accepts gives a history from which a
// set is made that `djidata check` finds sound.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "csv_reader.h"
#include "derive.h"
#include "price_set.h"

namespace {

[[noreturn]] void broken(const std::string& what) {
    std::fprintf(stderr, "csv_reader_fuzz: %s\n", what.c_str());
    std::abort();
}

void expectSound(const std::string& fileName, const std::vector<dji::PriceRecord>& records) {
    const int length = dji::recordLengthFor(fileName);
    std::vector<uint8_t> bytes;
    for (const dji::PriceRecord& record : records) {
        const std::string formatted = dji::formatRecord(record, length);
        bytes.insert(bytes.end(), formatted.begin(), formatted.end());
    }
    const dji::FileCheck check = dji::checkPriceFile(fileName, bytes);
    if (!check.problems.empty()) broken("an accepted text gives " + check.problems.front());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A year of its own, so that a finding replays the same in any year.
    dji::CsvReadOptions options;
    options.currentYear = 2026;
    const dji::DailyCsv csv =
        dji::readDailyCsv(std::string_view(reinterpret_cast<const char*>(data), size), options);
    for (const dji::CsvProblem& problem : csv.problems) {
        if (problem.what.empty()) broken("a problem without a text");
    }
    if (!csv.problems.empty()) return 0;
    if (csv.daily.records.empty()) broken("an accepted text without a day");
    std::vector<dji::PriceRecord> daily = csv.daily.records;
    dji::setWeekFlags(daily);
    const dji::DerivedFiles derived = dji::deriveFiles(daily);
    expectSound(dji::kDailyFileName, daily);
    for (int i = 0; i < dji::kDerivedFileCount; ++i) {
        expectSound(dji::derivedFileName(i), derived[static_cast<size_t>(i)]);
    }
    return 0;
}
