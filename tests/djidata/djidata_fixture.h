#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/price_record.h"
#include "support/price_fixture.h"
#include "support/temp_dir.h"

namespace dji::test {


// One record from readable fields; the flag is left out of derived layouts by formatRecord.
inline PriceRecord record(const std::string& date, uint32_t high, uint32_t low, uint32_t close,
                          char flag = '1') {
    PriceRecord r = priceRecord(0, high, low, close, flag);
    r.date.fill(0);
    std::copy_n(date.begin(), std::min<size_t>(date.size(), r.date.size()), r.date.begin());
    return r;
}

inline std::string fileBytes(const std::vector<PriceRecord>& records, int recordLength) {
    std::string bytes;
    for (const PriceRecord& r : records) {
        bytes += formatRecord(r, recordLength);
    }
    return bytes;
}

// A record as "date flag high low close", so that a failing comparison prints readably.
inline std::string show(const PriceRecord& r) {
    return r.dateText() + " " + r.flag + " " + std::to_string(decodePrice(r.high)) + " " +
           std::to_string(decodePrice(r.low)) + " " + std::to_string(decodePrice(r.close));
}

inline std::vector<std::string> show(const std::vector<PriceRecord>& records) {
    std::vector<std::string> shown;
    for (const PriceRecord& r : records) {
        shown.push_back(show(r));
    }
    return shown;
}

}  // namespace dji::test
