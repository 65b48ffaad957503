#include "sample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>

#include "check.h"
#include "commands.h"
#include "derive.h"
#include "djidata_fixture.h"
#include "price_set.h"

namespace dji {
namespace {

using test::fileBytes;
using test::show;

// FNV-1a, 64 bits: a hash of our own, so the pinned values depend on no library.
uint64_t fnv1a(const std::string& bytes) {
    uint64_t hash = 0xCBF29CE484222325u;
    for (char c : bytes) {
        // The cast matters where char is signed: the byte 0xFF would widen to -1 and flip all 64
        // bits instead of the low eight. The product wraps modulo 2^64, which unsigned arithmetic
        // guarantees.
        hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3u;
    }
    return hash;
}

// A file's records in blocks of this many, each block hashed on its own, so that a file that
// differs from its pinned hash can say where.
constexpr size_t kBlockRecords = 1024;
constexpr size_t kBlockHashWidth = 9;  // 8 hexadecimal digits and a blank

// The FNV-1a hash of each block of the file's records, folded to 32 bits, as hexadecimal
// words each followed by a blank.
std::string blockHashes(const std::vector<PriceRecord>& records, int recordLength) {
    std::string hashes;
    for (size_t first = 0; first < records.size(); first += kBlockRecords) {
        const size_t end = std::min(first + kBlockRecords, records.size());
        const uint64_t hash = fnv1a(fileBytes({records.begin() + static_cast<ptrdiff_t>(first),
                                               records.begin() + static_cast<ptrdiff_t>(end)},
                                              recordLength));
        char word[kBlockHashWidth + 1];
        std::snprintf(word, sizeof word, "%08x ", static_cast<uint32_t>(hash ^ (hash >> 32)));
        hashes += word;
    }
    return hashes;
}

// Where the records differ first from the pinned block hashes: the first block that differs,
// with its records as they are now (the pins hold no more of them), or "" when none does.
std::string firstDifference(const std::vector<PriceRecord>& records, int recordLength,
                            std::string_view pinned) {
    const std::string found = blockHashes(records, recordLength);
    if (found == pinned) {
        return "";
    }
    const auto [differs, expected] = std::ranges::mismatch(found, pinned);
    const size_t first =
        static_cast<size_t>(differs - found.begin()) / kBlockHashWidth * kBlockRecords;
    std::ostringstream out;
    if (first >= records.size()) {
        out << "the records end after record " << records.size() << ", the pinned ones go on";
        return out.str();
    }
    const size_t end = std::min(first + kBlockRecords, records.size());
    out << "the first record that differs is one of records " << first + 1 << " to " << end
        << " (numbered from 1), which now read:";
    for (size_t i = first; i < end; ++i) {
        out << "\n  " << i + 1 << ": " << show(records[i]);
    }
    return out.str();
}

// The sample is made once for the whole suite; every test reads it.
class Sample : public testing::Test {
protected:
    static void SetUpTestSuite() {
        daily_ = new std::vector<PriceRecord>(sampleDaily());
        // Derived from the records just made, so daily_ must be filled first.
        derived_ = new DerivedFiles(deriveFiles(*daily_));
    }
    static void TearDownTestSuite() {
        delete daily_;
        delete derived_;
        daily_ = nullptr;
        derived_ = nullptr;
    }
    static const std::vector<PriceRecord>& daily() { return *daily_; }
    static const DerivedFiles& derived() { return *derived_; }
    // Dereferences the parse result unchecked, so the record must hold a valid date.
    static CivilDate dateOf(const PriceRecord& r) { return *parseDateText(r.date); }
    static int64_t dayOf(const PriceRecord& r) { return dayNumber(dateOf(r)); }

private:
    static inline std::vector<PriceRecord>* daily_ = nullptr;
    static inline DerivedFiles* derived_ = nullptr;
};

// A compiler, library or code change that alters a single byte of the sample shows here, with
// the first block of records that it alters.
TEST_F(Sample, IsPinnedByteForByte) {
    ASSERT_EQ(daily().size(), 36583u);
    EXPECT_EQ(show(daily().front()), "18960526 1 0 0 4000");
    EXPECT_EQ(show(daily()[20000]), "19620917 1 80102 78813 79632");
    EXPECT_EQ(show(daily().back()), "20261218 5 4807223 4789831 4800000");
    struct Row {
        std::string name;
        size_t records;
        uint64_t hash;
        std::string_view blocks;  // the hashes of its blocks of records (blockHashes)
    };
    const Row rows[] = {
        {"TRNDHIST.DAT", 36583, 7331552785746820340u,
         "e9fea70f 7017e0cd 409dc829 fc67565d 9d978db2 25251b2f b3f235b6 e79baec8 73d873b3 "
         "61bb5d25 d5f7b675 ff0d5cfd 48969ab8 2e82345e c6ac99ce 84ccf738 27fec708 7bec2c49 "
         "30c1bcea 12db2d3d b008e0b6 1f9615d5 ce7fe648 7b47c3e4 81eb0dca 8432b640 a1e512aa "
         "75b44bc6 fe44d060 3e13057c b84176b8 f44d3ad7 af12973c 5733e1fa fa888d76 bcf09446 "},
        {"TRH001.DAT", 6813, 5145998170704799254u,
         "2640ff49 b409ba57 8740832e b9997f0f d8c7e148 09ad4bc4 17c57aa0 "},
        {"TRH002.DAT", 6813, 6320367655651099499u,
         "f8d8ea2a 619f1d34 dc23d809 2af2fd93 dceb84bb 374f2758 7b2181f3 "},
        {"TRH003.DAT", 1568, 17584521995331350619u, "1efb92d0 a60e85b7 "},
        {"TRH004.DAT", 1568, 10276864761963046098u, "31ce1e15 03f1de0a "},
        {"TRH005.DAT", 21971, 6536414999234183206u,
         "a084ced0 3b770d6d 44f478fb 130de918 860c4aa4 166ecb12 5392df41 478f7bed 76eee0b1 "
         "d2237d0b 3029cd92 4a90a4dc 2f32a458 e7783f05 42665f92 ee2ef6c7 e9d96374 bd5700a0 "
         "11fc6d92 96b17e20 15aa5f63 109730e9 "},
        {"TRH006.DAT", 6676, 12424402748551873705u,
         "443b97a9 c1bae1cb 4a516418 7314ed19 feb03296 2079397b 550362ee "},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const std::vector<PriceRecord>& records = i == 0 ? daily() : derived()[i - 1];
        const int recordLength = recordLengthFor(rows[i].name);
        EXPECT_EQ(records.size(), rows[i].records) << rows[i].name;
        EXPECT_EQ(fnv1a(fileBytes(records, recordLength)), rows[i].hash) << rows[i].name;
        const std::string difference = firstDifference(records, recordLength, rows[i].blocks);
        EXPECT_TRUE(difference.empty()) << rows[i].name << ": " << difference;
    }
}

TEST_F(Sample, RunsFromItsFirstToItsLastDayAndClose) {
    EXPECT_EQ(daily().front().dateText(), "18960526");
    EXPECT_EQ(daily().back().dateText(), "20261218");
    EXPECT_EQ(decodePrice(daily().front().close), kSampleFirstClose);
    EXPECT_EQ(decodePrice(daily().back().close), kSampleLastClose);
    // The derived files cover the same span; the swing files start and end on its closes.
    for (int i = 0; i < kDerivedFileCount; ++i) {
        // The sample ends in the middle of a month, yet the monthly files end on this date too:
        // the last, unfinished period is dated by its last trading day.
        EXPECT_EQ(derived()[i].back().dateText(), "20261218") << derivedFileName(i);
    }
    // Indexes 4 and 5 are TRH005.DAT and TRH006.DAT. Their first record carries the close 4000 in
    // all three prices, while the daily record of that day has 0 for high and low.
    for (int i : {4, 5}) {
        EXPECT_EQ(show(derived()[i].front()), "18960526 1 4000 4000 4000");
        EXPECT_EQ(show(derived()[i].back()), "20261218 1 4800000 4800000 4800000");
    }
}

TEST_F(Sample, TradesMondayToSaturdayThenMondayToFriday) {
    const int64_t lastSaturday = dayNumber(kSampleLastSaturdaySession);
    int saturdays = 0;
    for (size_t i = 0; i < daily().size(); ++i) {
        const int64_t day = dayOf(daily()[i]);
        const int weekday = isoWeekday(day);
        // The checks in this loop are fatal, so a shifted calendar gives one message instead of
        // thousands.
        ASSERT_NE(weekday, 7) << daily()[i].dateText();
        ASSERT_FALSE(weekday == 6 && day > lastSaturday) << daily()[i].dateText();
        ASSERT_FALSE(isSampleHoliday(dateOf(daily()[i]))) << daily()[i].dateText();
        saturdays += weekday == 6 ? 1 : 0;
        // No trading day is missing beyond a weekend with a holiday.
        if (i > 0) {
            // Friday to Monday is 3 days, and a holiday on the Friday or the Monday makes it 4. A
            // gap of 5 means that a trading day was lost.
            ASSERT_LE(day - dayOf(daily()[i - 1]), 4) << daily()[i].dateText();
        }
    }
    // The span holds about 56 years of Saturday sessions, some 2900 Saturdays before holidays are
    // taken off.
    EXPECT_GT(saturdays, 2800);
    // 31 May 1952 was a Saturday. The gap check would not notice its loss, since Friday to Monday
    // is within 4 days; the count of 1 also rules out a duplicate.
    EXPECT_EQ(std::count_if(daily().begin(), daily().end(),
                            [](const PriceRecord& r) { return r.dateText() == "19520531"; }),
              1);
    for (const char* holiday : {"19251225", "19260101", "19890704", "19700222"}) {
        // The record serves to turn the text into the date field that parseDateText takes. 22
        // February 1970 was a Sunday, so a holiday is recognised on a day without trading as well.
        EXPECT_TRUE(isSampleHoliday(*parseDateText(test::record(holiday, 0, 0, 0).date)))
            << holiday;
    }
}

// The rules that `check` applies (weekday flags, order, prices) hold for all seven files.
TEST_F(Sample, PassesTheCheck) {
    EXPECT_EQ(checkPriceFile(kDailyFileName,
                             [&] {
                                 // The string needs a name because both iterators must come from
                                 // one object; two calls of fileBytes would give two strings.
                                 const std::string b = fileBytes(daily(), kDailyRecordLength);
                                 return std::vector<uint8_t>(b.begin(), b.end());
                             }())
                  .problems,
              std::vector<std::string>{});
    for (int i = 0; i < kDerivedFileCount; ++i) {
        const std::string b = fileBytes(derived()[i], kDerivedRecordLength);
        EXPECT_EQ(
            checkPriceFile(derivedFileName(i), std::vector<uint8_t>(b.begin(), b.end())).problems,
            std::vector<std::string>{});
    }
}

TEST_F(Sample, HasClosesOnlyBefore1915AndRealRangesAfter) {
    const int32_t firstRange = dateNumber(kSampleFirstHighLowDay);
    size_t rangeDays = 0;
    size_t wideDays = 0;
    for (const PriceRecord& r : daily()) {
        const uint32_t high = decodePrice(r.high);
        const uint32_t low = decodePrice(r.low);
        const uint32_t close = decodePrice(r.close);
        ASSERT_GT(close, 0u) << r.dateText();
        ASSERT_LT(high, kMaxPrice) << r.dateText();
        // Before the first day with a range, high and low must both be 0, the mark of a missing
        // price. These days are left out of the counts below.
        if (dateNumber(dateOf(r)) < firstRange) {
            ASSERT_EQ(high, 0u) << r.dateText();
            ASSERT_EQ(low, 0u) << r.dateText();
            continue;
        }
        ASSERT_TRUE(high >= close && close >= low && low > 0) << show(r);
        ++rangeDays;
        wideDays += high > low ? 1 : 0;
    }
    EXPECT_GT(rangeDays, 30000u);
    // Multiplied before dividing, because 95 / 100 in whole numbers is 0. With 30001 range days
    // the bound is 28500.
    EXPECT_GT(wideDays, rangeDays * 95 / 100);
}

// Daily moves of about 1 %, a few crash days, and a path that is neither flat nor wild.
TEST_F(Sample, MovesLikeAMarket) {
    double sum = 0;
    double squares = 0;
    int crashDays = 0;
    double worst = 0;
    for (size_t i = 1; i < daily().size(); ++i) {
        // The natural logarithm of the ratio of two closes. The cast makes the division a
        // floating-point one; in whole numbers, a fall would give 0.
        const double move = std::log(static_cast<double>(decodePrice(daily()[i].close)) /
                                     decodePrice(daily()[i - 1].close));
        sum += move;
        squares += move * move;
        // A logarithm of -0.05 is a fall of about 4.9 %; the bound of -0.25 below is one of about
        // 22 %.
        crashDays += move < -0.05 ? 1 : 0;
        worst = std::min(worst, move);
    }
    const double n = static_cast<double>(daily().size() - 1);
    // The standard deviation as the root of the mean square less the squared mean, over one move
    // fewer than there are days.
    const double deviation = std::sqrt(squares / n - (sum / n) * (sum / n));
    EXPECT_GT(deviation, 0.007);
    EXPECT_LT(deviation, 0.013);
    EXPECT_GE(crashDays, 10);
    EXPECT_GT(worst, -0.25);
}

TEST(SampleExp, AgreesWithTheLibraryExp) {
    // x counts in units of 2^-30, so 1 << 29 means 0.5: base 4000 gives 4000 * e^0.5, about
    // 6594.9.
    for (int64_t x : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{1} << 29, -(int64_t{1} << 29),
                      int64_t{744'261'118}, int64_t{3'000'000'000}, int64_t{7'612'912'034},
                      int64_t{8'500'000'000}, -int64_t{2'000'000'000}}) {
        for (uint32_t base : {1u, 4000u, 16'000'000u}) {
            const double exact = base * std::exp(static_cast<double>(x) / (int64_t{1} << 30));
            // Larger results are passed over, such as 16'000'000 with x = 7'612'912'034, about
            // 1.9e10.
            if (exact < 4e9) {
                // The 0.5 leaves room for rounding to a whole number and decides for small
                // results; near 3e9 the relative part allows about 30.
                EXPECT_NEAR(scaledExp(base, x), exact, exact * 1e-8 + 0.5) << base << " " << x;
            }
        }
    }
}

TEST(SampleCommand, WritesTheSameBytesEveryTime) {
    test::TempDir first;
    test::TempDir second;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(sampleCommand(first.path(), out, err), kExitSuccess) << err.str();
    ASSERT_EQ(sampleCommand(second.path(), out, err), kExitSuccess) << err.str();
    for (const std::string& name : priceSetFileNames()) {
        const std::string bytes = test::readFile(first.path() + name);
        // Without this, two empty files would pass as equal.
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, test::readFile(second.path() + name)) << name;
    }
    // The seven names, the link "current" and the set folder it points at: nothing left over.
    std::vector<std::string> shown;
    // The map yields its names in sorted order, which is why `expected` is sorted before the
    // comparison.
    for (const auto& [name, bytes] : test::folderFiles(first.path())) shown.push_back(name);
    std::vector<std::string> expected = priceSetFileNames();
    expected.insert(expected.end(), {"(set folder)", "current"});
    std::ranges::sort(expected);
    EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace dji
