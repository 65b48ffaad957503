// libFuzzer target: the monthly index reader of `djidata deflate` on any bytes. Besides the
// sanitizers' findings it checks the reader's promise: an accepted index has ascending
// months, each value above 0 and below 100,000, and a problem always says what is wrong.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "deflate.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "cpi_reader_fuzz: %s\n", what);
    std::abort();
}

constexpr uint64_t kMillionths = 1'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const dji::CpiCsv cpi =
        dji::readCpiCsv(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const dji::CsvProblem& problem : cpi.problems) {
        if (problem.what.empty()) broken("a problem without a text");
    }
    if (!cpi.problems.empty()) return 0;
    int32_t previous = 0;
    for (const dji::CpiMonth& month : cpi.months) {
        if (month.month <= previous) broken("months out of order");
        previous = month.month;
        if (month.value && (*month.value == 0 || *month.value >= 100'000 * kMillionths)) {
            broken("a value out of its range");
        }
    }
    return 0;
}
