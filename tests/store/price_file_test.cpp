/*
 * Checks reading price files by record number, turning a record's date into a number, choosing the
 * file for a chart request and finding how many records a file holds. The count is not taken from
 * the file size: a probe asks whether given record numbers can be read, in steps of 10000, 1000,
 * 100, 10 and 1. The probe is tested first against a lambda that stands for a file of any size,
 * with the exact sequence of questions compared. The search for the last record is then run on
 * real files, where the read counter shows that it asks the same questions.
 */
#include "store/price_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "format/number_format.h"
#include "support/codes.h"
#include "support/price_fixture.h"

namespace dji {
namespace {

using test::priceRecord;
using test::TempDir;
using test::writePriceFile;

// `count` records dated one day apart from 1 January 1900, so record r is easy to tell.
std::vector<PriceRecord> numberedRecords(int32_t count) {
    std::vector<PriceRecord> records;
    for (int32_t r = 1; r <= count; ++r) {
        // The record number is added as plain arithmetic, so record 5000 carries 19005000. The
        // text identifies the record and need not be a calendar date.
        records.push_back(priceRecord(19000000 + r, 0, 0, static_cast<uint32_t>(r)));
    }
    return records;
}

TEST(PriceFile, OpensDirPlusNameWithItsLayout) {
    TempDir dir;
    writePriceFile(dir.path(), "TRNDHIST.DAT", {priceRecord(19950615, 300, 100, 200, '3')});
    writePriceFile(dir.path(), "TRH001.DAT", {priceRecord(19950616, 310, 110, 210, '3')});

    PriceFile file;
    ASSERT_TRUE(file.open(dir.path(), "TRNDHIST.DAT"));
    EXPECT_EQ(file.path(), dir.path() + "TRNDHIST.DAT");
    ASSERT_TRUE(file.read(1));
    EXPECT_EQ(file.record().dateText(), "19950615");
    EXPECT_EQ(file.record().flag, '3');
    EXPECT_EQ(decodePrice(file.record().close), 200u);

    // The same object is opened again without a close. The weekly record reads back flag '1'
    // although '3' was passed to the writer, so the '3' left by the daily file must not show
    // through either.
    ASSERT_TRUE(file.open(dir.path(), "TRH001.DAT"));
    ASSERT_TRUE(file.read(1));
    EXPECT_EQ(file.record().dateText(), "19950616");
    EXPECT_EQ(file.record().flag, '1');
    EXPECT_EQ(decodePrice(file.record().high), 310u);
    EXPECT_EQ(decodePrice(file.record().close), 210u);
    EXPECT_FALSE(file.read(2));
}

// After a failed open the object stays usable: it reports itself closed and a read just returns
// false.
TEST(PriceFile, MissingFileDoesNotOpen) {
    TempDir dir;
    PriceFile file;
    EXPECT_FALSE(file.open(dir.path(), "TRH003.DAT"));
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.read(1));
}

TEST(PriceFile, MissKeepsTheRecordAndSetsEndOfFileUntilTheNextGoodRead) {
    TempDir dir;
    writePriceFile(dir.path(), "TRNDHIST.DAT", numberedRecords(3), "partial");
    PriceFile file;
    ASSERT_TRUE(file.open(dir.path(), "TRNDHIST.DAT"));
    ASSERT_TRUE(file.read(2));
    EXPECT_FALSE(file.read(4));  // only part of a fourth record is there
    EXPECT_TRUE(file.eof());
    EXPECT_EQ(file.record().dateText(), "19000002");
    // Numbers below 1 are misses like those past the end, and they leave record 2 in place too.
    EXPECT_FALSE(file.read(0));
    EXPECT_FALSE(file.read(-1));
    EXPECT_EQ(file.record().dateText(), "19000002");
    ASSERT_TRUE(file.read(3));
    EXPECT_FALSE(file.eof());
    // Misses count as well: the reads were 2, 4, 0, -1 and 3.
    EXPECT_EQ(file.readCount(), 5);
}

TEST(RecordDate, LeadingNumberOfTheDateRoundedHalfToEven) {
    struct Row {
        const char* text;
        int32_t expected;
    };
    // Reading stops at the first character that cannot continue a number, so "1995/06/" gives
    // 1995, and text without a number gives 0. 1995.5 and 1996.5 both round to 1996, the even
    // neighbour. The huge exponent of "1E400000" ends at the largest int32_t instead of
    // overflowing.
    const Row rows[] = {
        {"19950615", 19950615}, {"1995/06/", 1995},    {"ABCDEFGH", 0},
        {"        ", 0},        {" 1995061", 1995061}, {"1995.5  ", 1996},
        {"1996.5  ", 1996},     {"-0000012", -12},     {"1E400000", 2147483647},
    };
    for (const Row& row : rows) {
        PriceRecord record;
        // Exactly the width of the field is copied, without a terminator, so each text in the
        // table must be at least that long.
        std::copy_n(row.text, record.date.size(), record.date.begin());
        EXPECT_EQ(recordDate(record), row.expected) << row.text;
    }
}

// Dates of eight digits are read by a shortcut; every byte in every place of one, and digits
// of every value in every place, read as the leading number of the text does.
TEST(RecordDate, EveryByteInEveryPlaceReadsAsTheLeadingNumber) {
    for (const char* digits : {"19950615", "00000000", "99999999", "90817263", "01234567"}) {
        for (size_t place = 0; place < 8; ++place) {
            for (int byte = 0; byte < 256; ++byte) {
                PriceRecord record;
                std::copy_n(digits, record.date.size(), record.date.begin());
                // Values above 127 keep their bits in the cast, so the bytes outside ASCII are
                // tried too.
                record.date[place] = static_cast<char>(byte);
                ASSERT_EQ(recordDate(record), roundHalfEven(leadingNumber(record.dateText())))
                    << record.dateText() << " (byte " << byte << " in place " << place << ")";
            }
        }
    }
}

TEST(ChooseDataFile, TableInOrderAndPreviousWhenNoRowMatches) {
    struct Row {
        const char* chartKind;
        const char* barPeriod;
        int32_t priceBasis;
        double reversalPercent;
        const char* expected;
    };
    // For point and figure the boundary is a reversal of 3 percent: 2.99 reads the daily file
    // whatever the basis, while 3.0 reads TRH005.DAT, or TRH006.DAT for basis 5. Daily bars ignore
    // both basis and reversal. Month, quarter and year bars share one pair of files, with basis 5
    // again picking the second.
    const Row rows[] = {
        {"P", "", 1, 2.99, "TRNDHIST.DAT"},
        {"P", "", 5, 2.99, "TRNDHIST.DAT"},
        {"P", "", 9, 0.0, "TRNDHIST.DAT"},
        {"P", "", 1, 3.0, "TRH005.DAT"},
        {"P", "", 2, 10.0, "TRH005.DAT"},
        {"P", "", 5, 3.0, "TRH006.DAT"},
        {"B", "D", 1, 0.0, "TRNDHIST.DAT"},
        {"B", "D", 5, 50.0, "TRNDHIST.DAT"},
        {"B", "D", 3, 0.0, "TRNDHIST.DAT"},
        {"B", "W", 1, 0.0, "TRH001.DAT"},
        {"B", "W", 2, 0.0, "TRH001.DAT"},
        {"B", "W", 5, 0.0, "TRH002.DAT"},
        {"B", "M", 1, 0.0, "TRH003.DAT"},
        {"B", "Q", 2, 0.0, "TRH003.DAT"},
        {"B", "Y", 5, 0.0, "TRH004.DAT"},
        {"B", "M", 5, 0.0, "TRH004.DAT"},
        // High only and low only read the high-low-close file of a condensed chart.
        {"P", "", 3, 3.0, "TRH005.DAT"},
        {"P", "", 4, 5.0, "TRH005.DAT"},
        {"B", "W", 3, 0.0, "TRH001.DAT"},
        {"B", "Y", 4, 0.0, "TRH003.DAT"},
        // No row: the previous run's file stays.
        {"P", "", 0, 3.0, "previous"},
        {"P", "", 6, 3.0, "previous"},
        {"B", "W", 0, 0.0, "previous"},
        {"B", "M", -1, 0.0, "previous"},
        {"B", "Q", 40, 0.0, "previous"},
        {"B", "", 1, 0.0, "previous"},
        {"B", "X", 1, 0.0, "previous"},
        {"X", "D", 1, 0.0, "previous"},
        {"", "", 1, 0.0, "previous"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(chooseDataFile(test::kind(row.chartKind), test::period(row.barPeriod),
                                 test::basis(row.priceBasis), row.reversalPercent, "previous"),
                  row.expected)
            << row.chartKind << " " << row.barPeriod << " basis " << row.priceBasis << " reversal "
            << row.reversalPercent;
    }
}

// Every record number the probe asks for, over a file of `count` records.
std::vector<int32_t> probeSequence(int32_t count, std::optional<int32_t>& result) {
    std::vector<int32_t> asked;
    // The probe learns about the file only through this answer, so the recorded numbers are all
    // the reads it would make. The result is overwritten on each call, and tests may reuse one
    // variable.
    result = probeRecordCount([&](int32_t r) {
        asked.push_back(r);
        return r >= 1 && r <= count;
    });
    return asked;
}

std::vector<int32_t> stepping(int32_t from, int32_t to, int32_t step) {
    std::vector<int32_t> numbers;
    // The end is included when a step lands on it: from 1 to 5001 by 1000 gives six numbers.
    for (int32_t r = from; r <= to; r += step) numbers.push_back(r);
    return numbers;
}

std::vector<int32_t> joined(std::initializer_list<std::vector<int32_t>> parts) {
    std::vector<int32_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(ProbeRecordCount, FiveThousandRecords) {
    std::optional<int32_t> result;
    const std::vector<int32_t> asked = probeSequence(5000, result);
    EXPECT_EQ(result, 5000);
    // Each pass starts at the last record found and runs to its first miss. Here 1 is found and
    // 10001 missed, then 4001 is found and 5001 missed, and the finer passes start at 4001, 4901
    // and 4991. The last pass finds 5000 and misses 5001, so the count is 5000.
    EXPECT_EQ(asked, joined({{1, 10001},
                             stepping(1, 5001, 1000),
                             stepping(4001, 5001, 100),
                             stepping(4901, 5001, 10),
                             stepping(4991, 5001, 1)}));
}

TEST(ProbeRecordCount, TwentyThousandRecordsNarrowFromTheStepBeforeTheMiss) {
    std::optional<int32_t> result;
    const std::vector<int32_t> asked = probeSequence(20000, result);
    EXPECT_EQ(result, 20000);
    // Restarting at 1 here would cost the second pass ten more reads; it begins at 10001, the last
    // record the first pass found.
    EXPECT_EQ(asked, joined({{1, 10001, 20001},
                             stepping(10001, 20001, 1000),
                             stepping(19001, 20001, 100),
                             stepping(19901, 20001, 10),
                             stepping(19991, 20001, 1)}));
}

TEST(ProbeRecordCount, EmptyAndOneRecord) {
    std::optional<int32_t> result;
    // With no record 1 each of the five passes misses at once and the start never moves.
    EXPECT_EQ(probeSequence(0, result), (std::vector<int32_t>{1, 1, 1, 1, 1}));
    EXPECT_EQ(result, 0);
    // Record 1 is found in each pass and the very next step misses, at 10001, 1001, 101, 11 and
    // finally 2.
    EXPECT_EQ(probeSequence(1, result),
              joined({{1, 10001}, {1, 1001}, {1, 101}, {1, 11}, stepping(1, 2, 1)}));
    EXPECT_EQ(result, 1);
}

TEST(ProbeRecordCount, CountsEveryFileSizeWithFewReads) {
    std::vector<int32_t> counts = stepping(0, 30000, 1);
    for (const int32_t count : {99'999, 100'000, 100'001, 1'234'567, 9'999'999, 10'000'000}) {
        counts.push_back(count);
    }
    for (const int32_t count : counts) {
        std::optional<int32_t> result;
        const size_t reads = probeSequence(count, result).size();
        ASSERT_EQ(result, count);
        // The first pass grows with the file and each of the four finer ones takes at most 11
        // reads. For 10,000,000 records that is 1001 + 44 = 1045, within the bound of 1050.
        ASSERT_LE(reads, static_cast<size_t>(count / 10000 + 50)) << count << " records";
    }
}

// Record 10,000,001 is the last number the first pass asks for. Finding it means the count is over
// the limit, so the finer passes are not run. One record fewer would make it a miss and give a
// count.
TEST(ProbeRecordCount, MoreThanTenMillionRecordsGiveNothing) {
    std::optional<int32_t> result;
    const std::vector<int32_t> asked = probeSequence(10'000'001, result);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(asked, stepping(1, 10'000'001, 10'000));
}

TEST(FindLastRecord, LeavesTheLastRecordRead) {
    TempDir dir;
    writePriceFile(dir.path(), "TRNDHIST.DAT", numberedRecords(5000));
    PriceFile file;
    ASSERT_TRUE(file.open(dir.path(), "TRNDHIST.DAT"));
    EXPECT_EQ(findLastRecord(file), 5000);
    // The probe ends on a miss, which sets end of file; reading record 5000 once more clears it
    // and leaves that record as the current one.
    EXPECT_EQ(file.readCount(), 2 + 6 + 11 + 11 + 11 + 1);  // the probe, then record 5000
    EXPECT_FALSE(file.eof());
    EXPECT_EQ(file.record().dateText(), "19005000");
}

TEST(FindLastRecord, TrailingPartOfARecordDoesNotCount) {
    TempDir dir;
    writePriceFile(dir.path(), "TRNDHIST.DAT", numberedRecords(100), "12345");
    writePriceFile(dir.path(), "TRH005.DAT", numberedRecords(37), std::string(16, 'x'));
    PriceFile file;
    ASSERT_TRUE(file.open(dir.path(), "TRNDHIST.DAT"));
    // 1805 bytes: this makes sure the five extra bytes really are in the file before the count
    // ignores them.
    EXPECT_EQ(std::filesystem::file_size(file.path()), 18u * 100 + 5);
    EXPECT_EQ(findLastRecord(file), 100);
    EXPECT_EQ(file.record().dateText(), "19000100");
    ASSERT_TRUE(file.open(dir.path(), "TRH005.DAT"));
    EXPECT_EQ(findLastRecord(file), 37);
    EXPECT_EQ(file.record().dateText(), "19000037");
}

TEST(FindLastRecord, OneRecordAndEmptyFile) {
    TempDir dir;
    writePriceFile(dir.path(), "TRH001.DAT", numberedRecords(1));
    writePriceFile(dir.path(), "TRH002.DAT", {});
    PriceFile file;
    ASSERT_TRUE(file.open(dir.path(), "TRH001.DAT"));
    EXPECT_EQ(findLastRecord(file), 1);
    EXPECT_EQ(file.record().dateText(), "19000001");
    EXPECT_FALSE(file.eof());

    ASSERT_TRUE(file.open(dir.path(), "TRH002.DAT"));
    // An empty file gives 0, which is distinct from the empty result for too many records. With no
    // good read to follow, end of file stays set.
    EXPECT_EQ(findLastRecord(file), 0);
    EXPECT_EQ(file.readCount(), 5);  // record 1 at each step size, and no record 0
    EXPECT_TRUE(file.eof());
}

TEST(FindLastRecord, FileOfMoreThanTenMillionRecords) {
    TempDir dir;
    const std::string path = writePriceFile(dir.path(), "TRH006.DAT", {});
    // The added bytes read as zeros, which is enough because the probe needs only reads that
    // succeed, not valid prices.
    std::filesystem::resize_file(path, uint64_t{kDerivedRecordLength} * 10'000'001);  // sparse
    PriceFile file;
    ASSERT_TRUE(file.open(dir.path(), "TRH006.DAT"));
    EXPECT_FALSE(findLastRecord(file).has_value());
    EXPECT_EQ(file.readCount(), 1001);  // the first step size only, and nothing read again
}

}  // namespace
}  // namespace dji
