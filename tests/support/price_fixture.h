#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "store/price_record.h"
#include "support/temp_dir.h"

namespace dji::test {

inline PriceRecord priceRecord(int32_t date, uint32_t high, uint32_t low, uint32_t close,
                               char flag = '1') {
    PriceRecord record;
    char text[16];
    std::snprintf(text, sizeof text, "%08d", static_cast<int>(date));
    std::copy_n(text, record.date.size(), record.date.begin());
    record.flag = flag;
    record.high = encodePrice(high);
    record.low = encodePrice(low);
    record.close = encodePrice(close);
    return record;
}

// Writes `records` in the layout that belongs to `fileName`, then `tail` (a partial record,
// for instance); gives the file's path.
inline std::string writePriceFile(const std::string& dir, std::string_view fileName,
                                  const std::vector<PriceRecord>& records,
                                  std::string_view tail = {}) {
    const std::string path = dir + std::string(fileName);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const int length = recordLengthFor(fileName);
    for (const PriceRecord& record : records) out << formatRecord(record, length);
    out << tail;
    if (!out) ADD_FAILURE() << "could not write " << path;
    return path;
}

inline std::chrono::sys_days toDays(int32_t date) {
    using namespace std::chrono;
    return sys_days{year{date / 10000} / month{static_cast<unsigned>(date / 100 % 100)} /
                    day{static_cast<unsigned>(date % 100)}};
}

inline int32_t toDate(std::chrono::sys_days days) {
    const std::chrono::year_month_day ymd{days};
    return static_cast<int32_t>(static_cast<int>(ymd.year()) * 10000 +
                                static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
                                static_cast<int>(static_cast<unsigned>(ymd.day())));
}

// Monday to Friday from `first` to `last` (YYYYMMDD, both included).
inline std::vector<int32_t> weekdayDates(int32_t first, int32_t last) {
    std::vector<int32_t> dates;
    for (auto day = toDays(first); day <= toDays(last); day += std::chrono::days{1}) {
        const std::chrono::weekday weekday{day};
        if (weekday != std::chrono::Saturday && weekday != std::chrono::Sunday) {
            dates.push_back(toDate(day));
        }
    }
    return dates;
}

// Daily records for ascending dates: each flag is the day's place among the dates of its
// Monday-to-Sunday week, and the close rises by 0.10 a day from 100.00 with the high 0.50
// above and the low 0.50 below it.
inline std::vector<PriceRecord> dailyRecords(const std::vector<int32_t>& dates) {
    std::vector<PriceRecord> records;
    std::chrono::sys_days weekStart{};
    char flag = '0';
    for (const int32_t date : dates) {
        const auto day = toDays(date);
        const auto monday = day - (std::chrono::weekday{day} - std::chrono::Monday);
        flag = monday == weekStart ? static_cast<char>(flag + 1) : '1';
        weekStart = monday;
        const auto close = static_cast<uint32_t>(10000 + 10 * records.size());
        records.push_back(priceRecord(date, close + 50, close - 50, close, flag));
    }
    return records;
}

}  // namespace dji::test
