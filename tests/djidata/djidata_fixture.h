#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "derive.h"
#include "price_set.h"
#include "store/price_record.h"
#include "store/set_folder.h"
#include "support/outcome.h"
#include "support/price_fixture.h"
#include "support/temp_dir.h"

namespace dji::test {

// What a command line of the tool gave: its exit status and its two streams; a DIR left out
// is `dataFolder`.
inline Outcome run(const std::vector<std::string>& args,
                   const std::optional<std::string>& dataFolder = std::nullopt) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runDjidata(args, dataFolder, out, err);
    return Outcome{status, out.str(), err.str()};
}

// Every file of a folder with its bytes, so a comparison shows a changed, added or
// removed file alike. The set folder that the link "current" points at stands under one name,
// whatever its own, so that two sets compare by what they show; the writers' lock, empty and
// left by every write, is left out.
inline std::map<std::string, std::string> folderFiles(const std::string& dir) {
    std::error_code none;
    const std::filesystem::path current = std::filesystem::read_symlink(dir + "/current", none);
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name == kSetWritersLockName) continue;
        files[name == current ? "(set folder)" : name] =
            entry.is_regular_file() ? test::readFile(entry.path()) : "(folder)";
    }
    return files;
}

// Daily records as a whole set in `dir`: the flags set and the derived files made, as the
// import writes it.
inline void writeSet(const std::string& dir, std::vector<PriceRecord> daily) {
    setWeekFlags(daily);
    writePriceSet(dir, daily, deriveFiles(daily), std::cerr);
}

// `units` as the bytes of UTF-16, little or big endian, after the byte order mark when `mark`.
inline std::string utf16Bytes(std::u16string_view units, bool little, bool mark = true) {
    std::string bytes;
    for (const char16_t unit : mark ? u"\uFEFF" + std::u16string(units) : std::u16string(units)) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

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

// Daily records as a data provider's CSV: a header, dates as YYYY-MM-DD, prices in points
// with two decimals, a missing price (0) as an empty field; Open, Adj Close and Volume are
// filled with stand-ins that the import passes over.
inline std::string providerCsv(const std::vector<PriceRecord>& records) {
    std::string csv = "Date,Open,High,Low,Close,Adj Close,Volume\n";
    const auto points = [](const PriceBytes& price) {
        const uint32_t hundredths = decodePrice(price);
        char text[16] = "";
        if (hundredths != 0) {
            std::snprintf(text, sizeof text, "%u.%02u", hundredths / 100, hundredths % 100);
        }
        return std::string(text);
    };
    for (const PriceRecord& r : records) {
        const std::string d = r.dateText();
        csv += d.substr(0, 4) + '-' + d.substr(4, 2) + '-' + d.substr(6, 2) + ",1.00," +
               points(r.high) + ',' + points(r.low) + ',' + points(r.close) + ',' +
               points(r.close) + ",1000\n";
    }
    return csv;
}

inline std::vector<std::string> show(const std::vector<PriceRecord>& records) {
    std::vector<std::string> shown;
    for (const PriceRecord& r : records) {
        shown.push_back(show(r));
    }
    return shown;
}

// Tests that share one sample price set, written once for the whole suite.
class SampleSetTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(sampleCommand(dir_->path(), out, err), kExitSuccess) << err.str();
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static const std::string& dir() { return dir_->path(); }

private:
    static inline TempDir* dir_ = nullptr;
};

}  // namespace dji::test
